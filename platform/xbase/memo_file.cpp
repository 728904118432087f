/* memo_file.cpp - reading and writing memos in .fpt and .dbt files. */
#include "memo_file.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <unistd.h>
#include <vector>

#include "file_io.h"
#include "xbase_status.h"

namespace ov::xbase {

static const unsigned kHeaderSize = 512;
static const unsigned kBlockHeaderSize = 8;
static const unsigned kMaxBlockSize = 16384;
static const uint32_t kTextMemo = 1;
static const unsigned kDbase3BlockSize = 512;
static const unsigned kDbase4BlockSizeAt = 20;
static const char kDbaseMemoEnd = 0x1a;
static const unsigned char kDbase4BlockMark[4] = {0xff, 0xff, 0x08, 0x00};

static void putLittleEndian32(unsigned char* bytes, uint32_t value) {
    for (int i = 0; i < 4; i++)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

static uint32_t bigEndian32(const unsigned char* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
           uint32_t(bytes[3]);
}

static void putBigEndian32(unsigned char* bytes, uint32_t value) {
    bytes[0] = static_cast<unsigned char>(value >> 24);
    bytes[1] = static_cast<unsigned char>(value >> 16);
    bytes[2] = static_cast<unsigned char>(value >> 8);
    bytes[3] = static_cast<unsigned char>(value);
}

/* The first block after the header. */
static uint32_t firstBlock(unsigned blockSize) {
    return (kHeaderSize + blockSize - 1) / blockSize;
}

MemoFile::MemoFile(std::string path, MemoForm form, int fd, unsigned blockSize, uint32_t nextBlock,
                   uint64_t size)
    : path_(std::move(path)), form_(form), fd_(fd), blockSize_(blockSize), nextBlock_(nextBlock),
      size_(size) {}

MemoFile::~MemoFile() {
    if (checkUnchanged(0) == kOk)
        releaseRoom();
    ::close(fd_);
}

/* The block size of a header, by form; 0 when it is out of range. */
static unsigned blockSizeOf(const unsigned char* header, MemoForm form) {
    unsigned blockSize = (unsigned(header[6]) << 8) | header[7];
    if (form != MemoForm::kFoxPro) {
        blockSize = kDbase3BlockSize;
        unsigned stored =
            header[kDbase4BlockSizeAt] | (unsigned(header[kDbase4BlockSizeAt + 1]) << 8);
        if (form == MemoForm::kDbase4 && stored != 0)
            blockSize = stored;
    }
    return blockSize > kMaxBlockSize ? 0 : blockSize;
}

int MemoFile::refresh(bool giveBackRoom) {
    unsigned char header[kDbase4BlockSizeAt + 2];
    uint64_t size = 0;
    if (!readAt(fd_, 0, header, sizeof header))
        return kErrRead;
    uint64_t next = nextBlockOf(header);
    bool cut = false;
    if (giveBackRoom &&
        !giveBackLeftRoom(fd_, std::max<uint64_t>(next, firstBlock(blockSize_)) * blockSize_, &cut))
        return kErrWrite;
    if (!fileSize(fd_, &size))
        return kErrRead;
    if (size < kHeaderSize)
        return kErrMemo;
    /* New memos go after everything in the file, whatever the header claims. A header that
     * counts blocks past the file's end belongs to a file cut short: memos written there
     * would fill the gap where the lost memos were, and records pointing into it would read
     * the new ones as theirs. */
    uint64_t end = (size + blockSize_ - 1) / blockSize_;
    cut_ = next > end;
    if (next < end)
        next = end;
    if (next < firstBlock(blockSize_))
        next = firstBlock(blockSize_);
    if (next > UINT32_MAX)
        return kErrMemo;
    nextBlock_ = uint32_t(next);
    size_ = size;
    return kOk;
}

int MemoFile::open(const std::string& path, MemoForm form, bool readOnly, MemoFile** result) {
    *result = nullptr;
    int fd = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return kErrOpen;
    unsigned char header[kDbase4BlockSizeAt + 2];
    unsigned blockSize = readAt(fd, 0, header, sizeof header) ? blockSizeOf(header, form) : 0;
    if (blockSize == 0) {
        ::close(fd);
        return kErrMemo;
    }
    std::unique_ptr<MemoFile> memo(new (std::nothrow) MemoFile(path, form, fd, blockSize, 0, 0));
    if (!memo) {
        ::close(fd);
        return kErrMemory;
    }
    int status = memo->refresh(false);
    if (status != kOk)
        return status == kErrRead ? kErrMemo : status;
    *result = memo.release();
    return kOk;
}

int MemoFile::create(const std::string& path, MemoForm form, unsigned blockSize,
                     MemoFile** result) {
    *result = nullptr;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return kErrCreate;
    if (form == MemoForm::kDbase3)
        blockSize = kDbase3BlockSize;
    MemoFile* memo = new (std::nothrow) MemoFile(path, form, fd, blockSize, 0, 0);
    if (!memo) {
        ::close(fd);
        return kErrMemory;
    }
    int status = memo->clear();
    if (status != kOk) {
        delete memo;
        return status;
    }
    *result = memo;
    return kOk;
}

bool MemoFile::releaseRoom() {
    return tail_.release(fd_, uint64_t(nextBlock_) * blockSize_);
}

int MemoFile::checkUnchanged(uint64_t end) {
    if (!changedElsewhere_ && tail_.reserved() > 0) {
        unsigned char header[4];
        changedElsewhere_ = !tail_.holds(fd_, size_, std::max(end, size_)) ||
                            !tail_.read(fd_, 0, header, sizeof header) ||
                            nextBlockOf(header) != nextBlock_;
        if (changedElsewhere_)
            tail_.unmap();
    }
    return changedElsewhere_ ? kErrLock : kOk;
}

uint32_t MemoFile::nextBlockOf(const unsigned char* bytes) const {
    return form_ == MemoForm::kFoxPro ? bigEndian32(bytes) : littleEndian32(bytes);
}

void MemoFile::putNextBlock(unsigned char* bytes, uint32_t next) const {
    if (form_ == MemoForm::kFoxPro)
        putBigEndian32(bytes, next);
    else
        putLittleEndian32(bytes, next);
}

int MemoFile::writeHeader() {
    unsigned char header[kDbase4BlockSizeAt + 2] = {};
    size_t size = 8;
    putNextBlock(header, nextBlock_);
    if (form_ == MemoForm::kFoxPro) {
        header[6] = static_cast<unsigned char>(blockSize_ >> 8);
        header[7] = static_cast<unsigned char>(blockSize_);
        return writeAt(fd_, 0, header, size) ? kOk : kErrWrite;
    }
    /* dBASE: only the next free block (and the block size of dBASE IV) are rewritten, so
     * the rest of another program's header stays as it was. */
    if (!writeAt(fd_, 0, header, 4))
        return kErrWrite;
    if (form_ != MemoForm::kDbase4)
        return kOk;
    header[0] = static_cast<unsigned char>(blockSize_);
    header[1] = static_cast<unsigned char>(blockSize_ >> 8);
    return writeAt(fd_, kDbase4BlockSizeAt, header, 2) ? kOk : kErrWrite;
}

int MemoFile::clear() {
    static const char kEmptyHeader[kHeaderSize] = {};
    if (!tail_.release(fd_, 0) || ftruncate(fd_, 0) != 0 ||
        !writeAt(fd_, 0, kEmptyHeader, kHeaderSize))
        return kErrWrite;
    size_ = kHeaderSize;
    nextBlock_ = firstBlock(blockSize_);
    return writeHeader();
}

/* Reads a dBASE III memo: from offset to the first end mark, or to the end of the file. */
static int readToEndMark(int fd, uint64_t offset, uint64_t size, std::string* text) {
    char chunk[kDbase3BlockSize];
    while (offset < size) {
        size_t count = size - offset < sizeof chunk ? size_t(size - offset) : sizeof chunk;
        if (!readAt(fd, offset, chunk, count)) {
            text->clear();
            return kErrRead;
        }
        const void* end = std::memchr(chunk, kDbaseMemoEnd, count);
        size_t keep = end ? size_t(static_cast<const char*>(end) - chunk) : count;
        try {
            text->append(chunk, keep);
        } catch (const std::bad_alloc&) {
            text->clear();
            return kErrMemory;
        }
        if (end)
            return kOk;
        offset += count;
    }
    return kOk;
}

int MemoFile::read(uint32_t block, std::string* text) {
    text->clear();
    if (block == 0)
        return kOk;
    uint64_t offset = uint64_t(block) * blockSize_;
    /* A block inside the header holds no memo: read as empty, as other readers do. */
    if (offset < kHeaderSize)
        return kOk;
    if (!reaches(offset + 1))
        return kErrMemo;
    if (form_ == MemoForm::kDbase3)
        return readToEndMark(fd_, offset, size_, text);
    if (!reaches(offset + kBlockHeaderSize))
        return kErrMemo;
    unsigned char blockHeader[kBlockHeaderSize];
    if (!readAt(fd_, offset, blockHeader, sizeof blockHeader))
        return kErrRead;
    uint64_t length = bigEndian32(blockHeader + 4);
    if (form_ == MemoForm::kDbase4) {
        /* The stored length counts the 8 bytes of the block mark and length. */
        length = littleEndian32(blockHeader + 4);
        if (std::memcmp(blockHeader, kDbase4BlockMark, 4) != 0 || length < kBlockHeaderSize)
            return kErrMemo;
        length -= kBlockHeaderSize;
    }
    if (!reaches(offset + kBlockHeaderSize + length))
        return kErrMemo;
    try {
        text->resize(length);
    } catch (const std::bad_alloc&) {
        return kErrMemory;
    }
    if (!readAt(fd_, offset + kBlockHeaderSize, text->data(), length)) {
        text->clear();
        return kErrRead;
    }
    return kOk;
}

bool MemoFile::reaches(uint64_t end) {
    uint64_t size = 0;
    if (end > size_ && fileSize(fd_, &size) && size > size_)
        size_ = size;
    return end <= size_;
}

int MemoFile::write(const std::string& text, uint32_t* block) {
    *block = 0;
    if (text.empty())
        return kOk;
    if (cut_)
        return kErrMemo;
    /* What goes before the text, and what after it (dBASE III: the end mark twice). */
    unsigned char blockHeader[kBlockHeaderSize];
    size_t headSize = kBlockHeaderSize, tailSize = 0;
    if (form_ == MemoForm::kFoxPro) {
        putBigEndian32(blockHeader, kTextMemo);
        putBigEndian32(blockHeader + 4, uint32_t(text.size()));
    } else if (form_ == MemoForm::kDbase4) {
        std::memcpy(blockHeader, kDbase4BlockMark, 4);
        putLittleEndian32(blockHeader + 4, uint32_t(text.size() + kBlockHeaderSize));
    } else {
        if (text.find(kDbaseMemoEnd) != std::string::npos)
            return kErrFieldValue;
        headSize = 0;
        tailSize = 2;
    }
    uint64_t stored = uint64_t(headSize) + text.size() + tailSize;
    uint64_t blocks = (stored + blockSize_ - 1) / blockSize_;
    if (text.size() > UINT32_MAX - kBlockHeaderSize || nextBlock_ + blocks > UINT32_MAX)
        return kErrMemo;
    uint64_t offset = uint64_t(nextBlock_) * blockSize_;
    const size_t size = size_t(blocks * blockSize_);
    int status = checkUnchanged(offset + size);
    if (status != kOk)
        return status;
    /* A memo that finds no room leaves the file as it was; the header never counted it.
     * The memo goes through the mapped room, and the header's next free block through the
     * same mapping, which holds the file's first bytes too: no system call. The last block
     * is filled up, so the file always ends on a block boundary. */
    static const char kFill[kMaxBlockSize + 2] = {kDbaseMemoEnd, kDbaseMemoEnd};
    const char* zeros = kFill + 2;
    const size_t fillSize = size - size_t(stored);
    unsigned char next[4];
    putNextBlock(next, nextBlock_ + uint32_t(blocks));
    if (!tail_.write(fd_, offset + size - 1, zeros, 1) ||
        !tail_.write(fd_, offset, blockHeader, headSize) ||
        !tail_.write(fd_, offset + headSize, text.data(), text.size()) ||
        !tail_.write(fd_, offset + headSize + text.size(), tailSize ? kFill : zeros,
                     tailSize + fillSize) ||
        !tail_.write(fd_, 0, next, sizeof next))
        return kErrWrite;
    *block = nextBlock_;
    nextBlock_ += uint32_t(blocks);
    if (offset + size > size_)
        size_ = offset + size;
    return kOk;
}

int readMemoPointer(const char* bytes, unsigned width, uint32_t* block) {
    *block = 0;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(bytes);
    if (width == 4) {
        *block = uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) |
                 (uint32_t(at[3]) << 24);
        return kOk;
    }
    unsigned i = 0;
    while (i < width && (at[i] == ' ' || at[i] == '\0'))
        i++;
    uint64_t value = 0;
    for (; i < width && at[i] >= '0' && at[i] <= '9'; i++) {
        value = value * 10 + (at[i] - '0');
        if (value > UINT32_MAX)
            return kErrMemo;
    }
    for (; i < width; i++) {
        if (at[i] != ' ' && at[i] != '\0')
            return kErrMemo;
    }
    *block = uint32_t(value);
    return kOk;
}

void writeMemoPointer(char* bytes, unsigned width, uint32_t block) {
    if (width == 4) {
        for (int i = 0; i < 4; i++)
            bytes[i] = static_cast<char>(block >> (8 * i));
        return;
    }
    std::memset(bytes, ' ', width);
    for (unsigned i = width; block != 0 && i > 0; i--) {
        bytes[i - 1] = static_cast<char>('0' + block % 10);
        block /= 10;
    }
}

} // namespace ov::xbase
