/* interp.cpp - the evaluator: symbols, evaluation, function calls with dynamic binding,
 * error reporting and the guard against running out of stack. */
#include <cstdio>
#include <pthread.h>
#include <cwctype>

#include "builtins.h"
#include "os_interrupt.h"
#include "rx_host.h"

namespace hostlisp {

// The stack kept free below the deepest level for native functions and the C library. The
// first limit reached, this or kMaxLevels, stops the walk with an error instead of overrunning
// the stack.
static const uintptr_t kStackReserve = 1024 * 1024;

// Every Lisp-level error leaves through this exception. invoke and evaluate catch it and pass its
// message to reportError.
void fail(const tstring& message) {
    throw LispError{message};
}

// The true flag marks the error as already shown, so invoke and evaluate do not call reportError
// for it again.
void failReported(const tstring& message) {
    throw LispError{message, true};
}

// Each char is widened to a TCHAR on its own, with no decoding, which suits the plain ASCII
// literals that badArgumentType passes in.
tstring asciiText(const char* text) {
    tstring out;
    for (; *text; ++text)
        out += TCHAR(*text);
    return out;
}

void badArgumentType(const char* predicate, const ValuePtr& value) {
    // Message shape: "bad argument type: stringp: " followed by the value printed by toText in its
    // quoted form.
    fail(asciiText("bad argument type: ") + asciiText(predicate) + _T(": ") + toText(value, true));
}

Interpreter::Interpreter() {
    // T is bound to itself, so evaluating the symbol T yields T.
    t_ = intern(_T("T"));
    t_->car = t_;
    // By default, messages go to ovrx_print and other text goes to ovrx_printOn.
    output_ = [](const tstring& text, bool message) {
        (message ? ovrx_print : ovrx_printOn)(text.c_str());
    };
    // These groups run in order and each definition overwrites the symbol's value. A name defined
    // again by a later group, or by applyExtensions last, keeps the later definition.
    defineSpecialForms(*this);
    defineListFunctions(*this);
    defineMathFunctions(*this);
    defineStringFunctions(*this);
    defineOtherFunctions(*this);
    applyExtensions(*this);
}

Interpreter::~Interpreter() {
    forgetInterpreter(*this);
    // Symbol values may hold the symbols themselves (T does); clearing them breaks the cycles.
    for (auto& entry : symbols_)
        entry.second->car.reset();
}

ValuePtr Interpreter::intern(const tstring& name) {
    // Names are case-insensitive: each character is upper-cased, by toupper for a narrow TCHAR and
    // towupper for a wide one, so "car" and "Car" both find CAR.
    tstring upper = name;
    for (TCHAR& c : upper)
        c = TCHAR(sizeof(TCHAR) == 1 ? std::toupper((unsigned char)c) : std::towupper(c));
    // NIL never gets a symbol object. It is the null pointer, which also serves as the empty list
    // and as false.
    if (upper == _T("NIL"))
        return nullptr;
    auto found = symbols_.find(upper);
    if (found != symbols_.end())
        return found->second;
    // A new symbol's value, held in its car, starts as null.
    auto symbol = std::make_shared<Value>(Kind::Sym);
    symbol->text = upper;
    symbols_.emplace(upper, symbol);
    return symbol;
}

ValuePtr Interpreter::symbolValue(const tstring& name) {
    ValuePtr symbol = intern(name);
    // A symbol's value lives in its car. NIL interns to null, so its value reads as null.
    return symbol ? symbol->car : nullptr;
}

void Interpreter::setSymbolValue(const tstring& name, ValuePtr value) {
    ValuePtr symbol = intern(name);
    // Setting NIL does nothing, because there is no symbol object to hold the value.
    if (symbol)
        symbol->car = std::move(value);
}

void Interpreter::forEachSymbol(const std::function<void(Value& symbol)>& visitor) {
    for (auto& entry : symbols_)
        visitor(*entry.second);
}

bool Interpreter::defineNative(const tstring& name, NativeFn native, Kind kind, int code,
                               const void* owner) {
    ValuePtr symbol = intern(name);
    // NIL and T are refused with false; T's value must stay T. Any other symbol loses whatever it
    // held before, including a user function of that name.
    if (!symbol || symbol == t_)
        return false;
    auto function = std::make_shared<Function>();
    function->name = symbol->text;
    function->native = std::move(native);
    // code and owner are only stored here. kind lets a caller choose a function kind other than
    // Subr.
    function->code = code;
    function->owner = owner;
    auto value = std::make_shared<Value>(kind);
    value->function = function;
    symbol->car = value;
    return true;
}

void Interpreter::defineSpecial(const tstring& name, SpecialFn special) {
    auto function = std::make_shared<Function>();
    // Unlike defineNative, this checks neither NIL nor T. A special form receives its argument
    // forms unevaluated (see eval).
    ValuePtr symbol = intern(name);
    function->name = symbol->text;
    function->special = special;
    auto value = std::make_shared<Value>(Kind::Subr);
    value->function = function;
    symbol->car = value;
}

void Interpreter::setOutput(std::function<void(const tstring&)> output) {
    // The wrapper drops the message flag, so after this call messages and plain text reach the
    // same sink.
    output_ = [output](const tstring& text, bool) { output(text); };
}

void Interpreter::write(const tstring& text) {
    // With no output set, nothing is written.
    if (output_)
        output_(text, false);
}

void Interpreter::writeMessage(const tstring& text) {
    if (output_)
        output_(text, true);
}

// Per-thread count of live LevelGuard objects, so each thread's nesting is limited on its own.
static thread_local int levelDepth = 0;
// Computed once, by the outermost guard on the thread, and reused by every nested level.
static thread_local uintptr_t levelStackFloor = 0;

// The lowest address the walk may reach on this thread's stack (stacks grow down): the
// stack's end plus the reserve, or a fixed budget below here when the thread's stack cannot
// be read.
static uintptr_t stackFloor(uintptr_t here) {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* address = nullptr;
        size_t size = 0;
        int status = pthread_attr_getstack(&attributes, &address, &size);
        pthread_attr_destroy(&attributes);
        // pthread_attr_getstack reports the stack's lowest address. Example: a stack starting at
        // 0x10000000 with the 1 MiB reserve gives a floor of 0x10100000. If the current address is
        // already inside that reserve, or the attributes cannot be read, the floor falls back to
        // one reserve below the current address.
        uintptr_t end = uintptr_t(address);
        if (status == 0 && here > end + kStackReserve)
            return end + kStackReserve;
    }
    return here - kStackReserve;
}

