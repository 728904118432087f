/* key_list.cpp - the sorted entries of an index tag, in blocks. */
#include "key_list.h"

#include <cstring>

namespace ov::xbase {

/* Blocks are split in two when they grow past this many entries. */
static const size_t kBlockLimit = 1024;

/* The keys' bytes compared as memcmp compares them (<0, 0, >0), eight and then four bytes at a
 * time: the search of a tag compares short keys many times, where a call of memcmp costs more
 * than the comparison. */
template <class Word>
static inline int compareKeyWords(const unsigned char* a, const unsigned char* b) {
    // memcpy loads a Word from the key bytes whatever their alignment, so keys packed at any
    // offset in a block can be read this way.
    Word left, right;
    std::memcpy(&left, a, sizeof left);
    std::memcpy(&right, b, sizeof right);
    if (left == right)
        return 0;
    /* The first byte is the most significant in memcmp's order. */
    if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        if constexpr (sizeof(Word) == sizeof(uint64_t)) {
            // On a little-endian machine the first byte lands lowest, so the words are
            // byte-swapped to put it on top. For example, bytes 01 02 against 02 01 load as 0x0201
            // and 0x0102, which is the wrong order; after the swap they compare as 0x0102 <
            // 0x0201, matching memcmp.
            left = Word(__builtin_bswap64(uint64_t(left)));
            right = Word(__builtin_bswap64(uint64_t(right)));
        } else {
            left = Word(__builtin_bswap32(uint32_t(left)));
            right = Word(__builtin_bswap32(uint32_t(right)));
        }
    }
    // The words are known to differ here, so the result is -1 or 1, never 0.
    return left < right ? -1 : 1;
}

static inline int compareKeyBytes(const unsigned char* a, const unsigned char* b, unsigned length) {
    unsigned at = 0;
    // A 13-byte key is compared as one 8-byte word at offset 0, one 4-byte word at 8, and then
    // byte 12 alone.
    for (; at + sizeof(uint64_t) <= length; at += sizeof(uint64_t)) {
        if (int order = compareKeyWords<uint64_t>(a + at, b + at))
            return order;
    }
    if (at + sizeof(uint32_t) <= length) {
        if (int order = compareKeyWords<uint32_t>(a + at, b + at))
            return order;
        at += sizeof(uint32_t);
    }
    for (; at < length; at++) {
        if (a[at] != b[at])
            return a[at] < b[at] ? -1 : 1;
    }
    return 0;
}

void KeyList::clear() {
    blocks_.clear();
    size_ = 0;
}

// Blocks of the two lists may be split differently, so the entries are walked position by position
// rather than block by block.
bool KeyList::sameEntries(const KeyList& other) const {
    if (size_ != other.size_ || keyLength_ != other.keyLength_)
        return false;
    Position mine = begin(), theirs = other.begin();
    // Both positions advance together; since the sizes are equal, theirs reaches its end exactly
    // when mine does.
    for (; !atEnd(mine); next(&mine), other.next(&theirs)) {
        if (recordNumber(mine) != other.recordNumber(theirs) ||
            std::memcmp(key(mine), other.key(theirs), keyLength_) != 0)
            return false;
    }
    return true;
}

KeyList::Position KeyList::last() const {
    if (blocks_.empty())
        return end();
    // No block is ever empty: erase drops an emptied block and split leaves both halves non-empty,
    // so the last block always has a last entry.
    return Position{blocks_.size() - 1, blocks_.back().records.size() - 1};
}

bool KeyList::next(Position* at) const {
    if (atEnd(*at))
        return false;
    // Stepping past a block's last entry moves to entry 0 of the next block; past the final block
    // this gives {blocks_.size(), 0}, which is end().
    if (++at->entry >= blocks_[at->block].records.size()) {
        at->block++;
        at->entry = 0;
    }
    return true;
}

// From end() (entry 0, block count), this reaches the last entry of the last block; from begin()
// it returns false.
bool KeyList::previous(Position* at) const {
    if (at->entry > 0) {
        at->entry--;
        return true;
    }
    if (at->block == 0)
        return false;
    at->block--;
    at->entry = blocks_[at->block].records.size() - 1;
    return true;
}

const unsigned char* KeyList::key(Position at) const {
    // Keys are stored back to back, keyLength_ bytes each: with key length 10, entry 3 starts at
    // byte 30 of its block.
    return blocks_[at.block].keys.data() + at.entry * keyLength_;
}

