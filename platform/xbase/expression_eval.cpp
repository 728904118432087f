/* expression_eval.cpp - evaluating a parsed expression over the bytes of one record, and
 * the date conversions it needs. Reads nothing but the record given. */
#include "expression_node.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "binary_value.h"
#include "xbase_convert.h"

namespace ov::xbase {

// Returns the Julian day number of a YYYYMMDD date, or 0 for anything that is not a valid date;
// "20000101" gives 2451545. Callers pass raw record bytes, so the text need not be terminated, but
// eight bytes must be readable unless a non-digit ends the scan first.
long dateToJulian(const char* text) {
    int parts[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    const char* at = text;
    // Digits are read in groups of 4, 2 and 2 with no separators. The first byte outside '0'..'9',
    // a blank included, makes the result 0, which is how an empty date field reads.
    for (int i = 0; i < 3; i++) {
        for (int d = 0; d < widths[i]; d++, at++) {
            if (*at < '0' || *at > '9')
                return 0;
            parts[i] = parts[i] * 10 + (*at - '0');
        }
    }
    int year = parts[0], month = parts[1], day = parts[2];
    // February gets 29 days here in every year; the leap-year test is left to the round trip
    // below.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return 0;
    /* The Julian day number of a Gregorian date (Fliegel and Van Flandern). */
    long a = (14 - month) / 12;
    long y = year + 4800 - a;
    long m = month + 12 * a - 3;
    long julian = day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
    // A 29 February of a common year comes out as the day number of 1 March, so converting it back
    // gives a month other than "02". For "20230229" the round trip gives "20230301" and the date
    // is rejected.
    if (month == 2 && day == 29 && julianToDate(julian).compare(4, 2, "02") != 0)
        return 0;
    return julian;
}

// Turns a day number back into the eight characters YYYYMMDD, or into eight blanks (the empty
// date) when the number is 0, negative or past the bound. With 2451545 the steps end at year 2000,
// month 1, day 1, which gives "20000101".
std::string julianToDate(long julian) {
    if (julian <= 0 || julian > 5373484) /* up to 31 December 9999 */
        return std::string(8, ' ');
    long a = julian + 32044;
    long b = (4 * a + 3) / 146097;
    long c = a - 146097 * b / 4;
    long d = (4 * c + 3) / 1461;
    long e = c - 1461 * d / 4;
    long m = (5 * e + 2) / 153;
    long day = e - (153 * m + 2) / 5 + 1;
    long month = m + 3 - 12 * (m / 10);
    long year = 100 * b + d - 4800 + m / 10;
    char text[40];
    // The modulo operations hold each number to its field width, so the text always has exactly
    // eight characters.
    std::snprintf(text, sizeof text, "%04ld%02ld%02ld", year % 10000, month % 100, day % 100);
    return std::string(text, 8);
}

/* CTOD reads month/day/year (two-digit years are of the 1900s); anything else is an empty
 * date. */
static long textToJulian(const std::string& text) {
    // Splits the text into up to three numbers separated by '/', '-' or '.'. digits counts the
    // digits of each part, and that count later decides whether the year gets a century.
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    // Blanks are skipped wherever they stand, even inside a part, so "1 2/3/24" reads month 12.
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // A fifth digit in any part makes the date empty instead of overflowing the int.
            if (digits[part] == 4)
                return 0;
            parts[part] = parts[part] * 10 + (c - '0');
            digits[part]++;
        } else if ((c == '/' || c == '-' || c == '.') && part < 2 && digits[part] > 0) {
            // A separator counts only after at least one digit and only twice, so "/1/2" and
            // "1/2/3/4" fail on the next branch.
            part++;
        } else if (c != ' ') {
            return 0;
        }
    }
    // Three non-empty parts are required, so "12/31" alone is an empty date.
    if (part != 2 || digits[2] == 0)
        return 0;
    // One or two year digits mean a year of the 1900s ("12/31/99" is 1999). Three or four digits
    // are taken as written ("1/2/2024" is 2024).
    int year = digits[2] <= 2 ? 1900 + parts[2] : parts[2];
    char ymd[24];
    // The parts are rewritten as YYYYMMDD so that dateToJulian does the range and leap-day checks.
    std::snprintf(ymd, sizeof ymd, "%04d%02d%02d", year % 10000, parts[0] % 100, parts[1] % 100);
    return dateToJulian(ymd);
}

