/* Engine life, script files, compiling and running, and resident scripts, in process. */
#include <cstddef>
#include <filesystem>

#include "bsc_test_util.h"
#include "cfg_settings.h"
#include "os_text.h"
#include "ov_ini.h"
#include "ov_mem.h"

using bsctest::BridgeTest;
using bsctest::readBytes;
using bsctest::t;
using bsctest::writeBytes;

// The blocks the bridge fills follow the platform's 64-bit layouts.
TEST(BridgeBlocks, FieldsLieWhereThePlatformHeadersPlaceThem) {
    // Each row pairs a field's measured offset with the offset it must have, and its name labels
    // the failure.
    struct Field {
        const char* name;
        size_t offset, expected;
    };
    // A row that fails names the field whose offset or block size moved.
    const Field fields[] = {
        {"compile text", offsetof(ov_basic_CompileBlock, text), 4},
        {"compile code", offsetof(ov_basic_CompileBlock, code), 12},
        {"compile instance", offsetof(ov_basic_CompileBlock, instance), 16},
        {"compile size", sizeof(ov_basic_CompileBlock), 60},
        {"run instance", offsetof(ov_basic_RunBlock, instance), 2},
        {"run function", offsetof(ov_basic_RunBlock, function), 6},
        {"descriptor line", offsetof(ov_basic_FunctionDescriptor, line), 174},
        {"descriptor number", offsetof(ov_basic_FunctionDescriptor, number), 338},
        {"run code", offsetof(ov_basic_RunBlock, code), 346},
        {"run error", offsetof(ov_basic_RunBlock, runtimeError), 356},
        {"run stack", offsetof(ov_basic_RunBlock, stackSize), 360},
        {"run size", sizeof(ov_basic_RunBlock), 368},
        {"debugger edited text", offsetof(ov_basic_DebuggerRequest, editedText), 16},
        {"debugger placement", offsetof(ov_basic_DebuggerRequest, left), 44},
        {"debugger window", offsetof(ov_basic_DebuggerRequest, mainWindow), 318},
        {"debugger function", offsetof(ov_basic_DebuggerRequest, function), 330},
        {"debugger line", offsetof(ov_basic_DebuggerRequest, line), 504},
        {"debugger number", offsetof(ov_basic_DebuggerRequest, number), 668},
        {"debugger callback", offsetof(ov_basic_DebuggerRequest, callback), 682},
        {"debugger display name", offsetof(ov_basic_DebuggerRequest, displayName), 698},
        {"debugger size", sizeof(ov_basic_DebuggerRequest), 710},
        {"dialog editor settings", offsetof(ov_basic_DialogEditorRequest, settings), 14},
        {"dialog editor title", offsetof(ov_basic_DialogEditorRequest, title), 48},
        {"dialog editor callback", offsetof(ov_basic_DialogEditorRequest, callback), 64},
        {"dialog editor size", sizeof(ov_basic_DialogEditorRequest), 94},
    };
    // EXPECT rather than ASSERT, so one run reports every misplaced field, not just the first.
    for (const Field& f : fields)
        EXPECT_EQ(f.offset, f.expected) << f.name;
}

