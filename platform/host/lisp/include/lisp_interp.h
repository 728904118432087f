/* lisp_interp.h - the host's Lisp interpreter: reading, evaluating and printing Lisp text,
 * and defining native functions.
 *
 * One interpreter holds one namespace of symbols (one per document in the host). Variables
 * are dynamically scoped: calling a function binds its parameters and locals and restores the
 * earlier values when it returns, also when it fails. Errors are thrown inside as LispError
 * and caught by evaluate(), which reports them as the host does and leaves the interpreter
 * usable. */
#pragma once

#include <functional>
#include <map>
#include <unordered_map>

#include "lisp_value.h"

namespace hostlisp {

/* An error inside Lisp; message is the host's text without the "; error: " prefix. reported:
 * the error that caused it was reported already, deeper down (a command that (command) ran
 * failed with an error of its own Lisp), so the levels it ends are cancelled quietly. */
struct LispError {
    tstring message;
    bool reported = false;
};

/* Throws LispError with the message. */
[[noreturn]] HOST_LISP_API void fail(const tstring& message);
/* Throws LispError with the message, marked reported. */
[[noreturn]] HOST_LISP_API void failReported(const tstring& message);
/* Throws the host's "bad argument type: <predicate>: <value>" error. */
[[noreturn]] HOST_LISP_API void badArgumentType(const char* predicate, const ValuePtr& value);

/* The linear unit settings that rtos and the real printer of the command line use. */
struct UnitSettings {
    int lunits = 2; // 1 scientific, 2 decimal, 3 engineering, 4 architectural, 5 fractional
    int luprec = 4; // digits after the point (or the fraction's denominator power of two)
    int dimzin = 0; // bit 4: no leading zero, bit 8: no trailing zeros (decimal forms)
};

class HOST_LISP_API Interpreter {
public:
    /* A new namespace with every built-in function defined; T is bound to itself. */
    Interpreter();
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    struct Result {
        bool ok = true; // false when reading or evaluating failed
        ValuePtr value; // the value of the last expression evaluated
        tstring error;  // the error message when ok is false
    };

    /* Reads and evaluates every expression of the text in turn and answers the value of the
     * last one. On the first error the rest is left, the bindings of the calls in progress
     * are restored, and the error is reported: a function bound to *error* is called with
     * the message, otherwise "; error: <message>" and a line feed go to the output. */
    Result evaluate(const tstring& text);

    /* Evaluates one form; throws LispError on failure. */
    ValuePtr eval(const ValuePtr& form);
    /* Calls a function value (or a symbol naming one, or a lambda list) with evaluated
     * arguments; throws LispError on failure. */
    ValuePtr apply(const ValuePtr& function, const std::vector<ValuePtr>& args);

    /* The symbol of the name (upper-cased), made when new. "NIL" answers nil. */
    ValuePtr intern(const tstring& name);
    /* The symbol T. */
    const ValuePtr& t() const { return t_; }
    /* The global value of the symbol of the name; nil when unbound. */
    ValuePtr symbolValue(const tstring& name);
    /* Sets the global value of the symbol of the name. */
    void setSymbolValue(const tstring& name, ValuePtr value);

    /* Defines a native function under the name: a Subr whose arguments are evaluated (an
     * Exsubr with its code and owner for an application's function). False, defining
     * nothing, for the names of nil and T. */
    bool defineNative(const tstring& name, NativeFn native, Kind kind = Kind::Subr, int code = 0,
                      const void* owner = nullptr);
    /* Calls the visitor with every symbol of the namespace. */
    void forEachSymbol(const std::function<void(Value& symbol)>& visitor);

    /* Calls a function as apply() does, reporting a failure as evaluate() does. evaluate() and
     * invoke() report no error marked reported (it fails all the same). */
    Result invoke(const ValuePtr& function, const std::vector<ValuePtr>& args);
    /* How many errors this interpreter has reported. */
    size_t errorsReported() const { return reported_; }

    /* The printed form of a value as toText makes it, for callers outside evaluation (the
     * command line's echo of a value, an answer given as Lisp). False when the value cannot
     * be printed (nested too deeply, no memory), the failure reported as evaluate() reports
     * it. */
    bool printValue(const ValuePtr& value, bool quoted, tstring& out);

    /* The handlers applications registered for their function codes in this namespace,
     * by application and code. */
    std::map<std::pair<const void*, int>, int (*)()> handlers;
    /* Defines a special form under the name. */
    void defineSpecial(const tstring& name, SpecialFn special);

