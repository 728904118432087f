/* windows.cpp - the headless script debugger and dialog editor (see basic_windows.h). */
#include <cstring>
#include <thread>

#include "basic_windows.h"
#include "engine.h"
#include "os_answer.h"

using namespace ov::basic;

/* The system's "default" placement value and the placement given instead. */
static const int32_t kDefaultPlacement = static_cast<int32_t>(0x80000000u);
static const int32_t kPlacement[4] = {0, 0, 640, 480};

// Reads and writes four int32_t values starting at values. Each one equal to the default marker is
// replaced by the entry of kPlacement at the same position. For example {0x80000000, 10,
// 0x80000000, 300} becomes {0, 10, 640, 300}.
static void placeWindow(int32_t* values) {
    for (int k = 0; k < 4; ++k)
        if (values[k] == kDefaultPlacement)
            values[k] = kPlacement[k];
}

// Converts every wide string to TCHAR with toT and returns the answer text of ov::os::ask. Callers
// compare that text against the choice strings they offered.
static std::basic_string<TCHAR> ask(const wchar_t* kind, const std::wstring& caption,
                                    const std::wstring& text,
                                    const std::vector<std::wstring>& choices,
                                    const wchar_t* defaultAnswer) {
    ov::os::Question q;
    q.kind = toT(kind);
    q.caption = toT(caption);
    q.text = toT(text);
    for (const std::wstring& c : choices)
        q.choices.push_back(toT(c));
    q.defaultAnswer = toT(defaultAnswer);
    return ov::os::ask(q);
}

/* Compiles the script in the debugger's instance and runs the function. */
static void runInDebugger(uint32_t instance, const std::wstring& text,
                          const std::wstring& function) {
    Engine& engine = Engine::get();
    CompileError error{L"", 0, 0};
    uint32_t code = engine.compile(instance, text, &error);
    // A zero code means the compile failed. Its details stay in error and nothing runs.
    if (!code)
        return;
    engine.run(code, function, 0, 0);
    // The code is freed after each run, so every Run compiles the text afresh.
    engine.free(code);
}

// Returns 0 when no instance can be created, 1 after Save and 2 otherwise. Run compiles and runs
// the text in the new instance, then asks again. The loop ends on Save or on any other answer.
static int debug(ov_basic_DebuggerRequest* r) {
    int16_t error = 0;
    Engine& engine = Engine::get();
    uint32_t own = engine.createInstance(&error);
    if (!own)
        return 0;
    std::shared_ptr<Instance> mine = engine.instance(own);
    std::shared_ptr<Instance> host = engine.instance(r->instance);
    if (host) { /* the debugger reports errors as its host does */
        mine->runtimeError = host->runtimeError;
        mine->compileError = host->compileError;
        mine->modules = host->modules;
        mine->mainWindow = host->mainWindow;
    }
    // When a callback is set, it receives the new instance's number before the first question.
    if (r->callback)
        r->callback(r->mainWindow, 256, static_cast<intptr_t>(own), 0);
    std::wstring text = fromNarrow(r->text);
    // The function field is a fixed-size array. strnlen keeps the read inside it even when no
    // terminator is present.
    std::wstring function =
        fromNarrow(std::string(r->function, strnlen(r->function, sizeof r->function)).c_str());
    std::wstring shown = fromT(r->displayName);
    if (!function.empty())
        shown += L": " + function;
    int answer = 2;
    for (;;) {
        std::wstring choice = fromT(
            ask(L"debugger", fromNarrow(r->title), shown, {L"Run", L"Save", L"Close"}, L"Close")
                .c_str());
        if (choice == L"Run") {
            runInDebugger(own, text, function);
            continue;
        }
        if (choice == L"Save") {
            // Save hands back the request's own text unchanged; a null text becomes an empty one.
            std::string bytes = r->text ? r->text : "";
            // The array deleter releases the new[] buffer with delete[]. The copy includes the
            // terminator.
            std::shared_ptr<char> copy(new char[bytes.size() + 1], std::default_delete<char[]>());
            std::memcpy(copy.get(), bytes.c_str(), bytes.size() + 1);
            r->editedText = static_cast<char*>(engine.handOut(copy));
            answer = 1;
        }
        break;
    }
    // The instance is destroyed whichever answer ended the loop.
    engine.destroyInstance(own);
    placeWindow(&r->left);
    r->windowState = 1;
    return answer;
}

// A request whose size field differs from this build's structure is refused with 0.
extern "C" int ndd_openDebugger(ov_basic_DebuggerRequest* request) {
    if (!request || request->size != sizeof(ov_basic_DebuggerRequest))
        return 0;
    int answer = 0;
    /* The debugger runs on a thread of its own while the caller waits. */
    std::thread window([&]() { answer = debug(request); });
    // Joining before returning makes the call blocking, and keeps the by-reference capture of
    // answer and request valid.
    window.join();
    return answer;
}

extern "C" int ndg_openDialogEditor(ov_basic_DialogEditorRequest* request) {
    if (!request || request->kind != 1)
        return 0;
    // A null text opens a minimal empty UserDialog template.
    std::wstring text = request->text ? fromT(request->text)
                                      : std::wstring(L"Begin Dialog UserDialog 0,0,200,100, \"\"\n"
                                                     L"End Dialog\n");
    // The first four int32_t of settings are copied out, given default placements, and copied
    // back.
    int32_t placement[4];
    std::memcpy(placement, request->settings, sizeof placement);
    placeWindow(placement);
    std::memcpy(request->settings, placement, sizeof placement);
    std::wstring choice = fromT(
        ask(L"dialog editor", fromT(request->title), text, {L"Save", L"Close"}, L"Close").c_str());
    int answer = 2;
    if (choice == L"Save") {
        if (request->callback)
            request->callback(request->mainWindow, 0, toT(text).c_str(), 0);
        answer = 1;
    }
    // This callback is made whether or not Save was chosen.
    if (request->callback)
        request->callback(request->mainWindow, 5, nullptr, 0);
    return answer;
}
