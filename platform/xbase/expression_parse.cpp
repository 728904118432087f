/* expression_parse.cpp - reading xBase expression text into a typed tree of nodes. Every
 * type fault is found here, so that evaluation (expression_eval.cpp) cannot fail. */
#include "expression_node.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "xbase_status.h"
#include "xbase_table.h"

namespace ov::xbase {

/* Bounds that keep hostile text from exhausting the stack or memory. */
static const size_t kMaxNodes = 1000;
// Each .NOT., each sign, each pair of parentheses and each function argument list adds one level
// of recursion, and this bounds them.
static const int kMaxNesting = 64;
// Caps text literals and every computed result length at 255.
static const unsigned kMaxTextLength = 255;
static const size_t kMaxFieldNameLength = 10;

struct FunctionInfo {
    const char* name;
    Function function;
    int minArgs;
    int maxArgs;
};

// parseFunction searches this table without regard to case. TRIM and RTRIM both map to kRtrim, and
// DELETED and RECNO take no arguments.
static const FunctionInfo kFunctions[] = {
    {"UPPER", Function::kUpper, 1, 1},   {"LOWER", Function::kLower, 1, 1},
    {"TRIM", Function::kRtrim, 1, 1},    {"RTRIM", Function::kRtrim, 1, 1},
    {"LTRIM", Function::kLtrim, 1, 1},   {"ALLTRIM", Function::kAlltrim, 1, 1},
    {"STR", Function::kStr, 1, 3},       {"VAL", Function::kVal, 1, 1},
    {"SUBSTR", Function::kSubstr, 2, 3}, {"LEFT", Function::kLeft, 2, 2},
    {"RIGHT", Function::kRight, 2, 2},   {"DTOS", Function::kDtos, 1, 1},
    {"CTOD", Function::kCtod, 1, 1},     {"DELETED", Function::kDeleted, 0, 0},
    {"RECNO", Function::kRecno, 0, 0},   {"IIF", Function::kIif, 3, 3},
};

namespace {

// A recursive-descent parser with one method per precedence level, from .OR. down to single
// operands. Each method returns the index of the node it added, or -1 after recording an error.
// Nodes go into the caller's vector as they are built, so operands always come before the node
// that uses them.
class Parser {
public:
    Parser(const Table& table, const std::string& text, std::vector<Expression::Node>* nodes)
        : table_(table), text_(text), nodes_(*nodes) {}

    /* Parses the whole text; false with error() set. */
    bool run() {
        // parseOr is the lowest precedence, so this reads the longest expression it can. Any text
        // left over is reported below; "A < B < C" stops at the second '<'.
        int root = parseOr(0);
        if (root < 0)
            return false;
        skipBlanks();
        if (at_ < text_.size())
            return fail(at_, "unexpected '" + std::string(1, text_[at_]) + "'");
        /* The evaluator takes the last node as the root. */
        if (size_t(root) != nodes_.size() - 1) {
            // The node is copied to a local because add may reallocate the vector, which would
            // leave a reference into it dangling. The copy's child indices stay valid, since they
            // point to earlier nodes.
            Expression::Node copy = nodes_[size_t(root)];
            return add(copy) >= 0;
        }
        return true;
    }
    const std::string& error() const { return error_; }

private:
    // Only the first error is kept, because one failure passes up through several callers and each
    // of them may report again. Positions are shown counting from 1.
    bool fail(size_t position, const std::string& what) {
        if (error_.empty())
            error_ = "position " + std::to_string(position + 1) + ": " + what;
        return false;
    }
    int failed(size_t position, const std::string& what) {
        fail(position, what);
        return -1;
    }

    int add(const Expression::Node& node) {
        // An expression of more than 1000 nodes fails here instead of growing without bound.
        if (nodes_.size() >= kMaxNodes)
            return failed(at_, "the expression is too long");
        nodes_.push_back(node);
        return int(nodes_.size() - 1);
    }
    const Expression::Node& node(int index) const { return nodes_[size_t(index)]; }

    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
            at_++;
    }
    /* Takes the keyword or operator word (".AND.", "<=") when it comes next. */
    bool take(const char* word) {
        skipBlanks();
        size_t length = std::strlen(word);
        // The match ignores case, so ".and." works as well as ".AND."; the length check keeps
        // strncasecmp inside the text.
        if (text_.size() - at_ < length || strncasecmp(text_.c_str() + at_, word, length) != 0)
            return false;
        at_ += length;
        return true;
    }
    bool peek(char c) {
        skipBlanks();
        return at_ < text_.size() && text_[at_] == c;
    }

