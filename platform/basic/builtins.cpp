/* builtins.cpp - the string and number functions of the language (see builtins.h). */
#include "builtins.h"

#include <cmath>
#include <cwctype>

namespace ov::basic {

/* A count or position argument: a Long that must not be negative (5 otherwise). */
static int32_t count(const Value& v) {
    // Negative lengths and positions raise error 5 here, before any later cast to size_t could
    // turn them into huge values.
    int32_t n = toLong(v);
    if (n < 0)
        throw RuntimeError(kErrIllegalCall);
    return n;
}

static Value len(std::vector<Value>& a) {
    // Counts the wchar_t units of the argument's text form, so a number argument is measured as
    // the text toText gives it.
    return Value::longValue(static_cast<int32_t>(toText(a[0]).size()));
}

static Value mid(std::vector<Value>& a) {
    std::wstring s = toText(a[0]);
    // Positions count from 1: count rejects negatives and the next test rejects 0. A start past
    // the end gives "", so Mid("abc", 4) is "". Without a length, npos takes the rest, and substr
    // clamps an over-long length: Mid("abcdef", 2, 3) is substr(1, 3), "bcd".
    int32_t start = count(a[1]);
    if (start < 1)
        throw RuntimeError(kErrIllegalCall);
    if (static_cast<size_t>(start) > s.size())
        return Value::text(L"");
    size_t n = a.size() > 2 ? static_cast<size_t>(count(a[2])) : std::wstring::npos;
    return Value::text(s.substr(static_cast<size_t>(start) - 1, n));
}

static Value left(std::vector<Value>& a) {
    // substr clamps the length, so Left("ab", 5) gives "ab" rather than raising an error.
    return Value::text(toText(a[0]).substr(0, static_cast<size_t>(count(a[1]))));
}

static Value right(std::vector<Value>& a) {
    std::wstring s = toText(a[0]);
    size_t n = static_cast<size_t>(count(a[1]));
    // A count at or past the length gives the whole text. Otherwise the last n characters are
    // taken: Right("abcdef", 2) is substr(4), "ef".
    return Value::text(n >= s.size() ? s : s.substr(s.size() - n));
}

static Value chr(std::vector<Value>& a) {
    // Only codes 0 to 0xFFFF are accepted, and each gives a text of exactly one wchar_t.
    int32_t c = toLong(a[0]);
    if (c < 0 || c > 0xFFFF)
        throw RuntimeError(kErrIllegalCall);
    return Value::text(std::wstring(1, static_cast<wchar_t>(c)));
}

static Value asc(std::vector<Value>& a) {
    std::wstring s = toText(a[0]);
    if (s.empty())
        throw RuntimeError(kErrIllegalCall);
    // The result is an Integer holding the low 16 bits of the first character; an empty text
    // raises error 5.
    return Value::integer(static_cast<int32_t>(s[0]) & 0xFFFF);
}

static Value str(std::vector<Value>& a) {
    // Integer and Long arguments are printed as whole numbers and other kinds through numberText.
    // Any value that is not negative gets a leading space where the sign would be: Str(5) is " 5",
    // Str(-5) is "-5".
    double d = toDouble(a[0]);
    std::wstring t = a[0].kind == Kind::Integer || a[0].kind == Kind::Long
                         ? std::to_wstring(toLong(a[0]))
                         : numberText(d);
    return Value::text(d >= 0 ? L" " + t : t);
}

static Value val(std::vector<Value>& a) {
    // The result is always a Double, whatever the text holds.
    return Value::real(parseNumber(toText(a[0])));
}

static Value ucase(std::vector<Value>& a) {
    return Value::text(upper(toText(a[0])));
}

static Value lcase(std::vector<Value>& a) {
    std::wstring s = toText(a[0]);
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return Value::text(s);
}

// Only the space character is stripped, not tabs. The two indexes close in from each side, and the
// b > a bound makes a text of only spaces give "".
static Value trimSides(const Value& v, bool front, bool back) {
    std::wstring s = toText(v);
    size_t a = 0, b = s.size();
    while (front && a < b && s[a] == L' ')
        ++a;
    while (back && b > a && s[b - 1] == L' ')
        --b;
    return Value::text(s.substr(a, b - a));
}
static Value trim(std::vector<Value>& a) {
    return trimSides(a[0], true, true);
}
static Value ltrim(std::vector<Value>& a) {
    return trimSides(a[0], true, false);
}
static Value rtrim(std::vector<Value>& a) {
    return trimSides(a[0], false, true);
}

/* InStr([start,] text, sought): position from 1 of sought in text, 0 when absent. */
static Value instr(std::vector<Value>& a) {
    // With three arguments the first is the start and k shifts the other two along by one. A start
    // of text.size() + 1 is still allowed, so InStr(4, "abc", "") finds the empty text at the end
    // and gives 4. Example: InStr(3, "abcabc", "a") searches from index 2, finds index 3 and
    // answers 4.
    size_t start = 1;
    size_t k = 0;
    if (a.size() == 3) {
        int32_t s = count(a[0]);
        if (s < 1)
            throw RuntimeError(kErrIllegalCall);
        start = static_cast<size_t>(s);
        k = 1;
    }
    std::wstring text = toText(a[k]);
    std::wstring sought = toText(a[k + 1]);
    if (start > text.size() + 1)
        return Value::longValue(0);
    size_t at = text.find(sought, start - 1);
    return Value::longValue(at == std::wstring::npos ? 0 : static_cast<int32_t>(at + 1));
}

static Value space(std::vector<Value>& a) {
    int32_t n = count(a[0]);
    // A length above kMaxTextLength raises error 7 instead of attempting the allocation.
    if (static_cast<size_t>(n) > kMaxTextLength)
        throw RuntimeError(kErrOutOfMemory);
    return Value::text(std::wstring(static_cast<size_t>(n), L' '));
}

/* A Double result as the number kinds of the argument keep it. */
static Value sameKind(const Value& like, double d) {
    // An Integer argument stays Integer while the result fits 16 bits. Otherwise an Integer or
    // Long becomes Long while it fits 32 bits, and anything else becomes Double. Example: Abs of
    // the Integer -32768 is 32768, which is outside the Integer range and so comes back as a Long.
    if (like.kind == Kind::Integer && d >= -32768 && d <= 32767)
        return Value::integer(static_cast<int32_t>(d));
    if ((like.kind == Kind::Integer || like.kind == Kind::Long) && d >= -2147483648.0 &&
        d <= 2147483647.0)
        return Value::longValue(static_cast<int32_t>(d));
    return Value::real(d);
}

static Value intPart(std::vector<Value>& a) {
    // Int floors and Fix truncates: Int(-2.5) is -3 but Fix(-2.5) is -2.
    return sameKind(a[0], std::floor(toDouble(a[0])));
}
static Value fix(std::vector<Value>& a) {
    return sameKind(a[0], std::trunc(toDouble(a[0])));
}
static Value absolute(std::vector<Value>& a) {
    return sameKind(a[0], std::fabs(toDouble(a[0])));
}
static Value sgn(std::vector<Value>& a) {
    double d = toDouble(a[0]);
    // The result is always an Integer of -1, 0 or 1.
    return Value::integer(d > 0 ? 1 : d < 0 ? -1 : 0);
}
static Value sqr(std::vector<Value>& a) {
    double d = toDouble(a[0]);
    // A negative argument raises error 5 before the square root is taken.
    if (d < 0)
        throw RuntimeError(kErrIllegalCall);
    return Value::real(std::sqrt(d));
}
static Value cint(std::vector<Value>& a) {
    return Value::integer(toInteger(a[0]));
}
static Value clng(std::vector<Value>& a) {
    return Value::longValue(toLong(a[0]));
}
static Value cdbl(std::vector<Value>& a) {
    return Value::real(toDouble(a[0]));
}
static Value cstr(std::vector<Value>& a) {
    return Value::text(toText(a[0]));
}

/* LBound and UBound: (array [, dimension from 1]). */
static Value bound(std::vector<Value>& a, bool lower) {
    // The first argument must be an array value; any other kind raises error 13. The dimension
    // defaults to 1, and its count is the size of lower. An undimensioned array or a dimension
    // outside 1..count raises error 9.
    if (a[0].kind != Kind::Array || !a[0].arr)
        throw RuntimeError(kErrTypeMismatch);
    const Array& arr = *a[0].arr;
    int32_t dim = a.size() > 1 ? toLong(a[1]) : 1;
    if (!arr.dimensioned() || dim < 1 || static_cast<size_t>(dim) > arr.lower.size())
        throw RuntimeError(kErrSubscript);
    size_t k = static_cast<size_t>(dim - 1);
    return Value::longValue(lower ? arr.lower[k] : arr.upper[k]);
}
static Value lbound(std::vector<Value>& a) {
    return bound(a, true);
}
static Value ubound(std::vector<Value>& a) {
    return bound(a, false);
}

// Keys are upper case and have no type suffix. The checker enforces least and most as the argument
// counts. MSGBOX and DIALOG have no body, because the interpreter answers them itself.
static const Builtin kBuiltins[] = {
    {L"LEN", 1, 1, len},        {L"MID", 2, 3, mid},       {L"LEFT", 2, 2, left},
    {L"RIGHT", 2, 2, right},    {L"CHR", 1, 1, chr},       {L"ASC", 1, 1, asc},
    {L"STR", 1, 1, str},        {L"VAL", 1, 1, val},       {L"UCASE", 1, 1, ucase},
    {L"LCASE", 1, 1, lcase},    {L"TRIM", 1, 1, trim},     {L"LTRIM", 1, 1, ltrim},
    {L"RTRIM", 1, 1, rtrim},    {L"INSTR", 2, 3, instr},   {L"SPACE", 1, 1, space},
    {L"INT", 1, 1, intPart},    {L"FIX", 1, 1, fix},       {L"ABS", 1, 1, absolute},
    {L"SGN", 1, 1, sgn},        {L"SQR", 1, 1, sqr},       {L"CINT", 1, 1, cint},
    {L"CLNG", 1, 1, clng},      {L"CDBL", 1, 1, cdbl},     {L"CSTR", 1, 1, cstr},
    {L"LBOUND", 1, 2, lbound},  {L"UBOUND", 1, 2, ubound}, {L"MSGBOX", 1, 3, nullptr},
    {L"DIALOG", 1, 1, nullptr},
};

const Builtin* findBuiltin(const std::wstring& key) {
    // A linear search with an exact comparison, so the caller must upper-case the name first.
    for (const Builtin& b : kBuiltins)
        if (key == b.key)
            return &b;
    return nullptr;
}

} // namespace ov::basic
