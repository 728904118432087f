/* elf_section.cpp - the ELF structure of a module file: its extents, one named section
 * (elf_section.h). */
#include "elf_section.h"

#include <elf.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

namespace ov::os {

namespace {

const unsigned kMostSections = 4096;
const size_t kMostNameTable = 1u << 20;
const size_t kMostDynamicEntries = 1u << 16;

struct FileCloser {
    void operator()(FILE* f) const { fclose(f); }
};

/* True when count entries of size bytes from offset end within a file of fileSize bytes
 * (no sum overflows). Counts and sizes come from 16-bit header fields and the entry types,
 * so their product does not overflow. */
bool fitsIn(uint64_t offset, uint64_t length, uint64_t fileSize) {
    return offset <= fileSize && length <= fileSize - offset;
}

/* Why a file of fileSize bytes misses what its headers place from offset for length bytes. */
std::string cutShort(const char* what, uint64_t offset, uint64_t length, uint64_t fileSize) {
    const uint64_t end = offset > UINT64_MAX - length ? UINT64_MAX : offset + length;
    return std::string("the file is cut short: ") + what + " reach byte " + std::to_string(end) +
           " of a file of " + std::to_string(fileSize) + " bytes";
}

/* The table of count entries at offset; false when the file cannot give it all. */
template <class Entry>
bool readTable(FILE* f, uint64_t offset, size_t count, std::vector<Entry>& table) {
    table.resize(count);
    return fseek(f, static_cast<long>(offset), SEEK_SET) == 0 &&
           fread(table.data(), sizeof(Entry), count, f) == count;
}

} // namespace

std::string elfFileShortfall(const std::string& native) {
    std::unique_ptr<FILE, FileCloser> f(fopen(native.c_str(), "rb"));
    struct stat st;
    if (!f || fstat(fileno(f.get()), &st) != 0)
        return std::string(); // the loader says why it cannot open it
    const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    Elf64_Ehdr header = {};
    const size_t headerRead = fread(&header, 1, sizeof header, f.get());
    if (headerRead < SELFMAG || memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return std::string(); // not an ELF file: the loader refuses it itself
    if (headerRead != sizeof header)
        return cutShort("the ELF header does", 0, sizeof header, fileSize);
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr))
        return std::string(); // not a module of this platform: the loader refuses it itself
    const uint64_t programHeaders = uint64_t(header.e_phnum) * sizeof(Elf64_Phdr);
    std::vector<Elf64_Phdr> segments;
    if (!fitsIn(header.e_phoff, programHeaders, fileSize) ||
        !readTable(f.get(), header.e_phoff, header.e_phnum, segments))
        return cutShort("its program headers", header.e_phoff, programHeaders, fileSize);
    for (const Elf64_Phdr& segment : segments) {
        if (!fitsIn(segment.p_offset, segment.p_filesz, fileSize))
            return cutShort("its segments", segment.p_offset, segment.p_filesz, fileSize);
    }
    if (header.e_shnum == 0 || header.e_shentsize != sizeof(Elf64_Shdr))
        return std::string();
    const uint64_t sectionHeaders = uint64_t(header.e_shnum) * sizeof(Elf64_Shdr);
    std::vector<Elf64_Shdr> sections;
    if (!fitsIn(header.e_shoff, sectionHeaders, fileSize) ||
        !readTable(f.get(), header.e_shoff, header.e_shnum, sections))
        return cutShort("its section headers", header.e_shoff, sectionHeaders, fileSize);
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_type != SHT_NOBITS && !fitsIn(section.sh_offset, section.sh_size, fileSize))
            return cutShort("its sections", section.sh_offset, section.sh_size, fileSize);
    }
    return std::string();
}

std::vector<std::string> elfNeededLibraries(const std::string& native) {
    std::vector<std::string> needed;
    std::unique_ptr<FILE, FileCloser> f(fopen(native.c_str(), "rb"));
    struct stat st;
    if (!f || fstat(fileno(f.get()), &st) != 0)
        return needed;
    const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    Elf64_Ehdr header = {};
    std::vector<Elf64_Phdr> segments;
    if (fread(&header, 1, sizeof header, f.get()) != sizeof header ||
        memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_phentsize != sizeof(Elf64_Phdr) ||
        !fitsIn(header.e_phoff, uint64_t(header.e_phnum) * sizeof(Elf64_Phdr), fileSize) ||
        !readTable(f.get(), header.e_phoff, header.e_phnum, segments))
        return needed;
    // The dynamic section, as its segment stores it in the file.
    std::vector<Elf64_Dyn> entries;
    for (const Elf64_Phdr& segment : segments)
        if (segment.p_type == PT_DYNAMIC && fitsIn(segment.p_offset, segment.p_filesz, fileSize) &&
            segment.p_filesz / sizeof(Elf64_Dyn) <= kMostDynamicEntries &&
            !readTable(f.get(), segment.p_offset, segment.p_filesz / sizeof(Elf64_Dyn), entries))
            return needed;
    uint64_t tableAddress = 0, tableSize = 0;
    std::vector<uint64_t> nameOffsets;
    for (const Elf64_Dyn& entry : entries) {
        if (entry.d_tag == DT_NULL)
            break;
        if (entry.d_tag == DT_NEEDED)
            nameOffsets.push_back(entry.d_un.d_val);
        else if (entry.d_tag == DT_STRTAB)
            tableAddress = entry.d_un.d_ptr;
        else if (entry.d_tag == DT_STRSZ)
            tableSize = entry.d_un.d_val;
    }
    // The string table is named by its address once loaded: found in the file through the
    // loaded segment that holds it.
    uint64_t tableOffset = UINT64_MAX;
    for (const Elf64_Phdr& segment : segments)
        if (segment.p_type == PT_LOAD && tableAddress >= segment.p_vaddr &&
            tableAddress - segment.p_vaddr < segment.p_filesz)
            tableOffset = tableAddress - segment.p_vaddr + segment.p_offset;
    std::vector<char> names;
    if (nameOffsets.empty() || tableSize == 0 || tableSize > kMostNameTable ||
        !fitsIn(tableOffset, tableSize, fileSize) ||
        !readTable(f.get(), tableOffset, tableSize, names))
        return needed;
    for (uint64_t offset : nameOffsets) {
        if (offset >= names.size())
            continue;
        const char* name = names.data() + offset;
        needed.emplace_back(name, strnlen(name, names.size() - offset));
    }
    return needed;
}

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