    int binary(NodeKind kind, char type, unsigned length, int left, int right, int op = 0) {
        Expression::Node n;
        n.kind = kind;
        n.type = type;
        n.length = length > kMaxTextLength ? kMaxTextLength : length;
        n.a = left;
        n.b = right;
        n.op = op;
        return add(n);
    }

    // Left-associative: "A .OR. B .OR. C" becomes (A .OR. B) .OR. C. Both sides are parsed before
    // their types are checked, and start points the left operand's error at that operand.
    int parseOr(int depth) {
        size_t start = at_;
        int left = parseAnd(depth);
        while (left >= 0) {
            size_t position = at_;
            if (!take(".OR."))
                break;
            int right = parseAnd(depth);
            if (right < 0)
                return -1;
            if (node(left).type != 'L')
                return failed(start, ".OR. needs a logical operand");
            if (node(right).type != 'L')
                return failed(position, ".OR. needs a logical operand");
            left = binary(NodeKind::kOr, 'L', 0, left, right);
        }
        return left;
    }
    // Same scheme as parseOr, one level tighter.
    int parseAnd(int depth) {
        size_t start = at_;
        int left = parseNot(depth);
        while (left >= 0) {
            size_t position = at_;
            if (!take(".AND."))
                break;
            int right = parseNot(depth);
            if (right < 0)
                return -1;
            if (node(left).type != 'L')
                return failed(start, ".AND. needs a logical operand");
            if (node(right).type != 'L')
                return failed(position, ".AND. needs a logical operand");
            left = binary(NodeKind::kAnd, 'L', 0, left, right);
        }
        return left;
    }
    int parseNot(int depth) {
        // Checked here because each .NOT. or '!' recurses one level deeper.
        if (depth > kMaxNesting)
            return failed(at_, "the expression is nested too deeply");
        size_t position = at_;
        bool negate = take(".NOT.");
        if (!negate) {
            skipBlanks();
            // A '!' followed by '=' is left for parseComparison to read as "!=".
            negate = at_ < text_.size() && text_[at_] == '!' &&
                     (at_ + 1 >= text_.size() || text_[at_ + 1] != '=');
            if (negate)
                at_++;
        }
        if (!negate)
            return parseComparison(depth);
        int operand = parseNot(depth + 1);
        if (operand < 0)
            return -1;
        if (node(operand).type != 'L')
            return failed(position, ".NOT. needs a logical operand");
        return binary(NodeKind::kNot, 'L', 0, operand, -1);
    }

    // Comparisons do not chain: after one operator and its right operand this returns, and run
    // rejects any further operator.
    int parseComparison(int depth) {
        int left = parseAdditive(depth);
        if (left < 0)
            return -1;
        skipBlanks();
        size_t position = at_;
        static const struct {
            const char* text;
            CompareOp op;
        } kOps[] = {{"==", CompareOp::kExact},     {"<>", CompareOp::kNotEqual},
                    {"!=", CompareOp::kNotEqual},  {"#", CompareOp::kNotEqual},
                    {"<=", CompareOp::kLessEqual}, {">=", CompareOp::kGreaterEqual},
                    {"=", CompareOp::kEqual},      {"<", CompareOp::kLess},
                    {">", CompareOp::kGreater}};
        // "$" is tried first. The table lists the two-character operators before "=", "<" and ">",
        // so that "<=" is not read as "<" and then "=".
        bool contains = take("$");
        CompareOp op = CompareOp::kEqual;
        bool found = contains;
        for (size_t i = 0; !found && i < sizeof kOps / sizeof kOps[0]; i++) {
            if (take(kOps[i].text)) {
                op = kOps[i].op;
                found = true;
            }
        }
        if (!found)
            return left;
        int right = parseAdditive(depth);
        if (right < 0)
            return -1;
        char lt = node(left).type, rt = node(right).type;
        if (contains) {
            if (lt != 'C' || rt != 'C')
                return failed(position, "$ needs two texts");
            return binary(NodeKind::kContains, 'L', 0, left, right);
        }
        // Both sides must have one type, so a date compared with a number fails.
        if (lt != rt)
            return failed(position, "the comparison needs operands of one type");
        if (lt == 'L' && op != CompareOp::kEqual && op != CompareOp::kExact &&
            op != CompareOp::kNotEqual)
            return failed(position, "logical values are only compared for equality");
        return binary(NodeKind::kCompare, 'L', 0, left, right, int(op));
    }

