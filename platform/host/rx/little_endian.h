/* little_endian.h - numbers appended to and read from bytes in little-endian order, as the
 * binary forms the host writes give them (proxy graphics, a solid's body in binary form). */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace ovrx {

/* Appends the 32 bits of the word, lowest byte first. */
inline void appendWord(std::vector<unsigned char>& bytes, std::uint32_t value) {
    for (unsigned shift = 0; shift < 32; shift += 8)
        bytes.push_back((unsigned char)(value >> shift));
}

/* Appends the 64 bits of the real (IEEE 754 double), lowest byte first. */
inline void appendReal(std::vector<unsigned char>& bytes, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (unsigned shift = 0; shift < 64; shift += 8)
        bytes.push_back((unsigned char)(bits >> shift));
}

/* The 32 bits of the word at bytes (four bytes there), lowest byte first. */
inline std::uint32_t wordAt(const unsigned char* bytes) {
    std::uint32_t value = 0;
    for (unsigned at = 0; at < 4; ++at)
        value |= (std::uint32_t)bytes[at] << (8 * at);
    return value;
}

/* The real (IEEE 754 double) at bytes (eight bytes there), lowest byte first. */
inline double realAt(const unsigned char* bytes) {
    std::uint64_t bits = 0;
    for (unsigned at = 0; at < 8; ++at)
        bits |= (std::uint64_t)bytes[at] << (8 * at);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace ovrx