// Only blanks are removed, not tabs; an all-blank text becomes empty.
static void rtrim(std::string* text) {
    size_t end = text->find_last_not_of(' ');
    text->erase(end == std::string::npos ? 0 : end + 1);
}

static void ltrim(std::string* text) {
    size_t start = text->find_first_not_of(' ');
    text->erase(0, start == std::string::npos ? text->size() : start);
}

/* a compared with b, the shorter padded with blanks: <0, 0, >0. */
static int compareText(const std::string& a, const std::string& b) {
    size_t common = a.size() < b.size() ? a.size() : b.size();
    int result = common ? std::memcmp(a.data(), b.data(), common) : 0;
    if (result != 0)
        return result;
    const std::string& longer = a.size() > b.size() ? a : b;
    // The extra tail of the longer text decides the order: its first non-blank byte makes it
    // greater if the byte sorts above a blank and smaller if it sorts below one. "AB" against
    // "ABc" gives -1, and "AB" against "AB  " gives 0.
    for (size_t i = common; i < longer.size(); i++) {
        unsigned char c = static_cast<unsigned char>(longer[i]);
        if (c != ' ')
            return (c > ' ') == (&longer == &a) ? 1 : -1;
    }
    return 0;
}

/* STR(number, width, decimals): right-aligned and rounded; '*' when it does not fit. */
static std::string numberText(double value, int width, int decimals) {
    // Width is clamped to 1..255 and decimals to at most width-2, which leaves room for one digit
    // and the point.
    if (width < 1)
        width = 1;
    if (width > 255)
        width = 255;
    if (decimals < 0)
        decimals = 0;
    if (decimals > width - 2)
        decimals = width > 2 ? width - 2 : 0;
    char buffer[400];
    // Infinite, NaN and huge values count as not fitting. The 1e100 bound keeps the text (at most
    // 100 integer digits, a sign, a point and 253 decimals) inside the 400-byte buffer.
    int length = std::isfinite(value) && std::fabs(value) < 1e100
                     ? std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value)
                     : width + 1;
    // snprintf pads on the left to the width but never cuts the number short, so a longer result
    // means overflow. 12345.6 in width 4 formats as "12346" and becomes "****", while 3.14159 with
    // width 6 and 2 decimals gives "  3.14".
    if (length > width)
        return std::string(size_t(width), '*');
    return std::string(buffer, size_t(length));
}

namespace {

// Evaluates the node vector recursively, reading field values straight from the record bytes. The
// parser has already checked every operand type, so no case here checks types again.
class Evaluator {
public:
    Evaluator(const std::vector<Expression::Node>& nodes, const char* record, uint32_t recno)
        : nodes_(nodes), record_(record), recno_(recno) {}

    // Sets the type in out and then only the Value member that this type uses.
    void run(int index, Value* out) const {
        const Expression::Node& n = nodes_[size_t(index)];
        out->type = n.type;
        switch (n.kind) {
        case NodeKind::kField:
            field(n, out);
            return;
        case NodeKind::kText:
            out->text = n.text;
            return;
        case NodeKind::kNumber:
            out->number = n.number;
            return;
        case NodeKind::kLogical:
            out->logical = n.logical;
            return;
        // The operand is evaluated straight into out and negated in place. Its type is then set
        // back to N, because the operand's run overwrote it.
        case NodeKind::kNegate:
            run(n.a, out);
            out->number = -out->number;
            out->type = 'N';
            return;
        case NodeKind::kNot:
            out->logical = !logical(n.a);
            return;
        // C++ && and || stop early, so the right operand is not evaluated when the left one
        // decides.
        case NodeKind::kAnd:
            out->logical = logical(n.a) && logical(n.b);
            return;
        case NodeKind::kOr:
            out->logical = logical(n.a) || logical(n.b);
            return;
        case NodeKind::kAdd:
        case NodeKind::kSubtract:
            arithmetic(n, out);
            return;
        case NodeKind::kCompare:
            out->logical = compare(n);
            return;
        // True when the left text occurs anywhere in the right one, as in "B" $ "ABC"; an empty
        // left text always matches.
        case NodeKind::kContains: {
            Value left, right;
            run(n.a, &left);
            run(n.b, &right);
            out->logical = right.text.find(left.text) != std::string::npos;
            return;
        }
        case NodeKind::kFunction:
            function(n, out);
            // IIF runs its chosen branch into out, which overwrites the type, so the type is set
            // again from this node.
            out->type = n.type;
            return;
        }
    }

private:
    bool logical(int index) const {
        Value value;
        run(index, &value);
        return value.logical;
    }
    double number(int index) const {
        Value value;
        run(index, &value);
        return value.number;
    }

