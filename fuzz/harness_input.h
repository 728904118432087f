/* harness_input.h - what the fuzz harnesses share: a scratch folder of the process for the
 * files they hand to the readers, and inputs that carry two files. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ovfuzz {

/* The native path of a file of that name in the process's scratch folder (made on first
 * use, removed when the process ends). */
std::string scratchPath(const char* name);

/* Writes the bytes to the scratch file of that name (replacing it); answers its native
 * path. Aborts when the file cannot be written: the harness could test nothing. */
std::string writeScratch(const char* name, const uint8_t* data, size_t size);

/* The bytes of a file; empty when it cannot be read. */
std::vector<uint8_t> readFile(const std::string& path);

/* An input that carries two files: a 4-byte little-endian length of the first, the first,
 * then the second (the rest). A length beyond the input takes the rest for the first. */
struct TwoFiles {
    const uint8_t* first;
    size_t firstSize;
    const uint8_t* second;
    size_t secondSize;
};
TwoFiles splitTwoFiles(const uint8_t* data, size_t size);

/* The folder the harness program lies in (where the build puts the modules too). */
std::string programFolder();

} // namespace ovfuzz
