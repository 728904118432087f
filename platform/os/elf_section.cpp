/* elf_section.cpp - one named section of a module file (elf_section.h). */
#include "elf_section.h"

#include <elf.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <vector>

namespace ov::os {

namespace {

const unsigned kMostSections = 4096;
const size_t kMostNameTable = 1u << 20;

struct FileCloser {
    void operator()(FILE* f) const { fclose(f); }
};

} // namespace

std::string readElfSection(const std::string& native, const char* name, size_t maxSize) {
    std::unique_ptr<FILE, FileCloser> f(fopen(native.c_str(), "rb"));
    if (!f)
        return std::string();
    auto readAt = [&](uint64_t offset, void* into, size_t size) {
        return fseek(f.get(), static_cast<long>(offset), SEEK_SET) == 0 &&
               fread(into, 1, size, f.get()) == size;
    };
    Elf64_Ehdr header;
    if (!readAt(0, &header, sizeof header) || memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_shnum == 0 || header.e_shnum >= kMostSections ||
        header.e_shstrndx >= header.e_shnum)
        return std::string();
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!readAt(header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr)))
        return std::string();
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    if (names.sh_size >= kMostNameTable)
        return std::string();
    std::string nameTable(names.sh_size, '\0');
    if (!readAt(names.sh_offset, &nameTable[0], nameTable.size()))
        return std::string();
    for (const Elf64_Shdr& s : sections) {
        if (s.sh_name >= nameTable.size() || strcmp(nameTable.c_str() + s.sh_name, name) != 0 ||
            s.sh_type != SHT_PROGBITS || s.sh_size > maxSize)
            continue;
        std::string found(s.sh_size, '\0');
        if (readAt(s.sh_offset, &found[0], found.size()))
            return found;
    }
    return std::string();
}

} // namespace ov::os
