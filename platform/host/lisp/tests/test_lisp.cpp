/* Tests of the host's Lisp interpreter: reader, printer, evaluator, built-ins, errors. */
#include <gtest/gtest.h>

#include "lisp_interp.h"
#include "os_interrupt.h"

using namespace hostlisp;

namespace {

tstring text(const std::string& s) {
    // Test sources and expected text are narrow strings; these two helpers carry them to and from
    // the interpreter's character type through the os layer's disk-text conversions.
    return ov::os::fromDisk(s);
}
std::string narrow(const tstring& s) {
    return ov::os::toDisk(s);
}

// A fresh namespace whose printed output is collected.
struct Session {
    // Each Session owns its own Interpreter, so symbols defined in one Session are not seen by
    // another.
    Interpreter in;
    std::string output;
    Session() {
        // Everything the interpreter writes is collected here, including the "; error: ..." lines
        // that later tests compare against.
        in.setOutput([this](const tstring& t) { output += narrow(t); });
    }
    // The prin1 form of the last value, or "error: <message>".
    std::string run(const std::string& source) {
        Interpreter::Result r = in.evaluate(text(source));
        // The whole source is evaluated, and the value of its last expression is printed in prin1
        // form, so strings come back quoted. A failure returns the error message instead.
        return r.ok ? narrow(toText(r.value, true)) : "error: " + narrow(r.error);
    }
};

struct Case {
    const char* source;
    const char* expected;
};

void runTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // A fresh Session for every row keeps definitions apart, so rows that each define f do not
        // see one another. Streaming c.source labels a failing row.
        Session s;
        EXPECT_EQ(s.run(c.source), c.expected) << c.source;
    }
}

} // namespace

TEST(LispReader, ReadsAndPrintsEveryDataType) {
    // The expected text shows several reading rules. "+3" reads as 3 and ".5" as 0.5. "1." is a
    // real. Symbols are upcased, and nil prints in lowercase. An integer one past the int32 range
    // becomes a real printed with six significant digits. "1-" and "2.x" are symbols, and an empty
    // source gives nil.
    runTable({
        {"'(1 -2 +3 2.5 .5 -0.25 1. 1e3 \"a\" sym nil t)",
         "(1 -2 3 2.5 0.5 -0.25 1.0 1000.0 \"a\" SYM nil T)"},
        {"'(a . b)", "(A . B)"},
        {"'(1 2 . 3)", "(1 2 . 3)"},
        {"'(a . (b c))", "(A B C)"},
        {"''x", "(QUOTE X)"},
        {"2147483647", "2147483647"},
        {"2147483648", "2.14748e+09"}, // too big for an integer: read as a real
        {"-2147483648", "-2147483648"},
        {"1234567.0", "1.23457e+06"},
        {"'1-", "1-"},
        {"'(1e 2.x -)", "(1E 2.X -)"},
        {"\"q\\\"uote\\\\ \\n\\t\\e\\101\"", "\"q\\\"uote\\\\ \\n\\t\\eA\""},
        {"; a comment\n 5 ; another", "5"},
        {";| block\n comment |; 6", "6"},
        {"'(a(b)\"c\"d)", "(A (B) \"c\" D)"},
        {"", "nil"},
    });
}

TEST(LispReader, UnbalancedInputGivesTheHostErrorsAndTheSessionGoesOn) {
    runTable({
        {"(setq a (+ 1 2)", "error: malformed list on input"},
        {"(+ 1 2))", "error: extra right paren on input"},
        {")", "error: extra right paren on input"},
        {"\"open", "error: malformed string on input"},
        {"'", "error: malformed list on input"},
        {"'( . a)", "error: invalid dotted pair"},
        {"'(a . b c)", "error: invalid dotted pair"},
    });
    // Expressions run one at a time as they are read. The first setq takes effect before the
    // unbalanced second one fails. The failure is also written to the output as "; error: ...".
    Session s;
    EXPECT_EQ(s.run("(setq a 1) (setq a (+ a 1)"), "error: malformed list on input");
    EXPECT_EQ(s.output, "; error: malformed list on input\n");
    EXPECT_EQ(s.run("a"), "1"); // the first expression ran, the broken one did not
}

TEST(LispEval, SpecialForms) {
    // These rows cover several behaviours. setq assigns pairs in sequence. A symbol holding a
    // lambda list can be called like a function. cond returns the last body value of the chosen
    // clause. foreach puts the loop variable's earlier value back.
    runTable({
        {"(setq a 1 b (+ a 1)) (list a b)", "(1 2)"},
        {"(defun sq (x) (* x x)) (sq 5)", "25"},
        {"(defun f (x) x)", "F"},
        {"((lambda (x y) (+ x y)) 1 2)", "3"},
        {"(setq f '(lambda (x) (* 2 x))) (f 4)", "8"},
        {"(if nil 1 2)", "2"},
        {"(if t 1)", "1"},
        {"(if nil 1)", "nil"},
        {"(cond ((= 1 2) 'a) ((= 1 1) 'b 'c) (t 'd))", "C"},
        {"(cond ((+ 1 2)))", "3"},
        {"(cond (nil 1))", "nil"},
        {"(setq i 0 n 0) (while (< i 5) (setq n (+ n i) i (1+ i))) n", "10"},
        {"(setq n 0) (repeat 4 (setq n (+ n 2)))", "8"},
        {"(setq s 0) (foreach x '(1 2 3) (setq s (+ s x)))", "6"},
        {"(setq x 'outer) (foreach x '(1 2) x) x", "OUTER"},
        {"(progn 1 2 3)", "3"},
        {"(list (and) (and 1 nil) (and 1 2) (or) (or nil 2) (or nil nil))", "(T nil T nil T nil)"},
        {"(quote (a b))", "(A B)"},
        {"(function car)", "CAR"},
        {"(mapcar (function (lambda (x) (1+ x))) '(1 2))", "(2 3)"},
    });
}

