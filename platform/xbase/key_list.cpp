/* key_list.cpp - the sorted entries of an index tag, in blocks. */
#include "key_list.h"

#include <cstring>

namespace ov::xbase {

/* Blocks are split in two when they grow past this many entries. */
static const size_t kBlockLimit = 1024;

void KeyList::clear() {
    blocks_.clear();
    size_ = 0;
}

KeyList::Position KeyList::last() const {
    if (blocks_.empty())
        return end();
    return Position{blocks_.size() - 1, blocks_.back().records.size() - 1};
}

bool KeyList::next(Position* at) const {
    if (atEnd(*at))
        return false;
    if (++at->entry >= blocks_[at->block].records.size()) {
        at->block++;
        at->entry = 0;
    }
    return true;
}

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
    return blocks_[at.block].keys.data() + at.entry * keyLength_;
}

uint32_t KeyList::recordNumber(Position at) const {
    return blocks_[at.block].records[at.entry];
}

int KeyList::compare(const unsigned char* key, uint32_t recordNumber, Position at) const {
    int result = std::memcmp(key, this->key(at), keyLength_);
    if (result != 0)
        return result;
    uint32_t other = this->recordNumber(at);
    return recordNumber < other ? -1 : recordNumber > other ? 1 : 0;
}

KeyList::Position KeyList::lowerBound(const unsigned char* key, uint32_t recordNumber) const {
    /* The first block whose last entry is not less than the entry sought. */
    size_t low = 0, high = blocks_.size();
    while (low < high) {
        size_t middle = (low + high) / 2;
        Position lastOfBlock{middle, blocks_[middle].records.size() - 1};
        if (compare(key, recordNumber, lastOfBlock) > 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == blocks_.size())
        return end();
    size_t first = 0, count = blocks_[low].records.size();
    while (first < count) {
        size_t middle = (first + count) / 2;
        if (compare(key, recordNumber, Position{low, middle}) > 0)
            first = middle + 1;
        else
            count = middle;
    }
    return Position{low, first};
}

void KeyList::split(size_t block) {
    Block& full = blocks_[block];
    size_t half = full.records.size() / 2;
    Block upper;
    upper.keys.assign(full.keys.begin() + long(half * keyLength_), full.keys.end());
    upper.records.assign(full.records.begin() + long(half), full.records.end());
    full.keys.resize(half * keyLength_);
    full.records.resize(half);
    blocks_.insert(blocks_.begin() + long(block) + 1, std::move(upper));
}

void KeyList::insert(const unsigned char* key, uint32_t recordNumber) {
    Position at = lowerBound(key, recordNumber);
    if (atEnd(at)) {
        append(key, recordNumber);
        return;
    }
    Block& block = blocks_[at.block];
    block.keys.insert(block.keys.begin() + long(at.entry * keyLength_), key, key + keyLength_);
    block.records.insert(block.records.begin() + long(at.entry), recordNumber);
    size_++;
    if (block.records.size() > kBlockLimit)
        split(at.block);
}

bool KeyList::erase(const unsigned char* key, uint32_t recordNumber) {
    Position at = lowerBound(key, recordNumber);
    if (atEnd(at) || compare(key, recordNumber, at) != 0)
        return false;
    Block& block = blocks_[at.block];
    auto keyStart = block.keys.begin() + long(at.entry * keyLength_);
    block.keys.erase(keyStart, keyStart + keyLength_);
    block.records.erase(block.records.begin() + long(at.entry));
    size_--;
    if (block.records.empty())
        blocks_.erase(blocks_.begin() + long(at.block));
    return true;
}

void KeyList::append(const unsigned char* key, uint32_t recordNumber) {
    if (blocks_.empty() || blocks_.back().records.size() >= kBlockLimit)
        blocks_.emplace_back();
    Block& block = blocks_.back();
    block.keys.insert(block.keys.end(), key, key + keyLength_);
    block.records.push_back(recordNumber);
    size_++;
}

} // namespace ov::xbase
