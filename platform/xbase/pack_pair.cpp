/* pack_pair.cpp - replacing a table file and its memo file as one pair (see pack_pair.h). */
#include "pack_pair.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "file_io.h"
#include "xbase_status.h"

namespace ov::xbase {

namespace {

/* What the journal, the journal being written and the old memo file's second name add to
 * the hidden name of their file. */
const char kJournalSuffix[] = ".pack";
const char kJournalDraftSuffix[] = ".pack~";
const char kKeeperSuffix[] = ".old";
/* The most a journal holds: two numbers and a file name. */
constexpr size_t kJournalLimit = 4096;
/* How long an opening waits for a living packer, and how often it looks. */
constexpr long kWaitNanoseconds = 5000000000L;
constexpr long kPollNanoseconds = 1000000L;
constexpr int kJournalMode = 0644;

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/* The hidden companion ".<name><suffix>" of a file, in its folder. */
std::string hiddenBeside(const std::string& path, const char* suffix) {
    return folderOf(path) + "/." + nameOf(path) + suffix;
}

/* The memo file as the pack replaces it (the file a symbolic link names), and the second
 * name that keeps the old one during the replacement. */
struct MemoNames {
    std::string file;
    std::string keeper;
};

MemoNames memoNames(const std::string& memoPath) {
    char resolved[PATH_MAX];
    MemoNames names;
    names.file = realpath(memoPath.c_str(), resolved) ? std::string(resolved) : memoPath;
    names.keeper = hiddenBeside(names.file, kKeeperSuffix);
    return names;
}

void flushFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    ::close(fd);
}

/* A descriptor closed when it goes. */
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

/* Waits until the journal's lock is free (its packer ended): true when it was taken. */
bool waitForLock(int fd) {
    const struct timespec pause = {0, kPollNanoseconds};
    for (long waited = 0; waited <= kWaitNanoseconds; waited += kPollNanoseconds) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        nanosleep(&pause, nullptr);
    }
    return false;
}

/* The old table's identity and the memo file's name, read from a journal's text. A name
 * that is not one plain name in the table's folder makes the journal unreadable. */
bool parseJournal(const std::string& text, FileIdentity* oldTable, std::string* memoName) {
    size_t lineEnd = text.find('\n');
    if (lineEnd == std::string::npos || text.size() < lineEnd + 2 || text.back() != '\n')
        return false;
    const char* at = text.c_str();
    char* end = nullptr;
    errno = 0;
    oldTable->device = std::strtoull(at, &end, 10);
    if (end == at || *end != ' ')
        return false;
    at = end + 1;
    oldTable->inode = std::strtoull(at, &end, 10);
    if (end == at || *end != '\n' || errno != 0)
        return false;
    *memoName = text.substr(lineEnd + 1, text.size() - lineEnd - 2);
    return !memoName->empty() && *memoName != "." && *memoName != ".." &&
           memoName->find_first_of(std::string("/\n\0", 3)) == std::string::npos;
}

/* Ends the replacement a journal describes: when the table is still the old file the old
 * memo file goes back into place, otherwise the new pair stands; then the journal goes. */
int finishJournal(const std::string& tablePath, const std::string& journalPath, int journal,
                  std::string* detail) {
    std::string text(kJournalLimit, '\0');
    ssize_t got = pread(journal, text.data(), text.size(), 0);
    text.resize(got > 0 ? size_t(got) : 0);
    FileIdentity oldTable;
    std::string memoName;
    /* A journal that cannot be read was never published whole: no file was renamed yet. */
    if (parseJournal(text, &oldTable, &memoName)) {
        MemoNames memo = memoNames(folderOf(tablePath) + "/" + memoName);
        FileIdentity table;
        bool tableIsOld = identityOf(tablePath, &table) && table.device == oldTable.device &&
                          table.inode == oldTable.inode;
        struct stat kept;
        if (tableIsOld && lstat(memo.keeper.c_str(), &kept) == 0 &&
            rename(memo.keeper.c_str(), memo.file.c_str()) != 0) {
            *detail = "cannot put the old memo file back after a pack that ended halfway";
            return kErrWrite;
        }
        unlink(memo.keeper.c_str());
    }
    if (unlink(journalPath.c_str()) != 0 && errno != ENOENT) {
        *detail = "cannot remove the journal of a pack that ended halfway";
        return kErrWrite;
    }
    return kOk;
}

} // namespace

