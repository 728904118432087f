/* Tests of the interface by ordinal: block layouts at their byte offsets, the ordinal
 * tables of the three libraries (loaded as the host loads them), instance life and
 * properties, compile and run blocks, functions and resident modules, and the headless
 * debugger and dialog editor. */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "basic_windows.h"
#include "harness.h"
#include "os_answer.h"

// Pins the byte offset of each listed field and the total size of each block, so a change to any
// block's layout fails here rather than in a host that fills the block by position. Pointer fields
// such as debugger.callback at 682 and debugger.path at 690 sit at offsets that are not multiples
// of eight, so the expected values assume blocks packed without natural alignment padding.
TEST(Interface, BlockLayouts) {
    struct Field {
        const char* name;
        // offset is what offsetof measures in this build; expected is the position the interface
        // fixes.
        size_t offset, expected;
    } fields[] = {
        {"compile.kind", offsetof(ov_basic_CompileBlock, kind), 0},
        {"compile.text", offsetof(ov_basic_CompileBlock, text), 4},
        {"compile.code", offsetof(ov_basic_CompileBlock, code), 12},
        {"compile.instance", offsetof(ov_basic_CompileBlock, instance), 16},
        {"compile.reserved1", offsetof(ov_basic_CompileBlock, reserved1), 20},
        {"run.instance", offsetof(ov_basic_RunBlock, instance), 2},
        {"run.function", offsetof(ov_basic_RunBlock, function), 6},
        {"run.code", offsetof(ov_basic_RunBlock, code), 346},
        {"run.reserved0", offsetof(ov_basic_RunBlock, reserved0), 350},
        {"run.runtimeError", offsetof(ov_basic_RunBlock, runtimeError), 356},
        {"run.stackSize", offsetof(ov_basic_RunBlock, stackSize), 360},
        {"run.reserved2", offsetof(ov_basic_RunBlock, reserved2), 364},
        {"descriptor.flags", offsetof(ov_basic_FunctionDescriptor, flags), 168},
        {"descriptor.reserved0", offsetof(ov_basic_FunctionDescriptor, reserved0), 170},
        {"descriptor.line", offsetof(ov_basic_FunctionDescriptor, line), 174},
        {"descriptor.number", offsetof(ov_basic_FunctionDescriptor, number), 338},
        {"info.number", offsetof(ov_basic_FunctionInfo, number), 162},
        {"info.line", offsetof(ov_basic_FunctionInfo, line), 164},
        {"array.dimensioned", offsetof(ov_basic_ArrayDescriptor, dimensioned), 9},
        {"array.upperBound", offsetof(ov_basic_ArrayDescriptor, upperBound), 10},
        {"array.lowerBound", offsetof(ov_basic_ArrayDescriptor, lowerBound), 12},
        {"debugger.instance", offsetof(ov_basic_DebuggerRequest, instance), 4},
        {"debugger.text", offsetof(ov_basic_DebuggerRequest, text), 8},
        {"debugger.editedText", offsetof(ov_basic_DebuggerRequest, editedText), 16},
        {"debugger.code", offsetof(ov_basic_DebuggerRequest, code), 24},
        {"debugger.workCode", offsetof(ov_basic_DebuggerRequest, workCode), 28},
        {"debugger.title", offsetof(ov_basic_DebuggerRequest, title), 32},
        {"debugger.windowState", offsetof(ov_basic_DebuggerRequest, windowState), 40},
        {"debugger.left", offsetof(ov_basic_DebuggerRequest, left), 44},
        {"debugger.height", offsetof(ov_basic_DebuggerRequest, height), 56},
        {"debugger.mainWindow", offsetof(ov_basic_DebuggerRequest, mainWindow), 318},
        {"debugger.function", offsetof(ov_basic_DebuggerRequest, function), 330},
        {"debugger.line", offsetof(ov_basic_DebuggerRequest, line), 504},
        {"debugger.number", offsetof(ov_basic_DebuggerRequest, number), 668},
        {"debugger.out1", offsetof(ov_basic_DebuggerRequest, out1), 670},
        {"debugger.out2", offsetof(ov_basic_DebuggerRequest, out2), 674},
        {"debugger.callback", offsetof(ov_basic_DebuggerRequest, callback), 682},
        {"debugger.path", offsetof(ov_basic_DebuggerRequest, path), 690},
        {"debugger.displayName", offsetof(ov_basic_DebuggerRequest, displayName), 698},
        {"editor.mainWindow", offsetof(ov_basic_DialogEditorRequest, mainWindow), 4},
        {"editor.flags", offsetof(ov_basic_DialogEditorRequest, flags), 12},
        {"editor.settings", offsetof(ov_basic_DialogEditorRequest, settings), 14},
        {"editor.reserved0", offsetof(ov_basic_DialogEditorRequest, reserved0), 44},
        {"editor.title", offsetof(ov_basic_DialogEditorRequest, title), 48},
        {"editor.text", offsetof(ov_basic_DialogEditorRequest, text), 56},
        {"editor.callback", offsetof(ov_basic_DialogEditorRequest, callback), 64},
        {"editor.reserved2", offsetof(ov_basic_DialogEditorRequest, reserved2), 72},
        {"editor.reserved4", offsetof(ov_basic_DialogEditorRequest, reserved4), 80},
        {"editor.reserved7", offsetof(ov_basic_DialogEditorRequest, reserved7), 90},
    };
    // Every entry is checked even after a mismatch, and the streamed name says which field moved.
    for (const Field& f : fields)
        EXPECT_EQ(f.offset, f.expected) << f.name;
    // Sizes are checked apart from offsets because a field added or grown after the last listed
    // one would move none of them.
    EXPECT_EQ(sizeof(ov_basic_CompileBlock), 60u);
    EXPECT_EQ(sizeof(ov_basic_RunBlock), 368u);
    EXPECT_EQ(sizeof(ov_basic_FunctionDescriptor), 340u);
    EXPECT_EQ(sizeof(ov_basic_FunctionInfo), 192u);
    EXPECT_EQ(sizeof(ov_basic_ArrayDescriptor), 16u);
    EXPECT_EQ(sizeof(ov_basic_DebuggerRequest), 710u);
    EXPECT_EQ(sizeof(ov_basic_DialogEditorRequest), 94u);
}

