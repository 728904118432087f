/* record_cache.h - the stored records of a table file kept in memory, in blocks read whole,
 * while the table is locked against writers (Table::lock): repeated reads of records (seeks
 * through a tag) then take no system call. The table drops the blocks on each of its own
 * writes to the file and when it unlocks. Internal to the engine. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ov::xbase {

class RecordCache {
public:
    /* The stored bytes of record recordNumber (from 1) of a file whose records of
     * recordLength bytes start at headerLength, reading the block that holds it when it is
     * not held; null when the file does not hold the whole record or cannot be read (the
     * caller then reads it as usual and reports the error). */
    const char* record(int fd, uint64_t headerLength, unsigned recordLength, uint32_t recordNumber);
    /* Forgets every block held. */
    void drop();

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t size = 0; /* the bytes the file held */
    };
    std::vector<Block> blocks_;
    size_t held_ = 0; /* bytes held in all blocks */
};

} // namespace ov::xbase
