/* acis_records.cpp - the records of a body's binary form, read as tagged values
 * (db_acis_records.h). */
#include "db_acis_records.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "little_endian.h"

namespace ovdb {

namespace {

/* The tags of the binary form's values. */
enum Tag : unsigned char {
    // The same values acis_binary_internal.h writes, so a binary form built from a text reads back
    // here; kOtherRealTag is accepted on reading only.
    kIntegerTag = 0x04,
    kRealTag = 0x06,
    kStringTag = 0x07, // one byte of length
    kTrueTag = 0x0A,
    kFalseTag = 0x0B,
    kPointerTag = 0x0C,
    kTypeNameTag = 0x0D, // the last part of a type name
    kTypePartTag = 0x0E, // a part before it
    kSubtypeStartTag = 0x0F,
    kSubtypeEndTag = 0x10,
    kRecordEndTag = 0x11,
    kLiteralTag = 0x12, // four bytes of length
    kPositionTag = 0x13,
    kDirectionTag = 0x14,
    kEnumTag = 0x15,
    kOtherRealTag = 0x17, // a real of another meaning, read as a real
};

// Compared without its terminating zero, so exactly its 15 characters must open the data, the same
// count firstRecord in acis_bodies.cpp steps over.
const char kSignature[] = "ACIS BinaryFile";
// The markers that end the records: the body's end, or the history data that may follow.
const char* const kEndMarkers[] = {"End-of-ACIS-data", "End-of-ASM-data",
                                   "Begin-of-ACIS-History-data"};
// The integers of the header after the signature: version, records, bodies, flags.
const size_t kHeaderIntegers = 4;
const size_t kHeaderReals = 3; // units in millimetres, the two tolerances
const size_t kWord = 4, kReal = 8;

/* The bytes, read from the front; every read checks that the bytes hold what it takes. */
class Bytes {
public:
    // Only pointers into the caller's bytes are kept, so those bytes must stay alive while
    // reading.
    Bytes(const unsigned char* bytes, size_t size) : m_at(bytes), m_end(bytes + size) {}
    bool atEnd() const { return m_at == m_end; }
    // Each read checks the bytes left before taking any, so a failed read moves nothing and reads
    // nothing past the end.
    bool byte(unsigned char& value) {
        if (m_at == m_end)
            return false;
        value = *m_at++;
        return true;
    }
    bool word(std::int32_t& value) {
        if ((size_t)(m_end - m_at) < kWord)
            return false;
        value = (std::int32_t)ovrx::wordAt(m_at);
        m_at += kWord;
        return true;
    }
    bool real(double& value) {
        if ((size_t)(m_end - m_at) < kReal)
            return false;
        value = ovrx::realAt(m_at);
        m_at += kReal;
        return true;
    }
    // Size is compared with the bytes left rather than added to the pointer, so a huge size fails
    // instead of wrapping.
    bool text(size_t size, std::string& value) {
        if ((size_t)(m_end - m_at) < size)
            return false;
        value.assign((const char*)m_at, size);
        m_at += size;
        return true;
    }
    /* A string of one byte of length. */
    bool shortText(std::string& value) {
        unsigned char size = 0;
        return byte(size) && text(size, value);
    }
    /* A tagged value of the header. */
    bool taggedText(std::string& value) {
        unsigned char tag = 0;
        // A tag other than a string fails with the tag byte already taken, and the caller then
        // gives up the whole header.
        return byte(tag) && tag == kStringTag && shortText(value);
    }
    bool taggedReal(double& value) {
        unsigned char tag = 0;
        return byte(tag) && tag == kRealTag && real(value);
    }
    bool signature() {
        const size_t size = sizeof kSignature - 1;
        if ((size_t)(m_end - m_at) < size || std::memcmp(m_at, kSignature, size) != 0)
            return false;
        m_at += size;
        return true;
    }

private:
    const unsigned char* m_at;
    const unsigned char* m_end;
};

/* The header up to the records; version and product set. */
bool readHeader(Bytes& bytes, AcisBinary& body, std::string& why) {
    std::int32_t integers[kHeaderIntegers] = {};
    std::string formatName, date;
    double reals[kHeaderReals] = {};
    // The header's order is fixed: signature, four integers, three tagged strings (product, format
    // name, date), three tagged reals; the first step that fails names what broke.
    if (!bytes.signature()) {
        why = "the data does not start as a body's binary form does";
        return false;
    }
    for (std::int32_t& value : integers) {
        if (!bytes.word(value)) {
            why = "the header is cut off";
            return false;
        }
    }
    if (!bytes.taggedText(body.product) || !bytes.taggedText(formatName) ||
        !bytes.taggedText(date)) {
        why = "the header's strings are not as the format gives them";
        return false;
    }
    for (double& value : reals) {
        if (!bytes.taggedReal(value)) {
            why = "the header's units and tolerances are not as the format gives them";
            return false;
        }
    }
    // Only the version and the units are kept from the numbers. product was filled by the first
    // string read, so a failure may leave it set; readAcisBinary reads into a local so its caller
    // never sees that.
    body.version = integers[0];
    body.unitsInMillimetres = reals[0];
    return true;
}

// Whole type names are compared: the reader rejoins the parts End, of, ACIS and data with dashes
// into End-of-ACIS-data before this test.
bool isEndMarker(const std::string& type) {
    for (const char* marker : kEndMarkers) {
        if (type == marker)
            return true;
    }
    return false;
}

/* One record into record, its type name first; false with why when it breaks off. */
bool readRecord(Bytes& bytes, AcisRecord& record, std::string& why) {
    std::string name; // the parts of a type name read so far
    // Open subtype blocks minus closed ones; it must be back at zero by the record end.
    long long depth = 0;
    // Set by the first complete type name, which becomes the record's type; later names are kept
    // as identifier values.
    bool typed = false;
    for (;;) {
        unsigned char tag = 0;
        if (!bytes.byte(tag)) {
            why = "a record is cut off by the end of the data";
            return false;
        }
        if (tag == kRecordEndTag)
            break;
        AcisValue value;
        bool read = true;
        switch (tag) {
        case kTypePartTag:
        case kTypeNameTag: {
            std::string part;
            if (!bytes.shortText(part)) {
                why = "a type name is cut off by the end of the data";
                return false;
            }
            // Parts are joined with dashes: a kTypePartTag plane then a kTypeNameTag surface give
            // plane-surface, as typeName in acis_binary_internal.h splits them.
            name += name.empty() ? part : "-" + part;
            if (tag == kTypePartTag)
                continue;
            // Only the first completed name is the type; later ones, such as exact_spl_sur or nubs
            // inside a subtype, become kTypeName values.
            if (!typed) {
                record.type = std::move(name);
                typed = true;
                name.clear();
                // The end marker has no record end after it.
                if (isEndMarker(record.type))
                    return true;
                continue;
            }
            value.tag = AcisValue::Tag::kTypeName;
            value.text = std::move(name);
            name.clear();
            break;
        }
        case kIntegerTag:
        case kPointerTag:
        case kEnumTag: {
            std::int32_t word = 0;
            read = bytes.word(word);
            value.integer = word;
            value.tag = tag == kIntegerTag   ? AcisValue::Tag::kInteger
                        : tag == kPointerTag ? AcisValue::Tag::kPointer
                                             : AcisValue::Tag::kEnum;
            break;
        }
        case kRealTag:
        case kOtherRealTag:
            value.tag = AcisValue::Tag::kReal;
            read = bytes.real(value.reals[0]);
            break;
        case kPositionTag:
        case kDirectionTag:
            value.tag =
                tag == kPositionTag ? AcisValue::Tag::kPosition : AcisValue::Tag::kDirection;
            read = bytes.real(value.reals[0]) && bytes.real(value.reals[1]) &&
                   bytes.real(value.reals[2]);
            break;
        case kStringTag:
            value.tag = AcisValue::Tag::kString;
            read = bytes.shortText(value.text);
            break;
        case kLiteralTag: {
            std::int32_t size = 0;
            value.tag = AcisValue::Tag::kString;
            // A negative length fails, and a length past the data fails in text, so no length
            // makes the reader run past the end.
            read = bytes.word(size) && size >= 0 && bytes.text((size_t)size, value.text);
            break;
        }
        case kTrueTag:
        case kFalseTag:
            value.tag = tag == kTrueTag ? AcisValue::Tag::kTrue : AcisValue::Tag::kFalse;
            break;
        case kSubtypeStartTag:
            value.tag = AcisValue::Tag::kSubtypeStart;
            ++depth;
            break;
        case kSubtypeEndTag:
            value.tag = AcisValue::Tag::kSubtypeEnd;
            // A close before any open drops depth below zero and fails here at once.
            read = --depth >= 0;
            break;
        default:
            why = "a value has tag " + std::to_string(tag) + ", which the format does not have";
            return false;
        }
        // A value ahead of the type name fails just as a short read does, so every kept value
        // belongs to a typed record.
        if (!read || !typed) {
            why = !read ? "a value is cut off or out of place" : "a record has no type name";
            return false;
        }
        record.values.push_back(std::move(value));
    }
    // At the record end every subtype must be closed, and no type part may be left without the
    // name part that ends it.
    if (!typed || depth != 0 || !name.empty()) {
        why = !typed ? "a record has no type name" : "a record's sub-types do not pair";
        return false;
    }
    return true;
}

} // namespace

bool readAcisBinary(const unsigned char* bytes, size_t size, AcisBinary& body, std::string& why) {
    // Cleared first so that any failure leaves body empty; records are gathered in read and moved
    // into body only after the end marker.
    body = AcisBinary();
    Bytes data(bytes, size);
    AcisBinary read;
    if (!readHeader(data, read, why))
        return false;
    for (;;) {
        // Data that stops between records fails here, since the end marker must itself be read as
        // a record.
        if (data.atEnd()) {
            why = "the data ends without its end marker";
            return false;
        }
        AcisRecord record;
        if (!readRecord(data, record, why))
            return false;
        // The marker, whether an end of data or the start of history data, is not kept, and no
        // bytes after it are read.
        if (isEndMarker(record.type))
            break;
        read.records.push_back(std::move(record));
    }
    body = std::move(read);
    return true;
}

// Reads only the header, not the records; its reason for a failure is dropped, and product is left
// untouched then.
bool acisBinaryProduct(const unsigned char* bytes, size_t size, std::string& product) {
    Bytes data(bytes, size);
    AcisBinary header;
    std::string why;
    if (!readHeader(data, header, why))
        return false;
    product = std::move(header.product);
    return true;
}

} // namespace ovdb