LevelGuard::LevelGuard() {
    char marker;
    // The address of a local marks how deep the stack is at this point.
    uintptr_t here = uintptr_t(&marker);
    if (levelDepth == 0)
        levelStackFloor = stackFloor(here);
    // The depth is counted only after both checks pass. A constructor that throws never runs the
    // destructor, so no count is left behind to undo.
    if (levelDepth >= kMaxLevels || here < levelStackFloor)
        fail(_T("stack limit reached"));
    ++levelDepth;
}

LevelGuard::~LevelGuard() {
    --levelDepth;
}

// A user function of parameters and locals ("/" between them) and a body. T cannot be a
// parameter or local: its value must stay T.
static ValuePtr makeUserFunction(Interpreter& in, const tstring& name, const ValuePtr& params,
                                 const ValuePtr& body) {
    auto function = std::make_shared<Function>();
    function->name = name;
    // Example: params (a b / tmp) give parameters a and b and the local tmp. A nil or non-symbol
    // entry fails with symbolp, and a dotted parameter list fails with "bad list".
    bool inLocals = false;
    for (const ValuePtr& p : properItems(in, params)) {
        if (!p || p->kind != Kind::Sym || p == in.t())
            badArgumentType("symbolp", p);
        if (p->text == _T("/")) {
            inLocals = true;
            continue;
        }
        (inLocals ? function->locals : function->params).push_back(p);
    }
    function->body = body;
    auto value = std::make_shared<Value>(Kind::Usubr);
    value->function = function;
    return value;
}

ValuePtr defineUserFunction(Interpreter& in, const tstring& name, const ValuePtr& definition) {
    // definition is (params body...): its car is the parameter list, which may be nil, and its cdr
    // holds the body forms. Example: ((x) (* x x)) gives the parameter x and the body ((* x x)).
    if (!isCons(definition))
        fail(_T("too few arguments"));
    if (definition->car && definition->car->kind != Kind::Cons)
        badArgumentType("listp", definition->car);
    return makeUserFunction(in, name, definition->car, definition->cdr);
}

// The function a value stands for: a function value itself, or a list (LAMBDA params body...)
// made into one. Null for anything else.
static ValuePtr asFunction(Interpreter& in, const ValuePtr& value) {
    if (isFunction(value))
        return value;
    // A LAMBDA list becomes a new nameless function each time it is reached here; nothing is
    // cached.
    if (isCons(value) && value->car == in.intern(_T("LAMBDA")))
        return defineUserFunction(in, tstring(), value->cdr);
    return nullptr;
}

