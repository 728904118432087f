/* key_list.h - the keys of one index tag in memory: (key, record number) entries kept in
 * ascending order of key bytes, then record number, in blocks of bounded size so that an
 * insert or an erase moves at most one block. Internal to the engine. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ov::xbase {

class KeyList {
public:
    /* A place in the list: block and entry. The end is {blockCount, 0}. Positions are
     * invalidated by insert and erase. */
    struct Position {
        size_t block = 0;
        size_t entry = 0;
    };

    explicit KeyList(unsigned keyLength) : keyLength_(keyLength) {}

    unsigned keyLength() const { return keyLength_; }
    size_t size() const { return size_; }
    void clear();

    Position begin() const { return Position{0, 0}; }
    Position end() const { return Position{blocks_.size(), 0}; }
    bool atEnd(Position at) const { return at.block >= blocks_.size(); }
    /* The last entry; end() when the list is empty. */
    Position last() const;
    /* Moves to the next or the previous entry: false (position unchanged) when there is
     * none. next from the last entry gives end() and true. */
    bool next(Position* at) const;
    bool previous(Position* at) const;

    /* The entry at a position that is not the end. */
    const unsigned char* key(Position at) const;
    uint32_t recordNumber(Position at) const;

    /* The first entry not less than (key, recordNumber); end() when none. */
    Position lowerBound(const unsigned char* key, uint32_t recordNumber) const;
    /* Adds an entry (keyLength() bytes of key); the same entry twice is kept twice. */
    void insert(const unsigned char* key, uint32_t recordNumber);
    /* Removes the entry; false when it is not there. */
    bool erase(const unsigned char* key, uint32_t recordNumber);
    /* Adds an entry at the end; the caller guarantees that it is not less than the last. */
    void append(const unsigned char* key, uint32_t recordNumber);

    /* True when other holds the same entries. */
    bool sameEntries(const KeyList& other) const;

    /* (a key, a record number) against the entry at: <0, 0, >0. */
    int compare(const unsigned char* key, uint32_t recordNumber, Position at) const;

private:
    struct Block {
        std::vector<unsigned char> keys;
        std::vector<uint32_t> records;
    };
    void split(size_t block);

    unsigned keyLength_;
    size_t size_ = 0;
    std::vector<Block> blocks_;
};

} // namespace ov::xbase