TEST(LispEval, FunctionsBindParametersAndLocalsDynamically) {
    Session s;
    // The "/ y" part of f's parameter list declares y as a local. show has no parameters but still
    // sees f's x and y while f runs, because bindings are dynamic.
    s.run("(setq x 'global y 'gy)"
          "(defun show () (list x y))"
          "(defun f (x / y) (setq y 'local) (show))");
    EXPECT_EQ(s.run("(f 'param)"), "(PARAM LOCAL)");
    EXPECT_EQ(s.run("(list x y)"), "(GLOBAL GY)");
    // An error inside restores the bindings all the same.
    s.run("(defun g (x / y) (setq y 1) (car 5))");
    EXPECT_EQ(s.run("(g 'param)"), "error: bad argument type: consp: 5");
    EXPECT_EQ(s.run("(list x y)"), "(GLOBAL GY)");
    // Recursion.
    EXPECT_EQ(s.run("(defun fact (n) (if (<= n 1) 1 (* n (fact (1- n))))) (fact 10)"), "3628800");
}

TEST(LispBuiltins, Lists) {
    // The expected values show that car and cdr of nil are nil and that nth out of range, either
    // side, is nil. They also show that append skips nil arguments. Applying setq is rejected with
    // a bad function error because setq is a special form, printed as <Subr: SETQ>.
    runTable({
        {"(list 1 \"a\" 'b)", "(1 \"a\" B)"},
        {"(list)", "nil"},
        {"(cons 1 '(2))", "(1 2)"},
        {"(cons 1 2)", "(1 . 2)"},
        {"(car '(1 2))", "1"},
        {"(cdr '(1 2))", "(2)"},
        {"(cdr '(1 . 2))", "2"},
        {"(list (car nil) (cdr nil))", "(nil nil)"},
        {"(cadr '(1 2 3))", "2"},
        {"(caddr '(1 2 3))", "3"},
        {"(cadddr '(1 2 3 4))", "4"},
        {"(caar '((1) 2))", "1"},
        {"(cdar '((1 5) 2))", "(5)"},
        {"(cddr '(1 2 3))", "(3)"},
        {"(nth 1 '(a b c))", "B"},
        {"(nth 5 '(a b c))", "nil"},
        {"(nth -1 '(a b c))", "nil"},
        {"(last '(1 2 3))", "3"},
        {"(length '(1 2 3))", "3"},
        {"(length nil)", "0"},
        {"(append '(1 2) nil '(3) '(4 5))", "(1 2 3 4 5)"},
        {"(append)", "nil"},
        {"(reverse '(1 2 3))", "(3 2 1)"},
        {"(assoc \"b\" '((\"a\" . 1) (\"b\" . 2)))", "(\"b\" . 2)"},
        {"(assoc 8 '((10 1 2 3) (8 . \"0\")))", "(8 . \"0\")"},
        {"(assoc 'z '((a . 1)))", "nil"},
        {"(member 3 '(1 2 3 4))", "(3 4)"},
        {"(member '(2) '(1 (2) 3))", "((2) 3)"},
        {"(member 9 '(1 2))", "nil"},
        {"(subst 'x 'b '(a b (c b) . b))", "(A X (C X) . X)"},
        {"(subst '(1 2) '(q) '(a (q)))", "(A (1 2))"},
        {"(mapcar '1+ '(1 2 3))", "(2 3 4)"},
        {"(mapcar '+ '(1 2 3) '(10 20))", "(11 22)"},
        {"(mapcar '(lambda (x) (* x x)) '(2 3))", "(4 9)"},
        {"(apply '+ '(1 2 3))", "6"},
        {"(apply (lambda (a b) (list b a)) '(1 2))", "(2 1)"},
        {"(car 1)", "error: bad argument type: consp: 1"},
        {"(length '(1 . 2))", "error: bad list: (1 . 2)"},
        {"(nth 'a '(1))", "error: bad argument type: fixnump: A"},
        {"(reverse 5)", "error: bad argument type: listp: 5"},
        {"(apply 'setq '(a 1))", "error: bad function: <Subr: SETQ>"},
    });
}

