/* filter.cpp - wildcard matching (acutWcMatch) and selection filter lists: DXF groups
 * matched against an entity's data (texts by wildcard without regard to case, numbers with
 * an optional relational operator), inside -4 logical groups <AND, <OR, <XOR and <NOT. A
 * colour or paper-space flag an entity's data leaves out is matched as the value it implies
 * (by layer, model space). */
#include <cmath>
#include <cwctype>
#include <string>
#include <vector>

#include "db_proc.h"
#include "ed_filter.h"
#include "ed_select.h"

typedef std::basic_string<TCHAR> tstring;

namespace {

// A decimal digit, 0 to 9 only.
bool isDigit(TCHAR c) {
    return c >= _T('0') && c <= _T('9');
}

// A letter as the C library's iswalpha sees it, so which characters count depends on the current C
// locale.
bool isLetter(TCHAR c) {
    return std::iswalpha(static_cast<wint_t>(static_cast<unsigned long>(c))) != 0;
}

// One bracket class at p (just after '['); sets end to the character after ']'.
bool classMatches(const TCHAR* p, TCHAR c, const TCHAR*& end) {
    // A leading ~ inverts the class: [~0-9] matches any character but a digit.
    bool negate = *p == _T('~');
    if (negate)
        ++p;
    bool found = false;
    const TCHAR* start = p;
    // A ']' right after '[' or '[~' is a member, not the end, so []a] holds ']' and 'a'; a class
    // with no ']' runs to the terminator.
    while (*p && (*p != _T(']') || p == start)) {
        // A backquote takes the following character literally as the low end, e.g. '`-' for a
        // literal dash.
        TCHAR low = *p == _T('`') && p[1] ? *++p : *p;
        TCHAR high = low;
        // A '-' between two characters makes a range: with [a-c] and 'b', low 'a' and high 'c'
        // match; a '-' just before ']' is a plain member.
        if (p[1] == _T('-') && p[2] && p[2] != _T(']')) {
            high = p[2];
            p += 2;
        }
        if (c >= low && c <= high)
            found = true;
        ++p;
    }
    // Without a closing ']' end stays on the terminator, which is past patternEnd, so matchOne's
    // loop stops there.
    end = *p ? p + 1 : p;
    // found != negate flips the answer only when the class began with ~.
    return found != negate;
}

// One pattern (no commas) against the text; patterns are short, so plain backtracking.
bool matchOne(const TCHAR* text, const TCHAR* p, const TCHAR* patternEnd) {
    while (p < patternEnd) {
        TCHAR c = *p;
        // '*' tries every split: the rest of the pattern against the text from here, then from
        // each later character, down to the empty tail, so '*' may match nothing.
        if (c == _T('*')) {
            for (const TCHAR* t = text;; ++t) {
                if (matchOne(t, p + 1, patternEnd))
                    return true;
                if (!*t)
                    return false;
            }
        }
        // Every other pattern character uses up exactly one text character, so running out of text
        // fails.
        if (!*text)
            return false;
        const TCHAR* next = p + 1;
        bool ok;
        switch (c) {
        case _T('#'):
            ok = isDigit(*text);
            break;
        case _T('@'):
            ok = isLetter(*text);
            break;
        // '.' is a character that is neither digit nor letter, such as '-' or a blank.
        case _T('.'):
            ok = !isDigit(*text) && !isLetter(*text);
            break;
        case _T('?'):
            ok = true;
            break;
        case _T('['):
            // classMatches sets next past the class's ']', so the loop resumes after the whole
            // class.
            ok = classMatches(p + 1, *text, next);
            break;
        case _T('`'):
            // A backquote makes the following character literal, so '`*' matches only '*'; a
            // backquote at the segment's end matches a backquote.
            if (p + 1 < patternEnd)
                ++next, c = p[1];
            ok = *text == c;
            break;
        default:
            ok = *text == c;
        }
        if (!ok)
            return false;
        ++text;
        p = next;
    }
    // The pattern must use up the whole text: pattern 'A' against text 'AB' fails here.
    return *text == 0;
}

// Each character through towupper; a null text gives an empty result.
tstring upper(const TCHAR* text) {
    tstring out = text ? text : _T("");
    for (TCHAR& c : out)
        c = TCHAR(std::towupper(static_cast<wint_t>(static_cast<unsigned long>(c))));
    return out;
}

} // namespace

