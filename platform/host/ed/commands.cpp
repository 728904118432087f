/* commands.cpp - the command stack, running commands by name (CMDNAMES while they run) and
 * acedCommand / acedCmd, which run commands with a list of answers. */
#include <cmath>
#include <dlfcn.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "ed_api.h"
#include "ed_commands.h"
#include "ed_host.h"
#include "ed_input.h"
#include "ed_notify.h"
#include "ed_sets.h"
#include "ed_setvar.h"
#include "ed_undo.h"
#include "lisp_interp.h"
#include "os_answer.h"
#include "rx_define.h"
#include "rx_dictionary.h"
#include "rx_host.h"
#include "os_module.h"

using hosted::tstring;

namespace {

// The copy, with its terminator, belongs to the caller and is freed with delete[]; ~AcEdCommand
// frees its three names this way.
TCHAR* copyText(const TCHAR* text) {
    size_t n = _tcslen(text);
    TCHAR* copy = new TCHAR[n + 1];
    std::memcpy(copy, text, (n + 1) * sizeof(TCHAR));
    return copy;
}

// A null text gives an empty name. Only ASCII a to z are raised, so the map keys and the names
// told to reactors are upper case.
tstring upperName(const TCHAR* text) {
    tstring out = text ? text : _T("");
    for (TCHAR& c : out)
        if (c >= _T('a') && c <= _T('z'))
            c = TCHAR(c - _T('a') + _T('A'));
    return out;
}

// Names of groups and commands compare without regard to case, so "Line" and "LINE" are one name.
bool sameName(const TCHAR* a, const TCHAR* b) {
    return _tcsicmp(a, b) == 0;
}

// Keyed by the upper-case name, so a lookup must raise the typed name first. The map keeps its
// keys sorted, which is the order hostCommandNames returns.
std::map<tstring, std::function<int()>>& hostCommands() {
    static std::map<tstring, std::function<int()>> commands;
    return commands;
}

// The names of the commands running, outermost first; CMDNAMES joins them with "'".
std::vector<tstring>& running() {
    static std::vector<tstring> names;
    return names;
}

// With MYCMD running inside LINE the value is "LINE'MYCMD"; with nothing running it is an empty
// text. The resbuf only borrows the joined text for the call.
void showRunning() {
    tstring names;
    for (const tstring& name : running())
        names += (names.empty() ? _T("") : _T("'")) + name;
    resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<TCHAR*>(names.c_str());
    hosted::setSystemVariable(_T("CMDNAMES"), &value);
}

// Pushes the name and shows CMDNAMES on entry, then pops it and shows it again on leaving, so
// nested commands unwind in order.
class RunningScope {
public:
    explicit RunningScope(const tstring& name) {
        running().push_back(name);
        showRunning();
    }
    ~RunningScope() {
        running().pop_back();
        showRunning();
    }
};

// acedInitDialog's request for the next command that runs, and the running command's own.
bool& pendingDialog() {
    static bool pending = false;
    return pending;
}
bool& commandDialog() {
    static bool current = false;
    return current;
}

// The running command takes the pending dialog request; the outer command's comes back after.
class DialogScope {
public:
    // Keeps the outer command's flag, then takes the pending request for this command and clears
    // it, so one acedInitDialog call reaches only the next command that runs.
    DialogScope() : m_outer(commandDialog()) {
        commandDialog() = pendingDialog();
        pendingDialog() = false;
    }
    ~DialogScope() { commandDialog() = m_outer; }

private:
    bool m_outer;
};

// Runs a command as one undoable operation, telling the editor reactors it starts and how
// it ends. The end is told while the operation still runs, so what a reactor changes then
// (a STRETCH's points written back and erased) is undone with the command, not as a step of
// its own.
int runTold(const tstring& name, const std::function<int()>& body) {
    // The will-start notice comes before this command's name is in CMDNAMES. After endOperation
    // the scopes end in reverse order: the name is popped, then the outer dialog flag comes back.
    // Any status but RTNORM is told as cancelled.
    hosted::notifyCommand(hosted::CommandEvent::kWillStart, name.c_str());
    DialogScope dialog;
    RunningScope scope(name);
    hosted::beginOperation(name, true);
    const int status = body();
    hosted::notifyCommand(status == RTNORM ? hosted::CommandEvent::kEnded
                                           : hosted::CommandEvent::kCancelled,
                          name.c_str());
    hosted::endOperation();
    return status;
}

// The answers are input for as long as the scope lives, and they are popped on leaving however the
// commands end.
class AnswerScope {
public:
    AnswerScope(const std::vector<tstring>& answers, bool userAfter) {
        hosted::pushAnswers(answers, userAfter);
    }
    ~AnswerScope() { hosted::popInput(); }
};

// Gives up to 16 significant digits: 0.5 gives "0.5" and 1e20 gives "1e+20". The ASCII characters
// are widened one at a time.
tstring numberText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.16g", value);
    tstring out;
    for (const char* p = buffer; *p; ++p)
        out += TCHAR(*p);
    return out;
}

