/* script.cpp - the command loop over the host's input (commands, Lisp expressions and
 * "!symbol" answers, as typed at the command prompt or read from a script), Lisp
 * expressions queued by applications (ads_queueexpr), the host's tasks that wait for the
 * command prompt, and the SCRIPT command. */
#include <deque>

#include "ed_api.h"
#include "ed_cmdutil.h"
#include "ed_host.h"
#include "ed_input.h"
#include "ed_notify.h"
#include "ed_undo.h"
#include "lisp_interp.h"
#include "rx_host.h"

using hosted::tstring;

namespace {

std::deque<tstring>& queued() {
    static std::deque<tstring> expressions;
    return expressions;
}

// How deep command loops are nested (a script run by a command of a script).
int& loopDepth() {
    static int depth = 0;
    return depth;
}

// Evaluates Lisp typed at the command prompt and shows its value ("!name" shows a symbol's).
// RTNORM, or RTERROR after a Lisp error (which has been reported).
int evaluateTyped(const tstring& text) {
    hosted::notifyLisp(hosted::LispEvent::kWillStart, text.c_str());
    hosted::beginOperation(hosted::kGroupOperation, false);
    hostlisp::Interpreter::Result result = hostlisp::currentInterpreter().evaluate(text);
    hosted::endOperation();
    hosted::notifyLisp(result.ok ? hosted::LispEvent::kEnded : hosted::LispEvent::kCancelled,
                       nullptr);
    tstring shown;
    if (!result.ok || !hostlisp::currentInterpreter().printValue(result.value, true, shown))
        return RTERROR;
    if (!shown.empty())
        ovrx_printOn((shown + _T("\n")).c_str()); // a Lisp value, after what it printed
    return RTNORM;
}

std::deque<std::function<void()>>& tasks() {
    static std::deque<std::function<void()>> list;
    return list;
}

// The host's tasks and the queued expressions run when the outermost loop is back at the
// command prompt, in the order they were queued, so a script they start runs before the next
// one.
void runQueued() {
    if (loopDepth() != 1)
        return;
    while (!tasks().empty()) {
        std::function<void()> task = tasks().front();
        tasks().pop_front();
        task();
    }
    while (!queued().empty()) {
        tstring expression = queued().front();
        queued().pop_front();
        evaluateTyped(expression);
    }
}

class LoopScope {
public:
    LoopScope() { ++loopDepth(); }
    ~LoopScope() { --loopDepth(); }
};

class ScriptScope {
public:
    explicit ScriptScope(const tstring& text) { hosted::pushScript(text); }
    ~ScriptScope() { hosted::popInput(); }
};

// SCRIPT: asks for a file (".scr" added when the name has no extension), then runs it.
int scriptCommand() {
    tstring file;
    if (hosted::askFileName(_T("Enter script file name: "), file) != RTNORM)
        return RTCAN;
    tstring found, text;
    if (file.empty() || !hosted::findNamedFile(file, _T(".scr"), found) ||
        !hosted::readTextFile(found, text)) {
        ovrx_print((_T("Cannot open script file \"") + file + _T("\".\n")).c_str());
        return RTCAN;
    }
    // A script started from a script takes its place, as the host chains scripts, so a script
    // that starts itself again loops instead of nesting ever deeper.
    if (hosted::replaceScript(text))
        return RTNORM;
    // Each command of the script is a step of undo of its own, as when the host runs it.
    hosted::OwnOperations steps;
    return hosted::runTyped(text);
}

const bool scriptCommandAdded = [] {
    hosted::addHostCommand(_T("SCRIPT"), scriptCommand);
    return true;
}();

} // namespace

int ads_queueexpr(const TCHAR* expression) {
    if (!expression)
        return RTERROR;
    queued().push_back(expression);
    return RTNORM;
}

namespace hosted {

int runTyped(const tstring& text) {
    ScriptScope scope(text);
    return runCommands();
}

void atCommandPrompt(std::function<void()> task) {
    if (loopDepth() == 0)
        task();
    else
        tasks().push_back(std::move(task));
}

int runCommands() {
    LoopScope scope;
    int outcome = RTNORM;
    tstring lastCommand; // the last command this loop ran by its name, which Enter repeats
    for (;;) {
        runQueued();
        tstring command;
        CommandText kind = CommandText::kWord;
        if (!readCommand(command, kind))
            break;
        if (kind == CommandText::kEnter && !lastCommand.empty()) {
            // The line typed was empty: the command it repeats shows on a line of its own.
            command = lastCommand;
            ovrx_print((upperAscii(command) + _T("\n")).c_str());
        }
        int status = RTNORM;
        if (kind == CommandText::kLisp)
            status = evaluateTyped(command);
        else if (command.size() > 1 && command[0] == _T('!'))
            status = evaluateTyped(command.substr(1));
        else if (!command.empty() && (status = runCommand(command)) != RTERROR)
            lastCommand = command; // an unknown command is not repeated
        if (outcome == RTNORM)
            outcome = status; // the loop goes on, as the host's does, but tells the first failure
    }
    runQueued();
    return outcome;
}

} // namespace hosted
