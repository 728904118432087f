/* dxf_chunks.cpp - bytes in DXF: the hexadecimal text of binary chunks, and blocks of bytes
 * given as a size group and the chunks after it. */
#include "dxf_chunks.h"

#include <algorithm>

namespace ovdb {

namespace {

// A chunk holds at most 127 bytes, so a 300-byte block is written as chunks of 127, 127 and 46
// bytes.
const size_t kChunkBytes = 127;
const int kFirstInt64Code = 160, kLastInt64Code = 169;
const int kDigitsPerByte = 2, kBitsPerDigit = 4, kFirstLetterDigit = 10;

/* The value of a hexadecimal digit, or -1. */
int digitOf(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + kFirstLetterDigit;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + kFirstLetterDigit;
    return -1;
}

} // namespace

bool decodeHexChunk(std::string_view hex, unsigned char* out) {
    // An odd length is refused before the loop, so hex[i + 1] always stays inside the text.
    if (hex.size() % kDigitsPerByte != 0)
        return false;
    for (size_t i = 0; i < hex.size(); i += kDigitsPerByte) {
        const int high = digitOf(hex[i]), low = digitOf(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // The first digit is the high nibble: "3F" gives 3 << 4 | 15, which is 63.
        out[i / kDigitsPerByte] = (unsigned char)(high << kBitsPerDigit | low);
    }
    return true;
}

void SizedChunks::start(long long size) {
    // A negative size is clamped to 0, so started() stays false and take() refuses every chunk.
    m_size = std::max(size, 0LL);
    m_bytes.clear();
}

bool SizedChunks::take(const unsigned char* bytes, size_t size) {
    // Only the byte count is checked here, so a chunk taken while the block is one byte short can
    // overrun it.
    if (!wantsMore())
        return false;
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    return true;
}

std::vector<unsigned char> SizedChunks::release() {
    m_size = 0;
    std::vector<unsigned char> bytes = std::move(m_bytes);
    // Clearing puts the moved-from vector in a known empty state for the next start().
    m_bytes.clear();
    return bytes;
}

Acad::ErrorStatus dxfOutChunks(AcDbDxfFiler* filer, int sizeCode,
                               const std::vector<unsigned char>& bytes) {
    if (sizeCode >= kFirstInt64Code && sizeCode <= kLastInt64Code)
        filer->writeItem(sizeCode, (Adesk::Int64)bytes.size());
    else if (sizeCode != 0)
        filer->writeItem(sizeCode, (Adesk::Int32)bytes.size());
    for (size_t at = 0; at < bytes.size(); at += kChunkBytes) {
        ads_binary chunk;
        chunk.clen = (short)std::min(kChunkBytes, bytes.size() - at);
        // The chunk points into bytes; no copy is made here.
        chunk.buf = (char*)(bytes.data() + at);
        filer->writeItem(AcDb::kDxfBinaryChunk, chunk);
    }
    return filer->filerStatus();
}

} // namespace ovdb
