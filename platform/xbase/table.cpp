/* table.cpp - an open table: reading its header, the current record, navigation, appending,
 * writing, deleting and closing. Packing is in table_pack.cpp. */
#include "xbase_table.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_io.h"
#include "file_tail.h"
#include "memo_file.h"
#include "record_cache.h"
#include "table_header.h"
#include "xbase_context.h"
#include "xbase_index.h"

namespace ov::xbase {

// The table takes the open descriptor fd as its own and closes it in the destructor or in
// closeFiles.
Table::Table(Context& context, std::string path, int fd, bool readOnly)
    : context_(&context), path_(std::move(path)), fd_(fd), readOnly_(readOnly),
      cache_(new RecordCache), tail_(new FileTail) {}

// Room reserved at the file's end is given back before the descriptor closes; failures are not
// reported here, only through closeFiles.
Table::~Table() {
    if (fd_ >= 0) {
        releaseTail();
        ::close(fd_);
    }
}

// The message passed to the context names the table's path before what failed.
int Table::fail(int status, const char* what) const {
    return context_->fail(status, path_ + ": " + what);
}

/* Why a header's record count does not fit a file of size bytes, in numbers: the records it
 * counts and the whole ones the file holds (a file cut short, or a count written over). */
static std::string countPastEnd(uint64_t count, uint64_t length, uint64_t header, uint64_t size) {
    // For a 100-byte header, 50-byte records and a 300-byte file, (300 - 100) / 50 gives 4 whole
    // records; a size not past the header, or a zero length, gives 0.
    const uint64_t whole = size > header && length > 0 ? (size - header) / length : 0;
    return "the header counts " + std::to_string(count) + " records of " + std::to_string(length) +
           " bytes, the file holds " + std::to_string(whole);
}

// The empty string is static, so the reference returned stays valid for a table without a memo
// file.
const std::string& Table::memoPath() const {
    static const std::string none;
    return memo_ ? memo_->path() : none;
}

int Table::openExisting() {
    /* The count is read before the size: another opening may be appending, and an append
     * writes its record before the header counts it, so the size read afterwards holds every
     * record counted (the memo file, opened later still, holds their memos). */
    unsigned char prefix[kHeaderPrefixSize];
    if (!readAt(fd_, 0, prefix, sizeof prefix))
        return fail(kErrHeader, "the header is truncated");
    uint64_t size = 0;
    if (!fileSize(fd_, &size))
        return fail(kErrRead, "cannot read the file size");
    TableLayout layout;
    if (parseHeaderPrefix(prefix, &layout) != kOk)
        return fail(kErrHeader, "not a table of a known kind, or its header is corrupt");
    // The header length is checked against the size before the whole header is allocated and read.
    if (layout.headerLength > size)
        return fail(kErrHeader, "the header is truncated");
    std::vector<unsigned char> header(layout.headerLength);
    if (!readAt(fd_, 0, header.data(), header.size()))
        return fail(kErrRead, "cannot read the header");
    std::string detail;
    int parsed = parseFields(header.data(), &layout, &detail);
    if (parsed != kOk)
        return fail(parsed, detail.c_str());
    // The product is taken in 64 bits, so a large count times the record length cannot wrap and
    // pass the check.
    if (layout.headerLength + uint64_t(layout.recordCount) * layout.recordLength > size)
        return fail(kErrRecordCount,
                    countPastEnd(layout.recordCount, layout.recordLength, layout.headerLength, size)
                        .c_str());

    codePageMark_ = layout.codePageMark;
    nullFlagsOffset_ = layout.nullFlagsOffset;
    nullFlagsWidth_ = layout.nullFlagsWidth;
    headerLength_ = layout.headerLength;
    recordLength_ = layout.recordLength;
    recordCount_ = layout.recordCount;
    // Each field layout from the header becomes a Field tied to this table, in the header's order,
    // which position lookups rely on.
    for (const FieldLayout& source : layout.fields) {
        std::unique_ptr<Field> field(new Field());
        field->table_ = this;
        std::memcpy(field->name_, source.name, sizeof field->name_);
        field->type_ = source.type;
        field->width_ = source.width;
        field->decimals_ = source.decimals;
        field->offset_ = source.offset;
        field->binaryPointer_ = source.binaryPointer;
        field->nullBit_ = source.nullBit;
        field->varBit_ = source.varBit;
        fields_.push_back(std::move(field));
    }
    buffer_.assign(recordLength_, ' ');
    if (layout.hasMemo()) {
        MemoForm form = layout.memoForm();
        // FoxPro memos live in a ".fpt" companion and the other form in ".dbt"; an empty path from
        // findCompanion means none was found.
        std::string memoPath = findCompanion(path_, form == MemoForm::kFoxPro ? ".fpt" : ".dbt");
        if (memoPath.empty())
            return fail(kErrMemo, "the memo file is missing");
        MemoFile* memo = nullptr;
        int status = MemoFile::open(memoPath, form, readOnly_, &memo);
        if (status != kOk)
            return context_->fail(status, memoPath + ": cannot open the memo file");
        memo_.reset(memo);
    }
    // An empty table leaves top at end of file, which still counts as a successful opening.
    int status = top();
    return status == kEof ? kOk : status;
}

// Memos are loaded per record on demand, so each move drops the previous record's memo text and
// its loaded and changed marks.
void Table::forgetMemos() {
    for (auto& field : fields_) {
        field->memo_.clear();
        field->memoLoaded_ = false;
        field->memoChanged_ = false;
    }
}

// A blank record is spaces, except the null flag bytes, which are zero.
void Table::blankBuffer() {
    std::fill(buffer_.begin(), buffer_.end(), ' ');
    std::fill_n(buffer_.begin() + nullFlagsOffset_, nullFlagsWidth_, '\0');
    for (auto& field : fields_)
        field->blankValue();
}

// End of file sits one past the last record; an empty table is at its beginning as well.
void Table::setEndOfFile() {
    blankBuffer();
    forgetMemos();
    recordNumber_ = recordCount_ + 1;
    eof_ = true;
    bof_ = recordCount_ == 0;
    changed_ = false;
}

/* The stored bytes of a record. */
int Table::readStored(uint32_t recordNumber, char* record) {
    if (locked_) {
        if (const char* kept = cache_->record(fd_, headerLength_, recordLength_, recordNumber)) {
            std::memcpy(record, kept, recordLength_);
            return kOk;
        }
    }
    uint64_t at = headerLength_ + uint64_t(recordNumber - 1) * recordLength_;
    return readAt(fd_, at, record, recordLength_) ? kOk : kErrRead;
}

// A failed read puts the table at end of file, so the buffer never passes for a record it did not
// fully read.
int Table::loadRecord(uint32_t recordNumber) {
    forgetMemos();
    changed_ = false;
    if (readStored(recordNumber, buffer_.data()) != kOk) {
        setEndOfFile();
        return fail(kErrRead, "cannot read a record");
    }
    recordNumber_ = recordNumber;
    eof_ = false;
    bof_ = false;
    return kOk;
}

// A pending append is dropped without writing; an unchanged record or end of file needs nothing;
// otherwise the change is written before any move.
int Table::leaveRecord() {
    if (appending_) {
        appending_ = false;
        changed_ = false;
        return kOk;
    }
    if (!changed_ || eof_)
        return kOk;
    return writeCurrent();
}

int Table::writeCurrent() {
    int status = writeRecord(recordNumber_, false);
    /* A change that cannot be written (a full disk, another opening's lock) is answered by
     * this write and dropped: the buffer holds the stored record again, so that later moves
     * answer what happens to them instead of failing on it again. */
    if (status != kOk && !eof_ && recordNumber_ <= recordCount_)
        loadRecord(recordNumber_);
    return status;
}

// A change that cannot be written stops the move, and the write's status is returned.
int Table::top() {
    int status = leaveRecord();
    if (status != kOk)
        return status;
    if (selected_)
        return moveInTag(false);
    if (recordCount_ == 0) {
        setEndOfFile();
        return kEof;
    }
    return loadRecord(1);
}

int Table::bottom() {
    int status = leaveRecord();
    if (status != kOk)
        return status;
    if (selected_)
        return moveInTag(true);
    if (recordCount_ == 0) {
        setEndOfFile();
        return kEof;
    }
    return loadRecord(recordCount_);
}

// From end of file the count starts at recordCount_ + 1: with 5 records, skip(-1) there goes to
// record 5. A target past the last record gives end of file; one below 1 loads record 1 and
// answers kBof.
int Table::skip(long count) {
    int status = leaveRecord();
    if (status != kOk)
        return status;
    if (selected_)
        return skipInTag(count);
    int64_t from = eof_ ? int64_t(recordCount_) + 1 : int64_t(recordNumber_);
    int64_t target = from + count;
    if (target > int64_t(recordCount_)) {
        setEndOfFile();
        return kEof;
    }
    if (target < 1) {
        status = loadRecord(1);
        if (status != kOk)
            return status;
        bof_ = true;
        return kBof;
    }
    return loadRecord(uint32_t(target));
}

// The number is checked before the current record is left, so a bad number writes nothing pending.
int Table::go(uint32_t recordNumber) {
    if (recordNumber < 1 || recordNumber > recordCount_)
        return fail(kErrRecordNumber, "no such record");
    int status = leaveRecord();
    if (status != kOk)
        return status;
    return loadRecord(recordNumber);
}

// With copyAll, unchanged memos are loaded and stored again, so the record gets memo blocks of its
// own. Each stored memo's block number goes into the record's pointer bytes in the buffer before
// the record is written.
int Table::storeMemos(bool copyAll) {
    for (auto& field : fields_) {
        if (!field->isMemo())
            continue;
        if (!field->memoChanged_) {
            if (!copyAll)
                continue;
            int status = field->loadMemo();
            if (status != kOk)
                return status;
        }
        char* pointer = buffer_.data() + field->offset_;
        uint32_t block = 0;
        int status = memo_->write(field->memo_, &block);
        if (status != kOk)
            return context_->fail(status, memo_->path() + ": cannot store a memo");
        writeMemoPointer(pointer, field->width_, block);
        field->memoChanged_ = false;
        field->memoLoaded_ = true;
    }
    return kOk;
}

// The exclusive lock is tried without waiting and, once held, kept until the file closes. When
// catching up fails, the lock drops back to shared if the table was locked, or is released.
int Table::holdWriteLock() {
    if (writeLocked_)
        return kOk;
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0)
        return fail(kErrLock, "the table is being written through another opening");
    int status = catchUp();
    if (status != kOk) {
        flock(fd_, locked_ ? LOCK_SH : LOCK_UN);
        return status;
    }
    writeLocked_ = true;
    return kOk;
}

