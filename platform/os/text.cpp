/* text.cpp - UTF-8, Latin-1, wide and terminal text conversions (see os_text.h). */
#include "os_text.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "case_folds.h"
#include "iconv_converter.h"

namespace ov::os {

std::string toUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        unsigned long c = static_cast<unsigned long>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            if (c >= 0xD800 && c <= 0xDFFF) {
                out += '?';
                continue;
            }
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += '?';
        }
    }
    return out;
}

/* Length of the valid UTF-8 sequence at s[i] and its code point, or 0 when the bytes there
 * are not a valid, shortest-form sequence. */
static size_t decodeUtf8(const std::string& s, size_t i, unsigned long* code) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t len;
    unsigned long c;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        c = b & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (size_t k = 1; k < len; k++) {
        unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (t & 0x3F);
    }
    static const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *code = c;
    return len;
}

std::wstring fromUtf8(const std::string& bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        unsigned long code;
        size_t len;
        if (b < 0x80) {
            out += static_cast<wchar_t>(b);
            i++;
        } else if ((len = decodeUtf8(bytes, i, &code)) != 0) {
            out += static_cast<wchar_t>(code);
            i += len;
        } else {
            out += static_cast<wchar_t>(b); /* Latin-1 */
            i++;
        }
    }
    return out;
}

/* The UTF-8 locale of the C library, made once, whose case mapping covers every script
 * whatever locale the program runs in; null where it is missing (the program's locale then
 * folds). */
static locale_t utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return locale;
}

wchar_t foldCase(wchar_t c) {
    if (c >= L'A' && c <= L'Z')
        return c - L'A' + L'a';
    if (c < 0x80)
        return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    const locale_t utf8 = utf8Locale();
    const wint_t wide = static_cast<wint_t>(c);
    return static_cast<wchar_t>(utf8 != locale_t(nullptr) ? towlower_l(wide, utf8)
                                                          : std::towlower(wide));
}

bool equalIgnoringCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (foldCase(a[i]) != foldCase(b[i]))
            return false;
    return true;
}

namespace {

constexpr const char* kUtf8 = "UTF-8";
// The character set the C locale names: ASCII, which says nothing of the terminal.
constexpr const char* kAscii = "ANSI_X3.4-1968";

bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/* The terminal's character set, from the locale the environment names (the program's own
 * locale left as it is); UTF-8 where that is UTF-8, ASCII alone or no locale installed. */
const std::string& terminalCharset() {
    static const std::string charset = [] {
        std::string name = kUtf8;
        const locale_t named = newlocale(LC_CTYPE_MASK, "", locale_t(0));
        if (named != locale_t(0)) {
            const char* codeset = nl_langinfo_l(CODESET, named);
            if (codeset != nullptr && *codeset != '\0' && std::strcmp(codeset, kAscii) != 0)
                name = codeset;
            freelocale(named);
        }
        return name;
    }();
    return charset;
}

bool utf8Terminal() {
    return terminalCharset() == kUtf8;
}

constexpr const char* kLatin1 = "ISO-8859-1";
/* The bytes below this one are ASCII, in UTF-8 a character each. */
constexpr unsigned char kFirstNonAscii = 0x80;
/* The lead bytes of UTF-8's two-byte characters U+0080 to U+00FF, Latin-1's upper half. */
constexpr unsigned char kLatin1Leads[] = {0xC2, 0xC3};

bool isAscii(char c) {
    return static_cast<unsigned char>(c) < kFirstNonAscii;
}

/* Passes over a character the terminal's set cannot show, or a byte that starts none. */
void passOver(const char** in, size_t* left) {
    do {
        ++*in;
        --*left;
    } while (*left > 0 && continuationByte(**in));
}

/* Appends UTF-8 text in the converter's set, a character it cannot show (or a byte that
 * starts none) as '?'. */
void convertRun(Converter& converter, const char* in, size_t left, std::string* out) {
    while (!converter.convert(&in, &left, out)) {
        *out += '?';
        passOver(&in, &left);
    }
}

/* UTF-8 text in Latin-1, what it cannot show as '?', as the converter would write it: each
 * character of Latin-1's upper half is a two-byte one of the two leads. In one pass, as no
 * character takes more bytes in Latin-1 than in UTF-8. */
std::string latin1Text(const std::string& utf8) {
    std::string bytes(utf8.size(), '\0');
    char* out = &bytes[0];
    const char* in = utf8.data();
    const char* const end = in + utf8.size();
    while (in < end) {
        const unsigned char lead = static_cast<unsigned char>(*in);
        if (lead < kFirstNonAscii) {
            *out++ = *in++;
        } else if ((lead == kLatin1Leads[0] || lead == kLatin1Leads[1]) && end - in >= 2 &&
                   continuationByte(in[1])) {
            *out++ = static_cast<char>(((lead & 0x1F) << 6) | (in[1] & 0x3F));
            in += 2;
        } else {
            *out++ = '?';
            do
                ++in;
            while (in < end && continuationByte(*in));
        }
    }
    bytes.resize(static_cast<size_t>(out - bytes.data()));
    return bytes;
}

/* The conversion to the terminal's set, opened once a thread. Latin-1 is written without the
 * converter; where another set writes ASCII as it stands (as nearly all do; asked of the
 * converter once), runs of ASCII pass straight and only the runs between are converted. */
class TerminalOutput {
public:
    TerminalOutput()
        : m_latin1(terminalCharset() == kLatin1), m_converter(terminalCharset(), kUtf8) {
        std::string ascii;
        for (int c = 1; c < kFirstNonAscii; c++)
            ascii += static_cast<char>(c);
        std::string converted;
        const char* in = ascii.data();
        size_t left = ascii.size();
        m_asciiStraight = m_converter.ready() && m_converter.convert(&in, &left, &converted) &&
                          converted == ascii;
    }
    /* False when the terminal's set has no converter (text is then written as it stands). */
    bool ready() const { return m_latin1 || m_converter.ready(); }
    std::string convert(const std::string& utf8) {
        if (m_latin1)
            return latin1Text(utf8);
        std::string bytes;
        bytes.reserve(utf8.size());
        if (!m_asciiStraight) {
            convertRun(m_converter, utf8.data(), utf8.size(), &bytes);
            return bytes;
        }
        for (size_t at = 0; at < utf8.size();) {
            size_t end = at;
            while (end < utf8.size() && isAscii(utf8[end]))
                end++;
            bytes.append(utf8, at, end - at);
            at = end;
            while (end < utf8.size() && !isAscii(utf8[end]))
                end++;
            convertRun(m_converter, utf8.data() + at, end - at, &bytes);
            at = end;
        }
        return bytes;
    }

private:
    bool m_latin1;
    bool m_asciiStraight = false;
    Converter m_converter;
};

} // namespace

