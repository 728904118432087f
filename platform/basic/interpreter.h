/* interpreter.h - runs the routines of compiled code: statements, expressions, calls of
 * the script's own routines, of the language's functions and of extension routines. */
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine.h"

namespace ov::basic {

class Interpreter {
public:
    /* maxDepth: most call levels before "Out of stack space". */
    Interpreter(Instance& instance, Code& code, uint32_t maxDepth);

    /* Runs a routine without arguments; initialises the module-level variables first when
     * that has not been done. Throws RuntimeError; *line is the line being run. */
    void run(const Routine& routine);
    int currentLine() const { return line; }

private:
    /* A place a value can be stored in, kept alive by its owner. */
    struct Ref {
        Cell* cell = nullptr;
        std::shared_ptr<void> keep;
    };
    struct Frame {
        const Routine* routine = nullptr;
        std::map<std::wstring, Cell*> names;
        std::deque<Cell> own;
        std::vector<std::shared_ptr<void>> keep;
        Cell result;
    };
    enum class Flow { Normal, ExitRoutine, ExitFor, ExitDo };

    Instance& instance;
    Code& code;
    uint32_t maxDepth;
    uint32_t depth = 0;
    int line = 0;
    Frame* frame = nullptr;
    uintptr_t stackTop = 0; /* native frame address where the run began */

    void initialiseGlobals();
    Flow block(const Block& body);
    Flow statement(const Stmt& s);
    void dim(const Stmt& s, bool redim);
    Flow forLoop(const Stmt& s);
    Flow doLoop(const Stmt& s);
    Flow selectCase(const Stmt& s);

    Cell* findVariable(const std::wstring& key);
    Cell& declare(const std::wstring& key, const TypeRef& type);
    bool isPlace(const Expr& e) const;
    Ref place(const Expr& e);
    Value evaluate(const Expr& e);
    std::vector<int32_t> indexes(const Expr& e);
    Value binary(Op op, const Value& a, const Value& b);
    Value callUser(const Routine& r, const std::vector<std::unique_ptr<Expr>>& args);
    Value callBuiltin(const Expr& e);
    Value callExtension(const ExtensionRoutine& r, const std::vector<std::unique_ptr<Expr>>& args);
    Value showDialog(const Expr& arg);
};

/* True when a value counts as True (non-zero). */
bool isTrue(const Value& v);

} // namespace ov::basic