// A table whose path now names a different file, as after a pack, is refused: this descriptor
// would write to the replaced file.
int Table::catchUp() {
    static_assert(kHeaderPrefixBytes == kHeaderPrefixSize);
    for (auto& index : indexes_)
        index->checkTableUnchanged();
    struct stat opened, named;
    if (fstat(fd_, &opened) != 0 || stat(path_.c_str(), &named) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return fail(kErrLock, "the table was replaced through another opening; open it again");
    unsigned char* prefix = headerPrefix_.data();
    if (!readAt(fd_, 0, prefix, headerPrefix_.size()))
        return fail(kErrRead, "cannot read the header");
    uint32_t count = littleEndian32(prefix + kRecordCountAt);
    // A count changed elsewhere is accepted only while no index is open, since the indexes would
    // not list the new records; the cached blocks are dropped because they may no longer match.
    if (count != recordCount_) {
        if (!indexes_.empty())
            return fail(kErrLock, "records were added or removed through another opening while "
                                  "an index is open; open them again");
        if (headerLength_ + uint64_t(count) * recordLength_ > uint64_t(opened.st_size))
            return fail(kErrRecordCount,
                        countPastEnd(count, recordLength_, headerLength_, uint64_t(opened.st_size))
                            .c_str());
        recordCount_ = count;
        cache_->drop();
        if (eof_)
            recordNumber_ = recordCount_ + 1;
    }
    /* Room a killed writer left past the records goes back (this opening holds the lock, so
     * no living writer holds it), and the end mark goes after the last record counted. */
    const uint64_t end = headerLength_ + uint64_t(recordCount_) * recordLength_;
    const char mark = static_cast<char>(kEndOfFileMark);
    bool cut = false;
    if (!giveBackLeftRoom(fd_, end + 1, &cut) || (cut && !writeAt(fd_, end, &mark, 1)))
        return fail(kErrWrite, "cannot give back the room a writer left");
    for (auto& index : indexes_) {
        if (index->changedElsewhere())
            return fail(kErrLock, "an index file was written through another opening; open it "
                                  "again");
    }
    // The memo file is read again as well, so memos another opening stored are seen before this
    // one writes.
    int status = memo_ ? memo_->refresh(true) : kOk;
    return status == kOk ? kOk : context_->fail(status, memo_->path() + ": cannot read it again");
}

// A write first checks that it may write, takes the write lock, then checks nobody else changed
// the file. For a new record with a 100-byte header, 50-byte records and 4 counted, the file must
// span 100 + 5 * 50 + 1 = 351 bytes.
int Table::writeRecord(uint32_t recordNumber, bool isNew) {
    if (readOnly_)
        return fail(kErrReadOnly, "the table is open read-only");
    int status = holdWriteLock();
    /* What is written ends, for a new record, after it and its end mark. */
    if (status == kOk)
        status = checkUnchanged(headerLength_ +
                                uint64_t(recordCount_ + (isNew ? 1 : 0)) * recordLength_ +
                                (isNew ? 1 : 0));
    if (status != kOk)
        return status;
    if (isNew)
        recordNumber = recordCount_ + 1;
    /* Memos written for another record get blocks of their own, so that no two records
     * share a memo block that another program might later rewrite in place. */
    bool copyMemos = appending_ || eof_ || recordNumber != recordNumber_;
    status = memo_ ? storeMemos(copyMemos) : kOk;
    if (status != kOk)
        return status;
    // The stored bytes are read before they are written over, so listeners get the record both
    // before and after.
    std::vector<char> old;
    if (!isNew && !listeners_.empty()) {
        old.resize(recordLength_);
        if (readStored(recordNumber, old.data()) != kOk)
            return fail(kErrRead, "cannot read a record");
    }
    // Cached blocks are dropped before the write so none holds the old bytes.
    cache_->drop();
    if (isNew) {
        status = addRecord();
        if (status != kOk)
            return status;
    } else {
        uint64_t at = headerLength_ + uint64_t(recordNumber - 1) * recordLength_;
        if (!writeAt(fd_, at, buffer_.data(), recordLength_))
            return fail(kErrWrite, "cannot write a record");
        // The header is marked for rewriting by flush.
        headerChanged_ = true;
    }
    // The change mark clears only when the record written is the current one; writing the buffer
    // into another record leaves it pending.
    if (recordNumber == recordNumber_ && !eof_)
        changed_ = false;
    // Listeners are called in the order added; the first failure is returned, though the record
    // stays written.
    for (RecordListener* listener : listeners_) {
        status = listener->recordWritten(*this, recordNumber, isNew ? nullptr : old.data(),
                                         buffer_.data());
        if (status != kOk)
            return status;
    }
    return kOk;
}

int Table::addRecord() {
    const uint64_t at = headerLength_ + uint64_t(recordCount_) * recordLength_;
    const char mark = static_cast<char>(kEndOfFileMark);
    /* The new end mark's write reserves the room (or fails, the file as it was); the record
     * and then the header's count go into room the file holds already. */
    if (!tail_->write(fd_, at + recordLength_, &mark, 1) ||
        !tail_->write(fd_, at, buffer_.data(), recordLength_))
        return fail(kErrWrite, "cannot write the appended record");
    /* Another program may have written the file over since the check before the memos: the
     * count goes in only over the count this opening left, so that a file written over is
     * never given this opening's count (with which no later check would tell it). */
    unsigned char counted[4];
    if (!tail_->read(fd_, kRecordCountAt, counted, sizeof counted) ||
        littleEndian32(counted) != recordCount_) {
        changedElsewhere_ = true;
        tail_->unmap();
        return checkUnchanged(0);
    }
    // The prefix is stamped with the new count, and put back to the old one if its write fails, so
    // headerPrefix_ always matches the count the file was last given.
    stampHeaderPrefix(headerPrefix_.data(), recordCount_ + 1);
    if (!tail_->write(fd_, 0, headerPrefix_.data(), headerPrefix_.size())) {
        stampHeaderPrefix(headerPrefix_.data(), recordCount_);
        return fail(kErrWrite, "cannot write the appended record");
    }
    recordCount_++;
    return kOk;
}

// changedElsewhere_ stays set once found, so every later write through this opening fails with
// kErrLock. The check needs the file to span end, the header to count recordCount_, and the last
// record to start with ' ' or '*'.
int Table::checkUnchanged(uint64_t end) {
    if (!changedElsewhere_) {
        unsigned char prefix[kRecordCountAt + 4];
        const uint64_t records = headerLength_ + uint64_t(recordCount_) * recordLength_;
        /* The last record counted starts with its deletion flag: a copy written over the
         * file while this opening wrote its count leaves other bytes there. */
        char flag = ' ';
        changedElsewhere_ =
            !tail_->holds(fd_, records, std::max(end, records)) ||
            !tail_->read(fd_, 0, prefix, sizeof prefix) ||
            littleEndian32(prefix + kRecordCountAt) != recordCount_ ||
            (recordCount_ > 0 && !tail_->read(fd_, records - recordLength_, &flag, 1)) ||
            (flag != ' ' && flag != '*');
        if (changedElsewhere_)
            tail_->unmap();
    }
    return changedElsewhere_ ? fail(kErrLock, "another program changed the file while this "
                                              "opening wrote it; open it again")
                             : kOk;
}

// Nothing reserved means nothing to cut. end includes the end mark byte after the last record.
int Table::releaseTail() {
    if (tail_->reserved() == 0)
        return kOk;
    const uint64_t end = headerLength_ + uint64_t(recordCount_) * recordLength_ + 1;
    if (checkUnchanged(end) != kOk) {
        tail_->unmap();
        return kErrLock;
    }
    return tail_->release(fd_, end) ? kOk : fail(kErrWrite, "cannot cut the file to its end");
}

// Writes the count and the end mark after the last record, so a failed write leaves headerChanged_
// set and flush tries again.
int Table::writeHeader() {
    int status = checkUnchanged(0);
    if (status != kOk)
        return status;
    stampHeaderPrefix(headerPrefix_.data(), recordCount_);
    char mark = static_cast<char>(kEndOfFileMark);
    uint64_t end = headerLength_ + uint64_t(recordCount_) * recordLength_;
    cache_->drop();
    if (!writeAt(fd_, 0, headerPrefix_.data(), headerPrefix_.size()) ||
        !writeAt(fd_, end, &mark, 1))
        return fail(kErrWrite, "cannot write the header");
    headerChanged_ = false;
    return kOk;
}

// setEndOfFile blanks the buffer, so the record written is blank; it becomes the current record,
// the last one.
int Table::appendBlank() {
    if (readOnly_)
        return fail(kErrReadOnly, "the table is open read-only");
    int status = leaveRecord();
    if (status != kOk)
        return status;
    setEndOfFile();
    status = writeRecord(0, true);
    if (status != kOk)
        return status;
    recordNumber_ = recordCount_;
    eof_ = false;
    bof_ = false;
    return kOk;
}

// The buffer keeps the current record's values as the new record's start. keepMemos loads each
// memo and marks it changed so it is stored in new blocks; otherwise memo pointers become 0 and
// the memos empty.
int Table::appendStart(bool keepMemos) {
    if (readOnly_)
        return fail(kErrReadOnly, "the table is open read-only");
    int status = leaveRecord();
    if (status != kOk)
        return status;
    for (auto& field : fields_) {
        if (!field->isMemo())
            continue;
        if (keepMemos) {
            status = field->loadMemo();
            if (status != kOk)
                return status;
            field->memoChanged_ = true;
        } else {
            writeMemoPointer(buffer_.data() + field->offset_, field->width_, 0);
            field->memo_.clear();
            field->memoLoaded_ = true;
            field->memoChanged_ = false;
        }
    }
    // The deletion flag is cleared, so the new record is never added deleted.
    buffer_[0] = ' ';
    appending_ = true;
    return kOk;
}

int Table::append() {
    if (!appending_)
        return fail(kErrAppend, "append without append start");
    int status = writeRecord(0, true);
    if (status != kOk)
        return status;
    appending_ = false;
    changed_ = false;
    recordNumber_ = recordCount_;
    eof_ = false;
    bof_ = false;
    return kOk;
}

// The current record is loaded again to undo what the append changed in the buffer; at end of file
// the buffer is blanked again.
int Table::cancelAppend() {
    if (!appending_)
        return kOk;
    appending_ = false;
    changed_ = false;
    if (eof_) {
        setEndOfFile();
        return kOk;
    }
    return loadRecord(recordNumber_);
}

// 0 means the current record. Writing the current record goes through writeCurrent, so a failed
// write restores the stored record; any other number gets the buffer's bytes, with copied memos.
int Table::write(uint32_t recordNumber) {
    if (readOnly_)
        return fail(kErrReadOnly, "the table is open read-only");
    if (recordNumber == 0) {
        if (eof_ || appending_)
            return fail(kErrNoRecord, "there is no current record");
        recordNumber = recordNumber_;
    }
    if (recordNumber > recordCount_)
        return fail(kErrRecordNumber, "no such record");
    if (recordNumber == recordNumber_ && !eof_ && !appending_)
        return writeCurrent();
    return writeRecord(recordNumber, false);
}

// A failure does not stop the rest: every index is still flushed, and the first failing status is
// returned.
int Table::flush() {
    if (readOnly_)
        return kOk;
    if (changed_ && !eof_ && !appending_) {
        int status = writeCurrent();
        if (status != kOk)
            return status;
    }
    int status = headerChanged_ ? writeHeader() : kOk;
    for (auto& index : indexes_) {
        int indexStatus = index->flush();
        if (status == kOk)
            status = indexStatus;
    }
    return status;
}

// Order matters: pending changes go out before listeners hear of the close, and the memo file
// closes before the room at the file's end is given back.
int Table::closeFiles() {
    /* A pending append is abandoned, as by any move. */
    if (appending_) {
        appending_ = false;
        changed_ = false;
    }
    int status = flush();
    for (RecordListener* listener : listeners_)
        listener->closing(*this);
    listeners_.clear();
    memo_.reset();
    if (fd_ >= 0 && releaseTail() != kOk && status == kOk)
        status = kErrWrite;
    /* The indexes are stamped with the table as this opening leaves it, so that the next
     * opening takes them on the cheap checks. */
    for (auto& index : indexes_) {
        // Indexes are stamped only when this opening held the write lock and found no outside
        // change; otherwise the stamp could vouch for a file it does not match.
        const int stamped = writeLocked_ && !changedElsewhere_ ? index->stampTable() : kOk;
        if (status == kOk)
            status = stamped;
    }
    if (fd_ >= 0 && ::close(fd_) != 0 && status == kOk)
        status = fail(kErrWrite, "closing the file failed");
    // fd_ is set to -1, so the destructor neither closes it again nor releases the tail.
    fd_ = -1;
    return status;
}

// Only the buffer changes; the flag reaches the file when the record is left, written or flushed.
// It is allowed during an append.
int Table::markDeleted(char flag) {
    if (readOnly_)
        return fail(kErrReadOnly, "the table is open read-only");
    if (eof_ && !appending_)
        return fail(kErrNoRecord, "there is no current record");
    if (buffer_[0] != flag) {
        buffer_[0] = flag;
        changed_ = true;
    }
    return kOk;
}

int Table::deleteRecord() {
    return markDeleted('*');
}

int Table::recall() {
    return markDeleted(' ');
}

bool Table::deleted() const {
    return buffer_[0] == '*';
}

// "/data/Cust.dbf" gives "Cust", and "a.b.dbf" gives "a.b": only the last dot's suffix goes.
std::string Table::alias() const {
    size_t slash = path_.rfind('/');
    std::string name = path_.substr(slash == std::string::npos ? 0 : slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Names match ignoring case, and the first field with the name wins; a null name fails with
// kErrArgument.
Field* Table::field(const char* name) {
    if (!name) {
        fail(kErrArgument, "NULL field name");
        return nullptr;
    }
    for (auto& field : fields_) {
        if (strcasecmp(field->name_, name) == 0)
            return field.get();
    }
    fail(kErrFieldName, (std::string("no field '") + name + "'").c_str());
    return nullptr;
}

// Positions count from 1 in header order.
Field* Table::field(int position) {
    if (position < 1 || position > fieldCount()) {
        fail(kErrFieldName, ("no field at position " + std::to_string(position)).c_str());
        return nullptr;
    }
    return fields_[size_t(position - 1)].get();
}

// A null listener is ignored; adding one twice makes it called twice.
void Table::addListener(RecordListener* listener) {
    if (listener)
        listeners_.push_back(listener);
}

// Only the first entry for the listener is removed.
void Table::removeListener(RecordListener* listener) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (*it == listener) {
            listeners_.erase(it);
            return;
        }
    }
}

} // namespace ov::xbase