    void field(const Expression::Node& n, Value* out) const {
        const char* bytes = record_ + n.offset;
        switch (n.fieldType) {
        case 'C':
            out->text.assign(bytes, n.width);
            return;
        case 'L':
            // Only T, t, Y and y read as true; a blank, '?' or any other byte reads as false.
            out->logical = bytes[0] == 'T' || bytes[0] == 't' || bytes[0] == 'Y' || bytes[0] == 'y';
            return;
        case 'D':
            out->number = double(dateToJulian(bytes));
            return;
        case 'I':
        case 'Y':
        case 'B':
        case 'T':
            out->number = binaryNumber(n.fieldType, bytes);
            return;
        // N and F fields come here and are read from their width bytes of text.
        default:
            out->number = textToDouble(bytes, n.width);
            return;
        }
    }

    void arithmetic(const Expression::Node& n, Value* out) const {
        Value left, right;
        run(n.a, &left);
        run(n.b, &right);
        if (n.type == 'C') {
            out->text = left.text;
            if (n.kind == NodeKind::kAdd) {
                out->text += right.text;
            } else {
                /* xBase text minus: the left's trailing blanks go to the end. */
                size_t blanks = out->text.size();
                rtrim(&out->text);
                blanks -= out->text.size();
                out->text += right.text;
                out->text.append(blanks, ' ');
            }
            return;
        }
        // An empty date operand makes a date result empty instead of counting from day 0. For D -
        // D, whose result is N, the difference is returned as it is.
        bool emptyDate = (left.type == 'D' && left.number == 0) ||
                         (right.type == 'D' && right.number == 0 && n.type == 'D');
        out->number =
            n.kind == NodeKind::kAdd ? left.number + right.number : left.number - right.number;
        // A date result below day 1, such as an early date minus many days, becomes the empty date
        // 0.
        if (n.type == 'D' && (emptyDate || out->number < 0))
            out->number = 0;
    }

    bool compare(const Expression::Node& n) const {
        Value left, right;
        run(n.a, &left);
        run(n.b, &right);
        CompareOp op = CompareOp(n.op);
        int order;
        if (left.type == 'C') {
            // With = and != on texts, "ABC" = "AB" is true, "AB" = "ABC" is false, and "AB" = "AB
            // " is true because a longer right text falls back to the blank-padded compare.
            if (op == CompareOp::kEqual || op == CompareOp::kNotEqual) {
                /* Unexact equality: the left text starts with the right one. */
                bool equal = right.text.size() <= left.text.size()
                                 ? left.text.compare(0, right.text.size(), right.text) == 0
                                 : compareText(left.text, right.text) == 0;
                return (op == CompareOp::kEqual) == equal;
            }
            // == and the ordering operators use the blank-padded compare, so "AB " == "AB" is
            // true.
            order = compareText(left.text, right.text);
        } else if (left.type == 'L') {
            // The parser lets logical values reach this only with the equality operators, so any
            // nonzero order just means different.
            order = left.logical == right.logical ? 0 : 1;
        } else {
            order = left.number < right.number ? -1 : left.number > right.number ? 1 : 0;
        }
        switch (op) {
        case CompareOp::kEqual:
        case CompareOp::kExact:
            return order == 0;
        case CompareOp::kNotEqual:
            return order != 0;
        case CompareOp::kLess:
            return order < 0;
        case CompareOp::kLessEqual:
            return order <= 0;
        case CompareOp::kGreater:
            return order > 0;
        case CompareOp::kGreaterEqual:
            return order >= 0;
        }
        return false;
    }

