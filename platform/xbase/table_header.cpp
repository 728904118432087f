/* table_header.cpp - building and reading .dbf headers.
 *
 * Tables are written in the Visual FoxPro form (version 0x30): field descriptors carry
 * their position in the record, memo fields hold a 4-byte block number, nullable fields
 * and V and Q fields have bits in a hidden _NullFlags field at the end of the record, and
 * the header ends with a 263-byte back link to a database container (left empty). Tables
 * of the older forms are read as well: FoxPro (0x03 without memos, 0xF5 with memos held as
 * 10 digits) and dBASE III and IV with .dbt memos (0x83, 0x8B). Descriptor byte 18 holds
 * field flags only in the Visual FoxPro forms; elsewhere it is reserved and other writers
 * leave stray bytes there, so it is ignored. A character field wider
 * than 254 keeps the high byte of its width in the decimals byte; the field list may end
 * with 0x0A instead of 0x0D where the header length ends it. */
#include "table_header.h"

#include <cctype>
#include <cstring>
#include <ctime>

#include "file_io.h"
#include "xbase_status.h"

namespace ov::xbase {

static const uint8_t kVisualFoxPro = 0x30;
static const uint8_t kVisualFoxProAutoIncrement = 0x31;
static const uint8_t kVisualFoxProVarchar = 0x32;
static const uint8_t kFoxBase = 0x03;
static const uint8_t kFoxProWithMemo = 0xf5;
static const uint8_t kDbase3WithMemo = 0x83;
static const uint8_t kDbase4WithMemo = 0x8b;
static const uint8_t kHasMemoFlag = 0x02;
static const uint8_t kFieldTerminator = 0x0d;
static const uint8_t kLineFeedTerminator = 0x0a;
static const unsigned kDescriptorSize = 32;
static const unsigned kBackLinkSize = 263;
static const unsigned kMaxFields = 255;
static const unsigned kMaxRecordLength = 65535;
static const unsigned kMaxWideCharacter = 65534;
static const unsigned kMaxVarWidth = 254;
static const unsigned kMaxDoubleDecimals = 18;
static const char kNullFlagsType = '0';
static const char kNullFlagsName[] = "_NullFlags";
static const uint8_t kSystemBinaryFlags = 0x05; /* system column, binary */

bool TableLayout::hasMemo() const {
    for (const FieldLayout& field : fields) {
        if (isMemoType(field.type, field.width))
            return true;
    }
    return false;
}

MemoForm TableLayout::memoForm() const {
    if (version == kDbase3WithMemo)
        return MemoForm::kDbase3;
    if (version == kDbase4WithMemo)
        return MemoForm::kDbase4;
    return MemoForm::kFoxPro;
}

/* Gives the nullable fields and the V and Q fields their bits in the _NullFlags field, in
 * field order (a nullable V or Q field: its length bit, then its null bit); returns the
 * number of bits. */
static unsigned assignFlagBits(std::vector<FieldLayout>* fields) {
    unsigned bits = 0;
    for (FieldLayout& field : *fields) {
        field.varBit = field.nullBit = -1;
        if (field.type == 'V' || field.type == 'Q')
            field.varBit = int(bits++);
        if (field.flags & kNullableFlag)
            field.nullBit = int(bits++);
    }
    return bits;
}

static void putLittleEndian(unsigned char* bytes, uint32_t value, int size) {
    for (int i = 0; i < size; i++)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

static bool validName(const std::string& name) {
    if (name.empty() || name.size() > 10 || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

/* Width and decimals of a field of type for the given request; false when invalid. */
static bool fieldSize(char type, unsigned width, unsigned decimals, unsigned* outWidth,
                      unsigned* outDecimals) {
    *outDecimals = 0;
    switch (type) {
    case 'C':
        *outWidth = width;
        return width >= 1 && width <= kMaxWideCharacter && decimals == 0;
    case 'V':
    case 'Q':
        *outWidth = width;
        return width >= 1 && width <= kMaxVarWidth && decimals == 0;
    case 'B':
        *outWidth = 8;
        *outDecimals = decimals;
        return decimals <= kMaxDoubleDecimals;
    case 'Y':
        *outWidth = 8;
        *outDecimals = 4;
        return decimals == 0 || decimals == 4;
    case 'T':
        *outWidth = 8;
        return decimals == 0;
    case 'I':
    case 'G':
    case 'W':
        *outWidth = 4;
        return decimals == 0;
    case 'N':
    case 'F':
        *outWidth = width;
        *outDecimals = decimals;
        return width >= 1 && width <= 20 && (decimals == 0 || decimals + 2 <= width);
    case 'L':
        *outWidth = 1;
        return decimals == 0;
    case 'D':
        *outWidth = 8;
        return decimals == 0;
    case 'M':
        *outWidth = 4;
        return decimals == 0;
    default:
        return false;
    }
}

int layoutNewTable(const std::vector<FieldSpec>& specs, uint8_t codePageMark, TableLayout* layout,
                   std::string* detail) {
    if (specs.empty() || specs.size() > kMaxFields) {
        *detail = "a table needs 1 to 255 fields";
        return kErrFieldSpec;
    }
    layout->version = kVisualFoxPro;
    layout->codePageMark = codePageMark;
    layout->recordCount = 0;
    layout->fields.clear();
    unsigned offset = 1;
    for (const FieldSpec& spec : specs) {
        FieldLayout field = {};
        *detail = "field '" + spec.name + "'";
        if (!validName(spec.name))
            return kErrFieldSpec;
        for (size_t i = 0; i < spec.name.size(); i++)
            field.name[i] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(spec.name[i])));
        for (const FieldLayout& earlier : layout->fields) {
            if (std::strcmp(earlier.name, field.name) == 0)
                return kErrFieldSpec;
        }
        field.type = static_cast<char>(std::toupper(static_cast<unsigned char>(spec.type)));
        if (!fieldSize(field.type, spec.width, spec.decimals, &field.width, &field.decimals))
            return kErrFieldSpec;
        field.offset = offset;
        field.binaryPointer = isMemoType(field.type, field.width);
        field.flags = spec.nullable ? kNullableFlag : 0;
        offset += field.width;
        layout->fields.push_back(field);
    }
    unsigned bits = assignFlagBits(&layout->fields);
    unsigned descriptors = unsigned(specs.size());
    if (bits > 0) {
        if (descriptors == kMaxFields) {
            *detail = "no room for the _NullFlags field";
            return kErrFieldSpec;
        }
        layout->nullFlagsOffset = offset;
        layout->nullFlagsWidth = (bits + 7) / 8;
        offset += layout->nullFlagsWidth;
        descriptors++;
    }
    if (offset > kMaxRecordLength) {
        *detail = "the record would be longer than 65535 bytes";
        return kErrFieldSpec;
    }
    detail->clear();
    layout->recordLength = offset;
    layout->headerLength = kHeaderPrefixSize + kDescriptorSize * descriptors + 1 + kBackLinkSize;
    return kOk;
}

/* Writes one field descriptor. */
static void putDescriptor(unsigned char* descriptor, const char* name, char type, unsigned offset,
                          unsigned width, unsigned decimals, uint8_t flags) {
    std::memcpy(descriptor, name, std::strlen(name));
    descriptor[11] = static_cast<unsigned char>(type);
    putLittleEndian(descriptor + 12, offset, 4);
    descriptor[16] = static_cast<unsigned char>(width);
    /* A character field wider than 254 keeps the high byte of its width here. */
    descriptor[17] = static_cast<unsigned char>(type == 'C' ? width >> 8 : decimals);
    descriptor[18] = flags;
}

void stampHeaderPrefix(unsigned char* prefix, uint32_t recordCount) {
    /* Appends stamp the header each time: the local date is worked out again only when the
     * second has changed since. */
    thread_local time_t stamped = -1;
    thread_local struct tm date = {};
    time_t now = time(nullptr);
    if (now != stamped) {
        localtime_r(&now, &date);
        stamped = now;
    }
    prefix[1] = static_cast<unsigned char>(date.tm_year % 256);
    prefix[2] = static_cast<unsigned char>(date.tm_mon + 1);
    prefix[3] = static_cast<unsigned char>(date.tm_mday);
    putLittleEndian(prefix + kRecordCountAt, recordCount, 4);
}

std::vector<char> buildHeader(const TableLayout& layout) {
    std::vector<char> header(layout.headerLength, 0);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(header.data());
    bytes[0] = layout.version;
    stampHeaderPrefix(bytes, layout.recordCount);
    putLittleEndian(bytes + 8, layout.headerLength, 2);
    putLittleEndian(bytes + 10, layout.recordLength, 2);
    bytes[28] = layout.hasMemo() ? kHasMemoFlag : 0;
    bytes[29] = layout.codePageMark;
    unsigned char* descriptor = bytes + kHeaderPrefixSize;
    for (const FieldLayout& field : layout.fields) {
        putDescriptor(descriptor, field.name, field.type, field.offset, field.width, field.decimals,
                      field.flags);
        descriptor += kDescriptorSize;
    }
    if (layout.nullFlagsWidth > 0) {
        putDescriptor(descriptor, kNullFlagsName, kNullFlagsType, layout.nullFlagsOffset,
                      layout.nullFlagsWidth, 0, kSystemBinaryFlags);
        descriptor += kDescriptorSize;
    }
    *descriptor = kFieldTerminator;
    return header;
}

int parseHeaderPrefix(const unsigned char* prefix, TableLayout* layout) {
    layout->version = prefix[0];
    switch (layout->version) {
    case kVisualFoxPro:
    case kVisualFoxProAutoIncrement:
    case kVisualFoxProVarchar:
    case kFoxBase:
    case kFoxProWithMemo:
    case kDbase3WithMemo:
    case kDbase4WithMemo:
        break;
    default:
        return kErrHeader;
    }
    layout->recordCount = littleEndian32(prefix + kRecordCountAt);
    layout->headerLength = prefix[8] | (unsigned(prefix[9]) << 8);
    layout->recordLength = prefix[10] | (unsigned(prefix[11]) << 8);
    layout->codePageMark = prefix[29];
    if (layout->headerLength < kHeaderPrefixSize + kDescriptorSize + 1 || layout->recordLength < 2)
        return kErrHeader;
    return kOk;
}

/* True for the versions whose descriptors carry field flags in byte 18. */
static bool hasFieldFlags(uint8_t version) {
    return version == kVisualFoxPro || version == kVisualFoxProAutoIncrement ||
           version == kVisualFoxProVarchar;
}

/* True for a byte that other writers use as a type: a letter, a digit, '@' or '+'. Any
 * other byte in the type's place is a corrupt descriptor. */
static bool looksLikeType(char type) {
    return std::isalnum(static_cast<unsigned char>(type)) || type == '@' || type == '+';
}

/* Checks one descriptor's type and width: kOk, kErrHeader for a width its type cannot have
 * or a byte that is no type, or kErrFieldType for a type this engine does not know. */
static int checkDescriptor(FieldLayout* field) {
    bool valid = false;
    switch (field->type) {
    case 'C':
        valid = field->width >= 1;
        break;
    case 'V':
    case 'Q':
        valid = field->width >= 1 && field->width <= kMaxVarWidth;
        break;
    case 'I':
        valid = field->width == 4;
        break;
    case 'Y':
    case 'T':
        valid = field->width == 8;
        break;
    case 'B':
        field->binaryPointer = field->width == 4;
        valid = field->width == 4 || field->width == 8 || field->width == 10;
        break;
    case 'W':
        field->binaryPointer = true;
        valid = field->width == 4;
        break;
    case 'G':
    case 'M':
        field->binaryPointer = field->width == 4;
        valid = field->width == 4 || field->width == 10;
        break;
    case 'N':
    case 'F':
        valid = field->width >= 1 && field->width <= 254 && field->decimals < field->width;
        break;
    case 'L':
        valid = field->width == 1;
        break;
    case 'D':
        valid = field->width == 8;
        break;
    default:
        return looksLikeType(field->type) ? kErrFieldType : kErrHeader;
    }
    return valid ? kOk : kErrHeader;
}

int parseFields(const unsigned char* header, TableLayout* layout, std::string* detail) {
    layout->fields.clear();
    layout->nullFlagsWidth = 0;
    unsigned offset = 1;
    unsigned at = kHeaderPrefixSize;
    unsigned descriptors = 0;
    for (;;) {
        if (at >= layout->headerLength) {
            *detail = "the field list has no end mark";
            return kErrHeader;
        }
        if (header[at] == kFieldTerminator)
            break;
        bool room = at + kDescriptorSize <= layout->headerLength;
        /* Some writers end the list with a line feed where the header length ends it. */
        if (!room && header[at] == kLineFeedTerminator)
            break;
        if (!room || descriptors == kMaxFields + 1) {
            *detail = "the field list runs past the header";
            return kErrHeader;
        }
        descriptors++;
        const unsigned char* descriptor = header + at;
        at += kDescriptorSize;
        FieldLayout field = {};
        std::memcpy(field.name, descriptor, 10);
        field.name[10] = '\0';
        field.type = static_cast<char>(descriptor[11]);
        field.width = descriptor[16];
        field.decimals = descriptor[17];
        field.flags = hasFieldFlags(layout->version) ? descriptor[18] : 0;
        field.offset = offset;
        if (field.type == 'C') {
            field.width |= field.decimals << 8;
            field.decimals = 0;
        }
        if (field.type == kNullFlagsType && layout->nullFlagsWidth == 0 && field.width > 0) {
            layout->nullFlagsOffset = offset;
            layout->nullFlagsWidth = field.width;
            offset += field.width;
            continue;
        }
        int status = field.name[0] == '\0' ? kErrHeader : checkDescriptor(&field);
        if (status == kErrFieldType) {
            *detail =
                std::string("field ") + field.name + ": type " + field.type + " not supported";
            return status;
        }
        if (status != kOk) {
            *detail = std::string("field '") + field.name + "' has a bad type or width";
            return status;
        }
        offset += field.width;
        layout->fields.push_back(field);
    }
    if (layout->fields.empty()) {
        *detail = "the table has no field";
        return kErrHeader;
    }
    if (offset != layout->recordLength) {
        *detail = "the record length disagrees with the fields";
        return kErrHeader;
    }
    unsigned bits = assignFlagBits(&layout->fields);
    if (bits > 8 * layout->nullFlagsWidth) {
        *detail = "the _NullFlags field is missing or too short for the nullable fields";
        return kErrHeader;
    }
    return kOk;
}

} // namespace ov::xbase