TEST(LispBuiltins, Arithmetic) {
    // The expected values pin down several rules. Integer division truncates toward zero, so (/ -7
    // 2) is -3. Integer overflow wraps, so 2147483647 + 1 gives -2147483648. Mixing in a real
    // gives a real result. Reals print with six significant digits, so (atan 1 1) shows 0.785398.
    runTable({
        {"(+ 1 2 3)", "6"},
        {"(+ 1 2.5)", "3.5"},
        {"(+)", "0"},
        {"(- 10 3 2)", "5"},
        {"(- 5)", "-5"},
        {"(* 2 3 4)", "24"},
        {"(* 2 0.5)", "1.0"},
        {"(/ 7 2)", "3"},
        {"(/ -7 2)", "-3"},
        {"(/ 7 2.0)", "3.5"},
        {"(+ 2147483647 1)", "-2147483648"},
        {"(rem 7 3)", "1"},
        {"(rem 7.5 2)", "1.5"},
        {"(list (1+ 1) (1- 1.5))", "(2 0.5)"},
        {"(list (abs -3) (abs -2.5))", "(3 2.5)"},
        {"(list (fix 2.9) (fix -2.9) (float 2))", "(2 -2 2.0)"},
        {"(list (max 1 5 3) (min 4 2.0))", "(5 2.0)"},
        {"(list (sqrt 16) (expt 2 10) (expt 2.0 0.5) (exp 0) (log 1))",
         "(4.0 1024 1.41421 1.0 0.0)"},
        {"(list (sin 0) (cos 0) (atan 1 1) (atan 0))", "(0.0 1.0 0.785398 0.0)"},
        {"(expt -1 3)", "-1"},
        {"(list (minusp -1) (minusp 0) (zerop 0.0) (zerop 1))", "(T nil T nil)"},
        {"(list (= 1 1.0) (= 1 2) (= \"a\" \"a\") (= 1 1 1))", "(T nil T T)"},
        {"(list (/= 1 2) (/= 1 1))", "(T nil)"},
        {"(list (< 1 2 3) (< 1 3 2) (> 3 2) (<= 2 2) (>= 1 2))", "(T nil T T nil)"},
        {"(list (< \"a\" \"b\") (> \"a\" \"b\"))", "(T nil)"},
        // A NaN has no order: every comparison with it fails but /=.
        {"((lambda (n) (list (= n 5) (<= n 5) (>= n 5) (< n 5) (> n 5) (= n n) (/= n 5) "
         "(<= 5 n) (< 1 2 n))) (- (* 1e308 10) (* 1e308 10)))",
         "(nil nil nil nil nil nil T nil nil)"},
        {"(/ 1 0)", "error: divide by zero"},
        {"(/ 1.0 0.0)", "error: divide by zero"},
        {"(rem 1 0)", "error: divide by zero"},
        {"(+ 1 \"a\")", "error: bad argument type: numberp: \"a\""},
        {"(< 1 \"a\")", "error: bad argument type: numberp: \"a\""},
        {"(sqrt -1)", "error: function undefined for argument: -1.0"},
        {"(log 0)", "error: function undefined for argument: 0"},
        {"(1+ nil)", "error: bad argument type: numberp: nil"},
    });
}

TEST(LispBuiltins, Strings) {
    // The rows check that substr counts from 1 and that a start past the end gives "". They also
    // check that atoi keeps only the leading integer of its text, so (atoi "3.9") gives 3.
    runTable({
        {"(strcat \"ab\" \"\" \"cd\")", "\"abcd\""},
        {"(strcat)", "\"\""},
        {"(substr \"abcdef\" 2 3)", "\"bcd\""},
        {"(substr \"abcdef\" 4)", "\"def\""},
        {"(substr \"abc\" 9)", "\"\""},
        {"(substr \"abc\" 0)", "error: bad argument value: positive 0"},
        {"(list (strlen \"abc\") (strlen \"a\" \"bc\") (strlen))", "(3 3 0)"},
        {"(list (strcase \"aBc\") (strcase \"aBc\" t))", "(\"ABC\" \"abc\")"},
        {"(itoa -42)", "\"-42\""},
        {"(itoa 1.5)", "error: bad argument type: fixnump: 1.5"},
        {"(list (atoi \"42\") (atoi \" 12abc\") (atoi \"x\") (atoi \"3.9\"))", "(42 12 0 3)"},
        {"(list (atof \"2.5\") (atof \"1e2\") (atof \"x\"))", "(2.5 100.0 0.0)"},
        {"(strcat \"a\" 1)", "error: bad argument type: stringp: 1"},
    });
}

