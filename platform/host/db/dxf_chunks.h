/* dxf_chunks.h - bytes in DXF: a binary chunk (group 310 and its kin) is hexadecimal text of
 * at most 127 bytes, and a block of bytes larger than that is given as a group of its size
 * followed by as many chunks as make it up (proxy graphics, a proxy's data). One decoder of the
 * text, one reader of a sized block and one writer of it serve every place that meets them. */
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "db_dxffiler.h"

namespace ovdb {

/* Decodes a chunk's hexadecimal text (two digits of either case a byte) into out, which has
 * room for hex.size() / 2 bytes. False for a text of odd length or with another character
 * (out may then be partly written). */
bool decodeHexChunk(std::string_view hex, unsigned char* out);

/* A block of bytes given as a size group and the chunks after it, read chunk by chunk: start
 * with the size, then take chunks while more are owed. The block is whole when exactly its
 * size came; a chunk that goes past it spoils the block (never whole). */
class SizedChunks {
public:
    /* Starts a block of size bytes, dropping what was taken before; a size below 1 starts
     * none. */
    void start(long long size);
    /* True when a block was started (and not released since). */
    bool started() const { return m_size > 0; }
    /* True while fewer bytes than the started block's size have come. */
    bool wantsMore() const { return started() && (long long)m_bytes.size() < m_size; }
    /* Appends a chunk's bytes while wantsMore(); false, nothing taken, otherwise. */
    bool take(const unsigned char* bytes, size_t size);
    /* True when exactly the started block's size came. */
    bool whole() const { return started() && (long long)m_bytes.size() == m_size; }
    /* True when the chunks went past the size. */
    bool overrun() const { return started() && (long long)m_bytes.size() > m_size; }
    /* True when no chunk came yet. */
    bool empty() const { return m_bytes.empty(); }
    /* The bytes taken, leaving no block started. */
    std::vector<unsigned char> release();

private:
    long long m_size = 0;
    std::vector<unsigned char> m_bytes;
};

/* Writes bytes as DXF binary chunks (310, 127 bytes each) after a group of the code giving
 * their size (an Int64 for codes 160 to 169, else an Int32; no size group for code 0).
 * Answers the filer's status. */
Acad::ErrorStatus dxfOutChunks(AcDbDxfFiler* filer, int sizeCode,
                               const std::vector<unsigned char>& bytes);

} // namespace ovdb