TEST_F(BridgeTest, ScriptFilesKeepEveryByteButCrBeforeLf) {
    std::string bytes;
    // Bytes 1 to 255: NUL is left out because the read text ends at the first NUL, as _tcslen
    // shows.
    for (int b = 1; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    // Inside the 255 bytes, LF (10) follows 9 and CR (13) is followed by 14, so neither forms a
    // pair and both are kept. Only the appended "x\r\ny" holds a CR LF.
    writeBytes("all_bytes.ebs", bytes + "x\r\ny");
    TCHAR* text = ov_Basic_readScript(_T("all_bytes.ebs"));
    ASSERT_NE(text, nullptr);
    // One character per byte; the text ends after the bytes, CR LF read as LF.
    EXPECT_EQ(_tcslen(text), bytes.size() + 3);
    if (sizeof(TCHAR) > 1) {
        // The byte 0xE9 sits at index 0xE8 because the values start at 1. On a wide TCHAR it is
        // read as the character 0xFFE9, and the round trip below shows the write turns it back
        // into the byte.
        EXPECT_EQ(static_cast<unsigned>(text[0xE9 - 1]), 0xFFE9u);
    }
    ASSERT_EQ(ov_Basic_writeScript(_T("all_bytes_out.ebs"), text), 1);
    // The read text is the caller's to free with ov_Free.
    ov_Free(text);
    // The CR of the pair is not restored on write.
    EXPECT_EQ(readBytes("all_bytes_out.ebs"), bytes + "x\ny");

    // A missing file reads as null, and a path in a missing folder cannot be written (0).
    EXPECT_EQ(ov_Basic_readScript(_T("no_such_script.ebs")), nullptr);
    EXPECT_EQ(ov_Basic_writeScript(_T("no_such_folder/x.ebs"), _T("x")), 0);
}

TEST_F(BridgeTest, RunsTheNamedFunctionOrMain) {
    ASSERT_EQ(ov_Basic_init(), 1);
    ASSERT_EQ(basic_initialized, 1);
    const auto script = t("Sub Main\nx = 1\nEnd Sub\nSub Other\nx = 1 / 0\nEnd Sub\n");
    // Null, empty and "MAIN" each run Main, so an empty or null name picks Main and names are
    // matched without case.
    for (const TCHAR* function : {static_cast<const TCHAR*>(nullptr), _T(""), _T("MAIN")})
        EXPECT_EQ(ov_Basic_executeScriptString(ov_BasicHInst, script.c_str(), function), 1);
    // A run-time error answers 0 although the script ran; a missing function does not run.
    EXPECT_EQ(ov_Basic_executeScriptString(ov_BasicHInst, script.c_str(), _T("Other")), 0);
    EXPECT_EQ(ov_Basic_executeScriptString(ov_BasicHInst, script.c_str(), _T("Absent")), 0);
    EXPECT_EQ(ov_Basic_executeScriptString(ov_BasicHInst, _T("Sub Main\nx = (\nEnd Sub"), nullptr),
              0);
    // The error boxes told the user; the compile error names line and column.
    const std::basic_string<TCHAR> shown = ov::os::transcriptText();
    // The transcript shows each line break of a box as a backslash and an n, so the expected texts
    // hold "\\n".
    EXPECT_NE(shown.find(_T("Runtime Error...\\nDivision by zero\\nLine: 5")), shown.npos);
    EXPECT_NE(shown.find(_T("Compile Error...\\n")), shown.npos);
    EXPECT_NE(shown.find(_T("\\nLine: 2\\nColumn: ")), shown.npos);
}

TEST_F(BridgeTest, ExecuteScriptAddsTheExtensionOnlyWhenThereIsNone) {
    writeBytes("plain.ebs", "Sub Main\nEnd Sub\n");
    writeBytes("plain.bas", "Sub Main\nEnd Sub\n");
    // "plain" gets .ebs added, and "plain.bas" is used as given. "plain.txt" has an extension, so
    // nothing is added, and no such file was written, so the call answers 0.
    EXPECT_EQ(ov_Basic_executeScript(_T("plain"), nullptr), 1);
    EXPECT_EQ(ov_Basic_executeScript(_T("plain.bas"), nullptr), 1);
    EXPECT_EQ(ov_Basic_executeScript(_T("plain.txt"), nullptr), 0);
}

TEST_F(BridgeTest, TerminateEndsTheEngineAndResetStartsItAgain) {
    ov_Basic_terminate();
    EXPECT_EQ(basic_initialized, 0);
    EXPECT_EQ(ov_BasicHInst, 0u);
    // Reset starts the engine again and gives it a nonzero handle.
    ASSERT_EQ(ov_Basic_reset(), 1);
    EXPECT_NE(ov_Basic_getHandle(), 0u);
    // With the failure armed, the next init answers 0 and leaves basic_initialized at 0.
    OV_NPB22_failNext(141, 3);
    ov_Basic_terminate();
    EXPECT_EQ(ov_Basic_init(), 0);
    EXPECT_EQ(basic_initialized, 0);
}

TEST_F(BridgeTest, ResidentScriptsAreFoundReplacedAndRunNewestFirst) {
    // res_a is loaded by its absolute path, so the bare-name reload below must match a full-path
    // entry.
    const std::string dir = std::filesystem::current_path().string() + "/";
    writeBytes("res_a.ebs", "Sub Work\nx = 1 / 0\nEnd Sub\n");
    writeBytes("res_b.ebs", "Sub Work\nx = 1\nEnd Sub\n");
    ASSERT_EQ(ov_Basic_loadScript(ov::os::fromDisk(dir + "res_a.ebs").c_str()), 1);
    ASSERT_EQ(ov_Basic_loadAppScript(_T("OTHER_APP"), _T("res_b")), 1);
    // res_b was loaded last: its Work runs.
    EXPECT_EQ(ov_Basic_exeLoadedFunc(_T("work")), 1);
    EXPECT_EQ(ov_Basic_exeLoadedFunc(_T("absent")), 0);

    // The bare name finds the entry of the full path and replaces it in place.
    ASSERT_EQ(ov_Basic_loadScript(_T("res_a")), 1);
    EXPECT_EQ(ov_LnkList_length(ov_Basic_getLoadedScriptList()), 2);
    // Index 1 is res_a because the list keeps the newest first. Replacing in place keeps it there
    // and stores the bare file name.
    auto* last = static_cast<ov_BasicScriptNode*>(ov_LnkList_getNth(global_scripts, 1));
    EXPECT_EQ(std::basic_string<TCHAR>(last->file), _T("res_a.ebs"));
    // With a null name, 1 file is listed: only res_b came through loadAppScript. The caller
    // destroys the list.
    ov_StrList* files = ov_Basic_ListLoadedAppScripts(nullptr);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(ov_LnkList_length(files), 1);
    ov_StrList_destroy(files);

    // A reload that does not compile leaves the script no longer resident, the other kept.
    writeBytes("res_b.ebs", "Sub Work\nx = (\nEnd Sub\n");
    EXPECT_EQ(ov_Basic_loadScript(_T("res_b.ebs")), 0);
    EXPECT_EQ(ov_Basic_findLoadedScript(_T("res_b")), nullptr);
    // Lookup ignores case, and it also finds the entry by its name with the extension.
    EXPECT_NE(ov_Basic_findLoadedScript(_T("RES_A.EBS")), nullptr);
    // Only res_a's Work is left, and it divides by zero.
    EXPECT_EQ(ov_Basic_exeLoadedFunc(_T("Work")), 0) << "res_a's Work fails";

    EXPECT_EQ(ov_Basic_UnLoadScript(_T("RES_A")), 1);
    // Unloading ignores case, and the second unload finds nothing.
    EXPECT_EQ(ov_Basic_UnLoadScript(_T("res_a")), 0);
    // With no application scripts left, the list is null rather than empty.
    EXPECT_EQ(ov_Basic_ListLoadedAppScripts(nullptr), nullptr);
}

TEST_F(BridgeTest, UnloadingAnApplicationLeavesTheOthers) {
    writeBytes("app_1.ebs", "Sub One\nEnd Sub\n");
    writeBytes("app_2.ebs", "Sub Two\nEnd Sub\n");
    ASSERT_EQ(ov_Basic_loadAppScript(_T("A1"), _T("app_1")), 1);
    ASSERT_EQ(ov_Basic_loadAppScript(_T("A2"), _T("app_2")), 1);
    // The application name matches without case. Only A1's script leaves, so One is gone and Two
    // remains.
    ov_Basic_UnLoadAppScripts(_T("a1"));
    EXPECT_EQ(ov_Basic_isFuncLoaded(_T("One")), nullptr);
    EXPECT_NE(ov_Basic_isFuncLoaded(_T("Two")), nullptr);
    EXPECT_EQ(ov_Basic_unloadAllScripts(), 1);
    EXPECT_EQ(global_scripts, nullptr);
}

// The stack size of runs comes from the main ini file, read once per process.
TEST_F(BridgeTest, StackSizeIsReadOnceAndDefaultsBelowOne) {
    const std::string dir = std::filesystem::current_path().string();
    ov::outside::registerOutsideClasses();
    // The configuration is read from the working folder, where each case writes ov.ini.
    ov::outside::setCfgDir(ov::os::fromUtf8(dir));
    struct Case {
        const char* ini;
        int expected;
    };
    // An empty file, 0 and -40 all give 8192; a value of one or more is used as it is.
    const Case cases[] = {{"", 8192},
                          {"[BasicScript Engine]\nStackSize = 0\n", 8192},
                          {"[BasicScript Engine]\nStackSize = -40\n", 8192},
                          {"[BasicScript Engine]\nStackSize = 20000\n", 20000}};
    for (const Case& c : cases) {
        writeBytes("ov.ini", c.ini);
        ov_Ini_reload(_T("ov.ini"));
        // The size is cached, so each case must reset it before reading.
        ov_Basic_resetStackSize();
        EXPECT_EQ(ov_Basic_getStackSize(), c.expected) << c.ini;
    }
    writeBytes("ov.ini", "[BasicScript Engine]\nStackSize = 30000\n");
    // Without a reset, the cached 20000 stays in place although the file now says 30000.
    EXPECT_EQ(ov_Basic_getStackSize(), 20000) << "not read again";
    ov_Basic_resetStackSize();
    // Both resets keep the cached size and the configuration server from reaching later tests.
    ov::outside::resetCfgServer();
}