// Joins the coordinates with commas, and a null point gives zeros: {1, 2.5} with a count of 2
// gives "1,2.5".
tstring pointText(const double* point, int count) {
    tstring out;
    for (int i = 0; i < count; ++i)
        out += (i ? _T(",") : _T("")) + numberText(point ? point[i] : 0.0);
    return out;
}

// Runs the commands and answers of a list, as typed one after the other.
/* Records the items a program sent as one entry of the transcript: kind "command", the items
 * each in double quotes, separated by blanks. */
void recordSent(const std::vector<tstring>& answers) {
    // For example, {"LINE", "0,0"} is recorded as "LINE" "0,0".
    tstring text;
    for (const tstring& answer : answers)
        text += (text.empty() ? _T("\"") : _T(" \"")) + answer + _T("\"");
    ov::os::recordEvent(_T("command"), tstring(), text);
}

// Each answer read here is taken as a command name and run; the command then reads the answers
// after it through its own prompts. Empty answers are skipped. The loop ends at the first status
// that is not RTNORM, when no answers are left, or when readAnswer fails, and that status is
// returned.
int runAnswers(const std::vector<tstring>& answers, bool userAfter) {
    recordSent(answers);
    AnswerScope scope(answers, userAfter);
    int status = RTNORM;
    tstring name;
    while (status == RTNORM && hosted::answersLeft() && hosted::readAnswer(false, name))
        if (!name.empty())
            status = hosted::runCommand(name);
    return status;
}

} // namespace

OV_RX_DEFINE_MEMBERS(AcEdCommand, AcRxObject, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcEdCommandStack, AcRxObject, nullptr, nullptr)

AcEdCommand::AcEdCommand(const TCHAR* group, const TCHAR* globalName, const TCHAR* localName,
                         Adesk::Int32 flags, AcRxFunctionPtr function, AcEdUIContext* context,
                         int functionCode)
    : m_group(copyText(group)), m_global(copyText(globalName)), m_local(copyText(localName)),
      m_flags(flags), m_function(function), m_context(context), m_code(functionCode) {}

// Frees the three names that the constructor copied with copyText.
AcEdCommand::~AcEdCommand() {
    delete[] m_group;
    delete[] m_global;
    delete[] m_local;
}

// Groups are kept in the order they last received a command: addCommand moves the group it adds to
// to the end, which is the top, and lookups search from there down.
struct AcEdCommandStack::Impl {
    struct Group {
        tstring name;
        std::vector<AcEdCommand*> commands;
    };
    std::vector<Group> groups; // the last is the top of the stack

    Group* find(const TCHAR* name) {
        for (Group& group : groups)
            if (sameName(group.name.c_str(), name))
                return &group;
        return nullptr;
    }
};

AcEdCommandStack::AcEdCommandStack() : m_impl(new Impl) {}

AcEdCommandStack::~AcEdCommandStack() {
    for (auto& group : m_impl->groups)
        for (AcEdCommand* command : group.commands)
            delete command;
    delete m_impl;
}