// RTNORM when any comma-separated segment matches the whole text, else RTERROR; e.g. 'DOOR'
// against 'WIN*,DO#R,DOOR' fails the first two segments and matches the third.
int acutWcMatch(const TCHAR* text, const TCHAR* pattern) {
    if (!text || !pattern)
        return RTERROR;
    const TCHAR* p = pattern;
    for (;;) {
        const TCHAR* end = p;
        bool inClass = false;
        // A segment runs to the next comma outside a bracket class; a backquoted character is
        // stepped over, so '`,' is a literal comma and not a separator.
        while (*end && (inClass || *end != _T(','))) {
            if (*end == _T('`') && end[1])
                ++end;
            else if (*end == _T('['))
                inClass = true;
            else if (*end == _T(']'))
                inClass = false;
            ++end;
        }
        // A leading ~ negates the segment: '~*A' matches any text not ending in A.
        bool negate = *p == _T('~') && p + 1 <= end;
        bool matched = matchOne(text, negate ? p + 1 : p, end);
        // A plain segment succeeds when it matches, a negated one when it does not; the first
        // success ends the search.
        if (matched != negate)
            return RTNORM;
        // The last segment was tried and none succeeded.
        if (!*end)
            return RTERROR;
        p = end + 1;
    }
}

namespace hosted {

// One node of the filter tree: a logical group whose children are combined by kind, or, for kTest,
// a test of one DXF group.
struct SelectionFilter::Node {
    enum Kind { kAnd, kOr, kXor, kNot, kTest } kind = kAnd;
    std::vector<std::shared_ptr<Node>> children;
    tstring op = _T("="); // relational operator of a test
    short code = 0;       // DXF group of a test
    int type = RTNONE;    // the test's value type: RTSTR, RTREAL, RTSHORT (integers) or RTPOINT
    tstring text;         // upper case
    // A real or integer test keeps its value in numbers[0]; a point test uses all three.
    double numbers[3] = {0, 0, 0};
};

namespace {

typedef SelectionFilter::Node Node;

// Folds the group code's type into four test kinds: every integer width becomes RTSHORT and is
// compared as a double; any other type gives RTNONE, which readTest refuses.
int valueType(short code) {
    switch (acutGroupCodeType(code)) {
    case RTSTR:
        return RTSTR;
    case RTREAL:
        return RTREAL;
    case RTSHORT:
    case RTLONG:
    case RTINT64:
        return RTSHORT;
    case RT3DPOINT:
        return RTPOINT;
    default:
        return RTNONE;
    }
}

// A number of an integer group as a double.
double integerValue(const resbuf* item) {
    // The default branch reads mnInt64, so callers pass only groups that valueType classed as
    // integers.
    switch (acutGroupCodeType(item->restype)) {
    case RTSHORT:
        return item->resval.rint;
    case RTLONG:
        return double(item->resval.rlong);
    default:
        return double(item->resval.mnInt64);
    }
}

// Fills a test node from one filter item under the operator read before it; false for a group of
// unknown type or a null string.
bool readTest(const resbuf* item, const tstring& op, Node& node) {
    node.kind = Node::kTest;
    node.op = op;
    node.code = item->restype;
    node.type = valueType(item->restype);
    switch (node.type) {
    case RTSTR:
        node.text = upper(item->resval.rstring);
        return item->resval.rstring != nullptr;
    case RTREAL:
        node.numbers[0] = item->resval.rreal;
        return true;
    case RTSHORT:
        node.numbers[0] = integerValue(item);
        return true;
    case RTPOINT:
        for (int i = 0; i < 3; ++i)
            node.numbers[i] = item->resval.rpoint[i];
        return true;
    default:
        return false;
    }
}

// Operators a -4 item may give before a test; '*' passes any value, '&' needs a common bit, '&='
// needs all the filter's bits.
const tstring kRelational[] = {_T("*"),  _T("="), _T("!="), _T("/="), _T("<>"), _T("<"),
                               _T("<="), _T(">"), _T(">="), _T("&"),  _T("&=")};

bool isRelational(const tstring& op) {
    for (const tstring& known : kRelational)
        if (op == known)
            return true;
    return false;
}

// The only operators a text test allows; readGroup refuses a text test under an ordering or
// bitwise operator.
bool isEquality(const tstring& op) {
    return op == _T("=") || op == _T("*") || op == _T("!=") || op == _T("/=") || op == _T("<>");
}

// '=' allows a relative difference of 1e-10: with b 5, |a - 5| up to 5e-10 counts as equal; for
// |b| under 1 the allowance stays 1e-10.
bool compare(const tstring& op, double a, double b) {
    if (op == _T("*"))
        return true;
    if (op == _T("="))
        return std::fabs(a - b) <= 1e-10 * std::max(1.0, std::fabs(b));
    if (op == _T("!=") || op == _T("/=") || op == _T("<>"))
        return !compare(_T("="), a, b);
    if (op == _T("<"))
        return a < b;
    if (op == _T("<="))
        return a <= b;
    if (op == _T(">"))
        return a > b;
    if (op == _T(">="))
        return a >= b;
    // Bitwise operators truncate both values: with a 6 and b 4 both '&' and '&=' pass; with b 5,
    // '&' passes (6&5 is 4) but '&=' fails (4 is not 5).
    long long x = (long long)a, y = (long long)b;
    return op == _T("&") ? (x & y) != 0 : (x & y) == y;
}

// Maps a group name without its '<' (AND, OR, XOR, NOT) to a node kind; false for any other name.
bool logicalKind(const tstring& name, Node::Kind& kind) {
    static const struct {
        const TCHAR* name;
        Node::Kind kind;
    } kinds[] = {{_T("AND"), Node::kAnd},
                 {_T("OR"), Node::kOr},
                 {_T("XOR"), Node::kXor},
                 {_T("NOT"), Node::kNot}};
    for (const auto& k : kinds)
        if (name == k.name) {
            kind = k.kind;
            return true;
        }
    return false;
}

// Reads items into the node up to the -4 text `closing` (empty: to the end of the list);
// item is left after what was read.
bool readGroup(const resbuf*& item, const tstring& closing, Node& node, int depth) {
    // Nesting deeper than 100 groups is refused instead of recursing further.
    if (depth > 100)
        return false;
    tstring op = _T("=");
    // pendingOp marks an operator read but not yet used, so two operators in a row, or an operator
    // before a group or a closing, fail.
    bool pendingOp = false;
    while (item) {
        if (item->restype != -4) {
            auto test = std::make_shared<Node>();
            // A text test under an operator other than an equality one is refused.
            if (!readTest(item, op, *test) || (test->type == RTSTR && !isEquality(op)))
                return false;
            node.children.push_back(test);
            // An operator applies only to the one test right after it.
            op = _T("=");
            pendingOp = false;
            item = item->rbnext;
            continue;
        }
        if (!item->resval.rstring)
            return false;
        tstring text = upper(item->resval.rstring);
        item = item->rbnext;
        // The matching closing ends the group, e.g. 'OR>' for '<OR'; both sides are upper case, so
        // '<or' pairs with 'or>'.
        if (!pendingOp && !closing.empty() && text == closing)
            return true;
        Node::Kind kind;
        if (!pendingOp && text.size() > 1 && text[0] == _T('<') &&
            logicalKind(text.substr(1), kind)) {
            auto child = std::make_shared<Node>();
            child->kind = kind;
            if (!readGroup(item, text.substr(1) + _T(">"), *child, depth + 1))
                return false;
            size_t n = child->children.size();
            // An empty group is refused, XOR needs exactly two operands and NOT exactly one; AND
            // and OR take one or more.
            if (n == 0 || (kind == Node::kXor && n != 2) || (kind == Node::kNot && n != 1))
                return false;
            node.children.push_back(child);
            continue;
        }
        // Any other -4 text must be a known operator, so a stray closing or unknown group name
        // fails here.
        if (pendingOp || !isRelational(text))
            return false;
        op = text;
        pendingOp = true;
    }
    // Reaching the list's end succeeds only at the top level with no operator left over, so an
    // unclosed group fails.
    return closing.empty() && !pendingOp;
}

bool sameText(const tstring& value, const Node& test) {
    // The test's upper-case text is the wildcard pattern, and the caller upper-cases the value
    // too, so matching ignores case.
    return acutWcMatch(value.c_str(), test.text.c_str()) == RTNORM;
}

// Whether one data item (of the test's group) satisfies the test.
bool itemPasses(const resbuf* item, const Node& test) {
    switch (test.type) {
    case RTSTR: {
        bool same = sameText(upper(item->resval.rstring), test);
        // '*' passes any text, '=' needs a wildcard match, and each inequality operator needs no
        // match.
        return test.op == _T("*") || (test.op == _T("=") ? same : !same);
    }
    case RTREAL:
        return compare(test.op, item->resval.rreal, test.numbers[0]);
    case RTSHORT:
        return compare(test.op, integerValue(item), test.numbers[0]);
    default:
        // Each coordinate must pass: '<' against (1,2,3) passes only when x < 1, y < 2 and z < 3.
        for (int i = 0; i < 3; ++i)
            if (!compare(test.op, item->resval.rpoint[i], test.numbers[i]))
                return false;
        return true;
    }
}

/* The group an entity's data implies by leaving it out: no colour is by layer (62 256), no
 * paper-space flag is model space (67 0); false for other codes. */
bool impliedGroup(short code, resbuf& item) {
    const short kColor = 62, kByLayer = 256, kPaperSpaceFlag = 67, kModelSpace = 0;
    static const struct {
        short code;
        short value;
    } kImplied[] = {{kColor, kByLayer}, {kPaperSpaceFlag, kModelSpace}};
    for (const auto& implied : kImplied)
        if (implied.code == code) {
            item.restype = code;
            item.resval.rint = implied.value;
            return true;
        }
    return false;
}

// Whether an entity's data satisfies the node, children evaluated left to right and stopping at
// the first decisive one.
bool evaluate(const Node& node, const resbuf* data) {
    switch (node.kind) {
    case Node::kTest: {
        bool seen = false;
        // With several items of the group any one passing is enough.
        for (const resbuf* item = data; item; item = item->rbnext)
            if (item->restype == node.code) {
                seen = true;
                if (itemPasses(item, node))
                    return true;
            }
        resbuf implied{};
        // The implied value is tried only when the group is absent, so data carrying colour 1
        // never counts as by layer.
        return !seen && impliedGroup(node.code, implied) && itemPasses(&implied, node);
    }
    case Node::kAnd:
        for (const auto& child : node.children)
            if (!evaluate(*child, data))
                return false;
        return true;
    case Node::kOr:
        for (const auto& child : node.children)
            if (evaluate(*child, data))
                return true;
        return false;
    case Node::kXor:
        // readGroup gives XOR exactly two children and NOT exactly one, so these indexes stay in
        // range.
        return evaluate(*node.children[0], data) != evaluate(*node.children[1], data);
    default:
        return !evaluate(*node.children[0], data);
    }
}

} // namespace

bool SelectionFilter::read(const resbuf* list) {
    // Cleared first, so a failed read leaves no filter and a null list lets every entity pass.
    m_root.reset();
    if (!list)
        return true;
    auto root = std::make_shared<Node>();
    const resbuf* item = list;
    if (!readGroup(item, tstring(), *root, 0))
        return false;
    // The tree is installed only after the whole list parsed.
    m_root = root;
    return true;
}

bool SelectionFilter::passes(AcDbObjectId id) const {
    if (!m_root)
        return true;
    ads_name name;
    // An id without an ads name or entity data fails the filter.
    if (acdbGetAdsName(name, id) != Acad::eOk)
        return false;
    resbuf* data = acdbEntGet(name);
    if (!data)
        return false;
    bool ok = evaluate(*m_root, data);
    // The list from acdbEntGet is released once evaluated.
    acutRelRb(data);
    return ok;
}

} // namespace hosted
