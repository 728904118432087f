/* xbase_expression.h - xBase expressions over the records of one table: the key and filter
 * expressions of index tags and the conditions of queries.
 *
 * The language: field names of the table (also as ALIAS->NAME with the table's own alias,
 * Table::alias; fields of types I, Y and B are numbers, T fields date-times, which compare
 * with each other; V, Q and memo fields are not part of the language); text literals in '...' or
 * "..."; numbers; .T. and .F.; + and - on texts (- moves the left text's trailing blanks to the
 * end), numbers and dates; comparisons = (text: the left starts with the right), == (equal), <> #
 * != < > <=
 * >=; $ (the left text occurs in the right); .AND. .OR. .NOT. (and !); parentheses; and the
 * functions UPPER LOWER TRIM LTRIM RTRIM ALLTRIM STR VAL SUBSTR LEFT RIGHT DTOS CTOD DELETED
 * RECNO IIF (a function name may be shortened to its first four letters or more). Names and
 * keywords are read without regard to case.
 *
 * Types are checked when the text is parsed, so evaluating a parsed expression cannot fail.
 * Evaluation reads only the record given: it has no side effects and touches no file. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xbase_export.h"

namespace ov::xbase {

class Table;

/* The result of an evaluation. type is 'C' (text), 'N' (number), 'D' (date: a Julian day
 * number in number, 0 for an empty date), 'T' (date-time: the Julian day with the time of
 * day as its fraction, 0 for an empty one) or 'L' (logical). */
struct Value {
    char type = 'L';
    std::string text;
    double number = 0.0;
    bool logical = false;
};

class OV_XBASE_API Expression {
public:
    ~Expression();
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    /* Parses text against the fields of table. Returns the expression (owned by the caller),
     * or NULL with *status set to kErrExpression and *detail naming the position (from 1)
     * and the fault, as "position 7: ')' expected". Nothing is recorded in the context. */
    static std::unique_ptr<Expression> parse(const Table& table, const std::string& text,
                                             int* status, std::string* detail);

    const std::string& text() const { return text_; }
    /* The result type ('C', 'N', 'D', 'T' or 'L'), and for texts the longest result, which
     * index keys take as their length (at most 255). */
    char type() const;
    unsigned length() const;
    /* The type letter of the field when the whole expression is one field, else 0. */
    char fieldType() const;

    /* Evaluates the expression over record (recordLength() bytes of the table, the deleted
     * flag first) with record number recordNumber. Cannot fail. */
    void evaluate(const char* record, uint32_t recordNumber, Value* result) const;
    /* Evaluates a logical expression; false for any other type. */
    bool isTrue(const char* record, uint32_t recordNumber) const;

    struct Node;

private:
    Expression();
    std::string text_;
    std::vector<Node> nodes_; /* the root is the last node */
};

/* The Julian day number of a date given as "YYYYMMDD" text (the first 8 bytes); 0 for a
 * blank or invalid date. And back: "YYYYMMDD", or 8 blanks for 0. */
OV_XBASE_API long dateToJulian(const char* text);
OV_XBASE_API std::string julianToDate(long julian);

} // namespace ov::xbase
