/* expression_node.h - the parsed form of an expression: a typed tree of nodes kept in one
 * vector, children before their parents. Internal to the engine. */
#pragma once

#include <string>

#include "xbase_expression.h"

namespace ov::xbase {

enum class NodeKind {
    kField,
    kText,
    kNumber,
    kLogical,
    kNegate,
    kNot,
    kAnd,
    kOr,
    kAdd,
    kSubtract,
    kCompare,
    kContains,
    kFunction
};

enum class CompareOp { kEqual, kExact, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual };

/* In the order of the signature table of expression_parse.cpp. */
enum class Function {
    kUpper,
    kLower,
    kRtrim,
    kLtrim,
    kAlltrim,
    kStr,
    kVal,
    kSubstr,
    kLeft,
    kRight,
    kDtos,
    kCtod,
    kDeleted,
    kRecno,
    kIif
};

struct Expression::Node {
    NodeKind kind = NodeKind::kText;
    char type = 'C';            /* result type: C, N, D or L */
    unsigned length = 0;        /* longest text result */
    int a = -1, b = -1, c = -1; /* operands and arguments: node indices, -1 for none */
    int op = 0;                 /* CompareOp of a comparison */
    Function function = Function::kUpper;
    std::string text; /* text literal */
    double number = 0.0;
    bool logical = false;
    char fieldType = 'C';           /* field: its type letter */
    unsigned offset = 0, width = 0; /* field: its place in the record */
};

} // namespace ov::xbase
