/* marshal.cpp - flat bytes of records and array elements (see marshal.h). */
#include "marshal.h"

#include <cstring>

#include "basic_npb.h"

namespace ov::basic {

// Walks the members in declaration order, adding 2, 4 or 8 bytes for each numeric member and
// recursing into nested records. An array member, or any other kind (n stays 0), makes the whole
// type 0, and so does a nested record that has such a member. Example: members Integer, Long and
// Double give 2 + 4 + 8 = 14 bytes.
size_t packedSize(const RecordType& type) {
    size_t size = 0;
    for (const Member& m : type.members) {
        size_t n = 0;
        if (m.type.array)
            return 0;
        if (m.type.kind == Kind::Integer)
            n = 2;
        else if (m.type.kind == Kind::Long)
            n = 4;
        else if (m.type.kind == Kind::Double)
            n = 8;
        else if (m.type.kind == Kind::Record)
            n = packedSize(*m.type.record);
        if (n == 0)
            return 0;
        size += n;
    }
    return size;
}

// Writes the cells in the order of record.members and assumes each one is numeric or a record,
// which packedSize checks before any caller packs. It returns the bytes written so that a nested
// record moves its parent's offset on. An Integer keeps only the low 16 bits of its value.
static size_t pack(const Record& record, uint8_t* out) {
    size_t at = 0;
    for (const Cell& c : record.members) {
        if (c.type.kind == Kind::Integer) {
            int16_t v = static_cast<int16_t>(c.value.i);
            std::memcpy(out + at, &v, 2);
            at += 2;
        } else if (c.type.kind == Kind::Long) {
            std::memcpy(out + at, &c.value.i, 4);
            at += 4;
        } else if (c.type.kind == Kind::Double) {
            std::memcpy(out + at, &c.value.d, 8);
            at += 8;
        } else {
            at += pack(*c.value.rec, out + at);
        }
    }
    return at;
}

// Reads the same layout at the same offsets as pack and replaces each numeric cell with a new
// value of its kind. Nested records are filled in place through the Record they already hold.
static size_t unpack(Record& record, const uint8_t* in) {
    size_t at = 0;
    for (Cell& c : record.members) {
        if (c.type.kind == Kind::Integer) {
            int16_t v;
            std::memcpy(&v, in + at, 2);
            c.value = Value::integer(v);
            at += 2;
        } else if (c.type.kind == Kind::Long) {
            int32_t v;
            std::memcpy(&v, in + at, 4);
            c.value = Value::longValue(v);
            at += 4;
        } else if (c.type.kind == Kind::Double) {
            double v;
            std::memcpy(&v, in + at, 8);
            c.value = Value::real(v);
            at += 8;
        } else {
            at += unpack(*c.value.rec, in + at);
        }
    }
    return at;
}

void packRecord(const Record& record, uint8_t* out) {
    pack(record, out);
}
void unpackRecord(Record& record, const uint8_t* in) {
    unpack(record, in);
}

// A String takes 2 bytes because element storage holds a string handle, not the text. A Record's
// size comes from packedSize, so it is 0 when the record has a non-numeric member.
size_t elementSize(const TypeRef& element) {
    switch (element.kind) {
    case Kind::Integer:
    case Kind::String:
        return 2;
    case Kind::Long:
        return 4;
    case Kind::Double:
        return 8;
    case Kind::Record:
        return packedSize(*element.record);
    default:
        return 0;
    }
}

uint16_t elementTypeCode(const TypeRef& element) {
    switch (element.kind) {
    case Kind::Integer:
        return OV_BASIC_TYPE_INTEGER;
    case Kind::Long:
        return OV_BASIC_TYPE_LONG;
    case Kind::Double:
        return OV_BASIC_TYPE_DOUBLE;
    case Kind::String:
        return OV_BASIC_TYPE_STRING;
    case Kind::Record:
        return OV_BASIC_TYPE_RECORD;
    default:
        return 12; /* Variant */
    }
}

} // namespace ov::basic
