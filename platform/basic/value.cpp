/* value.cpp - values, conversions, records and arrays of the BASIC engine (see value.h). */
#include "value.h"

#include <cmath>
#include <cstdio>
#include <cwctype>

namespace ov::basic {

// Maps an error number to its message; a number not listed gives Application-defined error.
std::wstring errorText(int number) {
    switch (number) {
    case kErrIllegalCall:
        return L"Illegal function call";
    case kErrOverflow:
        return L"Overflow";
    case kErrOutOfMemory:
        return L"Out of memory";
    case kErrSubscript:
        return L"Subscript out of range";
    case kErrArrayFixed:
        return L"This array is fixed or temporarily locked";
    case kErrDivisionByZero:
        return L"Division by zero";
    case kErrTypeMismatch:
        return L"Type mismatch";
    case kErrUserInterrupt:
        return L"User interrupt occurred";
    case kErrOutOfStack:
        return L"Out of stack space";
    case kErrNotDefined:
        return L"Sub or Function not defined";
    case kErrObjectRequired:
        return L"Object required";
    case kErrArgumentCount:
        return L"Wrong number of arguments";
    default:
        return L"Application-defined error";
    }
}

// Integer and Long both keep their number in i and differ only by kind; range checks belong to
// toInteger and toLong.
Value Value::integer(int32_t v) {
    Value r;
    r.kind = Kind::Integer;
    r.i = v;
    return r;
}

Value Value::longValue(int32_t v) {
    Value r;
    r.kind = Kind::Long;
    r.i = v;
    return r;
}

Value Value::real(double v) {
    Value r;
    r.kind = Kind::Double;
    r.d = v;
    return r;
}

// Takes the text by value and moves it into the Value.
Value Value::text(std::wstring v) {
    Value r;
    r.kind = Kind::String;
    r.s = std::move(v);
    return r;
}

// Upper-cases each wide character with towupper in the current C locale, keeping the length.
std::wstring upper(const std::wstring& text) {
    std::wstring out(text);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

// Compares two names ignoring case, character by character after towupper; texts of different
// length never match.
bool sameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::towupper(static_cast<wint_t>(a[k])) != std::towupper(static_cast<wint_t>(b[k])))
            return false;
    return true;
}

// Returns the index of the first member whose name matches ignoring case, or -1 when none does.
int RecordType::find(const std::wstring& name) const {
    for (size_t k = 0; k < members.size(); ++k)
        if (sameName(members[k].name, name))
            return static_cast<int>(k);
    return -1;
}

// Builds the starting value for a type: numbers 0, text empty, a record with each member at its
// own starting value, and for an array an Array that knows its element type but has no bounds,
// which come from dimensionArray.
Value initialValue(const TypeRef& type) {
    if (type.array) {
        Value v;
        v.kind = Kind::Array;
        v.arr = std::make_shared<Array>();
        v.arr->element = type.element();
        return v;
    }
    switch (type.kind) {
    case Kind::Integer:
        return Value::integer(0);
    case Kind::Long:
        return Value::longValue(0);
    case Kind::Double:
        return Value::real(0);
    case Kind::String:
        return Value::text(L"");
    case Kind::Record: {
        Value v;
        v.kind = Kind::Record;
        v.rec = std::make_shared<Record>();
        v.rec->type = type.record;
        // Members are filled recursively in declaration order, each Cell carrying its declared
        // type.
        for (const Member& m : type.record->members)
            v.rec->members.push_back(Cell{m.type, initialValue(m.type)});
        return v;
    }
    default:
        return Value();
    }
}

// Copying a Value shares the Record or Array it points to, so records and arrays get a fresh
// object with each cell copied in turn; other kinds are copied as they are.
Value deepCopy(const Value& v) {
    Value out = v;
    if (v.kind == Kind::Record && v.rec) {
        out.rec = std::make_shared<Record>(*v.rec);
        for (Cell& c : out.rec->members)
            c.value = deepCopy(c.value);
    } else if (v.kind == Kind::Array && v.arr) {
        out.arr = std::make_shared<Array>(*v.arr);
        // The copy starts unlocked whatever locks the source held.
        out.arr->locks = 0;
        for (Cell& c : out.arr->cells)
            c.value = deepCopy(c.value);
    }
    return out;
}