    /* A whole-number argument clamped to 0..limit; fallback when absent. */
    long count(int index, long fallback, long limit) const {
        // With a limit of 5: an absent argument gives the fallback, -2 or NaN gives 0, 3.9 gives 3
        // and 8 gives 5.
        if (index < 0)
            return fallback;
        double value = number(index);
        if (!(value > 0))
            return 0;
        return value > double(limit) ? limit : long(value);
    }

    void function(const Expression::Node& n, Value* out) const {
        Value arg;
        // The other arguments are evaluated by the cases that need them. IIF's condition is also
        // left to its own case, so that only the chosen branch runs.
        if (n.a >= 0 && n.function != Function::kIif)
            run(n.a, &arg);
        switch (n.function) {
        case Function::kUpper:
        case Function::kLower:
            out->text = arg.text;
            for (char& c : out->text) {
                // Only ASCII bytes change case. Bytes from 0x80 up stay as they are, which also
                // keeps negative char values away from toupper and tolower.
                if (static_cast<unsigned char>(c) < 0x80)
                    c = char(n.function == Function::kUpper ? toupper(c) : tolower(c));
            }
            return;
        case Function::kRtrim:
            out->text = arg.text;
            rtrim(&out->text);
            return;
        case Function::kLtrim:
            out->text = arg.text;
            ltrim(&out->text);
            return;
        case Function::kAlltrim:
            out->text = arg.text;
            rtrim(&out->text);
            ltrim(&out->text);
            return;
        case Function::kStr:
            out->text = numberText(arg.number, int(count(n.b, 10, 255)), int(count(n.c, 0, 255)));
            return;
        case Function::kVal:
            out->number = textToDouble(arg.text.data(), arg.text.size());
            return;
        case Function::kSubstr: {
            long size = long(arg.text.size());
            // In SUBSTR("HELLO", 2, 3) the start is 2 and the length 3, which gives "ELL". A start
            // of 0 or below becomes 1, and a start past the end gives an empty text.
            long start = count(n.b, 1, size + 1);
            if (start < 1)
                start = 1;
            // The length defaults to the whole text; substr stops at the end, so a long length
            // takes the rest.
            long length = count(n.c, size, size);
            out->text =
                start > size ? std::string() : arg.text.substr(size_t(start - 1), size_t(length));
            return;
        }
        case Function::kLeft:
            out->text = arg.text.substr(0, size_t(count(n.b, 0, long(arg.text.size()))));
            return;
        case Function::kRight: {
            // The length is clamped to the text's size, so the subtraction cannot wrap;
            // RIGHT("HELLO", 2) gives "LO".
            size_t length = size_t(count(n.b, 0, long(arg.text.size())));
            out->text = arg.text.substr(arg.text.size() - length);
            return;
        }
        case Function::kDtos:
            out->text = julianToDate(long(arg.number));
            return;
        case Function::kCtod:
            out->number = double(textToJulian(arg.text));
            return;
        case Function::kDeleted:
            // Reads the record's first byte; '*' there marks the record as deleted.
            out->logical = record_[0] == '*';
            return;
        case Function::kRecno:
            out->number = double(recno_);
            return;
        case Function::kIif:
            run(logical(n.a) ? n.b : n.c, out);
            return;
        }
    }

    const std::vector<Expression::Node>& nodes_;
    const char* record_;
    uint32_t recno_;
};

} // namespace

void Expression::evaluate(const char* record, uint32_t recordNumber, Value* result) const {
    // The root is the last node, because Parser::run makes it so.
    Evaluator(nodes_, record, recordNumber).run(int(nodes_.size() - 1), result);
}

// A non-logical expression never counts as true, whatever its value.
bool Expression::isTrue(const char* record, uint32_t recordNumber) const {
    Value value;
    evaluate(record, recordNumber, &value);
    return value.type == 'L' && value.logical;
}

} // namespace ov::xbase
