/* value.h - run-time values of the BASIC engine: the value kinds, variables (cells),
 * records, arrays and the conversions between kinds that assignment and arithmetic use. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basic_error.h"

namespace ov::basic {

/* Kind of a value, and of a declared type (Empty declares a Variant). */
enum class Kind : uint8_t { Empty, Integer, Long, Double, String, Record, Array };

struct RecordType;
struct Record;
struct Array;

/* A declared type: a scalar kind, a record type, or an array of either. */
struct TypeRef {
    Kind kind = Kind::Empty;
    const RecordType* record = nullptr; /* set for Kind::Record */
    bool array = false;

    TypeRef element() const { return TypeRef{kind, record, false}; }
};

struct Value {
    Kind kind = Kind::Empty;
    int32_t i = 0; /* Integer and Long */
    double d = 0;  /* Double */
    std::wstring s;
    std::shared_ptr<Record> rec;
    std::shared_ptr<Array> arr;

    static Value integer(int32_t v);
    static Value longValue(int32_t v);
    static Value real(double v);
    static Value text(std::wstring v);
};

/* A variable, a record member or an array element: its declared type and its value. */
struct Cell {
    TypeRef type;
    Value value;
};

struct Member {
    std::wstring name;
    TypeRef type;
};

struct DialogLayout;

/* A user record type: from a Type block, a dialog template or an extension module. */
struct RecordType {
    std::wstring name;   /* as written */
    std::wstring module; /* the extension module's name, empty for the script's own types */
    std::vector<Member> members;
    std::shared_ptr<DialogLayout> dialog; /* set for Begin Dialog types */

    /* Index of the member of that name (any case), -1 when there is none. */
    int find(const std::wstring& name) const;
};

struct Record {
    const RecordType* type = nullptr;
    std::vector<Cell> members;
};

/* An array of one or more dimensions. A dynamic array starts undimensioned; an array
 * dimensioned by Dim with bounds is fixed and refuses ReDim. */
struct Array {
    TypeRef element;
    std::vector<int32_t> lower, upper;
    std::vector<Cell> cells;
    bool fixed = false;
    int locks = 0; /* locks held through the engine interface */

    bool dimensioned() const { return !lower.empty(); }
};

/* Largest number of elements an array may have; a larger ReDim is "Out of memory". */
constexpr size_t kMaxArrayElements = 1u << 20;
/* Longest text a script may build; a longer one is "Out of memory". */
constexpr size_t kMaxTextLength = 1u << 24;

std::wstring upper(const std::wstring& text);
bool sameName(const std::wstring& a, const std::wstring& b);

/* The initial value of a variable of a type: 0, "", a record with initial members, or an
 * undimensioned array. */
Value initialValue(const TypeRef& type);
/* A copy that shares nothing with the original (records and arrays are copied). */
Value deepCopy(const Value& v);

/* Conversions; each throws RuntimeError (13 Type mismatch, 6 Overflow) when the value does
 * not convert. Empty converts to 0 and "". */
double toDouble(const Value& v);
int32_t toLong(const Value& v);
int16_t toInteger(const Value& v);
std::wstring toText(const Value& v);
/* The value converted for storing into a cell of the given type. */
Value convertTo(const Value& v, const TypeRef& type);

/* Number text as CStr writes it (no leading blank). */
std::wstring numberText(double d);
/* Leading number of a text as Val reads it (blanks ignored, &H and &O prefixes), 0 when
 * there is none. */
double parseNumber(const std::wstring& text, bool* whole = nullptr);

/* Allocate the cells of an array from its bounds; throws 9 for bounds out of order and
 * 7 Out of memory when it would be too large. */
void dimensionArray(Array& a, const std::vector<int32_t>& lower, const std::vector<int32_t>& upper);
/* The cell at the indexes; throws 9 Subscript out of range. */
Cell& arrayElement(Array& a, const std::vector<int32_t>& index);

} // namespace ov::basic