// Reads the whole text, less surrounding white space, as a number or throws a type mismatch: blank
// text, a hex form with a non-hex character, trailing characters, or an infinite or NaN result.
// Example: " 12 " gives 12, while 12abc throws, unlike parseNumber, which takes 12.
static double textToNumber(const std::wstring& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::iswspace(static_cast<wint_t>(s[a])))
        ++a;
    while (b > a && std::iswspace(static_cast<wint_t>(s[b - 1])))
        --b;
    if (a == b)
        throw RuntimeError(kErrTypeMismatch);
    std::wstring t = s.substr(a, b - a);
    // The size test sends a bare &H on to wcstod, which cannot read the & and so throws.
    if (t.size() > 2 && t[0] == L'&' && (t[1] == L'H' || t[1] == L'h')) {
        wchar_t* end = nullptr;
        unsigned long long n = std::wcstoull(t.c_str() + 2, &end, 16);
        if (*end != 0)
            throw RuntimeError(kErrTypeMismatch);
        return static_cast<double>(n);
    }
    wchar_t* end = nullptr;
    double d = std::wcstod(t.c_str(), &end);
    if (end == t.c_str() || *end != 0 || !std::isfinite(d))
        throw RuntimeError(kErrTypeMismatch);
    return d;
}

// Empty counts as 0, Integer and Long widen, text must read as a number, and records and arrays
// throw a type mismatch.
double toDouble(const Value& v) {
    switch (v.kind) {
    case Kind::Empty:
        return 0;
    case Kind::Integer:
    case Kind::Long:
        return v.i;
    case Kind::Double:
        return v.d;
    case Kind::String:
        return textToNumber(v.s);
    default:
        throw RuntimeError(kErrTypeMismatch);
    }
}

/* Rounds half to even, as the language's conversions do. */
static double roundEven(double d) {
    // std::nearbyint rounds in the current floating-point mode, by default to nearest with ties to
    // even: 2.5 gives 2, 3.5 gives 4.
    return std::nearbyint(d);
}

// Integer and Long return unchanged; anything else is rounded half to even and range checked, the
// negated test also catching NaN, which fails both comparisons.
int32_t toLong(const Value& v) {
    if (v.kind == Kind::Integer || v.kind == Kind::Long)
        return v.i;
    double d = roundEven(toDouble(v));
    if (!(d >= -2147483648.0 && d <= 2147483647.0))
        throw RuntimeError(kErrOverflow);
    return static_cast<int32_t>(d);
}

// As toLong with the Integer range; the second check catches a Long outside it, so a Long of 40000
// throws Overflow just as the Double 40000 does.
int16_t toInteger(const Value& v) {
    int32_t n;
    if (v.kind == Kind::Integer || v.kind == Kind::Long) {
        n = v.i;
    } else {
        double d = roundEven(toDouble(v));
        if (!(d >= -32768.0 && d <= 32767.0))
            throw RuntimeError(kErrOverflow);
        n = static_cast<int32_t>(d);
    }
    if (n < -32768 || n > 32767)
        throw RuntimeError(kErrOverflow);
    return static_cast<int16_t>(n);
}

// Formats with at most 15 significant digits, %G switching to exponent form with a capital E for
// very large or small values; 0 returns early, which also turns -0 into 0. Example: 0.25 prints as
// 0.25 and becomes .25.
std::wstring numberText(double d) {
    if (d == 0)
        return L"0";
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%.15G", d);
    std::wstring t(buf);
    /* No leading zero before the point, as the language writes fractions: ".5", "-.5". */
    if (t.compare(0, 2, L"0.") == 0)
        t.erase(0, 1);
    else if (t.compare(0, 3, L"-0.") == 0)
        t.erase(1, 1);
    return t;
}

// Integers and Longs print as plain decimal with no leading space, Doubles go through numberText,
// records and arrays throw.
std::wstring toText(const Value& v) {
    switch (v.kind) {
    case Kind::Empty:
        return L"";
    case Kind::Integer:
    case Kind::Long:
        return std::to_wstring(v.i);
    case Kind::Double:
        return numberText(v.d);
    case Kind::String:
        return v.s;
    default:
        throw RuntimeError(kErrTypeMismatch);
    }
}

