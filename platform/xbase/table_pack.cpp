/* table_pack.cpp - packing a table: the records not marked deleted, and their memos, are
 * written to new files beside the table, which then replace the old ones. Until the
 * replacement the old files are untouched, so a failure (a corrupt memo, a full disk)
 * leaves the table as it was. */
#include "xbase_table.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_io.h"
#include "memo_file.h"
#include "table_header.h"
#include "xbase_context.h"

namespace ov::xbase {

/* Removes the files of an unfinished pack. */
static void discard(int fd, const std::string& tablePath, MemoFile* memo,
                    const std::string& memoPath) {
    if (fd >= 0) {
        ::close(fd);
        unlink(tablePath.c_str());
    }
    if (memo) {
        delete memo;
        unlink(memoPath.c_str());
    }
}

int Table::pack() {
    if (readOnly_)
        return fail(kErrReadOnly, "the table is open read-only");
    int status = leaveRecord();
    if (status == kOk)
        status = flush();
    if (status != kOk)
        return status;

    std::string newTablePath = path_ + ".pack";
    std::string newMemoPath = memo_ ? memo_->path() + ".pack" : std::string();
    struct stat info;
    mode_t mode = fstat(fd_, &info) == 0 ? (info.st_mode & 07777) : 0644;
    int out = ::open(newTablePath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (out < 0)
        return fail(kErrCreate, "cannot create the packed table");
    MemoFile* newMemo = nullptr;
    if (memo_) {
        status = MemoFile::create(newMemoPath, memo_->blockSize(), &newMemo);
        if (status != kOk) {
            discard(out, newTablePath, nullptr, newMemoPath);
            return fail(status, "cannot create the packed memo file");
        }
    }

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
            if (field->type_ != 'M' || status != kOk)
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
    if (status == kOk && newMemo && rename(newMemoPath.c_str(), memo_->path().c_str()) != 0)
        status = fail(kErrWrite, "cannot replace the memo file");
    if (status == kOk && rename(newTablePath.c_str(), path_.c_str()) != 0)
        status = fail(kErrWrite, "cannot replace the table file");
    if (status != kOk) {
        discard(out, newTablePath, newMemo, newMemoPath);
        return status;
    }

    /* The new files took the old names; their open descriptors stay valid. */
    ::close(fd_);
    fd_ = out;
    if (newMemo) {
        newMemo->setPath(memo_->path());
        memo_.reset(newMemo);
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