    int parseAdditive(int depth) {
        int left = parseUnary(depth);
        while (left >= 0) {
            skipBlanks();
            size_t position = at_;
            bool plus = take("+");
            if (!plus && !take("-"))
                break;
            int right = parseUnary(depth);
            if (right < 0)
                return -1;
            char lt = node(left).type, rt = node(right).type;
            // Text with text gives text for both signs, and number with number gives a number.
            // Date plus or minus a number, and number plus date, give a date; date minus date
            // gives a number of days.
            char type = 0;
            if (lt == 'C' && rt == 'C')
                type = 'C';
            else if (lt == 'N' && rt == 'N')
                type = 'N';
            else if (lt == 'D' && rt == 'N')
                type = 'D';
            else if (plus && lt == 'N' && rt == 'D')
                type = 'D';
            else if (!plus && lt == 'D' && rt == 'D')
                type = 'N';
            if (!type)
                return failed(position, std::string("operands of ") + (plus ? "+" : "-") +
                                            " do not fit together");
            // The result's length is the sum of the operand lengths; binary caps it at 255.
            left = binary(plus ? NodeKind::kAdd : NodeKind::kSubtract, type,
                          node(left).length + node(right).length, left, right);
        }
        return left;
    }

    int parseUnary(int depth) {
        if (depth > kMaxNesting)
            return failed(at_, "the expression is nested too deeply");
        skipBlanks();
        size_t position = at_;
        if (take("-") || take("+")) {
            // position was taken after skipBlanks, so it points at the sign just read.
            bool minus = text_[position] == '-';
            int operand = parseUnary(depth + 1);
            if (operand < 0)
                return -1;
            if (node(operand).type != 'N')
                return failed(position, "a sign needs a number");
            // Unary plus adds no node; the operand itself stands for the result.
            return minus ? binary(NodeKind::kNegate, 'N', 0, operand, -1) : operand;
        }
        return parsePrimary(depth);
    }

