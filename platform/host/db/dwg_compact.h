/* dwg_compact.h - the compact encoding of the binary drawing file's items (format version 2
 * and later).
 *
 * The filer writes every item as its tag and a value of fixed width (db_filer.h). In the file
 * the same items are stored smaller: integers, handles and ids as variable-length numbers
 * (7 bits a byte, signed ones zigzag-mapped), lengths of texts and chunks likewise; doubles,
 * points and one-byte values as they are. An object's filed bytes, themselves items, are
 * stored compactly as a nested block of their own (tag kNestedItems), which expands back into
 * the chunk the filer wrote. Expanding a compact stream gives back exactly the bytes the filer
 * wrote, so reading goes on as for files of version 1. */
#pragma once

#include <cstddef>
#include <vector>

#include "rx_status.h"

namespace ovdb {

/* The compact form of the filer's items in fixed (the whole buffer); each offset in nested
 * (ascending) is the start of a chunk item whose bytes are items too and are compacted as a
 * nested block. Appends to compact. False (compact as it was) when fixed is not a whole
 * stream of items or an offset is not the start of a chunk item. */
bool compactItems(const std::vector<unsigned char>& fixed, const std::vector<size_t>& nested,
                  std::vector<unsigned char>& compact);

/* A nested block left compact by expandItems: where its empty chunk item stands in the
 * items, and its compact bytes (in the stream expanded). */
struct KeptBlock {
    size_t at;
    const unsigned char* data;
    size_t size;
};

/* The filer's items that a compact stream of size bytes holds, appended to fixed. eOk, or
 * eInvalidCount when the stream stops inside an item (a cut file) and eDwgCorrupt when it
 * holds an unknown tag or a value out of its type's range; fixed then holds the items before
 * the fault. With keptBlocks, nested blocks are left compact: each becomes an empty chunk
 * item and is appended to keptBlocks, to be expanded with expandNested when it is read. */
Acad::ErrorStatus expandItems(const unsigned char* compact, size_t size,
                              std::vector<unsigned char>& fixed,
                              std::vector<KeptBlock>* keptBlocks = nullptr);

/* As expandItems with keptBlocks, for the size bytes of a stream that goes on after them:
 * the items are expanded up to the end of the last whole chunk item (a nested block or a
 * chunk), and used says how many of the bytes that took (0 when the bytes hold no whole
 * chunk item); the rest is left for a later call with more bytes. eDwgCorrupt as
 * expandItems. */
Acad::ErrorStatus expandToLastChunk(const unsigned char* compact, size_t size,
                                    std::vector<unsigned char>& fixed,
                                    std::vector<KeptBlock>& keptBlocks, size_t& used);

/* The items of a nested block left compact (size bytes), written into room (roomSize bytes);
 * expandedSize says how many bytes they take, and the room holds them when that is at most
 * roomSize. The answers of expandItems. */
Acad::ErrorStatus expandNested(const unsigned char* block, size_t size, unsigned char* room,
                               size_t roomSize, size_t& expandedSize);

} // namespace ovdb