/* Loads a library of the bin directory as the host's loader would. */
static void* library(const char* file) {
    // The directory comes from OV_BIN_DIR, or is the current directory when that is unset; for
    // example build/bin and ov_npb22.so give build/bin/ov_npb22.so.
    const char* bin = std::getenv("OV_BIN_DIR");
    std::string path = std::string(bin ? bin : ".") + "/" + file;
    // RTLD_NOW resolves every undefined symbol while loading, so a library with a missing
    // dependency fails here with a null handle and a dlerror text, not at its first call.
    return dlopen(path.c_str(), RTLD_NOW);
}

// Each library exports one lookup function from ordinal to function address; the test compares
// those addresses with the functions it links directly, which are equal only when both resolve
// into the same loaded copy of the code.
TEST(Interface, EveryOrdinalIsInItsLibrary) {
    void* npb = library("ov_npb22.so");
    void* ndd = library("ov_ndd22.so");
    void* ndg = library("ov_ndg22.so");
    // dlerror gives the most recent failure the dynamic loader recorded.
    ASSERT_TRUE(npb && ndd && ndg) << dlerror();
    using Table = void* (*)(unsigned);
    auto npbTable = reinterpret_cast<Table>(dlsym(npb, "OV_NPB22_ordinal"));
    auto nddTable = reinterpret_cast<Table>(dlsym(ndd, "OV_NDD22_ordinal"));
    auto ndgTable = reinterpret_cast<Table>(dlsym(ndg, "OV_NDG22_ordinal"));
    ASSERT_TRUE(npbTable && nddTable && ndgTable);
    struct {
        unsigned ordinal;
        void* function;
    } npbOrdinals[] = {
        {141, (void*)&npb_createInstance},
        {3, (void*)&npb_destroyInstance},
        {142, (void*)&npb_setProperty},
        {143, (void*)&npb_compile},
        {156, (void*)&npb_run},
        {104, (void*)&npb_free},
        {12, (void*)&npb_loadModule},
        {16, (void*)&npb_unloadModule},
        {166, (void*)&npb_findFunction},
        {150, (void*)&npb_bindFunction},
        {110, (void*)&npb_getInteger},
        {111, (void*)&npb_setInteger},
        {114, (void*)&npb_getLong},
        {115, (void*)&npb_setLong},
        {118, (void*)&npb_getDouble},
        {119, (void*)&npb_setDouble},
        {128, (void*)&npb_getRecord},
        {124, (void*)&npb_getStringHandle},
        {125, (void*)&npb_setStringHandle},
        {153, (void*)&npb_newString},
        {57, (void*)&npb_freeString},
        {159, (void*)&npb_lockString},
        {160, (void*)&npb_unlockString},
        {129, (void*)&npb_getArrayHandle},
        {53, (void*)&npb_lockArray},
        {54, (void*)&npb_unlockArray},
        {86, (void*)&npb_lockElements},
        {87, (void*)&npb_releaseElements},
        {60, (void*)&npb_redimArray},
        {100, (void*)&npb_releaseObject},
        {101, (void*)&npb_wrapObject},
        {155, (void*)&npb_beginPrototypes},
        {25, (void*)&npb_protoConstant},
        {26, (void*)&npb_protoType},
        {27, (void*)&npb_protoMember},
        {23, (void*)&npb_protoSub},
        {22, (void*)&npb_protoFunction},
        {21, (void*)&npb_finishPrototypes},
        {144, (void*)&npb_registerModule},
    };
    // The ordinal is streamed so a failure names the entry whose address differs.
    for (const auto& o : npbOrdinals)
        EXPECT_EQ(npbTable(o.ordinal), o.function) << o.ordinal;
    // A number between exported ordinals gives null rather than a neighbouring entry.
    EXPECT_EQ(npbTable(1), nullptr);
    // The debugger and dialog-editor libraries each answer their own ordinal.
    EXPECT_EQ(nddTable(7), (void*)&ndd_openDebugger);
    EXPECT_EQ(ndgTable(4), (void*)&ndg_openDialogEditor);
    // Ordinal 4 exists only in the dialog editor's table; the debugger library's table does not
    // share its numbers.
    EXPECT_EQ(nddTable(4), nullptr);
    // Handles are closed in the reverse order of opening.
    dlclose(ndg);
    dlclose(ndd);
    dlclose(npb);
}

