/* db_acis_records.h - the records of a solid's body data in its binary form (SAB), read as
 * tagged values from bytes that come from a file and are not trusted.
 *
 * The binary form is a header (a signature, four integers, three strings, three reals) and
 * then records up to an end marker. A record is a type name ("plane-surface" given as the
 * parts "plane" and "surface") and tagged values up to a record end: integers, reals,
 * strings, pointers to other records by their number, positions and directions (three reals
 * each), flags, and the names and brackets of sub-types that spline curves and surfaces nest.
 * What each value of a type means is the business of the reader of the records; here they are
 * only read. */
#pragma once

#include "rx_export.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ovdb {

/* One value of a record. */
struct AcisValue {
    enum class Tag {
        kInteger,      // integer: a 32-bit integer
        kReal,         // reals[0]
        kString,       // text: a string of one byte of length, or a literal of four
        kTrue,         // a flag's first word ("reversed", "double", "F" of an interval ...)
        kFalse,        // its second
        kPointer,      // integer: the number of the record named, or -1 for none
        kPosition,     // reals: three coordinates
        kDirection,    // reals: three components
        kEnum,         // integer: a value of an enumeration
        kTypeName,     // text: the name of a sub-type, its parts joined by '-'
        kSubtypeStart, // a sub-type's values follow
        kSubtypeEnd,   // and end here
    };
    Tag tag = Tag::kInteger;
    long long integer = 0;
    double reals[3] = {0.0, 0.0, 0.0};
    std::string text;
};

/* One record: its type name (its parts joined by '-') and its values after the name. */
struct AcisRecord {
    std::string type;
    std::vector<AcisValue> values;
};

/* A body's data in binary form: its header's version, product and units, and its records up
 * to the end marker (the records of history data after it are not read). */
struct AcisBinary {
    long long version = 0;
    std::string product;
    double unitsInMillimetres = 1.0;
    std::vector<AcisRecord> records;
};

/* The records of the binary form in bytes (size of them). True with body filled; false, body
 * cleared, with why (a short reason in English) when the bytes are no binary body: a wrong
 * signature, a value of an unknown tag, a value or a record cut off by the end of the bytes,
 * sub-type brackets that do not pair, no end marker. Pointers are not checked here. The work
 * is bounded by the size: nothing is read past it. */
OV_HOST_API bool readAcisBinary(const unsigned char* bytes, size_t size, AcisBinary& body,
                                std::string& why);

/* The product the header of the binary form in bytes names (its first string), without
 * reading the records; false for bytes that start no binary body. */
OV_HOST_API bool acisBinaryProduct(const unsigned char* bytes, size_t size, std::string& product);

} // namespace ovdb
