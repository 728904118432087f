/* ast.h - the syntax tree of a compiled script: expressions, statements, routines, record
 * and dialog types, and the program that holds them. */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "extension.h"
#include "value.h"

namespace ov::basic {

enum class Op {
    Add,
    Subtract,
    Multiply,
    Divide,
    IntDivide,
    Mod,
    Power,
    Concat,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    And,
    Or,
    Xor,
    Negate,
    Not
};

struct Routine;
struct Builtin;

/* What a name or a call stands for, settled when the program is checked. */
enum class Target { None, Variable, Result, UserRoutine, Builtin, Extension, Constant };

/* A type as written in a declaration: "Integer", "Ov_Point", "core.Ov_Point" or a suffix. */
struct TypeName {
    std::wstring module;
    std::wstring name;
    wchar_t suffix = 0;
    int line = 0;
    int column = 0;
};

enum class ExprKind { Literal, Name, Call, Member, Unary, Binary, Paren };

struct Expr {
    ExprKind kind = ExprKind::Literal;
    int line = 0;
    int column = 0;
    int height = 1; /* levels of operators and members below and including this node */
    Value literal;
    std::wstring name; /* Name, Call, Member: the name as written */
    std::wstring key;  /* the same upper-cased */
    Op op = Op::Add;
    std::unique_ptr<Expr> left, right; /* Unary: left; Binary: both; Member, Paren: left */
    std::vector<std::unique_ptr<Expr>> args;
    bool hasParens = false; /* Call: written with parentheses */

    Target target = Target::None;
    const Routine* routine = nullptr;
    const Builtin* builtin = nullptr;
    const ExtensionRoutine* extension = nullptr;
    const ExtensionConstant* constant = nullptr;
};
using ExprPtr = std::unique_ptr<Expr>;

struct DimItem {
    std::wstring name, key;
    int line = 0;
    int column = 0;
    bool array = false;
    std::vector<std::pair<ExprPtr, ExprPtr>> bounds; /* lower (may be null), upper */
    TypeName typeName;
    TypeRef type; /* settled when checked */
};

enum class CaseKind { Value, Range, Is };

struct CaseItem {
    CaseKind kind = CaseKind::Value;
    Op op = Op::Equal;
    ExprPtr a, b;
};

enum class ExitKind { Routine, For, Do };

enum class StmtKind { Dim, ReDim, Const, Assign, Call, If, For, Do, While, Select, Exit };

struct Stmt;
using Block = std::vector<std::unique_ptr<Stmt>>;

struct Stmt {
    StmtKind kind = StmtKind::Call;
    int line = 0;
    int column = 0;
    std::vector<DimItem> dims; /* Dim, ReDim */
    bool preserve = false;
    ExprPtr target; /* Assign: the place; Call: the routine (a Call expression); For: variable */
    ExprPtr value;  /* Assign, Const, If/Do/While condition, Select subject, For start */
    ExprPtr limit, step;
    std::vector<ExprPtr> conditions; /* If: one per If/ElseIf branch */
    std::vector<Block> blocks;       /* If branches (+ Else); Select cases (+ Else); bodies */
    std::vector<std::vector<CaseItem>> cases;
    bool hasElse = false;
    bool testFirst = true; /* Do: condition at the top */
    bool until = false;    /* Do: Until instead of While */
    ExitKind exit = ExitKind::Routine;
};

struct Param {
    std::wstring name, key;
    TypeName typeName;
    TypeRef type;
    bool byVal = false;
    bool array = false;
    int line = 0;
    int column = 0;
};

struct Routine {
    std::wstring name, key;
    bool function = false;
    TypeName resultName;
    TypeRef result;
    std::vector<Param> params;
    Block body;
    int line = 0;
    int column = 0;
    int number = 0; /* position in the program, from 1 */
};

/* A control of a dialog template, as the dialog type keeps it. */
struct DialogControl {
    std::wstring type;  /* as written: "TextBox" */
    std::wstring key;   /* upper-cased */
    std::wstring field; /* without the dot; empty when none */
    std::wstring caption;
    bool captionIsName = false; /* the caption is a String variable's name */
    std::wstring listName;      /* ListBox, ComboBox, DropListBox: the array of entries */
    std::wstring picture;
    std::wstring helpFile, helpContext;
};

struct DialogLayout {
    std::wstring title;
    bool titleIsName = false;
    std::vector<DialogControl> controls;
};

/* A record type with the types of its members still as written. */
struct TypeDecl {
    std::unique_ptr<RecordType> type;
    std::vector<TypeName> memberTypes;
    int line = 0;
    int column = 0;
};

/* A compiled script. */
struct Program {
    std::vector<std::unique_ptr<Routine>> routines;
    std::map<std::wstring, Routine*> routineByKey;
    std::vector<TypeDecl> types;
    std::map<std::wstring, RecordType*> typeByKey;
    Block globals; /* module-level Dim and Const */
    std::vector<std::shared_ptr<ExtensionModule>> modules;
};

} // namespace ov::basic