TEST(Interface, InstanceLifeAndProperties) {
    int16_t error = 0;
    // A first argument of 2 is refused: the call returns the null handle 0 and writes a nonzero
    // error.
    EXPECT_EQ(npb_createInstance(2, 0, &error, 0, 0), 0u);
    EXPECT_NE(error, 0);
    // Arms a single failure: the next call through ordinal 141, which the table test maps to
    // npb_createInstance, returns 0 with error 5, and the call after it succeeds and writes error
    // 0.
    OV_NPB22_failNext(141, 5);
    EXPECT_EQ(npb_createInstance(3, 0, &error, 0, 0), 0u);
    EXPECT_EQ(error, 5);
    uint32_t inst = npb_createInstance(3, 0, &error, 0, 0);
    ASSERT_NE(inst, 0u);
    EXPECT_EQ(error, 0);
    // A nonzero result means the property was taken; the error pointer may be null.
    EXPECT_NE(npb_setProperty(inst, OV_BASIC_PROP_TEXT_LIMIT, 0x200000, nullptr), 0);
    EXPECT_NE(npb_setProperty(inst, OV_BASIC_PROP_MAIN_WINDOW, 0, &error), 0);
    // An unknown property number is refused with 0, not ignored.
    EXPECT_EQ(npb_setProperty(inst, 3, 0, nullptr), 0) << "unknown property";
    // A stack size of 0 is refused.
    EXPECT_EQ(npb_setProperty(inst, OV_BASIC_PROP_STACK_SIZE, 0, nullptr), 0);
    npb_destroyInstance(inst);
    // Once destroyed, the handle no longer names an instance, so even a valid property and value
    // are refused.
    EXPECT_EQ(npb_setProperty(inst, OV_BASIC_PROP_STACK_SIZE, 100, nullptr), 0);
}