std::string toTerminal(const std::string& utf8, int fd) {
    if (utf8Terminal() || !isatty(fd))
        return utf8;
    thread_local TerminalOutput output;
    return output.ready() ? output.convert(utf8) : utf8;
}

TerminalInput::TerminalInput() {
    if (!utf8Terminal())
        m_toUtf8 = std::make_unique<Converter>(kUtf8, terminalCharset());
}

TerminalInput::~TerminalInput() = default;

std::string TerminalInput::decode(const std::string& bytes) {
    if (!m_toUtf8 || !m_toUtf8->ready())
        return bytes;
    const std::string whole = m_cut + bytes;
    m_cut.clear();
    std::string text;
    const char* in = whole.data();
    size_t left = whole.size();
    while (!m_toUtf8->convert(&in, &left, &text)) {
        if (errno == EINVAL) { // the rest comes with the next piece
            m_cut.assign(in, left);
            break;
        }
        text += *in++;
        --left;
    }
    return text;
}

/* Wide text folded by full Unicode case folding: each character as foldCase folds it, save
 * those kCaseFolds holds (final sigma, a capital I with a dot, the sharp s ...), which fold to
 * the characters it gives. */
static std::wstring foldedWide(const std::wstring& text) {
    std::wstring folded;
    folded.reserve(text.size());
    for (wchar_t c : text) {
        const char32_t code = static_cast<char32_t>(c);
        const CaseFold* special = std::lower_bound(
            std::begin(kCaseFolds), std::end(kCaseFolds), code,
            [](const CaseFold& fold, char32_t wanted) { return fold.code < wanted; });
        if (special == std::end(kCaseFolds) || special->code != code) {
            folded += foldCase(c);
            continue;
        }
        for (size_t i = 0; i < kLongestFold && special->folded[i] != 0; ++i)
            folded += static_cast<wchar_t>(special->folded[i]);
    }
    return folded;
}

tstring foldedText(tstring text) {
#ifdef _UNICODE
    return foldedWide(text);
#else
    // Folded by character, not by byte: the bytes of a UTF-8 letter fold as a whole.
    return toUtf8(foldedWide(fromUtf8(text)));
#endif
}

#ifdef _UNICODE
std::string toDisk(const tstring& text) {
    return toUtf8(text);
}
tstring fromDisk(const std::string& bytes) {
    return fromUtf8(bytes);
}
tstring fromCodePage(const char* bytes) {
    return bytes ? fromUtf8(bytes) : tstring();
}
std::string toCodePage(const TCHAR* text) {
    return text ? toUtf8(text) : std::string();
}
#else
std::string toDisk(const tstring& text) {
    return text;
}
tstring fromDisk(const std::string& bytes) {
    return bytes;
}
tstring fromCodePage(const char* bytes) {
    return bytes ? tstring(bytes) : tstring();
}
std::string toCodePage(const TCHAR* text) {
    return text ? std::string(text) : std::string();
}
#endif

} // namespace ov::os
