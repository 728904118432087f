/* record_cache.cpp - records of a locked table held in memory in blocks. */
#include "record_cache.h"

#include <cerrno>
#include <unistd.h>

namespace ov::xbase {

/* The bytes of file one block covers, and the most the cache holds before it starts over. */
static const size_t kCacheBlockBytes = 16 * 1024;
static const size_t kCacheLimitBytes = 64 * 1024 * 1024;

const char* RecordCache::record(int fd, uint64_t headerLength, unsigned recordLength,
                                uint32_t recordNumber) {
    if (recordLength == 0 || recordNumber == 0)
        return nullptr;
    /* A block holds whole records: as many as fit its bytes, at least one. */
    const size_t perBlock = recordLength < kCacheBlockBytes ? kCacheBlockBytes / recordLength : 1;
    const size_t index = (recordNumber - 1) / perBlock;
    const size_t within = ((recordNumber - 1) % perBlock) * recordLength;
    if (index < blocks_.size() && blocks_[index].bytes) {
        const Block& held = blocks_[index];
        return within + recordLength <= held.size ? held.bytes.get() + within : nullptr;
    }
    const size_t bytes = perBlock * recordLength;
    if (held_ + bytes > kCacheLimitBytes)
        drop();
    if (index >= blocks_.size())
        blocks_.resize(index + 1);
    Block& block = blocks_[index];
    block.bytes.reset(new char[bytes]);
    held_ += bytes;
    const uint64_t at = headerLength + uint64_t(index) * bytes;
    while (block.size < bytes) {
        const ssize_t got = pread(fd, block.bytes.get() + block.size, bytes - block.size,
                                  static_cast<off_t>(at + block.size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        block.size += static_cast<size_t>(got);
    }
    return within + recordLength <= block.size ? block.bytes.get() + within : nullptr;
}

void RecordCache::drop() {
    blocks_.clear();
    held_ = 0;
}

} // namespace ov::xbase
