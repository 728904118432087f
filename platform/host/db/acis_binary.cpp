/* acis_binary.cpp - a solid's body data from its text form (SAT) to its binary form (SAB), record
 * by record, by the layout of each record type (acis_binary.h). */
#include "acis_binary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

#include "acis_binary_internal.h"
#include "dxf_groups.h"

namespace ovdb {

namespace {

using namespace acis;

/* The versions converted: the lowest whose text form gives each record its identifier and
 * counted strings, and the one written (whose layouts are those below). */
const long long kLowestVersion = 700;
const std::int32_t kBinaryVersion = 21800;
const char kBinarySignature[] = "ACIS BinaryFile";
const char kBinaryVersionName[] = "ACIS 218.00 NT";
// The header flags and the asmheader record's version that form carries.
const std::int32_t kBinaryFlags = 12;
const char kAsmHeaderVersion[] = "208.0.4.7009";
const char kAsmHeaderType[] = "asmheader";
// The end marker of the binary form: a type name of four parts.
const char* const kEndMarkerParts[] = {"End", "of", "ASM", "data"};

/* The kinds of fields after a record's attribute pointer and identifier. */
enum Kind : char {
    kFieldPointer = 'P',   // "$n"
    kFieldInteger = 'I',   // an integer
    kFieldReal = 'D',      // a real
    kFieldPosition = 'L',  // three reals
    kFieldDirection = 'V', // three reals
    kFieldFlag = 'B',      // one of two words, the first true
    kFieldInside = 'C',    // a flag given only when the flag before it is true
    kFieldInterval = 'N',  // "I" (infinite, false) or "F" and a real (true)
    kFieldString = 'S',    // "@n" and n bytes
    kFieldCount = 'X',     // an integer of the binary form alone (0 when the text has none)
    kFieldMatrix = 'T',    // a transform's 12 reals, its scale and its three words, which
                           // version 21800 of the binary form gives as one literal string
    kFieldSurface = 'U',   // an exact B-spline surface between braces (acis_binary.h)
    kFieldCurve = 'K',     // an exact B-spline curve between braces
};

/* The layout of a record type: its fields (Kind letters) and the words of its flags. */
struct Layout {
    const char* type;
    const char* fields;
    std::pair<const char*, const char*> flags[3];
};

const Layout kLayouts[] = {
    {"asmheader", "S", {}},
    {"body", "PPPP", {}},
    {"lump", "PPPP", {}},
    {"shell", "PPPPPP", {}},
    {"face", "PPPPPPBBC", {{"reversed", "forward"}, {"double", "single"}, {"in", "out"}}},
    {"loop", "PPPP", {}},
    {"coedge", "PPPPPBPXP", {{"reversed", "forward"}}},
    {"edge", "PPDPDPPBS", {{"reversed", "forward"}}},
    {"vertex", "PPXP", {}},
    {"point", "PL", {}},
    {"plane-surface", "PLVVBNNNN", {{"reverse_v", "forward_v"}}},
    {"cone-surface", "PLVVDNNDDDBNNNN", {{"reversed", "forward"}}},
    {"sphere-surface", "PLDVVBNNNN", {{"reverse_v", "forward_v"}}},
    {"torus-surface", "PLVDDVBNNNN", {{"reverse_v", "forward_v"}}},
    {"spline-surface", "PBUNNNN", {{"reversed", "forward"}}},
    {"straight-curve", "PLVNN", {}},
    {"ellipse-curve", "PLVVDNN", {}},
    {"intcurve-curve", "PBKNN", {{"reversed", "forward"}}},
    {"transform", "T", {}},
};

const Layout* layoutOf(std::string_view type) {
    for (const Layout& layout : kLayouts) {
        if (type == layout.type)
            return &layout;
    }
    return nullptr;
}

/* The conversion of one text: the header, then the records into records, refusing with why. */
class Converter {
public:
    explicit Converter(std::string_view text) : m_tokens(text) {}

