/* codepage.cpp - text of the Windows 8-bit and double-byte code pages, through the C
 * library's iconv (see os_text.h). */
#include <errno.h>
#include <iconv.h>
#include <stdio.h>
#include <string.h>

#include <memory>

#include "os_text.h"

namespace ov::os {

namespace {

/* The code page tables and the other way round use when none is named. */
const unsigned kWesternCodePage = 1252;

/* The iconv name of a Windows code page. */
std::string iconvName(unsigned codePage) {
    static const struct {
        unsigned codePage;
        const char* name;
    } kNamed[] = {{10000, "MACINTOSH"}, {10007, "MAC-CYRILLIC"}, {10029, "MAC-CENTRALEUROPE"}};
    for (const auto& named : kNamed) {
        if (named.codePage == codePage)
            return named.name;
    }
    char name[16];
    snprintf(name, sizeof name, "CP%u", codePage);
    return name;
}

/* A conversion from one character set to another, closed when it goes. */
class Converter {
public:
    Converter(const std::string& to, const std::string& from)
        : handle_(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (ready())
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ready() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    /* Converts from in (advancing it) into out, until the input ends or a sequence cannot
     * be converted (in then points at it): false in the second case. */
    bool convert(const char** in, size_t* inLeft, std::string* out) {
        char buffer[256];
        while (*inLeft > 0) {
            char* at = buffer;
            size_t room = sizeof buffer;
            size_t done = iconv(handle_, const_cast<char**>(in), inLeft, &at, &room);
            out->append(buffer, size_t(at - buffer));
            if (done == size_t(-1) && errno != E2BIG) {
                iconv(handle_, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
        }
        return true;
    }

private:
    iconv_t handle_;
};

/* The code page to use: the one named when iconv knows it, else the western one. */
std::string knownPage(unsigned codePage) {
    std::string name = iconvName(codePage);
    Converter probe("WCHAR_T", name);
    return probe.ready() ? name : iconvName(kWesternCodePage);
}

/* The conversions of one code page both ways, kept for the thread's next text of the same
 * code page (opening them costs more than converting a field). */
struct PageConverters {
    unsigned codePage = 0;
    std::unique_ptr<Converter> toWide;
    std::unique_ptr<Converter> fromWide;
};

PageConverters& convertersOf(unsigned codePage) {
    thread_local PageConverters kept;
    if (!kept.toWide || kept.codePage != codePage) {
        std::string page = knownPage(codePage);
        kept.codePage = codePage;
        kept.toWide.reset(new Converter("WCHAR_T", page));
        kept.fromWide.reset(new Converter(page, "WCHAR_T"));
    }
    return kept;
}

} // namespace

std::wstring fromWindowsCodePage(const std::string& bytes, unsigned codePage) {
    Converter& converter = *convertersOf(codePage).toWide;
    std::string wide;
    const char* in = bytes.data();
    size_t left = bytes.size();
    while (converter.ready() && !converter.convert(&in, &left, &wide)) {
        /* A byte the code page leaves undefined stands for the character of the same code. */
        wchar_t same = static_cast<unsigned char>(*in);
        wide.append(reinterpret_cast<const char*>(&same), sizeof same);
        in++;
        left--;
    }
    return std::wstring(reinterpret_cast<const wchar_t*>(wide.data()),
                        wide.size() / sizeof(wchar_t));
}

std::string toWindowsCodePage(const std::wstring& text, unsigned codePage) {
    PageConverters& converters = convertersOf(codePage);
    std::string bytes;
    const char* in = reinterpret_cast<const char*>(text.data());
    size_t left = text.size() * sizeof(wchar_t);
    while (converters.fromWide->ready() && !converters.fromWide->convert(&in, &left, &bytes)) {
        /* The character of an undefined byte gives the byte back; any other character the
         * code page cannot hold becomes '?'. */
        wchar_t c;
        memcpy(&c, in, sizeof c);
        char byte = static_cast<char>(c);
        const char* probe = &byte;
        size_t probeLeft = 1;
        std::string ignored;
        bool undefined = c >= 0 && c < 0x100 && converters.toWide->ready() &&
                         !converters.toWide->convert(&probe, &probeLeft, &ignored);
        bytes += undefined ? byte : '?';
        in += sizeof(wchar_t);
        left -= sizeof(wchar_t);
    }
    return bytes;
}

} // namespace ov::os