// Group, global name and function are required, and an empty local name takes the global one. A
// duplicate global or local name is refused only within the same group, so a command of a group
// higher on the stack hides one of the same name below it. The group is moved out before erase,
// because erase makes the found pointer invalid, and it is then pushed back on top.
Acad::ErrorStatus AcEdCommandStack::addCommand(const TCHAR* group, const TCHAR* globalName,
                                               const TCHAR* localName, Adesk::Int32 flags,
                                               AcRxFunctionPtr function, AcEdUIContext* context,
                                               int functionCode, void*, AcEdCommand** command) {
    if (command)
        *command = nullptr;
    if (!group || !*group || !globalName || !*globalName || !function)
        return Acad::eInvalidInput;
    if (!localName || !*localName)
        localName = globalName;
    Impl::Group* existing = m_impl->find(group);
    if (existing)
        for (AcEdCommand* other : existing->commands)
            if (sameName(other->globalName(), globalName) ||
                sameName(other->localName(), localName))
                return Acad::eDuplicateKey;
    Impl::Group moved;
    if (existing) {
        moved = std::move(*existing);
        m_impl->groups.erase(m_impl->groups.begin() + (existing - m_impl->groups.data()));
    } else {
        moved.name = group;
    }
    AcEdCommand* made =
        new AcEdCommand(group, globalName, localName, flags, function, context, functionCode);
    moved.commands.push_back(made);
    m_impl->groups.push_back(std::move(moved));
    if (command)
        *command = made;
    return Acad::eOk;
}

// Searches from the top group down and returns the first command whose global or local name,
// chosen by globalFlag, matches. A null name gives null.
AcEdCommand* AcEdCommandStack::lookupCmd(const TCHAR* name, bool globalFlag) const {
    if (!name)
        return nullptr;
    for (auto group = m_impl->groups.rbegin(); group != m_impl->groups.rend(); ++group)
        for (AcEdCommand* command : group->commands)
            if (sameName(globalFlag ? command->globalName() : command->localName(), name))
                return command;
    return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const TCHAR* name) const {
    return lookupCmd(name, true);
}

AcEdCommand* AcEdCommandStack::lookupLocalCmd(const TCHAR* name) const {
    return lookupCmd(name, false);
}

// Deletes the first command of the group with that global name. The group stays on the stack even
// when it is left empty.
Acad::ErrorStatus AcEdCommandStack::removeCmd(const TCHAR* group, const TCHAR* globalName) {
    Impl::Group* found = group ? m_impl->find(group) : nullptr;
    if (!found || !globalName)
        return Acad::eKeyNotFound;
    for (auto it = found->commands.begin(); it != found->commands.end(); ++it)
        if (sameName((*it)->globalName(), globalName)) {
            delete *it;
            found->commands.erase(it);
            return Acad::eOk;
        }
    return Acad::eKeyNotFound;
}