// Every arithmetic, comparison and string built-in, given a value of a wrong kind in any
// place (also after a real or a string has set the kind of the rest), answers the host's
// bad-argument error and the session goes on.
TEST(LispBuiltins, WrongArgumentKindsGiveTheHostError) {
    // Argument kinds a place accepts: n number, i integer, s string.
    struct Signature {
        // The built-in's name, as it is written in the call that is built.
        const char* name;
        // One valid argument per place. The count of entries is also the number of arguments each
        // generated call passes.
        std::vector<const char*> valid; // a valid value for each place
        const char* accepts;            // the kinds each place accepts, one letter a place
    };
    // Some names appear twice, with a real or with an integer first. This tests each wrong value
    // both after a real and after integers have set the kind of the rest, for example + with 2.5
    // and 1, then with 1 and 2.
    const std::vector<Signature> signatures = {
        {"+", {"2.5", "1"}, "nn"},
        {"+", {"1", "2"}, "nn"},
        {"-", {"2.5", "1"}, "nn"},
        {"*", {"2.5", "1"}, "nn"},
        {"/", {"2.5", "1"}, "nn"},
        {"/", {"4", "2"}, "nn"},
        {"rem", {"2.5", "1"}, "nn"},
        {"rem", {"5", "2"}, "nn"},
        {"max", {"2.5", "1"}, "nn"},
        {"min", {"1", "2.5"}, "nn"},
        {"1+", {"1"}, "n"},
        {"1-", {"1.5"}, "n"},
        {"abs", {"-1"}, "n"},
        {"fix", {"1.5"}, "n"},
        {"float", {"1"}, "n"},
        {"minusp", {"1"}, "n"},
        {"zerop", {"0.0"}, "n"},
        {"sqrt", {"4"}, "n"},
        {"exp", {"1"}, "n"},
        {"log", {"2.0"}, "n"},
        {"sin", {"1"}, "n"},
        {"cos", {"1.5"}, "n"},
        {"atan", {"1", "2.0"}, "nn"},
        {"expt", {"2", "3"}, "nn"},
        {"expt", {"2.5", "3"}, "nn"},
        {"<", {"1.5", "2"}, "nn"},
        {">", {"2", "1"}, "nn"},
        {"<=", {"1", "1"}, "nn"},
        {">=", {"2.5", "1"}, "nn"},
        {"<", {"\"a\"", "\"b\""}, "ss"},
        {"strcat", {"\"a\"", "\"b\""}, "ss"},
        {"strlen", {"\"a\"", "\"b\""}, "ss"},
        {"substr", {"\"abc\"", "1", "2"}, "sii"},
        {"strcase", {"\"a\""}, "s"},
        {"itoa", {"1"}, "i"},
        {"atoi", {"\"1\""}, "s"},
        {"atof", {"\"1\""}, "s"},
        {"rtos", {"1.5", "2", "2"}, "nii"},
    };
    struct Wrong {
        const char* source;
        char kind; // the one kind it is, or 0 for none of them
    };
    // nil, a symbol, a list, a dotted pair and the car function all have kind 0. Every place
    // treats them as wrong.
    const std::vector<Wrong> wrongs = {{"nil", 0},  {"2.5", 'n'},  {"7", 'i'},      {"\"x\"", 's'},
                                       {"'sym", 0}, {"'(1 2)", 0}, {"'(1 . 2)", 0}, {"car", 0}};
    for (const Signature& sig : signatures) {
        for (size_t place = 0; place < sig.valid.size(); ++place) {
            char accepts = sig.accepts[place];
            for (const Wrong& w : wrongs) {
                // Values that the place accepts are skipped. An integer also counts as a number,
                // but a real is still wrong for an integer place. So for substr's second place the
                // real 2.5 is tried and 7 is skipped.
                if (w.kind == accepts || (accepts == 'n' && w.kind == 'i'))
                    continue;
                // This builds a call with the wrong value in one place and valid values elsewhere,
                // for example (substr "abc" 2.5 2).
                std::string call = std::string("(") + sig.name;
                for (size_t i = 0; i < sig.valid.size(); ++i)
                    call += std::string(" ") + (i == place ? w.source : sig.valid[i]);
                call += ")";
                Session s;
                // rfind with a start position of 0 returns 0 only when the result begins with the
                // bad-argument-type prefix.
                EXPECT_EQ(s.run(call).rfind("error: bad argument type: ", 0), 0u) << call;
                // The same session must still evaluate normally after the error.
                EXPECT_EQ(s.run("(+ 1 1)"), "2") << call;
            }
        }
    }
}

TEST(LispBuiltins, RtosFormatsEveryUnitMode) {
    // Rows with no mode take the defaults from the unit settings in effect. In mode 4 with
    // precision 2, inches go in quarter steps, so 15.5 prints as 1'-3 1/2". With precision 4,
    // 23.99999 rounds up to a whole 2 feet. Mode 6 is out of range.
    runTable({
        {"(rtos 15.5)", "\"15.5000\""},
        {"(rtos 15.5 1 4)", "\"1.5500E+01\""},
        {"(rtos 15.5 2 2)", "\"15.50\""},
        {"(rtos -0.125 2 3)", "\"-0.125\""},
        {"(rtos 15.5 3 2)", "\"1'-3.50\\\"\""},
        {"(rtos 15.5 4 2)", "\"1'-3 1/2\\\"\""},
        {"(rtos 23.99999 4 4)", "\"2'-0\\\"\""},
        {"(rtos 15.25 5 3)", "\"15 1/4\""},
        {"(rtos 0.75 5 2)", "\"3/4\""},
        {"(rtos 1 2 0)", "\"1\""},
        {"(rtos 1 6 2)", "error: bad argument value: 6"},
        {"(rtos \"1\")", "error: bad argument type: numberp: \"1\""},
    });
    // The installed source applies to every interpreter, not just these rows. The expected "2.5"
    // and "3" show trailing zeros and a bare point stripped from the decimal output.
    setUnitSettingsSource([] { return UnitSettings{2, 2, 8}; });
    runTable({{"(rtos 2.5)", "\"2.5\""}, {"(rtos 3.0)", "\"3\""}});
    // The source is process-wide, so it is cleared here before later tests run rtos with the
    // default settings.
    setUnitSettingsSource(nullptr);
}

