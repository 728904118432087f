/* checker.cpp - name and type resolution of a parsed program (see checker.h). */
#include "checker.h"

#include <set>

#include "builtins.h"

namespace ov::basic {

namespace {

/* Deepest nesting of record types in one another: records are built and copied by
 * recursion over it. */
constexpr size_t kMaxTypeNesting = 32;

// Holds the state of one check: the routine being checked (null at global level), the set of
// global names, and the locals of the current routine.
class Checker {
public:
    explicit Checker(Program& p) : program(p) {}

    void run() {
        // Record member types are resolved first, so that checkCycle can follow their record
        // pointers. Globals are all declared before any global statement is checked, and each
        // routine is then checked with fresh locals.
        for (TypeDecl& decl : program.types)
            for (size_t k = 0; k < decl.memberTypes.size(); ++k)
                decl.type->members[k].type = resolve(decl.memberTypes[k], false);
        for (TypeDecl& decl : program.types) {
            std::set<const RecordType*> path;
            checkCycle(decl.type.get(), path, decl);
        }
        routine = nullptr;
        for (auto& s : program.globals)
            declare(*s, globals);
        for (auto& s : program.globals)
            statement(*s);
        for (auto& r : program.routines) {
            // Setting routine lets name() recognise the function's own name as its result.
            routine = r.get();
            locals.clear();
            if (r->function)
                r->result = resolve(r->resultName, false);
            for (Param& p : r->params) {
                p.type = resolve(p.typeName, p.array);
                // Parameters become locals of the routine; a name used twice among them is a
                // compile error.
                if (!locals.insert(p.key).second)
                    throw CompileError{L"Duplicate definition", p.line, p.column};
            }
            // collect declares every Dim, ReDim, Const and For name of the body, nested blocks
            // included, before any statement is checked. A name used above its Dim line therefore
            // still resolves as a variable.
            collect(r->body);
            for (auto& s : r->body)
                statement(*s);
        }
    }

private:
    Program& program;
    const Routine* routine = nullptr;
    std::set<std::wstring> globals, locals;

    // With no type name the suffix decides: $ gives String, % gives Integer, ! or # gives Double,
    // and any other suffix or none gives Empty, the Variant kind.
    TypeRef resolve(const TypeName& t, bool array) {
        TypeRef r;
        r.array = array;
        if (t.name.empty()) {
            r.kind = t.suffix == L'$'                         ? Kind::String
                     : t.suffix == L'%'                       ? Kind::Integer
                     : (t.suffix == L'!' || t.suffix == L'#') ? Kind::Double
                                                              : Kind::Empty;
            return r;
        }
        std::wstring key = upper(t.name);
        // An unqualified name is tried first against the scalar names (Boolean maps to Integer,
        // Single to Double), then against the program's own types. An array of a dialog type is
        // rejected.
        if (t.module.empty()) {
            static const struct {
                const wchar_t* name;
                Kind kind;
            } scalars[] = {{L"INTEGER", Kind::Integer}, {L"BOOLEAN", Kind::Integer},
                           {L"LONG", Kind::Long},       {L"DOUBLE", Kind::Double},
                           {L"SINGLE", Kind::Double},   {L"STRING", Kind::String},
                           {L"VARIANT", Kind::Empty}};
            for (const auto& s : scalars)
                if (key == s.name) {
                    r.kind = s.kind;
                    return r;
                }
            auto own = program.typeByKey.find(key);
            if (own != program.typeByKey.end()) {
                if (own->second->dialog && array)
                    throw CompileError{L"Type mismatch", t.line, t.column};
                r.kind = Kind::Record;
                r.record = own->second;
                return r;
            }
        }
        // The extension modules are searched next, only the named module when the name is
        // qualified. A type found in two modules is ambiguous, and finding none is an error.
        const RecordType* found = nullptr;
        for (const auto& m : program.modules) {
            if (!t.module.empty() && !sameName(m->name, t.module))
                continue;
            const RecordType* rt = m->findType(t.name);
            if (rt && found)
                throw CompileError{L"Ambiguous name detected: " + t.name, t.line, t.column};
            if (rt)
                found = rt;
        }
        if (!found)
            throw CompileError{L"User-defined type not defined", t.line, t.column};
        r.kind = Kind::Record;
        r.record = found;
        return r;
    }