    bool run(std::vector<unsigned char>& binary, std::string& why) {
        if (!header() || !records())
            return fail(why);
        Binary out(binary);
        out.raw(kBinarySignature, sizeof kBinarySignature - 1);
        out.int32(kBinaryVersion);
        out.int32(0);                            // the count of records, which readers do not need
        out.int32((std::int32_t)(m_bodies + 1)); // the bodies and the asmheader
        out.int32(kBinaryFlags);
        out.text(kString, m_product);
        out.text(kString, kBinaryVersionName);
        out.text(kString, m_date);
        for (double value : m_tolerances)
            out.tagged(value);
        if (m_addHeader) {
            out.typeName(kAsmHeaderType);
            out.tagged(kPointer, -1);
            out.tagged(kInteger, -1);
            out.text(kString, kAsmHeaderVersion);
            out.tag(kRecordEnd);
        }
        out.raw(m_records.data(), m_records.size());
        for (size_t part = 0; part < std::size(kEndMarkerParts); ++part)
            out.text(part + 1 < std::size(kEndMarkerParts) ? kTypePart : kTypeName,
                     kEndMarkerParts[part]);
        return true;
    }

private:
    bool fail(std::string& why) {
        why = m_why.empty() ? "the text is no body" : m_why;
        return false;
    }
    bool refuse(std::string why) {
        m_why = std::move(why);
        return false;
    }

    /* The header: version, counts and flags; product, format name and date; the units in
     * millimetres and the two tolerances. */
    bool header() {
        long long version = 0, ignored = 0;
        if (!dxfInteger(m_tokens.next(), version))
            return refuse("the header gives no version");
        if (version < kLowestVersion || version > kBinaryVersion)
            return refuse("version " + std::to_string(version) + " is not one converted");
        for (int count = 0; count < 3; ++count) { // records, bodies, flags
            if (!dxfInteger(m_tokens.next(), ignored))
                return refuse("the header's counts are no integers");
        }
        std::string_view formatName;
        if (!m_tokens.counted(m_product) || !m_tokens.counted(formatName) ||
            !m_tokens.counted(m_date) || m_product.size() > kLongestString ||
            m_date.size() > kLongestString)
            return refuse("the header's strings are not as the format gives them");
        for (double& value : m_tolerances) {
            if (!real(m_tokens.next(), value))
                return refuse("the header's units and tolerances are no numbers");
        }
        return true;
    }

    static bool real(std::string_view token, double& value) {
        return dxfReal(token, value) && std::isfinite(value);
    }

    /* The records up to the end marker, which nothing but blanks may follow. */
    bool records() {
        for (size_t index = 0;; ++index) {
            std::string_view token = m_tokens.next();
            if (token == "End-of-ACIS-data" || token == "End-of-ASM-data") {
                if (!m_tokens.next().empty())
                    return refuse("data follows the body (its history), which is not converted");
                break;
            }
            long long sequence = 0;
            if (token.size() > 1 && token[0] == '-' && dxfInteger(token.substr(1), sequence)) {
                if (sequence != (long long)index)
                    return refuse("record " + std::to_string(index) + " is numbered " +
                                  std::string(token));
                token = m_tokens.next();
            }
            if (token.empty())
                return refuse("the text ends without its end marker");
            if (!record(token, index))
                return false;
        }
        if (m_bodies == 0)
            return refuse("the text has no body record");
        if (m_highestPointer >= (long long)m_count)
            return refuse("a pointer names record " + std::to_string(m_highestPointer) +
                          ", which is not there");
        return true;
    }

    bool record(std::string_view type, size_t index) {
        const Layout* layout = layoutOf(type);
        if (layout == nullptr || type.size() > kLongestString)
            return refuse("a record of type " + std::string(type.substr(0, kLongestString)) +
                          " is not one converted");
        const bool asmHeader = type == kAsmHeaderType;
        if (index == 0)
            m_addHeader = !asmHeader;
        else if (asmHeader)
            return refuse("an asmheader record is not the first");
        Binary out(m_records);
        out.typeName(type);
        const std::string name(type);
        if (!pointer(out) || !integer(out))
            return refuse("record " + std::to_string(index) + " (" + name +
                          ") has no attribute pointer and identifier");
        bool lastFlag = false;
        size_t flag = 0;
        for (const char* kind = layout->fields; *kind != 0; ++kind) {
            if (!field((Kind)*kind, layout, flag, lastFlag, out))
                return refuse("record " + std::to_string(index) + " (" + name + ") " +
                              (m_why.empty() ? "is not as its type is laid out" : m_why));
        }
        if (m_tokens.next() != "#")
            return refuse("record " + std::to_string(index) + " (" + name +
                          ") does not end where its type ends");
        out.tag(kRecordEnd);
        m_bodies += type == "body" ? 1 : 0;
        ++m_count;
        return true;
    }