// Reads the longest numeric prefix and never throws: blanks and tabs anywhere are dropped first,
// unreadable text gives 0, and whole, when given, says whether a point or exponent was read.
// Examples: " 12.5abc" gives 12.5 with whole false, &H1F gives 31, &Hz and &X1 give 0.
double parseNumber(const std::wstring& text, bool* whole) {
    std::wstring t;
    for (wchar_t c : text)
        if (c != L' ' && c != L'\t')
            t += c;
    if (whole)
        *whole = true;
    if (t.size() > 1 && t[0] == L'&') {
        // Only &H for 16 and &O for 8 are known; digits are read until the first one invalid for
        // the base, so &O19 reads 1.
        int base = (t[1] == L'H' || t[1] == L'h') ? 16 : (t[1] == L'O' || t[1] == L'o') ? 8 : 0;
        if (base == 0)
            return 0;
        double n = 0;
        for (size_t k = 2; k < t.size(); ++k) {
            int digit = std::iswdigit(static_cast<wint_t>(t[k])) ? t[k] - L'0'
                        : (base == 16 && std::iswxdigit(static_cast<wint_t>(t[k])))
                            ? (std::towupper(static_cast<wint_t>(t[k])) - L'A' + 10)
                            : -1;
            if (digit < 0 || digit >= base)
                break;
            n = n * base + digit;
        }
        return n;
    }
    /* The longest prefix that reads as a decimal number. */
    size_t k = 0;
    if (k < t.size() && (t[k] == L'+' || t[k] == L'-'))
        ++k;
    size_t digits = k;
    while (k < t.size() && std::iswdigit(static_cast<wint_t>(t[k])))
        ++k;
    if (k < t.size() && t[k] == L'.') {
        if (whole)
            *whole = false;
        ++k;
        while (k < t.size() && std::iswdigit(static_cast<wint_t>(t[k])))
            ++k;
    }
    // A sign alone or a lone point has no digits and gives 0; 5. still reads as 5.
    if (k == digits || (k == digits + 1 && t[digits] == L'.'))
        return 0;
    // An E counts only if digits follow it, after an optional sign: 2E reads as 2 and 2E+3 as
    // 2000.
    if (k < t.size() && (t[k] == L'E' || t[k] == L'e')) {
        size_t e = k + 1;
        if (e < t.size() && (t[e] == L'+' || t[e] == L'-'))
            ++e;
        if (e < t.size() && std::iswdigit(static_cast<wint_t>(t[e]))) {
            if (whole)
                *whole = false;
            k = e;
            while (k < t.size() && std::iswdigit(static_cast<wint_t>(t[k])))
                ++k;
        }
    }
    double d = std::wcstod(t.substr(0, k).c_str(), nullptr);
    // A prefix too large for a double, such as 1E400, gives 0 instead of infinity.
    return std::isfinite(d) ? d : 0;
}

// Arrays and records must already have the target's shape and are deep-copied, an untyped target
// keeps the value's own kind as a deep copy, and numbers and text go through the to-functions with
// their range and mismatch errors.
Value convertTo(const Value& v, const TypeRef& type) {
    if (type.array) {
        if (v.kind != Kind::Array)
            throw RuntimeError(kErrTypeMismatch);
        return deepCopy(v);
    }
    switch (type.kind) {
    case Kind::Empty:
        return deepCopy(v);
    case Kind::Integer:
        return Value::integer(toInteger(v));
    case Kind::Long:
        return Value::longValue(toLong(v));
    case Kind::Double:
        return Value::real(toDouble(v));
    case Kind::String:
        return Value::text(toText(v));
    case Kind::Record:
        // Records match only by the same RecordType pointer, so another type with the same members
        // is a mismatch.
        if (v.kind != Kind::Record || !v.rec || v.rec->type != type.record)
            throw RuntimeError(kErrTypeMismatch);
        return deepCopy(v);
    default:
        throw RuntimeError(kErrTypeMismatch);
    }
}

// Checks every dimension before allocating, then replaces cells and bounds together, so a throw
// leaves the array as it was. Example: bounds 0..1 and 0..2 give 2 × 3 = 6 cells, each at its
// element's starting value.
void dimensionArray(Array& a, const std::vector<int32_t>& lower,
                    const std::vector<int32_t>& upper) {
    size_t total = 1;
    for (size_t k = 0; k < lower.size(); ++k) {
        // Upper below lower is a subscript error; equal bounds give one element.
        if (upper[k] < lower[k])
            throw RuntimeError(kErrSubscript);
        // Worked in 64 bits so the span of -2147483648 to 2147483647 does not overflow int32.
        size_t n = static_cast<size_t>(static_cast<int64_t>(upper[k]) - lower[k] + 1);
        // Out of memory is thrown when one dimension or the running product passes
        // kMaxArrayElements.
        if (n > kMaxArrayElements || total * n > kMaxArrayElements)
            throw RuntimeError(kErrOutOfMemory);
        total *= n;
    }
    std::vector<Cell> cells;
    cells.reserve(total);
    for (size_t k = 0; k < total; ++k)
        cells.push_back(Cell{a.element, initialValue(a.element)});
    a.lower = lower;
    a.upper = upper;
    a.cells = std::move(cells);
}

// Finds a cell in row-major order, the last subscript varying fastest; a wrong count, an
// undimensioned array or a subscript out of bounds throws a subscript error. Example in 0..1 ×
// 0..2 with index (1, 2): offset 0 × 2 + 1 = 1, then 1 × 3 + 2 = 5, the last of six cells.
Cell& arrayElement(Array& a, const std::vector<int32_t>& index) {
    if (!a.dimensioned() || index.size() != a.lower.size())
        throw RuntimeError(kErrSubscript);
    size_t offset = 0;
    for (size_t k = 0; k < index.size(); ++k) {
        if (index[k] < a.lower[k] || index[k] > a.upper[k])
            throw RuntimeError(kErrSubscript);
        size_t extent = static_cast<size_t>(a.upper[k] - a.lower[k] + 1);
        offset = offset * extent + static_cast<size_t>(index[k] - a.lower[k]);
    }
    return a.cells[offset];
}

} // namespace ov::basic