uint32_t KeyList::recordNumber(Position at) const {
    return blocks_[at.block].records[at.entry];
}

int KeyList::compare(const unsigned char* key, uint32_t recordNumber, Position at) const {
    // The order is the key bytes first, then the record number breaks ties, the same order
    // lowerBound and insert keep.
    int result = compareKeyBytes(key, this->key(at), keyLength_);
    if (result != 0)
        return result;
    uint32_t other = this->recordNumber(at);
    return recordNumber < other ? -1 : recordNumber > other ? 1 : 0;
}

KeyList::Position KeyList::lowerBound(const unsigned char* key, uint32_t recordNumber) const {
    /* Whether the entry of the block lies before (key, recordNumber). */
    auto before = [&](const Block& block, size_t entry) {
        int order = compareKeyBytes(block.keys.data() + entry * keyLength_, key, keyLength_);
        return order < 0 || (order == 0 && block.records[entry] < recordNumber);
    };
    /* The first block whose last entry is not before the entry sought. */
    size_t low = 0, high = blocks_.size();
    // Blocks are ordered, so testing each block's last entry finds the one block that can hold the
    // first entry not before the sought one.
    while (low < high) {
        size_t middle = (low + high) / 2;
        const Block& block = blocks_[middle];
        if (before(block, block.records.size() - 1))
            low = middle + 1;
        else
            high = middle;
    }
    // Every entry lies before the one sought.
    if (low == blocks_.size())
        return end();
    const Block& block = blocks_[low];
    size_t first = 0, count = block.records.size();
    // This search ends inside the block, because its last entry is known not to be before the one
    // sought.
    while (first < count) {
        size_t middle = (first + count) / 2;
        if (before(block, middle))
            first = middle + 1;
        else
            count = middle;
    }
    return Position{low, first};
}

void KeyList::split(size_t block) {
    Block& full = blocks_[block];
    // A block of 1025 entries keeps 512 and moves 513 to the new block after it.
    size_t half = full.records.size() / 2;
    Block upper;
    upper.keys.assign(full.keys.begin() + long(half * keyLength_), full.keys.end());
    upper.records.assign(full.records.begin() + long(half), full.records.end());
    full.keys.resize(half * keyLength_);
    full.records.resize(half);
    // Later blocks shift up one index, which is why positions do not survive an insert.
    blocks_.insert(blocks_.begin() + long(block) + 1, std::move(upper));
}

void KeyList::insert(const unsigned char* key, uint32_t recordNumber) {
    Position at = lowerBound(key, recordNumber);
    // end() means the entry is greater than every entry, so append adds it and starts a new block
    // when the last one is full.
    if (atEnd(at)) {
        append(key, recordNumber);
        return;
    }
    Block& block = blocks_[at.block];
    block.keys.insert(block.keys.begin() + long(at.entry * keyLength_), key, key + keyLength_);
    block.records.insert(block.records.begin() + long(at.entry), recordNumber);
    size_++;
    // Only a block that has grown to 1025 entries is split, so blocks stay at 1024 entries or
    // fewer.
    if (block.records.size() > kBlockLimit)
        split(at.block);
}

bool KeyList::erase(const unsigned char* key, uint32_t recordNumber) {
    Position at = lowerBound(key, recordNumber);
    // The lowerBound position is only a candidate, so the entry must compare equal too; among
    // duplicate entries, just the first one is removed.
    if (atEnd(at) || compare(key, recordNumber, at) != 0)
        return false;
    Block& block = blocks_[at.block];
    auto keyStart = block.keys.begin() + long(at.entry * keyLength_);
    block.keys.erase(keyStart, keyStart + keyLength_);
    block.records.erase(block.records.begin() + long(at.entry));
    size_--;
    // Dropping the emptied block keeps every block non-empty, which last, previous and lowerBound
    // rely on.
    if (block.records.empty())
        blocks_.erase(blocks_.begin() + long(at.block));
    return true;
}

void KeyList::append(const unsigned char* key, uint32_t recordNumber) {
    // append never splits a block: it fills the last block up to kBlockLimit and then opens a new
    // one. The order of entries is not checked here.
    if (blocks_.empty() || blocks_.back().records.size() >= kBlockLimit)
        blocks_.emplace_back();
    Block& block = blocks_.back();
    block.keys.insert(block.keys.end(), key, key + keyLength_);
    block.records.push_back(recordNumber);
    size_++;
}

} // namespace ov::xbase