// Deletes every command the test accepts, in all groups. Erase returns the next item, so none is
// skipped. Emptied groups stay on the stack.
void AcEdCommandStack::removeCommandsIf(const std::function<bool(const AcEdCommand&)>& test) {
    for (auto& group : m_impl->groups) {
        auto& list = group.commands;
        for (auto it = list.begin(); it != list.end();) {
            if (test(**it)) {
                delete *it;
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void AcEdCommandStack::forEachCommand(const std::function<void(const AcEdCommand&)>& visit) const {
    for (auto group = m_impl->groups.rbegin(); group != m_impl->groups.rend(); ++group)
        for (const AcEdCommand* command : group->commands)
            visit(*command);
}

// Deletes the group's commands, then takes the group itself off the stack.
Acad::ErrorStatus AcEdCommandStack::removeGroup(const TCHAR* group) {
    Impl::Group* found = group ? m_impl->find(group) : nullptr;
    if (!found)
        return Acad::eKeyNotFound;
    for (AcEdCommand* command : found->commands)
        delete command;
    m_impl->groups.erase(m_impl->groups.begin() + (found - m_impl->groups.data()));
    return Acad::eOk;
}

// Made once and put under ACRX_COMMAND_DOCK, where the registry holds it; later calls find it
// there.
AcEdCommandStack* acedRegCmds() {
    AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
    if (!stack) {
        stack = new AcEdCommandStack;
        acrxSysRegistry()->atPut(ACRX_COMMAND_DOCK, stack);
    }
    return stack;
}

// The base address of the module that holds a function; null when none does.
static const void* moduleOf(const void* function) {
    // dladdr gives the base address of the loaded module that holds the address.
    Dl_info info;
    return dladdr(function, &info) != 0 ? info.dli_fbase : nullptr;
}

// Commands whose functions live in a module that is released go with it, so a group the
// application left behind cannot call into unmapped code.
static void dropCommandsOf(AcRxEntryPointFunc entryPoint) {
    // When the released entry point lies in no module that dladdr finds, no command is dropped.
    const void* module = moduleOf(reinterpret_cast<const void*>(entryPoint));
    if (!module)
        return;
    acedRegCmds()->removeCommandsIf([module](const AcEdCommand& command) {
        return moduleOf(reinterpret_cast<const void*>(command.functionAddr())) == module;
    });
}

// The stack is in the registry from the start, for modules that look it up there; it leaves
// the registry, with its commands, when the editor unloads.
static const ov::os::Installation commandStack(
    [] {
        // Places the stack in the registry and hooks module releases. The uninstall below takes
        // the hook away before it deletes the stack.
        acedRegCmds();
        ovrx_addAppReleasedHook(dropCommandsOf);
    },
    [] {
        ovrx_removeAppReleasedHook(dropCommandsOf);
        delete acrxSysRegistry()->remove(ACRX_COMMAND_DOCK);
    });

namespace hosted {

// A second command of the same name replaces the first.
void addHostCommand(const tstring& name, std::function<int()> command) {
    hostCommands()[upperName(name.c_str())] = std::move(command);
}

std::vector<tstring> hostCommandNames() {
    std::vector<tstring> names;
    for (const auto& command : hostCommands())
        names.push_back(command.first);
    return names;
}

// Gives pairs of group name and global name, top group first.
std::vector<std::pair<tstring, tstring>> registeredCommandNames() {
    std::vector<std::pair<tstring, tstring>> names;
    acedRegCmds()->forEachCommand([&names](const AcEdCommand& command) {
        names.emplace_back(command.groupName(), command.globalName());
    });
    return names;
}

// Leading "." and "_" may come in any number and order. "." skips the registered and Lisp
// commands, and "_" looks up the global name only. The search order is registered command (local
// name, then global name), Lisp C: function, host command, then system variable; "._LINE" goes
// straight to the host's LINE.
int runCommand(const tstring& typed) {
    tstring name = typed;
    bool hostOwn = false, global = false;
    while (!name.empty() && (name[0] == _T('_') || name[0] == _T('.'))) {
        (name[0] == _T('.') ? hostOwn : global) = true;
        name.erase(0, 1);
    }
    if (!hostOwn) {
        AcEdCommandStack* stack = acedRegCmds();
        AcEdCommand* command =
            global ? stack->lookupGlobalCmd(name.c_str()) : stack->lookupLocalCmd(name.c_str());
        if (!command && !global)
            command = stack->lookupGlobalCmd(name.c_str());
        if (command) {
            // An application's command cannot answer; a prompt it had cancelled tells.
            AcRxFunctionPtr function = command->functionAddr();
            // Such a function returns nothing, so the command counts as cancelled when a prompt
            // was cancelled while it ran. The name told is the global name in upper case.
            return runTold(upperName(command->globalName()), [function] {
                int cancelledBefore = cancelledPrompts();
                function();
                return cancelledPrompts() == cancelledBefore ? RTNORM : RTCAN;
            });
        }
        // A Lisp function named "C:" and the command is a command of the current document.
        hostlisp::Interpreter& lisp = hostlisp::currentInterpreter();
        hostlisp::ValuePtr function = lisp.symbolValue(_T("C:") + name);
        if (hostlisp::isFunction(function)) {
            return runTold(upperName(name.c_str()), [&lisp, function] {
                int cancelledBefore = cancelledPrompts();
                // A Lisp call that fails counts as cancelled too.
                bool ok = lisp.invoke(function, {}).ok;
                return ok && cancelledPrompts() == cancelledBefore ? RTNORM : RTCAN;
            });
        }
    }
    auto own = hostCommands().find(upperName(name.c_str()));
    tstring variable;
    VariableTraits traits;
    // A host command of the same name comes before the variable.
    if (own == hostCommands().end() && variableTraits(name, variable, traits)) {
        // A system variable's name asks for its new value, as SETVAR does.
        return runTold(variable, [variable] { return askVariable(variable); });
    }
    if (own == hostCommands().end()) {
        // The notice and the message use the typed text with its prefixes, upper-cased: "_foo"
        // gives Unknown command "_FOO".
        notifyCommand(CommandEvent::kUnknown, upperName(typed.c_str()).c_str());
        ovrx_print((_T("Unknown command \"") + upperName(typed.c_str()) + _T("\".\n")).c_str());
        return RTERROR;
    }
    // The body is copied, so it lives on even if the command replaces its own entry through
    // addHostCommand while it runs.
    std::function<int()> body = own->second;
    return runTold(own->first, body);
}

} // namespace hosted

// Sets the request that the next command takes (see DialogScope) and returns the request that was
// pending before, as 1 or 0.
int acedInitDialog(int useDialog) {
    const bool previous = pendingDialog();
    pendingDialog() = useDialog != 0;
    return previous ? 1 : 0;
}

namespace hosted {

bool commandShowsDialog() {
    return commandDialog();
}

} // namespace hosted

// Runs the list with no user input after the answers.
int acedCmd(const resbuf* items) {
    return hosted::runCommandItems(items, false);
}

// Turns each item into the text typed for it. RTANG radians become degrees, so pi/2 gives "90";
// RTPOINT gives two coordinates and RT3DPOINT three. Any other type returns RTERROR before
// anything runs.
int hosted::runCommandItems(const resbuf* items, bool userAfter) {
    std::vector<tstring> answers;
    for (const resbuf* item = items; item; item = item->rbnext) {
        switch (item->restype) {
        case RTSTR:
            answers.push_back(item->resval.rstring ? item->resval.rstring : _T(""));
            break;
        case RTREAL:
        case RTORINT:
            answers.push_back(numberText(item->resval.rreal));
            break;
        case RTANG:
            answers.push_back(numberText(item->resval.rreal * 180.0 / M_PI));
            break;
        case RTSHORT:
            answers.push_back(numberText(item->resval.rint));
            break;
        case RTLONG:
            answers.push_back(numberText(item->resval.rlong));
            break;
        case RTPOINT:
            answers.push_back(pointText(item->resval.rpoint, 2));
            break;
        case RT3DPOINT:
            answers.push_back(pointText(item->resval.rpoint, 3));
            break;
        case RTENAME:
        case RTPICKS:
            answers.push_back(hosted::nameAnswer(item->restype == RTPICKS, item->resval.rlname));
            break;
        default:
            return RTERROR;
        }
    }
    return runAnswers(answers, userAfter);
}

int acedCommand(int type, ...) {
    va_list args;
    va_start(args, type);
    std::vector<tstring> answers;
    bool known = true;
    // The arguments end at 0 or RTNONE, and RTSHORT and RTLONG are both read as int. An unknown
    // type stops the reading, since the size of its argument is not known, and nothing runs.
    for (; known && type != 0 && type != RTNONE; type = va_arg(args, int)) {
        switch (type) {
        case RTSTR: {
            const TCHAR* text = va_arg(args, const TCHAR*);
            answers.push_back(text ? text : _T(""));
            break;
        }
        case RTREAL:
        case RTORINT:
            answers.push_back(numberText(va_arg(args, double)));
            break;
        case RTANG:
            answers.push_back(numberText(va_arg(args, double) * 180.0 / M_PI));
            break;
        case RTSHORT:
        case RTLONG:
            answers.push_back(numberText(va_arg(args, int)));
            break;
        case RTPOINT:
        case RT3DPOINT:
            answers.push_back(pointText(va_arg(args, const double*), type == RTPOINT ? 2 : 3));
            break;
        case RTENAME:
        case RTPICKS:
            answers.push_back(
                hosted::nameAnswer(type == RTPICKS, va_arg(args, const std::intptr_t*)));
            break;
        default:
            known = false;
        }
    }
    va_end(args);
    return known ? runAnswers(answers, false) : RTERROR;
}