    // A depth-first walk in which path holds the current chain of types. Meeting a type already on
    // the chain is a cycle, and a chain longer than kMaxTypeNesting is too deep. The erase on
    // return keeps a type that is reached through two separate members from counting as a cycle.
    // Every error is reported at the declaration the walk started from.
    void checkCycle(const RecordType* type, std::set<const RecordType*>& path,
                    const TypeDecl& decl) {
        if (!path.insert(type).second)
            throw CompileError{L"Circular type definition", decl.line, decl.column};
        if (path.size() > kMaxTypeNesting)
            throw CompileError{L"Type nesting too deep", decl.line, decl.column};
        for (const Member& m : type->members)
            if (m.type.kind == Kind::Record)
                checkCycle(m.type.record, path, decl);
        path.erase(type);
    }

    /* Names a statement declares: Dim, ReDim, Const and For variables. */
    void declare(Stmt& s, std::set<std::wstring>& names) {
        // Every item's type is resolved here. Only Dim rejects a name that is already declared, so
        // ReDim and Const may repeat a name silently.
        if (s.kind == StmtKind::Dim || s.kind == StmtKind::ReDim || s.kind == StmtKind::Const) {
            for (DimItem& item : s.dims) {
                item.type = resolve(item.typeName, item.array);
                if (s.kind == StmtKind::Dim && !names.insert(item.key).second)
                    throw CompileError{L"Duplicate definition", item.line, item.column};
                names.insert(item.key);
            }
        } else if (s.kind == StmtKind::For) {
            // A For variable is declared implicitly by its loop.
            names.insert(s.target->key);
        }
    }

    void collect(Block& body) {
        for (auto& s : body) {
            declare(*s, locals);
            for (Block& b : s->blocks)
                collect(b);
        }
    }

    bool isVariable(const std::wstring& key) const {
        return locals.count(key) || globals.count(key);
    }

    // Answers the first match in module order, with no ambiguity check.
    const ExtensionRoutine* extensionRoutine(const std::wstring& key) const {
        for (const auto& m : program.modules)
            for (const ExtensionRoutine& r : m->routines)
                if (r.key == key)
                    return &r;
        return nullptr;
    }

    const ExtensionConstant* extensionConstant(const std::wstring& key) const {
        for (const auto& m : program.modules)
            for (const ExtensionConstant& c : m->constants)
                if (c.key == key)
                    return &c;
        return nullptr;
    }

    static void argumentCount(const Expr& e, size_t least, size_t most) {
        if (e.args.size() < least || e.args.size() > most)
            throw CompileError{L"Wrong number of arguments", e.line, e.column};
    }

    /* A routine call: "name args" as a statement or "name(args)" in an expression. */
    void call(Expr& e, bool statement) {
        // Inside an expression, name(...) with parentheses is first taken as indexing a declared
        // variable. After that come user routines (the arguments must match the parameter count
        // exactly), language functions, and extension routines. A Sub used as a value is an error,
        // and a statement that names a variable is a syntax error.
        if (!statement && e.hasParens && isVariable(e.key)) {
            e.target = Target::Variable;
        } else if (auto it = program.routineByKey.find(e.key); it != program.routineByKey.end()) {
            e.target = Target::UserRoutine;
            e.routine = it->second;
            if (!statement && !e.routine->function)
                throw CompileError{L"Expected Function or variable", e.line, e.column};
            argumentCount(e, e.routine->params.size(), e.routine->params.size());
        } else if (const Builtin* b = findBuiltin(e.key)) {
            e.target = Target::Builtin;
            e.builtin = b;
            argumentCount(e, static_cast<size_t>(b->least), static_cast<size_t>(b->most));
        } else if (const ExtensionRoutine* x = extensionRoutine(e.key)) {
            e.target = Target::Extension;
            e.extension = x;
            if (!statement && !x->function)
                throw CompileError{L"Expected Function or variable", e.line, e.column};
            argumentCount(e, static_cast<size_t>(x->least), static_cast<size_t>(x->most));
        } else if (statement && isVariable(e.key)) {
            throw CompileError{L"Syntax error", e.line, e.column};
        } else {
            throw CompileError{L"Sub or Function not defined", e.line, e.column};
        }
        // The arguments are checked only after the target is settled.
        for (auto& a : e.args)
            expression(*a);
    }