TEST(LispBuiltins, PredicatesTypesAndEvaluation) {
    // Rows check that atom is T for nil, listp for nil, and type of nil is nil. eq is T for equal
    // integers but nil for equal strings and lists. equal with a third argument compares numbers
    // within that tolerance.
    runTable({
        {"(list (not nil) (not 1) (null nil) (null '(1)))", "(T nil T nil)"},
        {"(list (atom 'a) (atom '(1)) (atom nil))", "(T nil T)"},
        {"(list (listp nil) (listp '(1)) (listp 1))", "(T T nil)"},
        {"(list (numberp 1) (numberp 1.5) (numberp \"1\"))", "(T T nil)"},
        {"(setq bound 1) (list (boundp 'bound) (boundp 'never))", "(T nil)"},
        {"(defun f () 1) (mapcar 'type (list 1 1.5 \"s\" 'a '(1) car f))",
         "(INT REAL STR SYM LIST SUBR USUBR)"},
        {"(type nil)", "nil"},
        {"(list (eq 'a 'a) (eq 1 1) (eq \"a\" \"a\") (eq '(1) '(1)))", "(T T nil nil)"},
        {"(list (equal '(1 (\"a\" 2.0)) '(1 (\"a\" 2.0))) (equal '(1 . 2) '(1 . 3)))", "(T nil)"},
        {"(list (equal 1.0 1.05 0.1) (equal 1.0 1.2 0.1) (equal '(1 2) '(1 2 3)))", "(T nil nil)"},
        {"(set 'a 5) a", "5"},
        {"(eval '(+ 1 2))", "3"},
        {"(eval (read \"(* 2 3)\"))", "6"},
        {"(read \"(a . 1) rest\")", "(A . 1)"},
        {"(read \"\")", "nil"},
        {"(read \"(\")", "error: malformed list on input"},
        {"(setq nil 1)", "error: bad argument type: symbolp: nil"},
        {"(setq t 1)", "error: bad argument type: symbolp: T"},
    });
}

TEST(LispBuiltins, PrintingFunctions) {
    Session s;
    // princ returns its argument unchanged but writes the string raw, with a real newline and no
    // quotes.
    EXPECT_EQ(s.run("(princ \"a\\nb\")"), "\"a\\nb\"");
    EXPECT_EQ(s.output, "a\nb");
    s.output.clear();
    s.run("(prin1 \"q\") (prin1 '(1 . x)) (print 2.0) (terpri) (princ 'sym)");
    // The expected output follows each printer. prin1 writes quoted text with no separator. print
    // writes a newline first and a space after. terpri writes a newline, and princ writes the
    // symbol's name.
    EXPECT_EQ(s.output, "\"q\"(1 . X)\n2.0 \nSYM");
    s.output.clear();
    // princ with no arguments writes nothing, and its value prints as empty text.
    EXPECT_EQ(s.run("(princ)"), "");
    EXPECT_EQ(s.output, "");
}

TEST(LispErrors, HostMessagesAndTheSessionStaysUsable) {
    // Rows check arity errors for built-ins, user functions and special forms. They also check
    // calling a non-function value, a non-integer repeat count, and bad parameter names such as 1
    // or T.
    runTable({
        {"(nosuch 1)", "error: no function definition: NOSUCH"},
        {"(1 2)", "error: bad function: 1"},
        {"(setq v 3) (v)", "error: bad function: 3"},
        {"(car)", "error: too few arguments"},
        {"(car '(1) 2)", "error: too many arguments"},
        {"(defun f (a b) a) (f 1)", "error: too few arguments"},
        {"(defun f (a) a) (f 1 2)", "error: too many arguments"},
        {"(setq a)", "error: too few arguments"},
        {"(if)", "error: too few arguments"},
        {"(repeat \"x\" 1)", "error: bad argument type: fixnump: \"x\""},
        {"(defun f (1) 1)", "error: bad argument type: symbolp: 1"},
        {"(defun f (t) 1)", "error: bad argument type: symbolp: T"},
    });
    Session s;
    EXPECT_EQ(s.run("(nosuch)"), "error: no function definition: NOSUCH");
    // With no *error* function defined, a failure is written to the output as "; error: " plus the
    // message and a newline.
    EXPECT_EQ(s.output, "; error: no function definition: NOSUCH\n");
    EXPECT_EQ(s.run("(+ 1 1)"), "2");
}

