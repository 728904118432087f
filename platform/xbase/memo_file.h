/* memo_file.h - the .fpt memo file of a table: a 512-byte header (next free block and
 * block size, big-endian) and memos stored as blocks, each starting with its type and
 * length (big-endian) followed by the bytes. Internal to the engine.
 *
 * Memos are never rewritten in place: a changed memo goes to new blocks at the end, so
 * blocks shared by several records (after writing a buffer to another record) stay
 * intact. Pack rewrites the file with the live memos only. */
#pragma once

#include <cstdint>
#include <string>

namespace ov::xbase {

class MemoFile {
public:
    ~MemoFile();

    /* Opens an existing memo file; kOk or kErrOpen, kErrMemo (header short or corrupt). */
    static int open(const std::string& path, bool readOnly, MemoFile** result);
    /* Creates (or truncates) a memo file with the given block size; kOk or kErrCreate,
     * kErrWrite. */
    static int create(const std::string& path, unsigned blockSize, MemoFile** result);

    const std::string& path() const { return path_; }
    /* Records that the file was renamed to path (after pack replaced the old one). */
    void setPath(const std::string& path) { path_ = path; }
    unsigned blockSize() const { return blockSize_; }

    /* Reads the memo at block into text (block 0 is the empty memo). kOk, or kErrMemo when
     * the block lies in the header or past the end of the file, or the memo runs past it;
     * kErrRead. */
    int read(uint32_t block, std::string* text) const;
    /* Stores text in new blocks at the end and sets *block (0 for empty text, nothing
     * stored). kOk, or kErrWrite, kErrMemo (the file would outgrow 32-bit block numbers). */
    int write(const std::string& text, uint32_t* block);

    /* Replaces the file's contents by an empty memo file of the same block size. Used by
     * pack, which then writes the live memos again. */
    int clear();

private:
    MemoFile(std::string path, int fd, unsigned blockSize, uint32_t nextBlock, uint64_t size);
    int writeHeader();

    std::string path_;
    int fd_;
    unsigned blockSize_;
    uint32_t nextBlock_;
    uint64_t size_;
};

/* The block number held in a record's memo field of width bytes: 4 binary bytes
 * (little-endian) or 10 digits right-aligned in blanks; blanks or zero are no memo (0).
 * kOk, or kErrMemo for a field that holds anything else. */
int readMemoPointer(const char* bytes, unsigned width, uint32_t* block);
/* Stores block in a memo field of width bytes in the same form (0 as blanks or zeros). */
void writeMemoPointer(char* bytes, unsigned width, uint32_t block);

} // namespace ov::xbase