TEST(Interface, TextLimitAndStackSize) {
    Harness h;
    // With a limit of 20 the 37-character script (8 + 1 + 20 + 1 + 7, counting its two line
    // breaks) is refused as a whole, and the error points at 1:1.
    npb_setProperty(h.instance, OV_BASIC_PROP_TEXT_LIMIT, 20, nullptr);
    EXPECT_EQ(h.run(L"Sub Main\nReport \"a long line\"\nEnd Sub"),
              L"compile error: Script too long at 1:1");
    // Setting 0 lets the longer scripts below compile again.
    npb_setProperty(h.instance, OV_BASIC_PROP_TEXT_LIMIT, 0, nullptr);
    const wchar_t* deep = L"Sub Down(n As Integer)\nIf n > 0 Then Down n - 1\nEnd Sub\n"
                          L"Sub Main\nDown 10\nReport \"done\"\nEnd Sub";
    // Down 10 nests eleven calls of Down under Main, which the default stack holds.
    EXPECT_EQ(h.run(deep), L"done");
    npb_setProperty(h.instance, OV_BASIC_PROP_STACK_SIZE, 256, nullptr); /* 8 levels */
    EXPECT_EQ(h.run(deep), L"runtime error 28: Out of stack space at 2");
}

/* Compiles a script for an instance; the code or 0. */
static uint32_t compile(uint32_t instance, const std::wstring& script) {
    // The converted text must outlive npb_compile, since block.text only points into it.
    std::basic_string<TCHAR> text = tText(script);
    ov_basic_CompileBlock block{};
    block.kind = 1;
    block.text = text.c_str();
    block.instance = instance;
    // npb_compile returns 0 on success and leaves the handle in block.code; any other result
    // becomes 0 here, so the reason is left to the harness's compile error.
    return npb_compile(&block) == 0 ? block.code : 0;
}

// Builds a run block for one routine by name; number and line stay 0 until npb_bindFunction fills
// them.
static ov_basic_RunBlock runBlock(uint32_t instance, uint32_t code, const char* name) {
    ov_basic_RunBlock run{};
    run.kind = 1;
    run.instance = instance;
    // The block is value-initialised, so copying at most size - 1 bytes leaves the last byte zero
    // and the name terminated even when it is cut short.
    std::strncpy(run.function.name, name, sizeof run.function.name - 1);
    run.code = code;
    return run;
}

TEST(Interface, FunctionsAndResidentModules) {
    Harness h;
    uint32_t code =
        compile(h.instance, L"Dim calls As Integer\n\nSub Main\nReport \"main\"\nEnd Sub\n"
                            L"Sub Count\ncalls = calls + 1\nReport CStr(calls)\nEnd Sub\n"
                            L"Function Twice(x)\nTwice = 2 * x\nEnd Function");
    ASSERT_NE(code, 0u);
    ov_basic_FunctionInfo info;
    // A name no routine has is not found, and the result is 0.
    EXPECT_EQ(npb_findFunction(code, tText(L"nothing").c_str(), &info), 0);
    // Lookup ignores case: COUNT finds Count, and info.name keeps the spelling from the script.
    ASSERT_NE(npb_findFunction(code, tText(L"COUNT").c_str(), &info), 0);
    EXPECT_EQ(info.number, 2);
    EXPECT_EQ(info.line, 6);
    EXPECT_STREQ(info.name, "Count");
    ASSERT_NE(npb_findFunction(code, tText(L"twice").c_str(), &info), 0);
    // Twice, a Function with one parameter, reports kind 2 and one argument.
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.arguments, 1);

    /* A descriptor bound by name, then run by number: the module keeps its variables. */
    int16_t error = 1;
    // error starts at 1 so the expectation below shows the call wrote 0 on success.
    uint32_t module = npb_loadModule(h.instance, code, &error);
    ASSERT_NE(module, 0u);
    EXPECT_EQ(error, 0);
    // The same code cannot be made resident twice.
    EXPECT_EQ(npb_loadModule(h.instance, code, &error), 0u) << "loaded already";
    ov_basic_RunBlock run = runBlock(h.instance, code, "count");
    // Binding looks the name up ignoring case and fills the descriptor's number and line.
    EXPECT_EQ(npb_bindFunction(&run.function, code), 0);
    EXPECT_EQ(run.function.number, 2);
    EXPECT_EQ(run.function.line, 6);
    h.reports.clear();
    EXPECT_EQ(npb_run(&run), 0);
    // With the name cleared, the second run can find its routine only by the number bound above.
    std::memset(run.function.name, 0, sizeof run.function.name);
    EXPECT_EQ(npb_run(&run), 0);
    // The second report is 2, not 1, because the resident module keeps calls between runs.
    EXPECT_EQ(h.reports, (std::vector<std::wstring>{L"1", L"2"}));
    // No routine has number 9, so binding and running by that number both fail.
    run.function.number = 9;
    EXPECT_NE(npb_bindFunction(&run.function, code), 0);
    EXPECT_NE(npb_run(&run), 0) << "no function 9";

    npb_free(code); /* refused while loaded */
    // The lookup still succeeds, so the code outlived the npb_free call; info may be null when
    // only the result is wanted.
    EXPECT_NE(npb_findFunction(code, tText(L"main").c_str(), nullptr), 0);
    npb_unloadModule(module);
    npb_free(code);
    // Once the module is unloaded the free takes effect, and the freed handle finds nothing.
    EXPECT_EQ(npb_findFunction(code, tText(L"main").c_str(), nullptr), 0);
}

