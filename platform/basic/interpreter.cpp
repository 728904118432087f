/* interpreter.cpp - statements, expressions and calls of the script's own routines (see
 * interpreter.h); extension calls are in extension_call.cpp, dialogs in dialog_box.cpp. */
#include "interpreter.h"

#include <cmath>
#include <limits>

#include "builtins.h"
#include "dialog_box.h"
#include "os_interrupt.h"

namespace ov::basic {

bool isTrue(const Value& v) {
    return toDouble(v) != 0;
}

Interpreter::Interpreter(Instance& i, Code& c, uint32_t m) : instance(i), code(c), maxDepth(m) {}

void Interpreter::run(const Routine& routine) {
    // The frame address is recorded at the start of every run, and callUser measures native stack
    // growth against it to enforce kNativeStackBudget.
    stackTop = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    // The flag is set before the module-level declarations run, so they run at most once per Code,
    // even if that first pass throws part way.
    if (!code.initialised) {
        code.initialised = true;
        initialiseGlobals();
    }
    // No arguments are supplied and callUser reads one argument per parameter, so the routine must
    // take no parameters.
    std::vector<std::unique_ptr<Expr>> none;
    callUser(routine, none);
}

void Interpreter::initialiseGlobals() {
    // Because routine is null, declare sends every declaration to code.globals, and findVariable
    // finds nothing in the empty names map.
    Frame module; /* no routine: declarations go to the module's variables */
    frame = &module;
    block(code.program->globals);
    // The frame is reset so the routine call that follows sees no caller frame and restores null
    // afterwards.
    frame = nullptr;
}

Interpreter::Flow Interpreter::block(const Block& body) {
    // Every pass of a loop runs its body as a block: a script that loops can be stopped.
    if (ov::os::scriptStopRequested())
        throw RuntimeError(kErrUserInterrupt);
    // A non-Normal flow (an Exit) ends this block at once and passes up to the enclosing loop or
    // routine call that handles it.
    for (const auto& s : body) {
        Flow f = statement(*s);
        if (f != Flow::Normal)
            return f;
    }
    return Flow::Normal;
}

Cell* Interpreter::findVariable(const std::wstring& key) {
    // The current frame's parameters and locals shadow module variables of the same key; with no
    // frame, only module variables are searched.
    if (frame) {
        auto it = frame->names.find(key);
        if (it != frame->names.end())
            return it->second;
    }
    auto g = code.globals.find(key);
    return g == code.globals.end() ? nullptr : &g->second;
}

Cell& Interpreter::declare(const std::wstring& key, const TypeRef& type) {
    // At module level the cell is overwritten in code.globals. Inside a routine it is appended to
    // a deque, whose push_back keeps earlier cells in place, so pointers held in names stay valid.
    if (!frame->routine) {
        Cell& c = code.globals[key];
        c = Cell{type, initialValue(type)};
        return c;
    }
    frame->own.push_back(Cell{type, initialValue(type)});
    frame->names[key] = &frame->own.back();
    return frame->own.back();
}

void Interpreter::dim(const Stmt& s, bool redim) {
    for (const DimItem& item : s.dims) {
        std::vector<int32_t> lower, upper;
        for (const auto& b : item.bounds) {
            // An omitted lower bound is 0, so Dim a(5) gives indexes 0 to 5.
            lower.push_back(b.first ? toLong(evaluate(*b.first)) : 0);
            upper.push_back(toLong(evaluate(*b.second)));
        }
        if (!redim) {
            // The existence check uses the current scope only: a local Dim is not skipped because
            // a module variable has the same key.
            bool exists = frame->routine ? frame->names.count(item.key) != 0
                                         : code.globals.count(item.key) != 0;
            if (exists)
                continue; /* a Dim run again, in a loop, keeps its variable */
            Cell& c = declare(item.key, item.type);
            // Only a Dim with bounds produces a fixed array, which ReDim then rejects; Dim a()
            // leaves the array dynamic.
            if (!lower.empty()) {
                dimensionArray(*c.value.arr, lower, upper);
                c.value.arr->fixed = true;
            }
            continue;
        }
        Cell* c = findVariable(item.key);
        // ReDim of a name that is not found declares it in the current scope with the item's type.
        if (!c)
            c = &declare(item.key, item.type);
        if (c->value.kind != Kind::Array) {
            // Only a Variant that is not declared as an array may become an array here; any other
            // typed scalar is a type mismatch.
            if (c->type.kind != Kind::Empty || c->type.array)
                throw RuntimeError(kErrTypeMismatch);
            c->value = initialValue(TypeRef{item.type.kind, item.type.record, true});
        }
        std::shared_ptr<Array> a = c->value.arr;
        if (a->fixed || a->locks)
            throw RuntimeError(kErrArrayFixed);
        // A copy is taken before dimensionArray rewrites the array, because Preserve moves values
        // out of the old layout.
        Array old = *a;
        dimensionArray(*a, lower, upper);
        // Preserve works only when both the old and the new array have one dimension, and copies
        // the overlap of their ranges: old 0..5 and new 3..10 copy indexes 3, 4 and 5.
        if (s.preserve && old.dimensioned()) {
            if (old.lower.size() != 1 || lower.size() != 1)
                throw RuntimeError(kErrSubscript);
            for (int32_t k = std::max(old.lower[0], lower[0]);
                 k <= std::min(old.upper[0], upper[0]); ++k)
                arrayElement(*a, {k}).value = std::move(arrayElement(old, {k}).value);
        }
    }
}

Interpreter::Flow Interpreter::statement(const Stmt& s) {
    // The line is recorded before each statement, so currentLine names the statement that threw.
    line = s.line;
    switch (s.kind) {
    case StmtKind::Dim:
        dim(s, false);
        return Flow::Normal;
    case StmtKind::ReDim:
        dim(s, true);
        return Flow::Normal;
    case StmtKind::Const: {
        // The value is evaluated before the constant's name is declared, then converted to the
        // declared type.
        Value v = evaluate(*s.value);
        const DimItem& item = s.dims[0];
        Cell& c = declare(item.key, item.type);
        c.value = convertTo(v, item.type);
        return Flow::Normal;
    }
    case StmtKind::Assign: {
        // The right side is evaluated before the target is resolved. place declares an unknown
        // plain name as a Variant, and the value is converted to the cell's type.
        Value v = evaluate(*s.value);
        Ref r = place(*s.target);
        r.cell->value = convertTo(v, r.cell->type);
        return Flow::Normal;
    }
    case StmtKind::Call: {
        // A call used as a statement discards any value it returns.
        const Expr& e = *s.target;
        if (e.target == Target::UserRoutine)
            callUser(*e.routine, e.args);
        else if (e.target == Target::Builtin)
            callBuiltin(e);
        else
            callExtension(*e.extension, e.args);
        return Flow::Normal;
    }
    case StmtKind::If:
        // Conditions are tried in order and only the first true one runs its block; when hasElse
        // is set, the Else block is the extra last entry of blocks.
        for (size_t k = 0; k < s.conditions.size(); ++k)
            if (isTrue(evaluate(*s.conditions[k])))
                return block(s.blocks[k]);
        return s.hasElse ? block(s.blocks.back()) : Flow::Normal;
    case StmtKind::For:
        return forLoop(s);
    case StmtKind::Do:
    case StmtKind::While:
        return doLoop(s);
    case StmtKind::Select:
        return selectCase(s);
    case StmtKind::Exit:
        // Exit Sub or Exit Function travels up as ExitRoutine through every enclosing block and
        // loop until callUser drops it.
        return s.exit == ExitKind::Routine ? Flow::ExitRoutine
               : s.exit == ExitKind::For   ? Flow::ExitFor
                                           : Flow::ExitDo;
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::forLoop(const Stmt& s) {
    // The loop variable's place, start, limit and step are each resolved once, so changes to limit
    // or step inside the body do not affect the iterations.
    Ref var = place(*s.target);
    Value start = evaluate(*s.value);
    double limit = toDouble(evaluate(*s.limit));
    Value step = s.step ? evaluate(*s.step) : Value::integer(1);
    double increment = toDouble(step);
    var.cell->value = convertTo(start, var.cell->type);
    for (;;) {
        double current = toDouble(var.cell->value);
        // The sign of the step chooses the test, and a step of 0 counts as upward. For i = 1 To 3
        // runs with 1, 2, 3 and leaves i at 4; Step -1 from 3 To 1 leaves i at 0.
        if (increment >= 0 ? current > limit : current < limit)
            return Flow::Normal;
        Flow f = block(s.blocks[0]);
        // Exit For is consumed here; Exit Do and Exit Sub or Exit Function pass on to the
        // enclosing statements.
        if (f == Flow::ExitFor)
            return Flow::Normal;
        if (f != Flow::Normal)
            return f;
        // The body moved line on, so it is reset so that an error in the increment reports the For
        // line.
        line = s.line;
        // The step is added with the language's arithmetic, so an Integer sum past 32767 becomes
        // Long before it is converted back to the variable's type.
        var.cell->value = convertTo(binary(Op::Add, var.cell->value, step), var.cell->type);
    }
}

Interpreter::Flow Interpreter::doLoop(const Stmt& s) {
    // done is true when the loop should stop: the condition is true for Until and false for While.
    auto done = [&]() {
        line = s.line;
        bool c = isTrue(evaluate(*s.value));
        return s.until ? c : !c;
    };
    for (;;) {
        // testFirst puts the test at the top and otherwise at the bottom, after one pass; with no
        // condition at all, only an Exit ends the loop.
        if (s.value && s.testFirst && done())
            return Flow::Normal;
        Flow f = block(s.blocks[0]);
        // Exit Do ends only a Do; inside a While statement it passes up to the enclosing Do.
        if (f == Flow::ExitDo && s.kind == StmtKind::Do)
            return Flow::Normal;
        if (f != Flow::Normal)
            return f;
        if (s.value && !s.testFirst && done())
            return Flow::Normal;
    }
}

Interpreter::Flow Interpreter::selectCase(const Stmt& s) {
    // The subject is evaluated once and compared with each item; only the first case that matches
    // runs.
    Value subject = evaluate(*s.value);
    for (size_t k = 0; k < s.cases.size(); ++k) {
        const std::vector<CaseItem>& items = s.cases[k];
        bool match = items.empty(); /* Case Else */
        for (const CaseItem& item : items) {
            // Once one item of a case matches, the remaining items' expressions are not evaluated.
            if (match)
                break;
            if (item.kind == CaseKind::Value)
                match = isTrue(binary(Op::Equal, subject, evaluate(*item.a)));
            else if (item.kind == CaseKind::Is)
                match = isTrue(binary(item.op, subject, evaluate(*item.a)));
            else
                match = isTrue(binary(Op::GreaterEqual, subject, evaluate(*item.a))) &&
                        isTrue(binary(Op::LessEqual, subject, evaluate(*item.b)));
        }
        if (match)
            return block(s.blocks[k]);
    }
    return Flow::Normal;
}

bool Interpreter::isPlace(const Expr& e) const {
    // Places are variables, a function's own result, indexed array variables and members of any of
    // these; everything else, such as literals and function calls, is only a value.
    if (e.kind == ExprKind::Name)
        return e.target == Target::Variable || e.target == Target::Result;
    if (e.kind == ExprKind::Call)
        return e.target == Target::Variable;
    if (e.kind == ExprKind::Member)
        return isPlace(*e.left);
    return false;
}

std::vector<int32_t> Interpreter::indexes(const Expr& e) {
    std::vector<int32_t> out;
    for (const auto& a : e.args)
        out.push_back(toLong(evaluate(*a)));
    return out;
}

Interpreter::Ref Interpreter::place(const Expr& e) {
    if (e.kind == ExprKind::Name) {
        // Assigning to the function's name inside the function writes its result cell.
        if (e.target == Target::Result)
            return Ref{&frame->result, nullptr};
        Cell* c = findVariable(e.key);
        if (!c)
            c = &declare(e.key, TypeRef{});
        return Ref{c, nullptr};
    }
    if (e.kind == ExprKind::Call) {
        std::vector<int32_t> at = indexes(e);
        Cell* c = findVariable(e.key);
        // An indexed name is never declared implicitly: an unknown array is a subscript error.
        if (!c)
            throw RuntimeError(kErrSubscript);
        if (c->value.kind != Kind::Array)
            throw RuntimeError(kErrTypeMismatch);
        std::shared_ptr<Array> a = c->value.arr;
        // The Ref keeps the array alive, so the element pointer stays valid even if the variable's
        // value is replaced meanwhile.
        return Ref{&arrayElement(*a, at), a};
    }
    if (e.kind == ExprKind::Member) {
        Ref base;
        if (isPlace(*e.left)) {
            base = place(*e.left);
        } else {
            // A record that is not held in a place, such as a function's return value, is held in
            // a temporary cell so its members can still be reached.
            auto holder = std::make_shared<Cell>();
            holder->value = evaluate(*e.left);
            base = Ref{holder.get(), holder};
        }
        if (base.cell->value.kind != Kind::Record)
            throw RuntimeError(kErrObjectRequired);
        std::shared_ptr<Record> rec = base.cell->value.rec;
        int k = rec->type->find(e.name);
        // A negative find means the record type has no such member, reported as error 438.
        if (k < 0)
            throw RuntimeError(438, L"Object doesn't support this property or method");
        return Ref{&rec->members[static_cast<size_t>(k)], rec};
    }
    throw RuntimeError(kErrIllegalCall);
}

Value Interpreter::evaluate(const Expr& e) {
    switch (e.kind) {
    case ExprKind::Literal:
        return e.literal;
    case ExprKind::Paren:
        return evaluate(*e.left);
    case ExprKind::Name:
    case ExprKind::Call:
        switch (e.target) {
        case Target::Variable:
            if (e.kind == ExprKind::Name) {
                Cell* c = findVariable(e.key);
                // Reading an unknown plain name gives an Empty value without declaring it, unlike
                // place.
                return c ? c->value : Value();
            }
            // An indexed read goes through place, so an unknown array is a subscript error and a
            // non-array a type mismatch.
            return place(e).cell->value;
        case Target::Result:
            return frame->result.value;
        case Target::Constant:
            return e.constant->value;
        case Target::UserRoutine:
            return callUser(*e.routine, e.args);
        case Target::Builtin:
            return callBuiltin(e);
        case Target::Extension:
            return callExtension(*e.extension, e.args);
        case Target::None:
            break;
        }
        // Target::None is a name that resolved to nothing and is reported as not defined.
        throw RuntimeError(kErrNotDefined);
    case ExprKind::Member:
        return place(e).cell->value;
    case ExprKind::Unary: {
        Value v = evaluate(*e.left);
        if (e.op == Op::Not) {
            // Not is a 32-bit bitwise complement, so Not 0 is -1 and Not -1 is 0, matching the
            // -1/0 truth values. Integer stays Integer and every other kind becomes Long.
            int32_t n = ~toLong(v);
            return v.kind == Kind::Integer ? Value::integer(n) : Value::longValue(n);
        }
        if (v.kind == Kind::Integer || v.kind == Kind::Empty)
            return v.i == -32768 ? Value::longValue(32768) : Value::integer(-v.i);
        if (v.kind == Kind::Long && v.i != std::numeric_limits<int32_t>::min())
            return Value::longValue(-v.i);
        return Value::real(-toDouble(v));
    }
    case ExprKind::Binary: {
        // Both operands are always evaluated, left first, so And and Or do not short-circuit.
        Value a = evaluate(*e.left);
        Value b = evaluate(*e.right);
        return binary(e.op, a, b);
    }
    }
    throw RuntimeError(kErrIllegalCall);
}

/* -1 for True and 0 for False, as the language's comparisons answer. */
static Value truth(bool b) {
    return Value::integer(b ? -1 : 0);
}

/* An exact integer result: Integer when both operands were Integer and it fits, Long when
 * it fits, else Double. */
static Value whole(int64_t n, bool integers) {
    // For example, 100 from two Integers stays Integer, 40000 becomes Long, and 3000000000 becomes
    // Double.
    if (integers && n >= -32768 && n <= 32767)
        return Value::integer(static_cast<int32_t>(n));
    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
        return Value::longValue(static_cast<int32_t>(n));
    return Value::real(static_cast<double>(n));
}

/* A Double result; no number (a root of a negative) is an illegal call, an infinite one
 * an overflow. */
static Value real(double d) {
    if (std::isnan(d))
        throw RuntimeError(kErrIllegalCall);
    if (!std::isfinite(d))
        throw RuntimeError(kErrOverflow);
    return Value::real(d);
}

Value Interpreter::binary(Op op, const Value& a, const Value& b) {
    bool aText = a.kind == Kind::String, bText = b.kind == Kind::String;
    // & always joins text, while + joins only when both operands are strings; "1" + 2 takes the
    // numeric path.
    if (op == Op::Concat || (op == Op::Add && aText && bText)) {
        std::wstring x = toText(a), y = toText(b);
        // Joining past kMaxTextLength characters is reported as out of memory.
        if (x.size() + y.size() > kMaxTextLength)
            throw RuntimeError(kErrOutOfMemory);
        return Value::text(x + y);
    }
    // The comparisons are the Op values from Equal to GreaterEqual, so this test relies on their
    // order in the enumeration.
    if (op >= Op::Equal && op <= Op::GreaterEqual) {
        int c;
        // Text comparison is used when both sides are text or Empty and at least one is text, so
        // Empty equals "". It compares wchar_t values and is case-sensitive: "B" < "a".
        if ((aText || a.kind == Kind::Empty) && (bText || b.kind == Kind::Empty) &&
            (aText || bText)) {
            std::wstring x = toText(a), y = toText(b);
            c = x < y ? -1 : x > y ? 1 : 0;
        } else {
            // Every other mix compares as numbers, so "10" against 9 is numeric.
            double x = toDouble(a), y = toDouble(b);
            // A NaN has no order: it is neither below, equal to nor above anything, so only
            // <> holds for it.
            if (std::isnan(x) || std::isnan(y))
                return truth(op == Op::NotEqual);
            c = x < y ? -1 : x > y ? 1 : 0;
        }
        switch (op) {
        case Op::Equal:
            return truth(c == 0);
        case Op::NotEqual:
            return truth(c != 0);
        case Op::Less:
            return truth(c < 0);
        case Op::Greater:
            return truth(c > 0);
        case Op::LessEqual:
            return truth(c <= 0);
        default:
            return truth(c >= 0);
        }
    }
    bool integers = (a.kind == Kind::Integer || a.kind == Kind::Empty) &&
                    (b.kind == Kind::Integer || b.kind == Kind::Empty);
    bool exact = (a.kind == Kind::Integer || a.kind == Kind::Long || a.kind == Kind::Empty) &&
                 (b.kind == Kind::Integer || b.kind == Kind::Long || b.kind == Kind::Empty);
    switch (op) {
    case Op::And:
    case Op::Or:
    case Op::Xor: {
        // And, Or and Xor work bit by bit on 32-bit values: True (-1) And 5 gives 5.
        int32_t x = toLong(a), y = toLong(b);
        int32_t r = op == Op::And ? (x & y) : op == Op::Or ? (x | y) : (x ^ y);
        return integers ? Value::integer(r) : Value::longValue(r);
    }
    case Op::IntDivide:
    case Op::Mod: {
        int64_t x = toLong(a), y = toLong(b);
        if (y == 0)
            throw RuntimeError(kErrDivisionByZero);
        bool small = (a.kind == Kind::Integer || a.kind == Kind::Empty || a.kind == Kind::Double) &&
                     (b.kind == Kind::Integer || b.kind == Kind::Empty || b.kind == Kind::Double);
        return whole(op == Op::Mod ? x % y : x / y, integers || small);
    }
    case Op::Divide: {
        // / always gives a Double, even for 4 / 2, and any zero divisor is an error, including 0 /
        // 0.
        double y = toDouble(b);
        if (y == 0)
            throw RuntimeError(kErrDivisionByZero);
        return real(toDouble(a) / y);
    }
    case Op::Power:
        // A result that is not a number, such as -8 ^ 0.5, becomes an illegal call, and an
        // infinite one an overflow, through real.
        return real(std::pow(toDouble(a), toDouble(b)));
    default:
        break;
    }
    if (exact) {
        // Add, Subtract and Multiply of integral kinds are exact in 64 bits, since two 32-bit
        // values cannot overflow them. 32767 + 1 from Integers gives the Long 32768.
        int64_t x = a.i, y = b.i;
        int64_t r = op == Op::Add ? x + y : op == Op::Subtract ? x - y : x * y;
        return whole(r, integers);
    }
    // All remaining cases, including Doubles and non-joined strings, are computed as doubles.
    double x = toDouble(a), y = toDouble(b);
    return real(op == Op::Add ? x + y : op == Op::Subtract ? x - y : x * y);
}

Value Interpreter::callUser(const Routine& r, const std::vector<std::unique_ptr<Expr>>& args) {
    uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    // Two limits apply: the script's call depth, and how far the native stack has grown since run
    // began.
    if (depth >= maxDepth || stackTop - here > kNativeStackBudget)
        throw RuntimeError(kErrOutOfStack);
    Frame f;
    f.routine = &r;
    struct CopyBack {
        Ref target;
        Cell* temporary;
    };
    std::vector<CopyBack> copies;
    for (size_t k = 0; k < r.params.size(); ++k) {
        const Param& p = r.params[k];
        // One argument is read per parameter, so args must hold at least as many expressions as r
        // has parameters.
        const Expr& a = *args[k];
        if (!p.byVal && isPlace(a)) {
            Ref ref = place(a);
            const TypeRef& have = ref.cell->type;
            const Value& v = ref.cell->value;
            // A ByRef place is shared directly when the parameter is a non-array Variant, when the
            // declared types match exactly, or when an array parameter gets an array with the same
            // element type.
            bool same =
                (p.type.kind == Kind::Empty && !p.type.array) ||
                (have.kind == p.type.kind && have.record == p.type.record &&
                 have.array == p.type.array) ||
                (p.type.array && v.kind == Kind::Array && v.arr->element.kind == p.type.kind &&
                 v.arr->element.record == p.type.record);
            if (same) {
                // The parameter aliases the caller's cell, and keep retains the array or record
                // owning that cell for the length of the call.
                f.names[p.key] = ref.cell;
                f.keep.push_back(ref.keep);
                continue;
            }
            /* A place of another type: passed as a converted copy, written back after. */
            f.own.push_back(Cell{p.type, convertTo(v, p.type)});
            f.names[p.key] = &f.own.back();
            copies.push_back(CopyBack{ref, &f.own.back()});
            continue;
        }
        // ByVal parameters and arguments that are not places get a converted copy of their own, so
        // the routine's changes never reach the caller.
        Value v = evaluate(a);
        f.own.push_back(Cell{p.type, convertTo(v, p.type)});
        f.names[p.key] = &f.own.back();
    }
    if (r.function)
        f.result = Cell{r.result, initialValue(r.result)};
    Frame* caller = frame;
    frame = &f;
    ++depth;
    try {
        // The Flow from the body is dropped, which is how Exit Sub or Exit Function ends just this
        // routine.
        block(r.body);
    } catch (...) {
        // The caller's frame and the depth are restored on both paths. After an error, converted
        // ByRef copies are not written back.
        frame = caller;
        --depth;
        throw;
    }
    frame = caller;
    --depth;
    // Copies are written back only after a normal return, converted to the caller's type; for
    // example, an Integer variable passed to a ByRef Long parameter.
    for (CopyBack& c : copies)
        c.target.cell->value = convertTo(c.temporary->value, c.target.cell->type);
    return f.result.value;
}

Value Interpreter::callBuiltin(const Expr& e) {
    // Dialog is handled before the arguments are evaluated, because it needs the argument's place
    // rather than its value.
    if (e.key == L"DIALOG")
        return showDialog(*e.args[0]);
    std::vector<Value> args;
    for (const auto& a : e.args)
        args.push_back(evaluate(*a));
    if (e.key == L"MSGBOX") {
        // MsgBox defaults to style 0 and an empty title; the box is owned by the instance's main
        // window.
        unsigned style = args.size() > 1 ? static_cast<unsigned>(toLong(args[1])) : 0;
        std::wstring title = args.size() > 2 ? toText(args[2]) : L"";
        return Value::integer(messageBox(instance.mainWindow, toText(args[0]), title, style));
    }
    return e.builtin->body(args);
}

Value Interpreter::showDialog(const Expr& arg) {
    // Dialog accepts only a place holding a record whose type has a dialog template, so it can
    // fill that same record.
    if (!isPlace(arg))
        throw RuntimeError(kErrTypeMismatch);
    Ref r = place(arg);
    if (r.cell->value.kind != Kind::Record || !r.cell->value.rec->type->dialog)
        throw RuntimeError(kErrTypeMismatch);
    std::shared_ptr<Record> rec = r.cell->value.rec;
    auto lookup = [this](const std::wstring& name) {
        // The dialog's variable names are upper-cased and looked up in the current scope, then the
        // module; unknown names give Empty.
        Cell* c = findVariable(upper(name));
        return c ? c->value : Value();
    };
    auto help = [this](const std::wstring& file, long context) {
        if (instance.help)
            instance.help(instance.handle, instance.mainWindow, toT(file).c_str(), context);
    };
    return Value::integer(showDialogBox(*rec, *rec->type->dialog, lookup, help));
}

} // namespace ov::basic