TEST(LispErrors, ErrorFunctionReceivesTheMessage) {
    Session s;
    // A user *error* function receives the message as a string. The expected output holds only
    // what the handler printed, with no "; error:" line.
    s.run("(defun *error* (msg) (setq caught msg) (princ (strcat \"caught: \" msg)))");
    EXPECT_EQ(s.run("(/ 1 0)"), "error: divide by zero");
    EXPECT_EQ(s.output, "caught: divide by zero");
    EXPECT_EQ(s.run("caught"), "\"divide by zero\"");
    // A failing handler: its own error is shown.
    s.output.clear();
    // When the handler fails too, the output shows only the handler's own error and not the
    // original one.
    s.run("(defun *error* (msg) (car 1))");
    s.run("(nosuch)");
    EXPECT_EQ(s.output, "; error: bad argument type: consp: 1\n");
}

TEST(LispErrors, DeepRecursionIsBounded) {
    Session s;
    // Unbounded recursion stops with the stack-limit error instead of crashing. A depth of 1000
    // still completes.
    EXPECT_EQ(s.run("(defun down (n) (down (1+ n))) (down 0)"), "error: stack limit reached");
    EXPECT_EQ(s.run("(defun count (n) (if (> n 0) (1+ (count (1- n))) 0)) (count 1000)"), "1000");
    // A deeply nested list can be built and released, but not printed.
    EXPECT_EQ(s.run("(setq x nil) (repeat 100000 (setq x (list x))) 'built"), "BUILT");
    EXPECT_EQ(s.run("(princ x)"), "error: stack limit reached");
    EXPECT_EQ(s.run("(equal x x)"), "T");
    // A flat list of 200000 cells builds and measures fine, and setting y to nil releases it.
    EXPECT_EQ(s.run("(setq x nil y nil) (repeat 200000 (setq y (cons 1 y))) (length y)"), "200000");
    EXPECT_EQ(s.run("(setq y nil)"), "nil");
    // Reading 100000 open parentheses also ends with the stack-limit error. The session still
    // works afterwards.
    std::string nested(100000, '(');
    EXPECT_EQ(s.run(nested), "error: stack limit reached");
    EXPECT_EQ(s.run("(+ 1 2)"), "3");
}

TEST(LispErrors, ALoopPastTheTimeBoundIsCancelled) {
    // Each loop below runs past this limit and must be cancelled.
    ov::os::setScriptTimeLimit(0.05);
    // The loops are an empty while, a repeat with a huge count, and a while that calls a user
    // function on each pass.
    for (const char* loop : {"(while t)", "(repeat 2000000000)",
                             "(defun f (n) (1+ n)) (setq i 0) (while t (setq i (f i)))"}) {
        Session s;
        EXPECT_EQ(s.run(loop), "error: Function cancelled") << loop;
        // Cancelling writes "*Cancel*" before the usual error line.
        EXPECT_EQ(s.output, "*Cancel*\n; error: Function cancelled\n") << loop;
        EXPECT_EQ(s.run("(+ 1 1)"), "2");
    }
    // The error handler still runs, and a handler that loops is cancelled in turn.
    Session s;
    s.run("(defun *error* (msg) (princ (strcat \"caught: \" msg)))");
    s.run("(while t)");
    // A handler still runs for a cancelled loop. "*Cancel*" is written, but the handler's output
    // replaces the default error line.
    EXPECT_EQ(s.output, "*Cancel*\ncaught: Function cancelled");
    s.run("(defun *error* (msg) (while t))");
    // A handler that loops is cancelled in turn, and the run still ends with the cancellation
    // error.
    EXPECT_EQ(s.run("(while t)"), "error: Function cancelled");
    // The limit is set back to 0 when the test ends.
    ov::os::setScriptTimeLimit(0);
}

TEST(LispApi, NativeFunctionsAndSymbolValues) {
    Session s;
    s.in.defineNative(_T("twice"), [](Interpreter&, const std::vector<ValuePtr>& args) {
        // A native function receives its arguments already evaluated as a vector. Here it doubles
        // the first one as an integer.
        return makeInt(args.at(0)->integer * 2);
    });
    EXPECT_EQ(s.run("(twice 21)"), "42");
    s.in.setSymbolValue(_T("answer"), makeList({makeInt(1), makeStr(_T("x"))}));
    EXPECT_EQ(s.run("answer"), "(1 \"x\")");
    s.run("(setq back 3.5)");
    // The value set by (setq back ...) is found both under "BACK" and under "back".
    ASSERT_TRUE(s.in.symbolValue(_T("BACK")));
    EXPECT_EQ(s.in.symbolValue(_T("back"))->real, 3.5);
    // The expected text shows an entity name printed as hexadecimal and a selection set printed as
    // decimal.
    EXPECT_EQ(narrow(toText(makeEname(0x1a2b, 0), true)), "<Entity name: 1a2b>");
    EXPECT_EQ(narrow(toText(makePickset(7, 0), true)), "<Selection set: 7>");
}

TEST(LispApi, EachDocumentHasItsOwnNamespace) {
    resetDocuments();
    int first = 0, second = 0;
    // The setq runs before any document is current. Its v is later found through
    // interpreterFor(nullptr) while another document is current.
    currentInterpreter().evaluate(_T("(setq v 1)"));
    setCurrentDocument(&second);
    EXPECT_FALSE(currentInterpreter().symbolValue(_T("v")));
    interpreterFor(&first).evaluate(_T("(setq v 2)"));
    EXPECT_EQ(interpreterFor(nullptr).symbolValue(_T("v"))->integer, 1);
    EXPECT_EQ(interpreterFor(&first).symbolValue(_T("v"))->integer, 2);
    // Closing a document that is not current discards its namespace, so a later lookup finds no v,
    // and the current document stays the same.
    closeDocument(&first);
    EXPECT_FALSE(interpreterFor(&first).symbolValue(_T("v")));
    EXPECT_EQ(currentDocument(), &second);
    // After a reset, no document is current.
    resetDocuments();
    EXPECT_EQ(currentDocument(), nullptr);
}

