/* special.cpp - the special forms: quote, function, setq, defun, lambda, if, cond, while,
 * repeat, foreach, progn, and, or. Each gets its argument list unevaluated. */
#include "builtins.h"

namespace hostlisp {

// The items of a form's argument list.
static std::vector<ValuePtr> formItems(Interpreter& in, const ValuePtr& arguments) {
    // Forms that count or index their arguments collect them through this one wrapper; the items
    // are still unevaluated, and each form decides which of them to evaluate.
    return properItems(in, arguments);
}

// Evaluates each element of the body in order and returns the last value. An empty body returns an
// empty ValuePtr, which is nil, and a non-cons tail ends the walk. For example, (progn 1 2 3)
// evaluates 1, then 2, then 3, and returns 3.
static ValuePtr evalBody(Interpreter& in, const ValuePtr& body) {
    ValuePtr result;
    for (const Value* cell = body.get(); cell && cell->kind == Kind::Cons; cell = cell->cdr.get())
        result = in.eval(cell->car);
    return result;
}

// Checks that a symbol may be given a value.
static void checkSettable(Interpreter& in, const ValuePtr& symbol) {
    // Rejects nil (the empty pointer), anything that is not a symbol, and T. The tests expect
    // "(setq nil 1)" and "(setq t 1)" to fail with the symbolp error. A symbol's value is kept in
    // its car, which setq, defun and foreach write directly.
    if (!symbol || symbol->kind != Kind::Sym || symbol == in.t())
        badArgumentType("symbolp", symbol);
}

// FUNCTION is registered with this same handler, so (function car) returns the symbol CAR
// unevaluated, just as (quote car) would.
static ValuePtr quoteForm(Interpreter& in, const ValuePtr& arguments) {
    auto items = formItems(in, arguments);
    if (items.empty())
        fail(_T("too few arguments"));
    if (items.size() > 1)
        fail(_T("too many arguments"));
    return items[0];
}

static ValuePtr setqForm(Interpreter& in, const ValuePtr& arguments) {
    auto items = formItems(in, arguments);
    // Arguments must come in name/value pairs. (setq a) has one item and fails here, as does any
    // odd count.
    if (items.empty() || items.size() % 2 != 0)
        fail(_T("too few arguments"));
    ValuePtr value;
    // Pairs are handled left to right, and each value is stored before the next expression is
    // evaluated. So (setq a 1 b (+ a 1)) already sees a as 1 and sets b to 2. The result is the
    // last value assigned.
    for (size_t i = 0; i < items.size(); i += 2) {
        checkSettable(in, items[i]);
        value = in.eval(items[i + 1]);
        items[i]->car = value;
    }
    return value;
}

static ValuePtr defunForm(Interpreter& in, const ValuePtr& arguments) {
    // The form needs a name and at least the parameter list after it. The cells after the name go
    // to defineUserFunction as the definition.
    if (!isCons(arguments) || !isCons(arguments->cdr))
        fail(_T("too few arguments"));
    const ValuePtr& name = arguments->car;
    checkSettable(in, name);
    // The new function becomes the symbol's value, and defun returns the symbol itself, so "(defun
    // f (x) x)" prints F.
    name->car = defineUserFunction(in, name->text, arguments->cdr);
    return name;
}

static ValuePtr lambdaForm(Interpreter& in, const ValuePtr& arguments) {
    // The whole argument list becomes a function with an empty name, and it is not stored on any
    // symbol.
    return defineUserFunction(in, tstring(), arguments);
}

static ValuePtr ifForm(Interpreter& in, const ValuePtr& arguments) {
    auto items = formItems(in, arguments);
    if (items.size() < 2)
        fail(_T("too few arguments"));
    if (items.size() > 3)
        fail(_T("too many arguments"));
    // Only the chosen branch is evaluated. With no else branch, a nil test gives nil, so "(if nil
    // 1)" is nil.
    if (in.eval(items[0]))
        return in.eval(items[1]);
    return items.size() == 3 ? in.eval(items[2]) : nullptr;
}

static ValuePtr condForm(Interpreter& in, const ValuePtr& arguments) {
    // Clauses are tried in order, and a clause that is not a list fails only when it is reached.
    // The first clause whose test is non-nil ends the form. A clause holding only a test returns
    // the test's value, so (cond ((+ 1 2))) gives 3.
    for (const ValuePtr& clause : formItems(in, arguments)) {
        if (!isCons(clause))
            badArgumentType("listp", clause);
        ValuePtr test = in.eval(clause->car);
        if (test)
            return clause->cdr ? evalBody(in, clause->cdr) : test;
    }
    return nullptr;
}

static ValuePtr whileForm(Interpreter& in, const ValuePtr& arguments) {
    if (!isCons(arguments))
        fail(_T("too few arguments"));
    ValuePtr result;
    // The test is evaluated again before every pass. If the body never runs, the result is nil;
    // otherwise it is the last body value.
    while (in.eval(arguments->car))
        result = evalBody(in, arguments->cdr);
    return result;
}

static ValuePtr repeatForm(Interpreter& in, const ValuePtr& arguments) {
    if (!isCons(arguments))
        fail(_T("too few arguments"));
    // The count is evaluated once and must be an integer. Zero or a negative count runs the body
    // no times and returns nil.
    ValuePtr count = in.eval(arguments->car);
    if (!count || count->kind != Kind::Int)
        badArgumentType("fixnump", count);
    ValuePtr result;
    for (int32_t i = 0; i < count->integer; ++i) {
        // Checking before every pass lets a long count such as (repeat 2000000000) be cancelled,
        // as the time-bound test expects.
        checkInterrupt(in);
        result = evalBody(in, arguments->cdr);
    }
    return result;
}

// (foreach name list body...): the name is bound to each item in turn and gets its earlier
// value back afterwards.
static ValuePtr foreachForm(Interpreter& in, const ValuePtr& arguments) {
    if (!isCons(arguments) || !isCons(arguments->cdr))
        fail(_T("too few arguments"));
    ValuePtr symbol = arguments->car;
    checkSettable(in, symbol);
    // The list expression is evaluated once, and nil counts as an empty list. Any other non-list
    // fails before the symbol's value is touched.
    ValuePtr list = in.eval(arguments->cdr->car);
    if (list && list->kind != Kind::Cons)
        badArgumentType("listp", list);
    // The destructor puts the saved value back when the loop ends normally and also when an error
    // leaves the body. So "(setq x 'outer) (foreach x '(1 2) x) x" still gives OUTER.
    struct Restore {
        ValuePtr symbol, saved;
        ~Restore() { symbol->car = std::move(saved); }
    } restore{symbol, symbol->car};
    ValuePtr result;
    for (const ValuePtr& item : properItems(in, list)) {
        symbol->car = item;
        result = evalBody(in, arguments->cdr->cdr);
    }
    return result;
}

static ValuePtr prognForm(Interpreter& in, const ValuePtr& arguments) {
    return evalBody(in, arguments);
}

static ValuePtr andForm(Interpreter& in, const ValuePtr& arguments) {
    // Evaluation stops at the first nil. The result is T rather than the last value, and (and)
    // with no arguments is T.
    for (const ValuePtr& item : formItems(in, arguments))
        if (!in.eval(item))
            return nullptr;
    return in.t();
}

static ValuePtr orForm(Interpreter& in, const ValuePtr& arguments) {
    // Evaluation stops at the first non-nil value, and the result is T rather than that value.
    // (or) with no arguments is nil.
    for (const ValuePtr& item : formItems(in, arguments))
        if (in.eval(item))
            return in.t();
    return nullptr;
}

void defineSpecialForms(Interpreter& in) {
    // QUOTE and FUNCTION share quoteForm. Every handler here receives its argument list
    // unevaluated.
    in.defineSpecial(_T("QUOTE"), quoteForm);
    in.defineSpecial(_T("FUNCTION"), quoteForm);
    in.defineSpecial(_T("SETQ"), setqForm);
    in.defineSpecial(_T("DEFUN"), defunForm);
    in.defineSpecial(_T("LAMBDA"), lambdaForm);
    in.defineSpecial(_T("IF"), ifForm);
    in.defineSpecial(_T("COND"), condForm);
    in.defineSpecial(_T("WHILE"), whileForm);
    in.defineSpecial(_T("REPEAT"), repeatForm);
    in.defineSpecial(_T("FOREACH"), foreachForm);
    in.defineSpecial(_T("PROGN"), prognForm);
    in.defineSpecial(_T("AND"), andForm);
    in.defineSpecial(_T("OR"), orForm);
}

} // namespace hostlisp
