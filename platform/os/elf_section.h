/* elf_section.h - reads one named section of a module file, where the build writes the
 * records that Windows keeps as resources (version record, module resources). Private to
 * this library. */
#pragma once

#include <stddef.h>

#include <string>

namespace ov::os {

/* The bytes of the section called name in the 64-bit ELF file native, or "" when the file
 * cannot be read, is not such a file, has no such section or the section is larger than
 * maxSize. The file is read, never loaded: no code of it runs. */
std::string readElfSection(const std::string& native, const char* name, size_t maxSize);

} // namespace ov::os
