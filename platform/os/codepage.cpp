/* codepage.cpp - text of the Windows 8-bit and double-byte code pages, through the C
 * library's iconv (see os_text.h). */
#include <stdio.h>
#include <string.h>

#include <memory>

#include "iconv_converter.h"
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