TEST(LispBuiltins, StandardFunctionsGiveTheHostsResults) {
    // Rows check several standard functions. distance works in plan when either point is 2D.
    // inters without its last argument needs the segments themselves to cross, and with nil
    // extends them as lines. Parallel lines and lines at different heights give nil. nconc refuses
    // to make a circular list. vl-sort with a comparison that is inconsistent, fails or changes
    // the list still returns a permutation or an error without damaging the host.
    runTable({
        {"pi", "3.14159"},
        {"(polar '(1 1 3.5) 0.785398 1.414214)", "(2.0 2.0 3.5)"},
        {"(polar '(1 1) pi 2)", "(-1.0 1.0)"},
        {"(distance '(1.0 2.5 3.0) '(7.7 2.5 3.0))", "6.7"},
        {"(distance '(0 0 0) '(3 4 12))", "13.0"},
        {"(distance '(0 0) '(3 4 12))", "5.0"}, // in plan when either point is 2D
        {"(angle '(1.0 1.0) '(1.0 4.0))", "1.5708"},
        {"(angle '(5.0 1.33) '(2.4 1.33))", "3.14159"},
        {"(angle '(0 0) '(0 -1))", "4.71239"},
        {"(inters '(1 1 0) '(9 9 0) '(4 1 0) '(4 2 0))", "nil"},
        {"(inters '(1 1 0) '(9 9 0) '(4 1 0) '(4 2 0) nil)", "(4.0 4.0 0.0)"},
        {"(inters '(0 0) '(2 2) '(0 2) '(2 0))", "(1.0 1.0)"},
        {"(inters '(0 0) '(1 0) '(0 1) '(1 1) nil)", "nil"},     // parallel
        {"(inters '(0 0 0) '(2 2 0) '(0 2 1) '(2 0 1))", "nil"}, // they pass at different heights
        {"(polar '(1 x) 0 1)", "error: bad argument type: 2D/3D point: (1 X)"},
        {"(list (ascii \"A\") (ascii \"BIG\") (ascii \"\") (chr 97) (chr 0))",
         "(65 66 0 \"a\" \"\")"},
        // A character of the 8-bit build holds one byte.
        {"(list (ascii (chr 128512)) (ascii (chr 1114111)))",
         sizeof(TCHAR) == 1 ? "error: bad argument type: fixnump: 128512" : "(128512 1114111)"},
        {"(chr 1114112)", "error: bad argument type: fixnump: 1114112"},
        {"(list (lsh 2 1) (lsh 2 -1) (lsh 40 2) (lsh -1 -28) (lsh 1 40))", "(4 1 160 15 0)"},
        {"(list (logand 7 15 3) (logand 2 3 15) (logior 1 2 4) (logior 9 3) (logand) (logior))",
         "(3 2 7 11 0 0)"},
        {"(list (boole 1 12 5) (boole 6 6 5) (boole 4 3 14) (boole 7 1 2 4))", "(4 3 12 7)"},
        {"(logand 1.5 1)", "error: bad argument type: fixnump: 1.5"},
        {"(acad_strlsort '(\"Sept\" \"oct\" \"Nov\" \"Oct\"))",
         "(\"Nov\" \"Oct\" \"oct\" \"Sept\")"},
        {"(acad_strlsort '(\"a\" 1))", "nil"},
        {"(setq a (list 1 2)) (nconc a '(3 4) nil '(5)) a", "(1 2 3 4 5)"},
        {"(nconc nil '(1) 2)", "(1 . 2)"},
        {"(setq a (list 1 2)) (nconc a (cdr a))",
         "error: bad argument type: the list would be circular: (2)"},
        {"(vl-string-trim \" \\t\\n\" \" \\t\\n STR \\n\\t \")", "\"STR\""},
        {"(list (vl-string-left-trim \" \" \"  a \") (vl-string-right-trim \" \" \" a  \"))",
         "(\"a \" \" a\")"},
        {"(list (vl-string-search \"foo\" \"pfooyey foo\") (vl-string-search \"foo\" \"pfooyey "
         "foo\" "
         "2) (vl-string-search \"who\" \"pfoo\"))",
         "(1 8 nil)"},
        {"(vl-string-subst \"xy\" \"ab\" \"ab cd ab\")", "\"xy cd ab\""},
        {"(vl-string-translate \"abcABC\" \"123123\" \"A is a, B is b, C is C\")",
         "\"1 is 1, 2 is 2, 3 is 3\""},
        {"(list (vl-string->list \"12\") (vl-list->string '(49 50)))", "((49 50) \"12\")"},
        {"(list (vl-string-position (ascii \"z\") \"azbdc\") (vl-string-position 122 \"azbzlmnqc\" "
         "nil t) (vl-string-position 120 \"abc\"))",
         "(1 3 nil)"},
        {"(list (vl-list* 1 2 3) (vl-list* 1) (vl-list* 1 '(2)))", "((1 2 . 3) 1 (1 2))"},
        {"(list (vl-list-length '(1 2 . 3)) (vl-list-length '(1 2)) (vl-list-length nil))",
         "(nil 2 0)"},
        {"(vl-sort '(3 1 2) '<)", "(1 2 3)"},
        {"(vl-sort '((1 . \"b\") (2 . \"a\")) (function (lambda (x y) (< (ascii (cdr x)) (ascii "
         "(cdr y))))))",
         "((2 . \"a\") (1 . \"b\"))"},
        {"(vl-sort-i '(5 9 7 1) '>)", "(1 2 0 3)"},
        {"(vl-sort '(2 1) 'car)", "error: too many arguments"}, // the comparison's error
        // A comparison that answers unalike for the same pair still gives a permutation.
        {"(setq k 0 l nil i 0) (repeat 3000 (setq l (cons (setq i (1+ i)) l))) (setq odd "
         "(function (lambda (a b) (= 0 (rem (setq k (1+ k)) 2))))) (list (equal (vl-sort "
         "(vl-sort l odd) '<) (reverse l)) (equal (vl-sort (vl-sort-i l odd) '<) (mapcar '1- "
         "(reverse l))))",
         "(T T)"},
        // One that fails part way, or changes the list it sorts, leaves the host whole.
        {"(setq k 0 l (list 3 1 2 5 4) m (list 1 2) n 0) (list (vl-catch-all-error-message "
         "(vl-catch-all-apply "
         "'vl-sort (list l (function (lambda (a b) (if (> (setq k (1+ k)) 4) (car a) (< a "
         "b))))))) (vl-sort l (function (lambda (a b) (nconc l (list 0)) (< a b)))) "
         "(vl-member-if (function (lambda (x) (if (= (setq n (1+ n)) 1) "
         "(nconc m 9)) (null x))) m))",
         "(\"bad argument type: consp: 5\" (1 2 3 4 5) nil)"},
        {"(list (vl-position 'c '(a b c)) (vl-position \"x\" '(\"a\" \"x\")) (vl-position 9 '(1)))",
         "(2 1 nil)"},
        {"(vl-remove 'b '(a b c b))", "(A C)"},
        {"(list (vl-remove-if 'numberp '(1 a 2)) (vl-remove-if-not 'numberp '(1 a 2)))",
         "((A) (1 2))"},
        {"(list (vl-member-if 'zerop '(1 0 2)) (vl-member-if-not 'zerop '(0 0 2)))", "((0 2) (2))"},
        {"(list (vl-some 'eq '(1 2 3) '(3 2 1)) (vl-every 'eq '(1 2) '(1 2 3)) (vl-every 'eq '(1) "
         "'(2)))",
         "(T T nil)"},
        {"(setq e (vl-catch-all-apply 'car '(1))) (list (vl-catch-all-error-p e) "
         "(vl-catch-all-error-message e) (type e))",
         "(T \"bad argument type: consp: 1\" VL-CATCH-ALL-APPLY-ERROR)"},
        {"(list (vl-catch-all-apply '+ '(1 2)) (vl-catch-all-error-p 3))", "(3 nil)"},
        {"(list (vl-princ-to-string \"a\") (vl-prin1-to-string \"a\") (vl-prin1-to-string '(1 "
         "x)))",
         "(\"a\" \"\\\"a\\\"\" \"(1 X)\")"},
        {"(setq v 5) (list (vl-symbol-name 'v) (vl-symbol-value 'v) (vl-symbolp 'v) (vl-consp "
         "nil))",
         "(\"V\" 5 T nil)"},
        {"(mapcar '(lambda (f) (f \"c:\\\\plant\\\\pipes.dwg\")) (list vl-filename-base "
         "vl-filename-directory vl-filename-extension))",
         "(\"pipes\" \"c:\\\\plant\" \".dwg\")"},
        {"(list (vl-filename-extension \"a/b/pipes\") (vl-filename-base \"pipes.v1.dwg\"))",
         "(nil \"pipes.v1\")"},
        {"(vl-load-com)", "nil"},
        {"(vla-get-name nil)", "error: no function definition: VLA-GET-NAME"},
        {"(vlax-get-acad-object)", "error: no function definition: VLAX-GET-ACAD-OBJECT"},
        {"(list (eq \"a\" \"a\") (equal \"a\" \"a\") (eq nil nil) (equal 1 1.0))", "(nil T T T)"},
        // = and /= compare any values: numbers by value, strings by text, others by identity.
        {"(list (= nil nil) (/= \"a\" nil) (= 1 1.0 1) (= \"a\" \"a\") (= 'x 'x) (= '(1) '(1)))",
         "(T T T T T nil)"},
        {"(list (= 1 \"1\") (/= 1 2 1) (/= 1 1 2) (= car car) (= 'x) (/= nil))",
         "(nil T nil T T T)"},
    });
}
