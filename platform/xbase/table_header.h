/* table_header.h - the .dbf header: checking field descriptions for a new table, building
 * its header, and reading the header of an existing table without trusting it. Internal
 * to the engine. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "memo_file.h"
#include "xbase_field.h"

namespace ov::xbase {

/* True for the types whose value lives in the memo file: M, G, W (blob), and B where it is a
 * block pointer (10 digits or 4 bytes) rather than a double of 8 bytes. */
inline bool isMemoType(char type, unsigned width) {
    return type == 'M' || type == 'G' || type == 'W' || (type == 'B' && width != 8);
}

struct FieldLayout {
    char name[11];
    char type;
    unsigned width;
    unsigned decimals;
    unsigned offset;    /* in the record, after the deleted flag (so from 1) */
    bool binaryPointer; /* memo pointer of 4 binary bytes, else 10 digits */
    uint8_t flags;      /* descriptor byte 18 of the Visual FoxPro forms: 0x02 nullable */
    int nullBit;        /* bit of the null flag in the _NullFlags field; -1 for none */
    int varBit;         /* V and Q: bit telling that the last byte holds the length; -1 */
};

struct TableLayout {
    uint8_t version = 0;
    uint8_t codePageMark = 0;
    uint32_t recordCount = 0;
    uint32_t headerLength = 0;
    unsigned recordLength = 0;
    std::vector<FieldLayout> fields; /* the _NullFlags field is not among them */
    unsigned nullFlagsOffset = 0;    /* the _NullFlags field in the record; width 0: none */
    unsigned nullFlagsWidth = 0;
    bool hasMemo() const;
    /* The memo form of the table version: .dbt for the dBASE forms, else .fpt. */
    MemoForm memoForm() const;
};

const uint8_t kNullableFlag = 0x02;

/* The size of the fixed part of the header that holds the counts. */
const unsigned kHeaderPrefixSize = 32;
/* Where the prefix holds the record count (4 bytes, little-endian). */
const unsigned kRecordCountAt = 4;
const uint8_t kEndOfFileMark = 0x1a;

/* Checks the descriptions and lays the fields out for a new table. kOk, or
 * kErrFieldSpec with detail naming the offending field. */
int layoutNewTable(const std::vector<FieldSpec>& specs, uint8_t codePageMark, TableLayout* layout,
                   std::string* detail);

/* The complete header of the layout (descriptors, terminator and the 263-byte back link). */
std::vector<char> buildHeader(const TableLayout& layout);

/* Writes the record count and today's date into a header prefix of kHeaderPrefixSize. */
void stampHeaderPrefix(unsigned char* prefix, uint32_t recordCount);

/* Reads the 32-byte prefix: version, counts, lengths. kOk or kErrHeader. */
int parseHeaderPrefix(const unsigned char* prefix, TableLayout* layout);
/* Reads the field descriptors from the whole header (layout->headerLength bytes) and checks
 * them against the record length. kOk, kErrHeader with detail, or kErrFieldType with detail
 * "field NAME: type X not supported" for a type this engine does not know. */
int parseFields(const unsigned char* header, TableLayout* layout, std::string* detail);

} // namespace ov::xbase
