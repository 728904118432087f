/* memo_file.cpp - reading and writing memos in an .fpt file. */
#include "memo_file.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "file_io.h"
#include "xbase_status.h"

namespace ov::xbase {

static const unsigned kHeaderSize = 512;
static const unsigned kBlockHeaderSize = 8;
static const unsigned kMaxBlockSize = 16384;
static const uint32_t kTextMemo = 1;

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

MemoFile::MemoFile(std::string path, int fd, unsigned blockSize, uint32_t nextBlock, uint64_t size)
    : path_(std::move(path)), fd_(fd), blockSize_(blockSize), nextBlock_(nextBlock), size_(size) {}

MemoFile::~MemoFile() {
    ::close(fd_);
}

int MemoFile::open(const std::string& path, bool readOnly, MemoFile** result) {
    *result = nullptr;
    int fd = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return kErrOpen;
    unsigned char header[8];
    uint64_t size = 0;
    if (!fileSize(fd, &size) || size < kHeaderSize || !readAt(fd, 0, header, sizeof header)) {
        ::close(fd);
        return kErrMemo;
    }
    unsigned blockSize = (unsigned(header[6]) << 8) | header[7];
    if (blockSize == 0 || blockSize > kMaxBlockSize) {
        ::close(fd);
        return kErrMemo;
    }
    /* New memos go after everything in the file, whatever the header claims. */
    uint64_t next = bigEndian32(header);
    uint64_t end = (size + blockSize - 1) / blockSize;
    if (next < end)
        next = end;
    if (next < firstBlock(blockSize))
        next = firstBlock(blockSize);
    if (next > UINT32_MAX) {
        ::close(fd);
        return kErrMemo;
    }
    *result = new (std::nothrow) MemoFile(path, fd, blockSize, uint32_t(next), size);
    if (!*result) {
        ::close(fd);
        return kErrMemory;
    }
    return kOk;
}

int MemoFile::create(const std::string& path, unsigned blockSize, MemoFile** result) {
    *result = nullptr;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return kErrCreate;
    MemoFile* memo = new (std::nothrow) MemoFile(path, fd, blockSize, 0, 0);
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

int MemoFile::writeHeader() {
    unsigned char header[8] = {};
    putBigEndian32(header, nextBlock_);
    header[6] = static_cast<unsigned char>(blockSize_ >> 8);
    header[7] = static_cast<unsigned char>(blockSize_);
    return writeAt(fd_, 0, header, sizeof header) ? kOk : kErrWrite;
}

int MemoFile::clear() {
    std::vector<char> header(kHeaderSize, 0);
    if (ftruncate(fd_, 0) != 0 || !writeAt(fd_, 0, header.data(), header.size()))
        return kErrWrite;
    size_ = kHeaderSize;
    nextBlock_ = firstBlock(blockSize_);
    return writeHeader();
}

int MemoFile::read(uint32_t block, std::string* text) const {
    text->clear();
    if (block == 0)
        return kOk;
    uint64_t offset = uint64_t(block) * blockSize_;
    if (offset < kHeaderSize || offset + kBlockHeaderSize > size_)
        return kErrMemo;
    unsigned char blockHeader[kBlockHeaderSize];
    if (!readAt(fd_, offset, blockHeader, sizeof blockHeader))
        return kErrRead;
    uint64_t length = bigEndian32(blockHeader + 4);
    if (length > size_ - offset - kBlockHeaderSize)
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

int MemoFile::write(const std::string& text, uint32_t* block) {
    *block = 0;
    if (text.empty())
        return kOk;
    uint64_t stored = uint64_t(kBlockHeaderSize) + text.size();
    uint64_t blocks = (stored + blockSize_ - 1) / blockSize_;
    if (text.size() > UINT32_MAX || nextBlock_ + blocks > UINT32_MAX)
        return kErrMemo;
    uint64_t offset = uint64_t(nextBlock_) * blockSize_;
    unsigned char blockHeader[kBlockHeaderSize];
    putBigEndian32(blockHeader, kTextMemo);
    putBigEndian32(blockHeader + 4, uint32_t(text.size()));
    /* The last block is filled up, so the file always ends on a block boundary. */
    std::vector<char> padding(blocks * blockSize_ - stored, 0);
    if (!writeAt(fd_, offset, blockHeader, sizeof blockHeader) ||
        !writeAt(fd_, offset + kBlockHeaderSize, text.data(), text.size()) ||
        !writeAt(fd_, offset + stored, padding.data(), padding.size()))
        return kErrWrite;
    *block = nextBlock_;
    nextBlock_ += uint32_t(blocks);
    if (offset + blocks * blockSize_ > size_)
        size_ = offset + blocks * blockSize_;
    return writeHeader();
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