ValuePtr Interpreter::eval(const ValuePtr& form) {
    // Polled on every evaluation step, so a stop request ends even a tight Lisp loop.
    checkInterrupt(*this);
    if (!form)
        return nullptr;
    // nil evaluates to itself, a symbol to its value, and every other non-list, such as a number
    // or string, to itself.
    if (form->kind == Kind::Sym)
        return form->car;
    if (form->kind != Kind::Cons)
        return form;
    // Only calls count as levels, because atoms have already returned before this guard.
    LevelGuard level;
    const ValuePtr& head = form->car;
    ValuePtr callee;
    // The head symbol's value is used without evaluating it further. A symbol bound to nil fails
    // with "no function definition". A list head is evaluated, and its result is used as the
    // function.
    if (head && head->kind == Kind::Sym) {
        if (!head->car)
            fail(_T("no function definition: ") + head->text);
        callee = head->car;
    } else if (isCons(head)) {
        callee = eval(head);
    } else {
        fail(_T("bad function: ") + toText(head, true));
    }
    ValuePtr function = asFunction(*this, callee);
    if (!function)
        fail(_T("bad function: ") + toText(callee, true));
    // Special forms get the raw argument forms and decide for themselves what to evaluate.
    if (function->function->special)
        return function->function->special(*this, form->cdr);
    // Arguments are evaluated left to right before the call. A dotted tail of the form is not
    // evaluated.
    Args args;
    for (const Value* cell = form->cdr.get(); cell && cell->kind == Kind::Cons;
         cell = cell->cdr.get())
        args.push_back(eval(cell->car));
    return apply(function, args);
}

ValuePtr Interpreter::apply(const ValuePtr& callee, const std::vector<ValuePtr>& args) {
    ValuePtr target = callee;
    // A symbol is looked up once, to its value. A function value or a LAMBDA list is used
    // directly.
    if (target && target->kind == Kind::Sym) {
        if (!target->car)
            fail(_T("no function definition: ") + target->text);
        target = target->car;
    }
    ValuePtr function = asFunction(*this, target);
    // Special forms are refused here because their arguments would already be values rather than
    // forms.
    if (!function || function->function->special)
        fail(_T("bad function: ") + toText(target, true));
    // This is a second level on top of the one eval holds, so a call made through eval counts
    // twice toward kMaxLevels.
    LevelGuard level;
    if (function->kind == Kind::Usubr)
        return callUser(*function->function, args);
    return function->function->native(*this, args);
}

namespace {
// Saves symbol values and puts them back when the scope ends, also on an error.
class Bindings {
public:
    ~Bindings() {
        // Restores in reverse order, so a symbol bound twice ends with its value from before the
        // first bind. Example: for (x / x) with x globally 5, the parameter value is put back
        // first, then 5.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->first->car = std::move(it->second);
    }
    void bind(const ValuePtr& symbol, ValuePtr value) {
        saved_.emplace_back(symbol.get(), symbol->car);
        symbol->car = std::move(value);
    }

private:
    std::vector<std::pair<Value*, ValuePtr>> saved_;
};
} // namespace

ValuePtr Interpreter::callUser(const Function& function, const std::vector<ValuePtr>& args) {
    // Dynamic binding: parameters and locals are set in the symbols' global values for the call
    // and put back by Bindings afterwards, even on an error. Any function called meanwhile sees
    // them. The argument count must match the parameter count exactly.
    if (args.size() < function.params.size())
        fail(_T("too few arguments"));
    if (args.size() > function.params.size())
        fail(_T("too many arguments"));
    // The function's own copy of its definition, so redefining it while it runs is harmless.
    ValuePtr body = function.body;
    std::vector<ValuePtr> locals = function.locals;
    Bindings bindings;
    for (size_t i = 0; i < args.size(); ++i)
        bindings.bind(function.params[i], args[i]);
    for (const ValuePtr& local : locals)
        bindings.bind(local, nullptr);
    // The result is the value of the last body form, or nil for an empty body.
    ValuePtr result;
    for (const Value* cell = body.get(); cell && cell->kind == Kind::Cons; cell = cell->cdr.get())
        result = eval(cell->car);
    return result;
}

void Interpreter::reportError(const tstring& message) {
    // Every error is counted here, whether or not a handler takes it.
    ++reported_;
    // A function or LAMBDA list stored in *ERROR* receives the message as a string, and its return
    // value is dropped.
    ValuePtr handler = asFunction(*this, symbolValue(_T("*ERROR*")));
    if (handler) {
        try {
            apply(handler, {makeStr(message)});
            return;
        } catch (const LispError& second) {
            // An error raised inside the handler is only printed. The handler is not called again
            // for it, so a failing handler cannot recurse.
            writeMessage(_T("; error: ") + second.message + _T("\n"));
            return;
        }
    }
    writeMessage(_T("; error: ") + message + _T("\n"));
}

