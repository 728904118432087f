/* elf_section.h - reads the ELF structure of a module file without loading it: whether the
 * file holds everything its headers describe, the libraries it needs, and one named section, where
 * the build writes the records that Windows keeps as resources (version record, module resources).
 * Private to this library. */
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

namespace ov::os {

/* The bytes of the section called name in the 64-bit ELF file native, or "" when the file
 * cannot be read, is not such a file, has no such section or the section is larger than
 * maxSize. The file is read, never loaded: no code of it runs. */
std::string readElfSection(const std::string& native, const char* name, size_t maxSize);

/* Empty when the 64-bit ELF file native holds every byte its headers place in it (program
 * headers and the segments they map, section headers and the sections stored in the file);
 * else why not. The system's dynamic linker maps a module's segments as they are, so a file
 * cut short would fault in the loader when it touches a page beyond the file's end. */
std::string elfFileShortfall(const std::string& native);

/* The names of the libraries the 64-bit ELF file native needs (its dynamic section's
 * DT_NEEDED entries), in order; none when the file cannot be read, is not such a file or
 * holds no dynamic section whole. The file is read, never loaded. */
std::vector<std::string> elfNeededLibraries(const std::string& native);

} // namespace ov::os