TEST(Interface, RuntimeErrorIsInTheRunBlock) {
    Harness h;
    uint32_t code = compile(h.instance, L"Sub Main\nDim a(1)\na(2) = 0\nEnd Sub");
    ov_basic_RunBlock run = runBlock(h.instance, code, "main");
    // The run returns 0 although the script failed; the error number comes back in the block,
    // while its text and line reach the harness.
    EXPECT_EQ(npb_run(&run), 0);
    EXPECT_EQ(run.runtimeError, 9u);
    EXPECT_EQ(h.runtimeError, L"Subscript out of range");
    EXPECT_EQ(h.errorLine, 3);
    npb_free(code);

    /* The run block's stack size bounds the depth of calls. */
    code = compile(h.instance, L"Sub Down(n)\nDown n + 1\nEnd Sub\nSub Main\nDown 1\nEnd Sub");
    run = runBlock(h.instance, code, "main");
    run.stackSize = 320; /* 10 levels */
    EXPECT_EQ(npb_run(&run), 0);
    // The endless recursion passes the bound of 320, and error 28 is left in the block.
    EXPECT_EQ(run.runtimeError, 28u);
    npb_free(code);
}

namespace {

// The callbacks get no test context in their first argument, so they leave what they see in these
// globals for the tests to check.
uint32_t announced = 0;
int stackAccepted = 0;
std::vector<std::pair<int, std::wstring>> editorEvents;

// Only message 256 is handled: its first argument is an instance handle, recorded and given a
// stack size of 4096 while the debugger is open; every message gets 0 back.
intptr_t debuggerCallback(void*, unsigned message, intptr_t first, intptr_t) {
    if (message == 256) {
        announced = static_cast<uint32_t>(first);
        stackAccepted = npb_setProperty(announced, OV_BASIC_PROP_STACK_SIZE, 4096, nullptr);
    }
    return 0;
}

// Copies the TCHAR text unit by unit into a wide string, empty for a null text, records the event,
// and returns 0 for event 5 and 1 for any other.
int editorCallback(void*, int event, const TCHAR* text, intptr_t) {
    std::wstring t;
    for (; text && *text; ++text)
        t += static_cast<wchar_t>(*text);
    editorEvents.emplace_back(event, t);
    return event == 5 ? 0 : 1;
}

} // namespace