Interpreter::Result Interpreter::invoke(const ValuePtr& function,
                                        const std::vector<ValuePtr>& args) {
    ov::os::ScriptRun run;
    Result result;
    bool reported = false;
    // Neither LispError nor bad_alloc leaves this method. Each becomes a Result carrying the
    // message, and is reported unless it was thrown by failReported.
    try {
        result.value = apply(function, args);
    } catch (const LispError& error) {
        result = Result{false, nullptr, error.message};
        reported = error.reported;
    } catch (const std::bad_alloc&) {
        result = Result{false, nullptr, _T("insufficient memory")};
    }
    if (!result.ok && !reported)
        reportError(result.error);
    return result;
}

Interpreter::Result Interpreter::evaluate(const tstring& text) {
    ov::os::ScriptRun run;
    Result result;
    size_t pos = 0;
    bool reported = false;
    try {
        ValuePtr form;
        // Forms are read and evaluated one at a time, and the value kept is the last form's. On
        // the first error, earlier forms have already taken effect and later ones are never read.
        // Empty text leaves a null value.
        while (readExpression(*this, text, pos, form))
            result.value = eval(form);
    } catch (const LispError& error) {
        result = Result{false, nullptr, error.message};
        reported = error.reported;
    } catch (const std::bad_alloc&) {
        result = Result{false, nullptr, _T("insufficient memory")};
    }
    if (!result.ok && !reported)
        reportError(result.error);
    return result;
}

bool Interpreter::printValue(const ValuePtr& value, bool quoted, tstring& out) {
    tstring error;
    try {
        // toText can throw, so it is wrapped like evaluation. On failure out is left unchanged and
        // the error goes through reportError.
        out = toText(value, quoted);
        return true;
    } catch (const LispError& failure) {
        error = failure.message;
    } catch (const std::bad_alloc&) {
        error = _T("insufficient memory");
    }
    reportError(error);
    return false;
}

// Helpers of the built-ins.

void checkInterrupt(Interpreter& in) {
    if (ov::os::scriptStopRequested()) {
        // "*Cancel*" goes to the plain output first; the error then takes the usual reporting
        // path.
        in.write(_T("*Cancel*\n"));
        fail(_T("Function cancelled"));
    }
}

void defineBuiltin(Interpreter& in, const TCHAR* name, int min, int max,
                   ValuePtr (*fn)(Interpreter&, const Args&)) {
    // A negative max means no upper limit, as LIST and APPEND use. Because the counts are checked
    // before fn runs, fn may read args[0] through args[min - 1] without checking; CONS, for
    // example, reads args[0] and args[1].
    in.defineNative(name, [min, max, fn](Interpreter& self, const Args& args) {
        if (int(args.size()) < min)
            fail(_T("too few arguments"));
        if (max >= 0 && int(args.size()) > max)
            fail(_T("too many arguments"));
        return fn(self, args);
    });
}

int32_t argInt(const Args& args, size_t i) {
    // Only Int passes; a Real such as 2.0 fails with fixnump.
    if (!args[i] || args[i]->kind != Kind::Int)
        badArgumentType("fixnump", args[i]);
    return args[i]->integer;
}

double argNumber(const Args& args, size_t i) {
    // isNumber decides what passes, and numberOf gives the value as a double.
    if (!isNumber(args[i]))
        badArgumentType("numberp", args[i]);
    return numberOf(args[i]);
}

const tstring& argString(const Args& args, size_t i) {
    if (!args[i] || args[i]->kind != Kind::Str)
        badArgumentType("stringp", args[i]);
    // The returned reference points into the argument's value, so it is only valid while args
    // holds that value.
    return args[i]->text;
}

const ValuePtr& argList(const Args& args, size_t i) {
    // nil passes as the empty list; every other non-list fails with listp.
    if (args[i] && args[i]->kind != Kind::Cons)
        badArgumentType("listp", args[i]);
    return args[i];
}

const ValuePtr& argSymbol(const Args& args, size_t i) {
    // nil fails here, since it interns to null rather than to a symbol.
    if (!args[i] || args[i]->kind != Kind::Sym)
        badArgumentType("symbolp", args[i]);
    return args[i];
}

// Collects the cars of a proper list; nil gives an empty vector. A dotted end, as in (1 2 . 3),
// fails with "bad list" naming the whole list.
std::vector<ValuePtr> properItems(Interpreter& in, const ValuePtr& list) {
    std::vector<ValuePtr> items;
    const Value* cell = list.get();
    for (; cell && cell->kind == Kind::Cons; cell = cell->cdr.get())
        items.push_back(cell->car);
    if (cell)
        fail(_T("bad list: ") + toText(list, true));
    return items;
}

} // namespace hostlisp
