/* marshal.h - records and array elements as the flat bytes extension routines see:
 * numeric members packed in order (Integer 2 bytes, Long 4, Double 8, nested records
 * inline), without padding. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "value.h"

namespace ov::basic {

/* Bytes of a packed record of this type, 0 when a member is not numeric. */
size_t packedSize(const RecordType& type);
/* Packs a record into size bytes (its packedSize). */
void packRecord(const Record& record, uint8_t* out);
/* Reads a packed record back into its members. */
void unpackRecord(Record& record, const uint8_t* in);

/* Bytes one element of an array of this type takes in element storage (a String is a
 * 16-bit string handle), 0 when it has no flat form (Variant elements). */
size_t elementSize(const TypeRef& element);
/* Type code of an element type as the array descriptor gives it. */
uint16_t elementTypeCode(const TypeRef& element);

} // namespace ov::basic
