/* app.cpp - the application face of the Lisp layer: external functions defined by
 * applications (acedDefun, acedRegFunc, acedUndef), the call in progress (acedGetFunCode,
 * acedGetArgs, the acedRet* answers), acedInvoke and the text helpers. */
#include <cstring>

#include "lisp_app.h"
#include "lisp_host.h"
#include "lisp_resbuf.h"
#include "rx_host.h"
#include "os_module.h"

using namespace hostlisp;

namespace {

// One external function call in progress: its code, its argument list (held by the host)
// and the answer set so far.
struct Call {
    Interpreter& in;
    int code;
    resbuf* args;
    // Stays null until an acedRet* function answers. A null answer is nil, so a function that
    // never answers returns nil.
    ValuePtr answer;
};

// Calls nest: an external function that calls back into Lisp pushes another entry, and every query
// reads the top one.
std::vector<Call*>& calls() {
    static std::vector<Call*> stack;
    return stack;
}

AcRxEntryPointFunc& applicationSlot() {
    static AcRxEntryPointFunc application = nullptr;
    return application;
}

// The entry point's address is the key that ties handlers and Exsubr symbols to their application.
const void* applicationKey(AcRxEntryPointFunc application) {
    return reinterpret_cast<const void*>(application);
}

// Makes an application current for a scope.
class ApplicationScope {
public:
    // Restoring the saved value on destruction lets nested calls of other applications hand back
    // the outer application.
    explicit ApplicationScope(AcRxEntryPointFunc application) : saved_(applicationSlot()) {
        applicationSlot() = application;
    }
    ~ApplicationScope() { applicationSlot() = saved_; }

private:
    AcRxEntryPointFunc saved_;
};

// Keeps a call on the stack and its held argument list for a scope.
class CallScope {
public:
    // Holds the argument list and pushes the call. The destructor pops the call, then unholds and
    // frees the list, so the pointer from acedGetArgs is valid only during the call.
    explicit CallScope(Call& call) : call_(call) {
        ovrx_holdList(call.args);
        calls().push_back(&call);
    }
    ~CallScope() {
        calls().pop_back();
        ovrx_unholdList(call_.args);
        acutRelRb(call_.args);
    }

private:
    Call& call_;
};

// Runs an application's function: its registered handler, or else its entry point with
// kInvkSubrMsg. What the function answered is the call's value.
ValuePtr callExternal(Interpreter& in, const tstring& name, int code, const void* owner,
                      const std::vector<ValuePtr>& args) {
    Call call{in, code, valuesToResbuf(args), nullptr};
    // A non-empty argument vector that converts to no list is taken as an allocation failure.
    if (!args.empty() && !call.args)
        fail(_T("insufficient memory"));
    auto application = reinterpret_cast<AcRxEntryPointFunc>(const_cast<void*>(owner));
    // Looks up a handler by (application, code); a registered handler wins over the entry point.
    auto handler = in.handlers.find({owner, code});
    if (handler == in.handlers.end() && !application) {
        // The list is freed here because no CallScope owns it yet.
        acutRelRb(call.args);
        fail(_T("no function definition: ") + name);
    }
    bool delivered;
    {
        // The call scope is built before the application scope, so the application is restored
        // before the call leaves the stack.
        CallScope scope(call);
        ApplicationScope current(application);
        if (handler != in.handlers.end()) {
            int status = handler->second();
            // A status of RSERR or any negative status counts as not delivered.
            delivered = status != RSERR && status >= 0;
        } else {
            delivered = application(AcRx::kInvkSubrMsg, nullptr) == AcRx::kRetOK;
        }
    }
    // Fails only after both scopes have closed, so the stacks are back to their outer state.
    if (!delivered)
        fail(_T("Function cancelled"));
    return call.answer;
}

// A name Lisp can read back as one symbol.
bool usableName(const TCHAR* name) {
    // Rejects null, empty, and any name holding whitespace, parentheses, quotes or a semicolon,
    // since Lisp would read those as more than one token.
    if (!name || !*name)
        return false;
    for (const TCHAR* c = name; *c; ++c)
        if (_tcschr(_T(" \t\r\n()'\";"), *c))
            return false;
    return true;
}

// The namespace of the call in progress, or null outside a call.
Interpreter* callNamespace() {
    return calls().empty() ? nullptr : &calls().back()->in;
}

// The answer of the function called; the selection sets in it are Lisp's from now on.
int answer(ValuePtr value) {
    if (calls().empty())
        return RTERROR;
    // Selection sets in the answer are handed over to Lisp before the answer is stored; a later
    // answer replaces an earlier one.
    adoptPicksets(value);
    calls().back()->answer = std::move(value);
    return RTNORM;
}

} // namespace

namespace hostlisp {

void setCurrentApplication(AcRxEntryPointFunc application) {
    applicationSlot() = application;
}

AcRxEntryPointFunc currentApplication() {
    return applicationSlot();
}

// The Lisp functions of an application go with its module.
static const ov::os::Installation
    forgetsReleasedApplications([] { ovrx_addAppReleasedHook(forgetApplication); },
                                [] { ovrx_removeAppReleasedHook(forgetApplication); });

// In every namespace, drops the handlers keyed by this application and clears each symbol whose
// value is an Exsubr owned by it.
void forgetApplication(AcRxEntryPointFunc application) {
    const void* key = applicationKey(application);
    forEachInterpreter([key](Interpreter& in) {
        for (auto it = in.handlers.begin(); it != in.handlers.end();)
            it = it->first.first == key ? in.handlers.erase(it) : std::next(it);
        in.forEachSymbol([key](Value& symbol) {
            const ValuePtr& value = symbol.car;
            if (value && value->kind == Kind::Exsubr && value->function->owner == key)
                symbol.car.reset();
        });
    });
}

} // namespace hostlisp