    bool field(Kind kind, const Layout* layout, size_t& flag, bool& lastFlag, Binary& out) {
        switch (kind) {
        case kFieldPointer:
            return pointer(out);
        case kFieldInteger:
            return integer(out);
        case kFieldReal: {
            double value = 0.0;
            if (!real(m_tokens.next(), value))
                return false;
            out.tagged(value);
            return true;
        }
        case kFieldPosition:
        case kFieldDirection: {
            double values[3];
            for (double& value : values) {
                if (!real(m_tokens.next(), value))
                    return false;
            }
            out.tag(kind == kFieldPosition ? kPosition : kDirection);
            for (double value : values)
                out.real(value);
            return true;
        }
        case kFieldInside:
            if (!lastFlag) {
                ++flag; // not given for a one-sided face
                return true;
            }
            [[fallthrough]];
        case kFieldFlag: {
            const auto& words = layout->flags[flag++];
            const std::string_view word = m_tokens.next();
            if (word != words.first && word != words.second)
                return false;
            lastFlag = word == words.first;
            out.tag(lastFlag ? kTrue : kFalse);
            return true;
        }
        case kFieldInterval: {
            const std::string_view word = m_tokens.next();
            if (word == "I") {
                out.tag(kFalse);
                return true;
            }
            double value = 0.0;
            if (word != "F" || !real(m_tokens.next(), value))
                return false;
            out.tag(kTrue);
            out.tagged(value);
            return true;
        }
        case kFieldString: {
            std::string_view value;
            if (!m_tokens.counted(value) || value.size() > kLongestString)
                return false;
            out.text(kString, value);
            return true;
        }
        case kFieldMatrix:
            return matrix(out);
        case kFieldSurface:
        case kFieldCurve:
            return splineBlock(m_tokens, out, kind == kFieldSurface, m_why);
        case kFieldCount: {
            long long value = 0;
            const bool given = dxfInteger(m_tokens.peek(), value);
            if (given && (value < INT32_MIN || value > INT32_MAX))
                return false;
            if (given)
                m_tokens.next();
            out.tagged(kInteger, (std::int32_t)value);
            return true;
        }
        }
        return false;
    }

    /* A transform: its rotation rows and translation, its scale, whether it rotates, reflects
     * and shears; written as the text gives them, blank-separated, a blank after the last. */
    bool matrix(Binary& out) {
        const size_t kReals = 13;
        const std::pair<const char*, const char*> kWords[] = {
            {"rotate", "no_rotate"}, {"reflect", "no_reflect"}, {"shear", "no_shear"}};
        std::string literal;
        for (size_t at = 0; at < kReals; ++at) {
            const std::string_view token = m_tokens.next();
            double value = 0.0;
            if (!real(token, value))
                return false;
            literal.append(token).append(" ");
        }
        for (const auto& words : kWords) {
            const std::string_view word = m_tokens.next();
            if (word != words.first && word != words.second)
                return false;
            literal.append(word).append(" ");
        }
        out.tag(kLiteral);
        out.int32((std::int32_t)literal.size());
        out.raw(literal.data(), literal.size());
        return true;
    }

    /* "$n": a pointer to record n, or none (-1); shifted past an added asmheader. */
    bool pointer(Binary& out) {
        const std::string_view token = m_tokens.next();
        long long target = 0;
        if (token.size() < 2 || token[0] != '$' || !dxfInteger(token.substr(1), target) ||
            target < -1 || target >= INT32_MAX)
            return false;
        m_highestPointer = std::max(m_highestPointer, target);
        out.tagged(kPointer, (std::int32_t)(target >= 0 && m_addHeader ? target + 1 : target));
        return true;
    }

    bool integer(Binary& out) {
        long long value = 0;
        if (!dxfInteger(m_tokens.next(), value) || value < INT32_MIN || value > INT32_MAX)
            return false;
        out.tagged(kInteger, (std::int32_t)value);
        return true;
    }

    Tokens m_tokens;
    std::string_view m_product, m_date;
    double m_tolerances[3] = {}; // the units in millimetres, the resolution, the normal's
    std::vector<unsigned char> m_records;
    bool m_addHeader = false;
    size_t m_bodies = 0, m_count = 0;
    long long m_highestPointer = -1;
    std::string m_why;
};

} // namespace

bool acisBinaryOfText(std::string_view text, std::vector<unsigned char>& binary, std::string& why) {
    binary.clear();
    Converter converter(text);
    if (converter.run(binary, why))
        return true;
    binary.clear();
    return false;
}

} // namespace ovdb