bool packUnderWay(const std::string& tablePath) {
    struct stat info;
    return lstat(hiddenBeside(tablePath, kJournalSuffix).c_str(), &info) == 0;
}

int settlePack(const std::string& tablePath, std::string* detail) {
    const std::string journalPath = hiddenBeside(tablePath, kJournalSuffix);
    Descriptor journal(::open(journalPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (journal.get() < 0)
        return kOk;
    if (!waitForLock(journal.get())) {
        *detail = "the table is being packed through another opening";
        return kErrLock;
    }
    /* The packer finished while this opening waited: its journal is gone. */
    struct stat info;
    if (fstat(journal.get(), &info) != 0 || info.st_nlink == 0)
        return kOk;
    return finishJournal(tablePath, journalPath, journal.get(), detail);
}

int replacePair(const std::string& tablePath, int tableFd, ov::os::FileReplacement& table,
                const std::string& memoPath, ov::os::FileReplacement& memo, PackStepHook hook,
                std::string* detail) {
    int step = 0;
    auto reached = [&] {
        if (hook)
            hook(++step);
    };
    reached();
    int status = settlePack(tablePath, detail);
    if (status != kOk)
        return status;
    const MemoNames memoFile = memoNames(memoPath);
    unlink(memoFile.keeper.c_str()); /* left by a pack that ended before its journal stood */
    struct stat old;
    if (fstat(tableFd, &old) != 0) {
        *detail = "cannot read the table file's identity";
        return kErrRead;
    }
    const std::string journalPath = hiddenBeside(tablePath, kJournalSuffix);
    const std::string draftPath = hiddenBeside(tablePath, kJournalDraftSuffix);
    const std::string text = std::to_string(uint64_t(old.st_dev)) + " " +
                             std::to_string(uint64_t(old.st_ino)) + "\n" + nameOf(memoPath) + "\n";
    /* The journal is written and locked under a draft name and appears whole, locked. */
    Descriptor journal(::open(draftPath.c_str(),
                              O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kJournalMode));
    if (journal.get() < 0 || flock(journal.get(), LOCK_EX) != 0 ||
        !writeAt(journal.get(), 0, text.data(), text.size()) || fsync(journal.get()) != 0 ||
        rename(draftPath.c_str(), journalPath.c_str()) != 0) {
        unlink(draftPath.c_str());
        *detail = "cannot write the pack's journal";
        return kErrWrite;
    }
    flushFolder(folderOf(tablePath));
    reached();
    auto endJournal = [&] { unlink(journalPath.c_str()); };
    if (link(memoFile.file.c_str(), memoFile.keeper.c_str()) != 0) {
        endJournal();
        *detail = "cannot keep the old memo file while the pair is replaced";
        return kErrWrite;
    }
    reached();
    if (!memo.commit()) {
        unlink(memoFile.keeper.c_str());
        endJournal();
        *detail = "cannot replace the memo file";
        return kErrWrite;
    }
    reached();
    if (!table.commit()) {
        if (rename(memoFile.keeper.c_str(), memoFile.file.c_str()) == 0)
            endJournal(); /* the old pair again; otherwise the next opening puts it back */
        *detail = "cannot replace the table file";
        return kErrWrite;
    }
    reached();
    unlink(memoFile.keeper.c_str());
    reached();
    endJournal();
    return kOk;
}

} // namespace ov::xbase
