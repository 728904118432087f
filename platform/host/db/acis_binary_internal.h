/* acis_binary_internal.h - the pieces the conversion of a body's text form to its binary form
 * (acis_binary.h) shares between its files: the tokens of the text, the values of the binary
 * form, and the conversion of an exact B-spline subtype block. */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dxf_groups.h"
#include "little_endian.h"

namespace ovdb::acis {

/* The tags of the binary form's values. */
enum Tag : unsigned char {
    kInteger = 0x04,
    kReal = 0x06,
    kString = 0x07,
    kTrue = 0x0A,
    kFalse = 0x0B,
    kPointer = 0x0C,
    kTypeName = 0x0D, // the last part of a record's type name, and an identifier word
    kTypePart = 0x0E, // a part before it ("plane" of "plane-surface")
    kSubtypeOpen = 0x0F,
    kSubtypeClose = 0x10,
    kRecordEnd = 0x11,
    kLiteral = 0x12,   // a string of four bytes of length
    kPosition = 0x13,  // three reals
    kDirection = 0x14, // three reals
    kEnumeration = 0x15,
};

// A string of the binary form gives its length in one byte.
const size_t kLongestString = 255;

inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/* The tokens of the text form: runs of other characters than blanks, a '#' (which ends a
 * record) a token of its own, and counted strings taken whole. */
class Tokens {
public:
    explicit Tokens(std::string_view text) : m_text(text) {}
    /* The next token, taken; empty at the end of the text. */
    std::string_view next() {
        std::string_view token = peek();
        m_at = m_tokenEnd;
        return token;
    }
    /* The next token, left to take. */
    std::string_view peek() {
        size_t at = m_at;
        while (at < m_text.size() && isBlank(m_text[at]))
            ++at;
        size_t end = at;
        if (end < m_text.size() && m_text[end] == '#')
            ++end;
        else
            while (end < m_text.size() && !isBlank(m_text[end]) && m_text[end] != '#')
                ++end;
        m_tokenEnd = end;
        return m_text.substr(at, end - at);
    }
    /* The characters not yet taken, which bound what the rest of the text can hold. */
    size_t left() const { return m_text.size() - m_at; }
    /* A counted string ("@n", one blank, n bytes) into value; false when none is there. */
    bool counted(std::string_view& value) {
        const std::string_view count = next();
        long long size = 0;
        if (count.size() < 2 || count[0] != '@' || !dxfInteger(count.substr(1), size) || size < 0 ||
            m_at >= m_text.size() || !isBlank(m_text[m_at]) ||
            (unsigned long long)size > m_text.size() - m_at - 1)
            return false;
        value = m_text.substr(m_at + 1, (size_t)size);
        m_at += 1 + (size_t)size;
        return true;
    }

private:
    std::string_view m_text;
    size_t m_at = 0;
    size_t m_tokenEnd = 0;
};

/* The bytes of the binary form, little-endian. */
class Binary {
public:
    explicit Binary(std::vector<unsigned char>& out) : m_out(out) {}
    void tag(Tag tag) { m_out.push_back(tag); }
    void raw(const void* bytes, size_t size) {
        const auto* at = static_cast<const unsigned char*>(bytes);
        m_out.insert(m_out.end(), at, at + size);
    }
    void int32(std::int32_t value) { ovrx::appendWord(m_out, (std::uint32_t)value); }
    void real(double value) { ovrx::appendReal(m_out, value); }
    void tagged(Tag kind, std::int32_t value) {
        tag(kind);
        int32(value);
    }
    void tagged(double value) {
        tag(kReal);
        real(value);
    }
    /* A value of one byte of length; the caller keeps it within kLongestString. */
    void text(Tag kind, std::string_view value) {
        tag(kind);
        m_out.push_back((unsigned char)value.size());
        raw(value.data(), value.size());
    }
    /* An identifier word ("exact_spl_sur", "nubs") of a subtype block. */
    void word(std::string_view value) { text(kTypeName, value); }
    void enumeration(std::int32_t value) { tagged(kEnumeration, value); }
    /* A record's type name: its parts before the last as kTypePart, the last as kTypeName. */
    void typeName(std::string_view name) {
        size_t dash;
        while ((dash = name.find('-')) != std::string_view::npos) {
            text(kTypePart, name.substr(0, dash));
            name.remove_prefix(dash + 1);
        }
        text(kTypeName, name);
    }

private:
    std::vector<unsigned char>& m_out;
};

/* An exact B-spline subtype block of a spline-surface (surface true) or an intcurve-curve, its
 * text ("{" to "}") taken from tokens into out in the binary form, as acis_binary.h describes
 * them; the parts a text of an earlier version leaves out after the fit tolerance written as
 * that form has them (the discontinuities from the knots). False when the block breaks its
 * layout, with why set to a reason when it is a subtype or form that is not converted. */
bool splineBlock(Tokens& tokens, Binary& out, bool surface, std::string& why);

} // namespace ovdb::acis