    int parsePrimary(int depth) {
        skipBlanks();
        if (at_ >= text_.size())
            return failed(at_, "an operand is missing");
        size_t position = at_;
        char c = text_[at_];
        Expression::Node n;
        if (c == '(') {
            at_++;
            int inner = parseOr(depth + 1);
            if (inner < 0)
                return -1;
            if (!take(")"))
                return failed(at_, "')' expected");
            return inner;
        }
        if (c == '\'' || c == '"') {
            // The text ends at the next quote of the same kind. There is no escape, so a literal
            // cannot hold its own quote character but can hold the other one.
            size_t end = text_.find(c, at_ + 1);
            if (end == std::string::npos)
                return failed(position, "the text has no closing quote");
            n.kind = NodeKind::kText;
            n.type = 'C';
            n.text = text_.substr(at_ + 1, end - at_ - 1);
            if (n.text.size() > kMaxTextLength)
                return failed(position, "the text is too long");
            n.length = unsigned(n.text.size());
            at_ = end + 1;
            return add(n);
        }
        // A leading '.' starts a number only when a digit follows, so ".T." and ".NOT." are read
        // elsewhere.
        if (isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && at_ + 1 < text_.size() &&
             isdigit(static_cast<unsigned char>(text_[at_ + 1]))))
            return parseNumber();
        if (take(".T.") || take(".F.")) {
            n.kind = NodeKind::kLogical;
            n.type = 'L';
            // take has consumed ".T." or ".F.", so the letter after the first dot, in either case,
            // gives the value.
            n.logical = toupper(static_cast<unsigned char>(text_[position + 1])) == 'T';
            return add(n);
        }
        if (!isalpha(static_cast<unsigned char>(c)) && c != '_')
            return failed(position, "unexpected '" + std::string(1, c) + "'");
        while (at_ < text_.size() &&
               (isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
            at_++;
        std::string name = text_.substr(position, at_ - position);
        // peek skips blanks, so "UPPER (X)" is a call. A name followed by "->" is an alias, and
        // any other name is a field.
        if (peek('('))
            return parseFunction(name, position, depth);
        if (text_.compare(at_, 2, "->") == 0)
            return aliasedField(name, position);
        return fieldNode(name, position);
    }

    int parseNumber() {
        size_t start = at_;
        // A number is digits and points only, with no sign or exponent; parseUnary handles signs.
        while (at_ < text_.size() &&
               (isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.'))
            at_++;
        std::string digits = text_.substr(start, at_ - start);
        // "1.2.3" has two points and is rejected; "5." and ".5" are accepted.
        if (digits.find('.') != digits.rfind('.'))
            return failed(start, "a number has two decimal points");
        Expression::Node n;
        n.kind = NodeKind::kNumber;
        n.type = 'N';
        n.number = std::strtod(digits.c_str(), nullptr);
        return add(n);
    }

    /* ALIAS->FIELD: a field of this table named with the table's own alias. */
    int aliasedField(const std::string& alias, size_t position) {
        // Only the table's own alias is accepted, compared without regard to case.
        if (strcasecmp(alias.c_str(), table_.alias().c_str()) != 0)
            return failed(position, "the alias " + alias + " is not this table's");
        at_ += 2;
        size_t start = at_;
        while (at_ < text_.size() &&
               (isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
            at_++;
        if (start == at_)
            return failed(start, "a field name is missing after '->'");
        return fieldNode(text_.substr(start, at_ - start), start);
    }

    int fieldNode(const std::string& name, size_t position) {
        Table& table = const_cast<Table&>(table_);
        // Fields are numbered from 1 and matched by name without regard to case; the first match
        // is used.
        for (int i = 1; i <= table.fieldCount(); i++) {
            const Field* field = table.field(i);
            if (strcasecmp(field->name(), name.c_str()) != 0)
                continue;
            char type = field->type();
            // B fields are accepted only when they are 8 bytes wide; any type outside the list is
            // rejected.
            if (!std::strchr("CNFLDIYBT", type) || (type == 'B' && field->width() != 8))
                return failed(position, "the field " + name + " of type " + std::string(1, type) +
                                            " cannot be used here");
            Expression::Node n;
            n.kind = NodeKind::kField;
            // F, I, Y and B fields evaluate to numbers; other fields keep their own letter as the
            // result type.
            n.type = std::strchr("FIYB", type) ? 'N' : type;
            n.fieldType = type;
            n.offset = field->offset();
            n.width = field->width();
            n.length = type == 'C' ? field->width() : 0;
            return add(n);
        }
        /* A table of a database container has names of at most 10 characters; its longer
         * names live only in the container, which this engine does not read. */
        if (name.size() > kMaxFieldNameLength)
            return failed(position, "no field '" + name +
                                        "': a long field name only a database container holds");
        return failed(position, "no field or function '" + name + "'");
    }

    /* The value of a number literal argument, or fallback when the argument is not one. */
    unsigned literal(int index, unsigned fallback) const {
        // Gives result lengths at parse time. A non-literal or negative argument gives the
        // fallback, and any value above 255 gives 255.
        if (index < 0 || node(index).kind != NodeKind::kNumber || node(index).number < 0)
            return fallback;
        double value = node(index).number;
        return value > kMaxTextLength ? kMaxTextLength : unsigned(value);
    }

    int parseFunction(const std::string& name, size_t position, int depth) {
        /* As in xBase, a name of four letters or more may shorten the function's name
         * (ALLT for ALLTRIM); the names here are distinct in their first four letters. */
        const FunctionInfo* info = nullptr;
        // The loop does not stop at its first hit, so a later match replaces an earlier one.
        for (const FunctionInfo& candidate : kFunctions) {
            if (strcasecmp(candidate.name, name.c_str()) == 0 ||
                (name.size() >= 4 && name.size() < std::strlen(candidate.name) &&
                 strncasecmp(candidate.name, name.c_str(), name.size()) == 0))
                info = &candidate;
        }
        if (!info)
            return failed(position, "no function '" + name + "'");
        // parsePrimary's peek has already seen the '(', so this consumes it.
        take("(");
        int args[3] = {-1, -1, -1};
        int count = 0;
        if (!take(")")) {
            for (;;) {
                // Checked before parsing, so a fourth argument fails at its own position.
                if (count == 3)
                    return failed(at_, std::string("too many arguments for ") + info->name);
                int arg = parseOr(depth + 1);
                if (arg < 0)
                    return -1;
                args[count++] = arg;
                if (take(")"))
                    break;
                if (!take(","))
                    return failed(at_, "',' or ')' expected");
            }
        }
        // LEFT(X), for example, has one argument where two are required, and fails here.
        if (count < info->minArgs || count > info->maxArgs)
            return failed(position, std::string("wrong number of arguments for ") + info->name);
        return typedFunction(*info, args, position);
    }

    /* Checks the argument types of a function call and sets its result type and length. */
    int typedFunction(const FunctionInfo& info, const int* args, size_t position) {
        static const char* const kSignatures[] = {
            /* one entry per Function value, in order: argument types */
            "C", "C", "C", "C", "C", "NNN", "C", "CNN", "CN", "CN", "D", "C", "", "", "L??"};
        // The table is indexed by the Function value. '?' accepts any type, and the loop stops at
        // the first absent argument.
        const char* signature = kSignatures[int(info.function)];
        for (int i = 0; i < 3 && args[i] >= 0; i++) {
            if (signature[i] != '?' && node(args[i]).type != signature[i])
                return failed(position, std::string("argument ") + std::to_string(i + 1) + " of " +
                                            info.name + " has the wrong type");
        }
        Expression::Node n;
        n.kind = NodeKind::kFunction;
        n.function = info.function;
        n.a = args[0];
        n.b = args[1];
        n.c = args[2];
        unsigned first = args[0] >= 0 ? node(args[0]).length : 0;
        switch (info.function) {
        case Function::kUpper:
        case Function::kLower:
        case Function::kRtrim:
        case Function::kLtrim:
        case Function::kAlltrim:
            n.type = 'C';
            n.length = first;
            break;
        case Function::kStr:
            n.type = 'C';
            // A literal width sets the length. With no width the length is 10, and a width
            // computed at run time allows up to 255.
            n.length = literal(args[1], args[1] < 0 ? 10 : kMaxTextLength);
            break;
        case Function::kVal:
        case Function::kRecno:
            n.type = 'N';
            break;
        case Function::kSubstr: {
            // With a first argument of length 10, SUBSTR(X, 3, 5) gives rest 8 and length 5. A
            // start outside 1..10 makes the full length the limit.
            unsigned start = literal(args[1], 1);
            unsigned rest = start >= 1 && start <= first ? first - start + 1 : first;
            unsigned wanted = literal(args[2], rest);
            n.type = 'C';
            n.length = wanted < rest ? wanted : rest;
            break;
        }
        case Function::kLeft:
        case Function::kRight: {
            unsigned wanted = literal(args[1], first);
            n.type = 'C';
            n.length = wanted < first ? wanted : first;
            break;
        }
        case Function::kDtos:
            n.type = 'C';
            n.length = 8;
            break;
        case Function::kCtod:
            n.type = 'D';
            break;
        case Function::kDeleted:
            n.type = 'L';
            break;
        case Function::kIif: {
            const Expression::Node& yes = node(args[1]);
            const Expression::Node& no = node(args[2]);
            // Both branches must have one type, so that the result type is known at parse time.
            if (yes.type != no.type)
                return failed(position, "both results of IIF need one type");
            n.type = yes.type;
            n.length = yes.length > no.length ? yes.length : no.length;
            break;
        }
        }
        return add(n);
    }

    const Table& table_;
    const std::string& text_;
    std::vector<Expression::Node>& nodes_;
    size_t at_ = 0;
    std::string error_;
};

} // namespace

Expression::Expression() = default;
Expression::~Expression() = default;

// Returns the parsed expression, or nullptr with status set to kErrExpression and detail set to
// the message. Either out-parameter may be null.
std::unique_ptr<Expression> Expression::parse(const Table& table, const std::string& text,
                                              int* status, std::string* detail) {
    std::unique_ptr<Expression> expression(new Expression());
    // The text is stored first because the parser keeps a reference to it and writes nodes
    // straight into the new expression.
    expression->text_ = text;
    Parser parser(table, expression->text_, &expression->nodes_);
    if (!parser.run()) {
        if (status)
            *status = kErrExpression;
        if (detail)
            *detail = parser.error();
        return nullptr;
    }
    if (status)
        *status = kOk;
    return expression;
}

char Expression::type() const {
    // type, fieldType and length all read the root, which is the last node after a successful
    // parse.
    return nodes_.back().type;
}

char Expression::fieldType() const {
    // Nonzero only when the root is itself a field node, as for a bare or parenthesized field
    // name.
    return nodes_.back().kind == NodeKind::kField ? nodes_.back().fieldType : 0;
}

unsigned Expression::length() const {
    return nodes_.back().length;
}

} // namespace ov::xbase
