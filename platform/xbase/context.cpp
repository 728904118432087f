/* context.cpp - the engine context: creating and opening tables, closing them, and
 * keeping the last failure. */
#include "xbase_context.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_io.h"
#include "memo_file.h"
#include "pack_pair.h"
#include "table_header.h"

namespace ov::xbase {

/* How often an opening tries again when a pack replaced the table while it was opened. */
constexpr int kOpenAttempts = 100;

Context::Context() = default;

Context::~Context() {
    closeAll();
}

int Context::fail(int status, const std::string& detail) {
    errorCode_ = status;
    errorText_ = std::string(statusText(status)) + " (" + detail + ")";
    if (settings_.reportErrors)
        std::fprintf(stderr, "xbase: %s\n", errorText_.c_str());
    return status;
}

void Context::clearError() {
    errorCode_ = kOk;
    errorText_.clear();
}

static bool exists(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

/* Opens the file of a new table, made or kept at path, holding the exclusive lock that
 * writing openings hold, so that a table another opening writes is never replaced under it;
 * the descriptor, or -1 with *status set (kErrLock when another opening holds the table,
 * kErrCreate). The file is left as it was. */
static int openForCreate(const std::string& path, int* status) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *status = kErrCreate;
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        *status = kErrLock;
        return -1;
    }
    return fd;
}

/* Writes the header and the end-of-file mark into the locked file fd (emptied first) and,
 * for a table with memos, an empty memo file. */
static int writeNewTable(int fd, const TableLayout& layout, const std::string& memoPath,
                         unsigned blockSize) {
    std::vector<char> header = buildHeader(layout);
    header.push_back(static_cast<char>(kEndOfFileMark));
    if (ftruncate(fd, 0) != 0 || !writeAt(fd, 0, header.data(), header.size()))
        return kErrWrite;
    if (memoPath.empty())
        return kOk;
    MemoFile* memo = nullptr;
    int status = MemoFile::create(memoPath, MemoForm::kFoxPro, blockSize, &memo);
    delete memo;
    return status;
}

Table* Context::create(const std::string& pathGiven, const std::vector<FieldSpec>& fields) {
    std::string path = withTableExtension(pathGiven);
    TableLayout layout;
    std::string detail;
    if (layoutNewTable(fields, settings_.codePageMark, &layout, &detail) != kOk) {
        fail(kErrFieldSpec, path + ": " + detail);
        return nullptr;
    }
    if (settings_.memoBlockSize < 1 || settings_.memoBlockSize > 16384) {
        fail(kErrArgument, path + ": memo block size outside 1 to 16384");
        return nullptr;
    }
    std::string oldMemo = findCompanion(path, ".fpt");
    if (!settings_.replaceOnCreate && (exists(path) || !oldMemo.empty())) {
        fail(kErrExists, path);
        return nullptr;
    }
    int status = kOk;
    int fd = openForCreate(path, &status);
    if (fd < 0) {
        fail(status, path + (status == kErrLock ? ": the table is being written through "
                                                  "another opening"
                                                : ""));
        return nullptr;
    }
    /* A memo file left from the table replaced would not belong to the new one. */
    if (!oldMemo.empty() && !layout.hasMemo() && unlink(oldMemo.c_str()) != 0) {
        ::close(fd);
        fail(kErrCreate, oldMemo + ": cannot remove the old memo file");
        return nullptr;
    }
    std::string memoPath;
    if (layout.hasMemo())
        memoPath = oldMemo.empty() ? newCompanionName(path, ".fpt") : oldMemo;
    status = writeNewTable(fd, layout, memoPath, settings_.memoBlockSize);
    if (::close(fd) != 0 && status == kOk)
        status = kErrWrite;
    if (status != kOk) {
        fail(status, path);
        return nullptr;
    }
    return open(path, false);
}

/* True when the open descriptor is still the file at path. */
static bool stillNamed(int fd, const std::string& path) {
    struct stat opened, named;
    return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

Table* Context::open(const std::string& pathGiven, bool readOnly) {
    std::string path = withTableExtension(pathGiven);
    /* A pack may replace the table and its memo file while they are opened one after the
     * other: the pair is taken when no pack's journal stood after both were opened and the
     * table file kept its name, else opened again (pack_pair.h). */
    for (int attempt = 0; attempt < kOpenAttempts; attempt++) {
        std::string detail;
        int status = settlePack(path, &detail);
        if (status != kOk) {
            fail(status, path + ": " + detail);
            return nullptr;
        }
        int fd = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
        if (fd < 0) {
            fail(kErrOpen, path);
            return nullptr;
        }
        std::unique_ptr<Table> table(new Table(*this, path, fd, readOnly));
        status = table->openExisting();
        if (packUnderWay(path) || !stillNamed(fd, path))
            continue;
        if (status != kOk)
            return nullptr;
        tables_.push_back(std::move(table));
        return tables_.back().get();
    }
    fail(kErrLock, path + ": the table was packed again and again while it was opened");
    return nullptr;
}

int Context::close(Table* table) {
    for (auto it = tables_.begin(); it != tables_.end(); ++it) {
        if (it->get() == table) {
            int status = table->closeFiles();
            tables_.erase(it);
            return status;
        }
    }
    return fail(kErrArgument, "the table is not open in this context");
}

int Context::closeAll() {
    int result = kOk;
    while (!tables_.empty()) {
        int status = tables_.front()->closeFiles();
        tables_.pop_front();
        if (result == kOk)
            result = status;
    }
    return result;
}

std::vector<Table*> Context::tables() const {
    std::vector<Table*> open;
    for (const auto& table : tables_)
        open.push_back(table.get());
    return open;
}

} // namespace ov::xbase