    /* Where printing goes, a program's and the interpreter's messages (its errors) alike; by
     * default the host's command line: a program's printing where the line stands
     * (ovrx_printOn), a message on a line of its own (ovrx_print). */
    void setOutput(std::function<void(const tstring&)> output);
    /* Prints a program's text. */
    void write(const tstring& text);
    /* Prints a message of the interpreter. */
    void writeMessage(const tstring& text);

private:
    ValuePtr callUser(const Function& function, const std::vector<ValuePtr>& args);
    void reportError(const tstring& message);

    std::unordered_map<tstring, ValuePtr> symbols_;
    ValuePtr t_;
    std::function<void(const tstring&, bool message)> output_;
    size_t reported_ = 0;
};

/* The deepest nesting of evaluation, reading, printing and lists handed to applications. */
constexpr int kMaxLevels = 20000;

/* Keeps one level of a recursive walk (evaluating, reading, printing, comparing) entered
 * for a scope. Entering checks the nesting depth and the stack this thread has used since
 * the outermost level and throws the host's "stack limit reached" error when either is
 * used up, so deep recursion ends in an error instead of a crash. */
class HOST_LISP_API LevelGuard {
public:
    LevelGuard();
    ~LevelGuard();
    LevelGuard(const LevelGuard&) = delete;
    LevelGuard& operator=(const LevelGuard&) = delete;
};

/* Reads the next expression of the text from pos on; answers false at the end of the text.
 * Throws LispError for unbalanced or malformed input ("malformed list on input", "extra
 * right paren on input", "malformed string on input", "invalid dotted pair"). */
HOST_LISP_API bool readExpression(Interpreter& in, const tstring& text, size_t& pos, ValuePtr& out);

/* The printed form of a value: prin1's form (strings quoted and escaped) when quoted is true,
 * princ's form otherwise. Throws LispError when the value is nested too deeply. */
HOST_LISP_API tstring toText(const ValuePtr& value, bool quoted);
/* A real as the host prints it: six significant digits and always a decimal point. */
HOST_LISP_API tstring realText(double value);

/* A number as rtos formats it: mode 1 to 5 (see UnitSettings), precision 0 to 8. Throws
 * LispError for a mode or precision out of range. */
HOST_LISP_API tstring formatDistance(double value, int mode, int precision, int dimzin);

/* The unit settings in force: read through the source set here (system variables), or the
 * defaults when none is set. */
HOST_LISP_API UnitSettings unitSettings();
HOST_LISP_API void setUnitSettingsSource(std::function<UnitSettings()> source);

/* Per-document namespaces. A document is any key (null is the single drawing before a
 * document manager exists); its interpreter is made on first use. */
HOST_LISP_API Interpreter& interpreterFor(const void* document);
/* The document whose namespace is current; null at start. */
HOST_LISP_API void setCurrentDocument(const void* document);
HOST_LISP_API const void* currentDocument();
HOST_LISP_API Interpreter& currentInterpreter();
/* Functions added to every namespace, those of open documents and those made later, for as
 * long as the object lives: the host's other parts add their Lisp functions through a
 * static object of this kind. When it goes (its library unloads), namespaces made later no
 * longer get them, and every symbol the extension set in a namespace still alive is unbound
 * again where it still holds what the extension set. */
class HOST_LISP_API LispExtension {
public:
    explicit LispExtension(std::function<void(Interpreter&)> extension);
    ~LispExtension();
    LispExtension(const LispExtension&) = delete;
    LispExtension& operator=(const LispExtension&) = delete;

private:
    std::function<void(Interpreter&)> m_apply;
};

/* Calls the visitor with the namespace of every document. */
HOST_LISP_API void forEachInterpreter(const std::function<void(Interpreter&)>& visitor);
/* Marks the namespace of a document that closes while Lisp may still run in it (the document
 * closed by a command its own expression ran); isClosing answers true for it until
 * closeDocument drops it. */
HOST_LISP_API void markClosing(const void* document);
HOST_LISP_API bool isClosing(const Interpreter& in);
/* Drops the namespace of a document (its symbols and functions). */
HOST_LISP_API void closeDocument(const void* document);
/* Test hook: drops every namespace and makes null current again. */
HOST_LISP_API void resetDocuments();

} // namespace hostlisp