    // Lookup order: locals, the function's own name as its result (so a local of that name hides
    // it), globals, extension constants, a parameterless user function, and an extension function
    // that accepts no arguments. Any other name becomes an implicit Variant, so a misspelled name
    // raises no error here.
    void name(Expr& e) {
        if (locals.count(e.key)) {
            e.target = Target::Variable;
        } else if (routine && routine->function && e.key == routine->key) {
            e.target = Target::Result;
        } else if (globals.count(e.key)) {
            e.target = Target::Variable;
        } else if (const ExtensionConstant* c = extensionConstant(e.key)) {
            e.target = Target::Constant;
            e.constant = c;
        } else if (auto it = program.routineByKey.find(e.key); it != program.routineByKey.end() &&
                                                               it->second->params.empty() &&
                                                               it->second->function) {
            e.target = Target::UserRoutine;
            e.routine = it->second;
        } else if (const ExtensionRoutine* x = extensionRoutine(e.key);
                   x && x->least == 0 && x->function) {
            e.target = Target::Extension;
            e.extension = x;
        } else {
            e.target = Target::Variable; /* an implicit Variant of the routine */
        }
    }

    void expression(Expr& e) {
        switch (e.kind) {
        case ExprKind::Literal:
            break;
        case ExprKind::Name:
            name(e);
            break;
        case ExprKind::Call:
            call(e, false);
            break;
        case ExprKind::Member:
        case ExprKind::Unary:
        case ExprKind::Paren:
            expression(*e.left);
            break;
        case ExprKind::Binary:
            expression(*e.left);
            expression(*e.right);
            break;
        }
    }

    /* The place of an assignment: a variable, an array element or a record member. */
    void place(Expr& e) {
        // A bare name must resolve to a variable or to the function result. The name(args) form is
        // an array element and must be a declared variable. A member access recurses to its base,
        // and any other expression is rejected.
        if (e.kind == ExprKind::Name) {
            name(e);
            if (e.target != Target::Variable && e.target != Target::Result)
                throw CompileError{L"Expected: variable", e.line, e.column};
        } else if (e.kind == ExprKind::Call) {
            if (!isVariable(e.key))
                throw CompileError{L"Expected: variable", e.line, e.column};
            e.target = Target::Variable;
            for (auto& a : e.args)
                expression(*a);
        } else if (e.kind == ExprKind::Member) {
            place(*e.left);
        } else {
            throw CompileError{L"Expected: variable", e.line, e.column};
        }
    }

    void statement(Stmt& s) {
        switch (s.kind) {
        case StmtKind::Dim:
        case StmtKind::ReDim:
            for (DimItem& item : s.dims)
                for (auto& b : item.bounds) {
                    // The lower bound is optional; the upper bound always exists.
                    if (b.first)
                        expression(*b.first);
                    expression(*b.second);
                }
            break;
        case StmtKind::Const:
            expression(*s.value);
            break;
        case StmtKind::Assign:
            place(*s.target);
            expression(*s.value);
            break;
        case StmtKind::Call:
            call(*s.target, true);
            break;
        case StmtKind::For:
            place(*s.target);
            expression(*s.value);
            expression(*s.limit);
            if (s.step)
                expression(*s.step);
            break;
        case StmtKind::If:
            for (auto& c : s.conditions)
                expression(*c);
            break;
        case StmtKind::Do:
        case StmtKind::While:
            // The condition is optional, as in a Do without While or Until.
            if (s.value)
                expression(*s.value);
            break;
        case StmtKind::Select:
            expression(*s.value);
            for (auto& items : s.cases)
                for (CaseItem& item : items) {
                    expression(*item.a);
                    if (item.b)
                        expression(*item.b);
                }
            break;
        case StmtKind::Exit:
            break;
        }
        // Nested blocks are checked after each statement's own parts, for every statement kind.
        for (Block& b : s.blocks)
            for (auto& inner : b)
                statement(*inner);
    }
};

} // namespace

void checkProgram(Program& program) {
    Checker(program).run();
}

} // namespace ov::basic
