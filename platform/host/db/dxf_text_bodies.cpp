/* dxf_text_bodies.cpp - a body given as text in a DXF record, given in binary form as release 2013
 * writes it (dxf_text_bodies.h). */
#include "dxf_text_bodies.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <utility>

#include "acis_binary.h"
#include "dxf_groups.h"
#include "dxf_old_records.h"
#include "dxf_text.h"

namespace ovdb {

namespace {

const int kBodyLineCode = 1;     // starts a line of the text
const int kBodyMoreCode = 3;     // continues it
const int kBodyVersionCode = 70; // the modeler format's version, left out from release 2013 on
const int kBodyFlagCode = 290;   // given from release 2013 on
const int kBodyIdCode = 2;       // its identifier
const int kSubclassCode = 100;
const int kExtendedDataCode = 1001;
const int kHistoryCode = 350;
const char kModelerPart[] = "AcDbModelerGeometry";
const char kSolidPart[] = "AcDb3dSolid";

/* The characters of a scrambled line as releases before 2013 write a body's text: a blank
 * stays, '@' and '_' trade places, the capitals and "[\]^" run backwards ('^' is 'A'), and
 * any other printable character has its bits 0x5F turned over. False for a byte that no
 * character of a body's text is written as. */
bool unscrambled(std::string_view scrambled, std::string& text) {
    const unsigned char kFirstLetter = 0x41, kLastLetter = 0x5E, kOtherBits = 0x5F;
    for (unsigned char c : scrambled) {
        if (c < ' ' || c > '~')
            return false;
        if (c == ' ')
            text += ' ';
        else if (c == '@')
            text += '_';
        else if (c == '_')
            text += '@';
        else if (c >= kFirstLetter && c <= kLastLetter)
            text += (char)(kFirstLetter + (kLastLetter - c));
        else
            text += (char)(c ^ kOtherBits);
    }
    return true;
}

/* A group of a new ACDSDATA section. */
struct Group {
    int code;
    const char* value;
};
/* The section's flags. */
const Group kSectionFlags[] = {{70, "2"}, {71, "2"}};
/* The schemas of records of an entity's data: of thumbnails (0) and of bodies (1). */
const char* const kDataSchemas[][2] = {{"AcDb_Thumbnail_Schema", "Thumbnail_Data"},
                                       {"AcDb3DSolid_ASM_Data", "ASM_Data"}};
/* The properties each of those schemas gives its records, after its number. */
const Group kDataProperties[] = {{2, "AcDbDs::TreatedAsObjectData"},
                                 {280, "1"},
                                 {291, "1"},
                                 {101, "ACDSRECORD"},
                                 {95, ""},
                                 {90, "3"},
                                 {2, "AcDbDs::Legacy"},
                                 {280, "1"},
                                 {291, "1"},
                                 {101, "ACDSRECORD"},
                                 {1, "AcDbDs::ID"},
                                 {90, "4"},
                                 {2, "AcDs:Indexable"},
                                 {280, "1"},
                                 {291, "1"},
                                 {101, "ACDSRECORD"},
                                 {1, "AcDbDs::ID"},
                                 {90, "5"},
                                 {2, "AcDbDs::HandleAttribute"},
                                 {280, "7"},
                                 {282, "1"}};
/* The schemas of those properties (2 to 5), after their records. */
const Group kPropertySchemas[] = {{0, "ACDSSCHEMA"},
                                  {90, "2"},
                                  {1, "AcDbDs::TreatedAsObjectDataSchema"},
                                  {2, "AcDbDs::TreatedAsObjectData"},
                                  {280, "1"},
                                  {91, "0"},
                                  {0, "ACDSSCHEMA"},
                                  {90, "3"},
                                  {1, "AcDbDs::LegacySchema"},
                                  {2, "AcDbDs::Legacy"},
                                  {280, "1"},
                                  {91, "0"},
                                  {0, "ACDSSCHEMA"},
                                  {90, "4"},
                                  {1, "AcDbDs::IndexedPropertySchema"},
                                  {2, "AcDs:Indexable"},
                                  {280, "1"},
                                  {91, "0"},
                                  {0, "ACDSSCHEMA"},
                                  {90, "5"},
                                  {1, "AcDbDs::HandleAttributeSchema"},
                                  {2, "AcDbDs::HandleAttribute"},
                                  {280, "7"},
                                  {91, "1"},
                                  {284, "1"}};

} // namespace

/* 128 bits of hashes of the handle and the data (64-bit FNV-1a, the second seeded with the
 * first), marked as a UUID of version 8 (of its maker's own making). */
std::string bodyIdentifier(std::string_view handle, std::string_view data) {
    const std::uint64_t kOffset = 14695981039346656037ULL, kPrime = 1099511628211ULL;
    const auto hashed = [&](std::uint64_t hash) {
        for (std::string_view part : {handle, std::string_view("\0", 1), data}) {
            for (unsigned char c : part)
                hash = (hash ^ c) * kPrime;
        }
        return hash;
    };
    const std::uint64_t first = hashed(kOffset), second = hashed(first);
    const std::uint64_t kVersionMask = 0xFFFFFFFFFFFF0FFFULL, kVersion8 = 0x8000ULL;
    const std::uint64_t kVariantMask = 0x3FFFFFFFFFFFFFFFULL, kVariant = 0x8000000000000000ULL;
    const std::uint64_t high = (first & kVersionMask) | kVersion8;
    const std::uint64_t low = (second & kVariantMask) | kVariant;
    char text[40];
    std::snprintf(text, sizeof text, "{%08llX-%04llX-%04llX-%04llX-%012llX}",
                  (unsigned long long)(high >> 32), (unsigned long long)((high >> 16) & 0xFFFF),
                  (unsigned long long)(high & 0xFFFF), (unsigned long long)(low >> 48),
                  (unsigned long long)(low & 0xFFFFFFFFFFFFULL));
    return text;
}

bool hasAcisBody(std::string_view recordName) {
    return recordName == "3DSOLID" || recordName == "BODY" || recordName == "REGION";
}

TextBody binaryBodyOf(std::string_view recordName, std::string_view handle, std::string_view kept,
                      std::string& groups, std::vector<unsigned char>& binary, std::string& why) {
    // The text, line by line, and the groups as release 2013 writes them, in one pass.
    std::string text, written;
    bool inModeler = false, hasText = false, hasSolidPart = false, scrambled = true;
    const auto endModelerPart = [&] {
        appendDxfGroup(written, kBodyFlagCode, "1");
        appendDxfGroup(written, kBodyIdCode, bodyIdentifier(handle, kept));
        if (recordName == "3DSOLID" && !hasSolidPart) {
            appendDxfGroup(written, kSubclassCode, kSolidPart);
            appendDxfGroup(written, kHistoryCode, "0");
        }
    };
    DxfGroups reader(kept);
    DxfGroup group;
    bool modelerSeen = false;
    while (reader.next(group) == DxfGroups::kGroup) {
        const bool marker = group.code == kSubclassCode;
        if (inModeler && (marker || group.code == kExtendedDataCode)) {
            inModeler = false;
            hasSolidPart = marker && trimmedGroup(group.value) == kSolidPart;
            endModelerPart();
        }
        if (inModeler && (group.code == kBodyLineCode || group.code == kBodyMoreCode)) {
            if (group.code == kBodyLineCode && hasText)
                text += '\n';
            hasText = true;
            scrambled = scrambled && unscrambled(caretDecoded(group.value), text);
            continue;
        }
        if (inModeler && (group.code == kBodyVersionCode || group.code == kBodyFlagCode ||
                          group.code == kBodyIdCode))
            continue;
        appendDxfGroup(written, group.code, group.value);
        if (marker && trimmedGroup(group.value) == kModelerPart && !modelerSeen)
            inModeler = modelerSeen = true;
    }
    if (inModeler)
        endModelerPart();
    if (!hasText)
        return TextBody::kNone;
    if (!scrambled) {
        why = "its text holds characters that are not those of a body's text";
        return TextBody::kRefused;
    }
    text += '\n';
    std::vector<unsigned char> bytes;
    if (!acisBinaryOfText(text, bytes, why))
        return TextBody::kRefused;
    groups = std::move(written);
    binary = std::move(bytes);
    return TextBody::kConverted;
}

std::string_view newAcdsDataGroups() {
    static const std::string groups = [] {
        std::string text;
        const auto append = [&text](const auto& table, const std::string& number) {
            for (const Group& group : table)
                appendDxfGroup(text, group.code, *group.value != 0 ? group.value : number);
        };
        append(kSectionFlags, "");
        // Each schema of data: its number and name, the entity's handle (10) and the data
        // (15) its records give, and then its properties, which name it (95).
        for (size_t schema = 0; schema < std::size(kDataSchemas); ++schema) {
            const std::string number = std::to_string(schema);
            const Group head[] = {{0, "ACDSSCHEMA"},
                                  {90, ""},
                                  {1, kDataSchemas[schema][0]},
                                  {2, "AcDbDs::ID"},
                                  {280, "10"},
                                  {91, "8"},
                                  {2, kDataSchemas[schema][1]},
                                  {280, "15"},
                                  {91, "0"},
                                  {101, "ACDSRECORD"},
                                  {95, ""},
                                  {90, "2"}};
            append(head, number);
            append(kDataProperties, number);
        }
        append(kPropertySchemas, "");
        return text;
    }();
    return groups;
}

long long bodySchemaOf(std::string_view sectionGroups) {
    // An ACDSSCHEMA record: its number (90), then its name (1).
    DxfGroups reader(sectionGroups);
    DxfGroup group;
    bool inSchema = false;
    long long number = -1;
    while (reader.next(group) == DxfGroups::kGroup) {
        if (group.code == 0) {
            inSchema = trimmedGroup(group.value) == "ACDSSCHEMA";
            number = -1;
        } else if (inSchema && group.code == 90 && number < 0) {
            if (!dxfInteger(group.value, number))
                number = -1;
        } else if (inSchema && group.code == 1 &&
                   trimmedGroup(group.value) == "AcDb3DSolid_ASM_Data" && number >= 0) {
            return number;
        }
    }
    return -1;
}

} // namespace ovdb
