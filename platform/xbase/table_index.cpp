/* table_index.cpp - a table's index files: creating, opening and closing them, choosing
 * the tag that orders navigation, moving in tag order, seeking keys, and locking. */
#include "xbase_table.h"

#include <cerrno>
#include <cstring>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "binary_value.h"
#include "cdx_file.h"
#include "file_io.h"
#include "key_list.h"
#include "record_cache.h"
#include "os_wholefile.h"
#include "xbase_context.h"
#include "xbase_convert.h"
#include "xbase_expression.h"
#include "xbase_index.h"

namespace ov::xbase {

int Table::readRecords(uint32_t first, uint32_t count, char* records) {
    // Reads count consecutive records starting at the 1-based number first into records, which
    // must hold count times the record length. The last test is first + count - 1 <= recordCount_
    // rearranged so it cannot overflow: with 10 records, first 9 and count 2 pass (records 9 and
    // 10), while first 10 and count 2 fail.
    if (first < 1 || count > recordCount_ || first > recordCount_ - count + 1)
        return fail(kErrRecordNumber, "no such record");
    // The offset is worked out in 64 bits so that a large record number times the record length
    // cannot wrap.
    uint64_t at = headerLength_ + uint64_t(first - 1) * recordLength_;
    if (!readAt(fd_, at, records, size_t(count) * recordLength_))
        return fail(kErrRead, "cannot read a record");
    return kOk;
}

// The checks run in this order: read-only opening, write lock, tag count, and an existing file
// (unless replaceOnCreate is set). Then every tag is defined, the index is rebuilt and flushed. On
// any failure the unique_ptr destroys the half-built index and nullptr is returned.
Index* Table::createIndex(const std::string& pathGiven, const std::vector<TagSpec>& specs) {
    std::string path = withExtension(pathGiven, ".cdx");
    if (readOnly_) {
        fail(kErrReadOnly, "the table is open read-only");
        return nullptr;
    }
    if (holdWriteLock() != kOk)
        return nullptr;
    if (specs.empty() || specs.size() > kMaxTags) {
        context_->fail(kErrTagSpec, path + ": an index file holds 1 to 32 tags");
        return nullptr;
    }
    struct stat info;
    if (!context_->settings().replaceOnCreate && stat(path.c_str(), &info) == 0) {
        context_->fail(kErrExists, path);
        return nullptr;
    }
    /* The tags are built from the stored records; a pending change of the buffer reaches
     * them when it is written, as it reaches every open index. */
    std::unique_ptr<Index> index(new Index(*this, path));
    for (const TagSpec& spec : specs) {
        std::unique_ptr<Tag> tag;
        std::string detail;
        int status = index->defineTag(spec, &tag, &detail);
        // The status == kOk test guards the dereference of tag, which is only set when defineTag
        // succeeded; names are compared exactly.
        for (const auto& earlier : index->tags_) {
            if (status == kOk && earlier->name() == tag->name()) {
                status = kErrTagSpec;
                detail = "the tag name " + tag->name() + " is given twice";
            }
        }
        if (status != kOk) {
            context_->fail(status, path + ": " + detail);
            return nullptr;
        }
        index->tags_.push_back(std::move(tag));
    }
    if (index->rebuild() != kOk || index->flush() != kOk)
        return nullptr;
    // The listener is registered only once the file is complete, so that later record writes
    // update this index like every other open one.
    addListener(index->listener());
    indexes_.push_back(std::move(index));
    return indexes_.back().get();
}

Index* Table::openIndex(const std::string& pathGiven) {
    std::string path = withExtension(pathGiven, ".cdx");
    std::string file;
    std::unique_ptr<Index> index(new Index(*this, path));
    index->noteFile();
    if (!ov::os::readWholeFile(path, &file)) {
        context_->fail(kErrOpen, path);
        return nullptr;
    }
    // loadTags parses the tags from the file contents held in memory; the fd-less whole-file read
    // means the index keeps no file open here.
    if (index->loadTags(file) != kOk)
        return nullptr;
    addListener(index->listener());
    indexes_.push_back(std::move(index));
    return indexes_.back().get();
}

// The index is removed and destroyed even when its flush fails; the flush status is what is
// returned.
int Table::closeIndex(Index* index) {
    for (auto it = indexes_.begin(); it != indexes_.end(); ++it) {
        if (it->get() != index)
            continue;
        int status = index->flush();
        removeListener(index->listener());
        // A selected tag of this index is dropped, so navigation falls back to record order
        // instead of using a destroyed tag.
        if (selected_ && &selected_->index() == index)
            selected_ = nullptr;
        indexes_.erase(it);
        return status;
    }
    return fail(kErrArgument, "the index is not open on this table");
}

// Looks across all open indexes, in opening order, for a tag whose name matches ignoring case; a
// null name matches none and fails with kErrNoTag.
Tag* Table::tag(const char* name) {
    for (auto& index : indexes_) {
        for (auto& tag : index->tags_) {
            if (name && strcasecmp(tag->name().c_str(), name) == 0)
                return tag.get();
        }
    }
    fail(kErrNoTag, (std::string("no tag '") + (name ? name : "") + "'").c_str());
    return nullptr;
}

// Walks the tags of all indexes as one list: null gives the first tag, a tag gives the one after
// it even in the next index, and the last tag or an unknown one gives nullptr.
Tag* Table::nextTag(const Tag* tag) const {
    bool passed = tag == nullptr;
    for (const auto& index : indexes_) {
        for (const auto& candidate : index->tags_) {
            if (passed)
                return candidate.get();
            passed = candidate.get() == tag;
        }
    }
    return nullptr;
}

void Table::selectTag(Tag* tag) {
    // Only a tag of an index on this very table is accepted; null or a tag of another table
    // selects record order.
    selected_ = tag && &tag->index().table() == this ? tag : nullptr;
}

/* Steps one entry in tag order (forward or back, the tag's direction taken into account);
 * false when there is none (the position may then be the end). */
static bool step(const KeyList& keys, bool descending, bool forward, KeyList::Position* at) {
    // Moving forward in an ascending tag, or back in a descending one, is a forward step in
    // storage.
    if (forward != descending) {
        keys.next(at);
        return !keys.atEnd(*at);
    }
    return keys.previous(at);
}

/* The first entry in tag order, or the last; end() when the tag is empty. */
static KeyList::Position firstInOrder(const KeyList& keys, bool descending, bool last) {
    // last differs from descending exactly when the wanted end is the storage end.
    return last != descending ? keys.last() : keys.begin();
}

/* Goes to the record of a tag entry and remembers the entry. */
int Table::loadEntry(const unsigned char* key, uint32_t recordNumber) {
    int status = loadRecord(recordNumber);
    if (status != kOk)
        return status;
    // The remembered entry lets skipInTag find its place again without recomputing the key from
    // the buffer.
    entryTag_ = selected_;
    entryKey_.assign(reinterpret_cast<const char*>(key), selected_->keyLength());
    entryRecord_ = recordNumber;
    return kOk;
}

int Table::checkedEntry(const unsigned char* key, uint32_t recordNumber) {
    int status = loadEntry(key, recordNumber);
    if (status != kOk)
        return status;
    /* An opening that only reads keeps the keys it read: another opening may have changed
     * the record since. The record found must hold the key it was found by. */
    unsigned char now[kMaxKeyLength];
    // The key is rebuilt from the loaded record and compared with the entry's key byte for byte.
    if (!selected_->makeKey(buffer_.data(), recordNumber, now) ||
        std::memcmp(now, key, selected_->keyLength()) != 0)
        return fail(kErrIndex, "the record found no longer holds its key: the table was changed "
                               "through another opening; open the index again");
    return kOk;
}

int Table::moveInTag(bool toLast) {
    const KeyList& keys = *selected_->keys_;
    KeyList::Position at = firstInOrder(keys, selected_->descending(), toLast);
    // An empty tag sets both end and beginning of file.
    if (keys.atEnd(at)) {
        setEndOfFile();
        bof_ = true;
        return kEof;
    }
    return loadEntry(keys.key(at), keys.recordNumber(at));
}

int Table::skipInTag(long count) {
    const KeyList& keys = *selected_->keys_;
    bool descending = selected_->descending();
    bool forward = count > 0;
    // The magnitude is taken in unsigned arithmetic, so LONG_MIN does not overflow.
    unsigned long steps = forward ? (unsigned long)count : 0ul - (unsigned long)count;
    if (count == 0)
        return eof_ ? kEof : loadRecord(recordNumber_);
    KeyList::Position at;
    bool found = true;
    // From end of file a forward move stays there; a backward move lands on the last entry in tag
    // order, which counts as the first step.
    if (eof_) {
        if (forward) {
            setEndOfFile();
            return kEof;
        }
        at = firstInOrder(keys, descending, true);
        found = !keys.atEnd(at);
        steps--;
    } else {
        std::vector<unsigned char> key(selected_->keyLength());
        bool inTag = true;
        // The remembered key is used only when the current record was reached through this same
        // tag. If it no longer leads to the record's entry, the key is rebuilt from the buffer.
        if (entryTag_ == selected_ && entryRecord_ == recordNumber_)
            std::memcpy(key.data(), entryKey_.data(), key.size());
        else
            inTag = selected_->makeKey(buffer_.data(), recordNumber_, key.data());
        at = keys.lowerBound(key.data(), recordNumber_);
        if (keys.atEnd(at) || keys.compare(key.data(), recordNumber_, at) != 0) {
            inTag = selected_->makeKey(buffer_.data(), recordNumber_, key.data());
            at = keys.lowerBound(key.data(), recordNumber_);
        }
        if (!inTag || keys.atEnd(at) || keys.compare(key.data(), recordNumber_, at) != 0) {
            /* The record has no entry: its neighbour in the direction of the move counts
             * as the first step. at is the entry after it in storage order. */
            if (forward != descending)
                found = !keys.atEnd(at);
            else
                found = keys.previous(&at);
            steps--;
        }
    }
    for (; found && steps > 0; steps--)
        found = step(keys, descending, forward, &at);
    if (found)
        return loadEntry(keys.key(at), keys.recordNumber(at));
    // Running off the end forward, or any move in an empty tag, is end of file. Running off the
    // beginning lands on the first entry in tag order and reports kBof.
    if (forward || keys.size() == 0) {
        setEndOfFile();
        return kEof;
    }
    at = firstInOrder(keys, descending, false);
    int status = loadEntry(keys.key(at), keys.recordNumber(at));
    if (status != kOk)
        return status;
    bof_ = true;
    return kBof;
}

// The exact key is tried first, then the first entry in tag order at or after the significant
// prefix. Example, ascending, key length 6, prefix "AB": the bound is "AB" plus four 0x00 bytes;
// an entry "ABC   " gives kPartial, "AC    " gives kAfter, and no entry gives kEof.
int Table::seekKey(const unsigned char* key, size_t significant) {
    const KeyList& keys = *selected_->keys_;
    unsigned length = selected_->keyLength();
    bool descending = selected_->descending();
    /* In descending order the first of equal keys is the last in storage. */
    auto firstOf = [&](const unsigned char* sought, KeyList::Position* at) {
        // Record number 0 finds the first of equal keys in storage. In descending order,
        // UINT32_MAX passes all equal keys and previous steps back to the last one.
        if (!descending) {
            *at = keys.lowerBound(sought, 0);
            return !keys.atEnd(*at);
        }
        *at = keys.lowerBound(sought, UINT32_MAX);
        return keys.previous(at);
    };
    KeyList::Position exact;
    if (firstOf(key, &exact) && std::memcmp(keys.key(exact), key, length) == 0)
        return checkedEntry(keys.key(exact), keys.recordNumber(exact));
    /* The key bound of the entries that start with the significant bytes. */
    unsigned char bound[kMaxKeyLength];
    std::memcpy(bound, key, length);
    std::memset(bound + significant, descending ? 0xff : 0x00, length - significant);
    KeyList::Position partial;
    if (firstOf(bound, &partial)) {
        bool starts = std::memcmp(keys.key(partial), key, significant) == 0;
        int status = checkedEntry(keys.key(partial), keys.recordNumber(partial));
        if (status != kOk)
            return status;
        // When the whole key was significant, the exact search already failed, so whatever follows
        // is kAfter.
        return starts && significant < length ? kPartial : kAfter;
    }
    setEndOfFile();
    return kEof;
}

int Table::seek(const char* text) {
    // A null text passes length 0; the two-argument form then reports the null.
    return seek(text, text ? std::strlen(text) : 0);
}

int Table::seek(const char* text, size_t length) {
    if (!text)
        return fail(kErrArgument, "NULL seek key");
    if (!selected_)
        return fail(kErrNoTag, "seek in record order");
    int status = leaveRecord();
    if (status != kOk)
        return status;
    unsigned keyLength = selected_->keyLength();
    unsigned char key[kMaxKeyLength];
    // The blanks pad a short text key, but only the given bytes count for a partial match.
    std::memset(key, ' ', keyLength);
    switch (selected_->keyType()) {
    case 'C': {
        size_t significant = length < keyLength ? length : keyLength;
        std::memcpy(key, text, significant);
        return seekKey(key, significant);
    }
    case 'L':
        // The text[0] test is needed because strchr finds the terminator when text[0] is '\0'.
        key[0] = length > 0 && std::strchr("TtYy", text[0]) && text[0] ? 'T' : 'F';
        return seekKey(key, 1);
    case 'D': {
        // Only the first 8 characters are used, padded with blanks, before conversion to a day
        // number.
        std::string date(text, length < 8 ? length : 8);
        date.resize(8, ' ');
        selected_->encodeNumber(double(dateToJulian(date.c_str())), key);
        return seekKey(key, keyLength);
    }
    case 'T': {
        char stored[kDateTimeSize] = {};
        storeBinaryText('T', text, length, stored);
        selected_->encodeNumber(binaryNumber('T', stored), key);
        return seekKey(key, keyLength);
    }
    default:
        selected_->encodeNumber(textToDouble(text, length), key);
        return seekKey(key, keyLength);
    }
}

int Table::seekDouble(double value) {
    if (!selected_)
        return fail(kErrNoTag, "seek in record order");
    // The whole encoded key is significant, so the result is an exact match, kAfter or kEof.
    if (selected_->keyType() == 'C' || selected_->keyType() == 'L')
        return fail(kErrKeyType, "a number cannot be sought in a tag of text or logical keys");
    int status = leaveRecord();
    if (status != kOk)
        return status;
    std::vector<unsigned char> key(selected_->keyLength());
    selected_->encodeNumber(value, key.data());
    return seekKey(key.data(), key.size());
}

int Table::lock() {
    /* An opening that writes holds the exclusive lock already. */
    while (!writeLocked_ && flock(fd_, LOCK_SH | LOCK_NB) != 0) {
        if (errno != EINTR)
            return fail(kErrLock, "the table is locked by another program");
    }
    locked_ = true;
    return kOk;
}

void Table::unlock() {
    // The exclusive lock of a writing opening is kept; the cached records are dropped either way.
    if (locked_ && !writeLocked_)
        flock(fd_, LOCK_UN);
    locked_ = false;
    cache_->drop();
}

} // namespace ov::xbase