TEST(Interface, DebuggerRunsAndSavesThroughTheAnswerer) {
    // Starting from a reset answerer leaves the transcript with only this test's questions, which
    // the count of 3 below relies on.
    ov::os::resetAnswerer();
    Harness h;
    const char* script = "Sub Main\nx = MsgBox(\"from the debugger\")\nEnd Sub\n";
    std::basic_string<TCHAR> name = tText(L"Pipes");
    ov_basic_DebuggerRequest r{};
    // The debugger checks size against the block; a size of 682 is refused below.
    r.size = sizeof r;
    r.instance = h.instance;
    r.text = script;
    r.title = "Script Editor";
    // Each of the four gets the smallest int32 value; after the session left reads 0 and width
    // 640, so the debugger writes the window place back into the block.
    r.left = r.top = r.width = r.height = static_cast<int32_t>(0x80000000u);
    std::strcpy(r.function, "Main");
    r.callback = &debuggerCallback;
    r.displayName = name.c_str();
    // Answers are used in order: Run to the debugger's question, OK to the script's MsgBox, Save
    // to the debugger's question after the run.
    ov::os::addAnswer(tText(L"Run"));
    ov::os::addAnswer(tText(L"OK"));
    ov::os::addAnswer(tText(L"Save"));
    // Saving gives 1 and hands back the edited text.
    EXPECT_EQ(ndd_openDebugger(&r), 1);
    EXPECT_NE(announced, 0u);
    EXPECT_NE(announced, h.instance) << "the debugger has an instance of its own";
    // The stack size set from inside the callback was accepted on the debugger's own instance.
    EXPECT_NE(stackAccepted, 0);
    ASSERT_NE(r.editedText, nullptr);
    EXPECT_STREQ(r.editedText, script);
    // The edited text is released through npb_free, with its pointer passed as an integer.
    npb_free(reinterpret_cast<uintptr_t>(r.editedText));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.width, 640);
    std::vector<ov::os::TranscriptEntry> t = ov::os::transcript();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(wide(t[0].question.kind), L"debugger");
    EXPECT_EQ(wide(t[0].question.caption), L"Script Editor");
    // The question text joins displayName and the function name with a colon and a space.
    EXPECT_EQ(wide(t[0].question.text), L"Pipes: Main");
    EXPECT_EQ(wide(t[1].question.text), L"from the debugger");

    r.editedText = nullptr;
    // With no answers left, the debugger closes without saving, returns 2 and leaves editedText
    // null.
    EXPECT_EQ(ndd_openDebugger(&r), 2) << "closed by default";
    EXPECT_EQ(r.editedText, nullptr);
    r.size = 682;
    EXPECT_EQ(ndd_openDebugger(&r), 0) << "a block of another size";
    // Resets again so answers or transcript entries do not carry into later tests.
    ov::os::resetAnswerer();
}

TEST(Interface, DialogEditorHandsBackTheTemplate) {
    ov::os::resetAnswerer();
    editorEvents.clear();
    std::basic_string<TCHAR> title = tText(L"Dialog Editor");
    std::basic_string<TCHAR> text = tText(L"Begin Dialog D 10,10, \"t\"\nEnd Dialog\n");
    ov_basic_DialogEditorRequest r{};
    r.kind = 1;
    r.title = title.c_str();
    r.text = text.c_str();
    r.callback = &editorCallback;
    // The first 16 settings bytes are filled with 0x80.
    std::memset(r.settings, 0x80, 16);
    ov::os::addAnswer(tText(L"Save"));
    // The queued Save closes the editor, which returns 1.
    EXPECT_EQ(ndg_openDialogEditor(&r), 1);
    // The callback sees event 0 with the template text as given, then event 5, to which it answers
    // 0.
    ASSERT_EQ(editorEvents.size(), 2u);
    EXPECT_EQ(editorEvents[0].first, 0);
    EXPECT_EQ(editorEvents[0].second, L"Begin Dialog D 10,10, \"t\"\nEnd Dialog\n");
    EXPECT_EQ(editorEvents[1].first, 5);

    editorEvents.clear();
    // With no text, the editor starts from a template of its own, which still opens with Begin
    // Dialog.
    r.text = nullptr;
    ov::os::addAnswer(tText(L"Save"));
    EXPECT_EQ(ndg_openDialogEditor(&r), 1);
    ASSERT_FALSE(editorEvents.empty());
    EXPECT_EQ(editorEvents[0].second.rfind(L"Begin Dialog", 0), 0u) << "a new, empty template";
    r.kind = 0;
    // Kind 0 is refused with 0.
    EXPECT_EQ(ndg_openDialogEditor(&r), 0);
    ov::os::resetAnswerer();
}
