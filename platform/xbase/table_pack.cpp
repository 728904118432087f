/* table_pack.cpp - packing a table: the records not marked deleted, and their memos, are
 * written to new files beside the table, flushed to the disk, which then replace the old
 * ones as one pair (pack_pair.h). Until the replacement the old files are untouched, so a
 * failure (a memo that cannot be read, a full disk) leaves the table as it was. */
#include "xbase_table.h"

#include <unistd.h>

#include <memory>

#include "file_io.h"
#include "memo_file.h"
#include "pack_pair.h"
#include "record_cache.h"
#include "os_wholefile.h"
#include "table_header.h"
#include "xbase_context.h"

namespace ov::xbase {

int Table::pack() {
    if (readOnly_)
        return fail(kErrReadOnly, "the table is open read-only");
    int status = holdWriteLock();
    if (status == kOk)
        status = leaveRecord();
    if (status == kOk)
        status = flush();
    if (status == kOk)
        status = releaseTail();
    if (status != kOk)
        return status;

    ov::os::FileReplacement newTable(path_);
    if (!newTable.ready())
        return fail(kErrCreate, "cannot create the packed table");
    const int out = newTable.descriptor();
    std::unique_ptr<ov::os::FileReplacement> newMemoFile;
    MemoFile* newMemo = nullptr;
    if (memo_) {
        newMemoFile = std::make_unique<ov::os::FileReplacement>(memo_->path());
        status = newMemoFile->ready()
                     ? MemoFile::create(newMemoFile->temporaryPath(), memo_->form(),
                                        memo_->blockSize(), &newMemo)
                     : kErrCreate;
        if (status != kOk)
            return fail(status, "cannot create the packed memo file");
    }
    /* The new memo file's own descriptor; its file goes with the replacement's. */
    std::unique_ptr<MemoFile> memoKeeper(newMemo);

    std::vector<char> bytes(headerLength_);
    if (!readAt(fd_, 0, bytes.data(), bytes.size()) || !writeAt(out, 0, bytes.data(), bytes.size()))
        status = fail(kErrWrite, "cannot copy the header");
    std::vector<char> record(recordLength_);
    std::string memoText;
    uint32_t kept = 0;
    for (uint32_t number = 1; status == kOk && number <= recordCount_; number++) {
        if (!readAt(fd_, headerLength_ + uint64_t(number - 1) * recordLength_, record.data(),
                    recordLength_)) {
            status = fail(kErrRead, "cannot read a record");
            break;
        }
        if (record[0] == '*')
            continue;
        for (auto& field : fields_) {
            if (!field->isMemo() || status != kOk)
                continue;
            char* pointer = record.data() + field->offset_;
            uint32_t block = 0;
            status = readMemoPointer(pointer, field->width_, &block);
            if (status == kOk)
                status = memo_->read(block, &memoText);
            if (status == kOk)
                status = newMemo->write(memoText, &block);
            if (status != kOk)
                status = fail(status, "cannot carry a memo over");
            else
                writeMemoPointer(pointer, field->width_, block);
        }
        if (status == kOk && !writeAt(out, headerLength_ + uint64_t(kept) * recordLength_,
                                      record.data(), recordLength_))
            status = fail(kErrWrite, "cannot write a record");
        kept++;
    }
    if (status == kOk) {
        unsigned char* prefix = reinterpret_cast<unsigned char*>(bytes.data());
        stampHeaderPrefix(prefix, kept);
        char mark = static_cast<char>(kEndOfFileMark);
        if (!writeAt(out, 0, prefix, kHeaderPrefixSize) ||
            !writeAt(out, headerLength_ + uint64_t(kept) * recordLength_, &mark, 1))
            status = fail(kErrWrite, "cannot write the header");
    }
    if (status == kOk && newMemo && !newMemo->releaseRoom())
        status = fail(kErrWrite, "cannot cut the memo file to its end");
    if (status == kOk && newMemoFile) {
        std::string detail;
        status = replacePair(path_, fd_, newTable, memo_->path(), *newMemoFile,
                             context_->settings().packStep, &detail);
        if (status != kOk)
            status = fail(status, detail.c_str());
    } else if (status == kOk && !newTable.commit()) {
        status = fail(kErrWrite, "cannot replace the table file");
    }
    if (status != kOk)
        return status;

    /* The new files took the old names; their open descriptors stay valid. */
    ::close(fd_);
    fd_ = newTable.release();
    cache_->drop();
    /* The new descriptor holds the replacement's exclusive lock: this opening keeps writing. */
    if (newMemo) {
        newMemo->setPath(memo_->path());
        memo_.reset(memoKeeper.release());
    }
    recordCount_ = kept;
    headerChanged_ = false;
    setEndOfFile();
    for (RecordListener* listener : listeners_) {
        status = listener->packed(*this);
        if (status != kOk)
            return status;
    }
    return top();
}

} // namespace ov::xbase