// Binds the symbol to an Exsubr owned by the current application. The closure keeps the symbol's
// own text for error messages.
int acedDefun(const TCHAR* name, int code) {
    if (!usableName(name) || code < 0)
        return RTERROR;
    const void* owner = applicationKey(currentApplication());
    Interpreter& in = currentInterpreter();
    ValuePtr symbol = in.intern(name);
    if (!symbol || symbol == in.t())
        return RTERROR; // nil and T keep their meaning
    tstring upper = symbol->text;
    in.defineNative(
        name,
        [upper, code, owner](Interpreter& self, const std::vector<ValuePtr>& args) {
            return callExternal(self, upper, code, owner, args);
        },
        Kind::Exsubr, code, owner);
    return RTNORM;
}

int acedUndef(const TCHAR* name, int code) {
    if (!usableName(name))
        return RTERROR;
    ValuePtr symbol = currentInterpreter().intern(name);
    const ValuePtr& value = symbol ? symbol->car : symbol;
    // Only the owning application can undefine a function, and only with the code it was defined
    // with.
    if (!value || value->kind != Kind::Exsubr || value->function->code != code ||
        value->function->owner != applicationKey(currentApplication()))
        return RTERROR;
    symbol->car.reset();
    return RTNORM;
}

int acedRegFunc(int (*handler)(), int code) {
    if (code < 0)
        return RTERROR;
    auto& handlers = currentInterpreter().handlers;
    std::pair<const void*, int> key(applicationKey(currentApplication()), code);
    // A null handler removes the registration for this application and code.
    if (handler)
        handlers[key] = handler;
    else
        handlers.erase(key);
    return RTNORM;
}

int acedGetFunCode() {
    return calls().empty() ? RTERROR : calls().back()->code;
}

resbuf* acedGetArgs() {
    return calls().empty() ? nullptr : calls().back()->args;
}

int acedRetNil() {
    return answer(nullptr);
}

int acedRetT() {
    return callNamespace() ? answer(callNamespace()->t()) : RTERROR;
}

int acedRetVoid() {
    return callNamespace() ? answer(callNamespace()->intern(tstring())) : RTERROR;
}

int acedRetInt(int value) {
    return answer(makeInt(value));
}

int acedRetReal(ads_real value) {
    return answer(makeReal(value));
}

// Null text is answered as an empty string.
int acedRetStr(const TCHAR* text) {
    return answer(makeStr(text ? text : _T("")));
}

int acedRetPoint(const ads_point point) {
    if (!point)
        return RTERROR;
    return answer(makeList({makeReal(point[0]), makeReal(point[1]), makeReal(point[2])}));
}

int acedRetName(const ads_name name, int type) {
    if (!name || (type != RTENAME && type != RTPICKS))
        return RTERROR;
    return answer(type == RTENAME ? makeEname(name[0], name[1]) : makePickset(name[0], name[1]));
}

int acedRetList(const resbuf* list) {
    if (calls().empty())
        return RTERROR;
    std::vector<ValuePtr> values;
    if (!resbufToValues(*callNamespace(), list, values))
        return RTERROR;
    // A list given as a single RTLB...RTLE group converts to one value and is answered as that
    // list itself, not wrapped in another list.
    if (values.size() == 1 && list->restype == RTLB)
        return answer(values[0]);
    return answer(makeList(values));
}

int acedRetVal(const resbuf* value) {
    if (calls().empty() || !value)
        return RTERROR;
    ValuePtr out;
    if (!resbufToValue(*callNamespace(), value, out))
        return RTERROR;
    return answer(out);
}

// The first resbuf names the function and the rest are its arguments. *result is cleared first, so
// it is null on every error.
int acedInvoke(const resbuf* args, resbuf** result) {
    if (result)
        *result = nullptr;
    if (!args || args->restype != RTSTR || !usableName(args->resval.rstring))
        return RTERROR;
    Interpreter& in = currentInterpreter();
    ValuePtr function = in.symbolValue(args->resval.rstring);
    if (!function)
        return RTERROR;
    std::vector<ValuePtr> values;
    if (!resbufToValues(in, args->rbnext, values))
        return RTERROR;
    Interpreter::Result outcome = in.invoke(function, values);
    if (!outcome.ok)
        return RTERROR;
    if (result) {
        // Converting the result can throw LispError; that becomes RTERROR, as does a null result.
        try {
            *result = valueToResbuf(outcome.value);
        } catch (const LispError&) {
            return RTERROR;
        }
        if (!*result)
            return RTERROR;
    }
    return RTNORM;
}

Acad::ErrorStatus acutNewString(const TCHAR* input, TCHAR*& output) {
    output = nullptr;
    if (!input)
        return Acad::eInvalidInput;
    size_t length = _tcslen(input);
    // Allocates room for the terminator too, and copies it along with the text.
    output = new (std::nothrow) TCHAR[length + 1];
    if (!output)
        return Acad::eOutOfMemory;
    std::memcpy(output, input, (length + 1) * sizeof(TCHAR));
    return Acad::eOk;
}

void acutDelBuffer(TCHAR*& buffer) {
    delete[] buffer;
    // Nulled so the caller's pointer cannot be freed twice through this function.
    buffer = nullptr;
}
