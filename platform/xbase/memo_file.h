/* memo_file.h - the memo file of a table, in one of three forms:
 * - .fpt (FoxPro): a 512-byte header (next free block and block size, big-endian); each
 *   memo starts a block with its type and length (big-endian) followed by the bytes;
 * - .dbt of dBASE III: blocks of 512 bytes after a header holding the next free block
 *   (little-endian); a memo runs from the start of its block to the first 0x1A;
 * - .dbt of dBASE IV: the same header with the block size at byte 20 (little-endian);
 *   each memo starts a block with FF FF 08 00 and its length, those 8 bytes included.
 * Internal to the engine.
 *
 * Memos are never rewritten in place: a changed memo goes to new blocks at the end, so
 * blocks shared by several records (after writing a buffer to another record) stay
 * intact. Pack rewrites the file with the live memos only.
 *
 * A new memo and the header's next free block that counts it reach the file at once, so a
 * writer killed after an append leaves a header other programs may trust. A memo that finds
 * no room (a full disk) leaves the file as it was. */
#pragma once

#include <cstdint>
#include <string>

#include "file_tail.h"

namespace ov::xbase {

enum class MemoForm { kFoxPro, kDbase3, kDbase4 };

class MemoFile {
public:
    ~MemoFile();

    /* Opens an existing memo file; kOk or kErrOpen, kErrMemo (header short or corrupt). */
    static int open(const std::string& path, MemoForm form, bool readOnly, MemoFile** result);
    /* Creates (or truncates) a memo file with the given block size (dBASE III: always 512);
     * kOk or kErrCreate, kErrWrite. */
    static int create(const std::string& path, MemoForm form, unsigned blockSize,
                      MemoFile** result);

    const std::string& path() const { return path_; }
    /* Records that the file was renamed to path (after pack replaced the old one). */
    void setPath(const std::string& path) { path_ = path; }
    unsigned blockSize() const { return blockSize_; }
    MemoForm form() const { return form_; }

    /* Reads the memo at block into text (block 0, and any block inside the file's header,
     * is the empty memo). A memo past the size known reads the file's size again (another
     * opening may have written it). kOk, or kErrMemo when the block lies past the end of the
     * file or the memo runs past it; kErrRead. */
    int read(uint32_t block, std::string* text);
    /* Writes text in new blocks at the end, and the header's next free block, and sets *block
     * (0 for empty text, nothing stored). kOk, or kErrWrite (the file is as it was),
     * kErrLock (another program changed the file, see checkUnchanged), kErrMemo (the file would
     * outgrow 32-bit block numbers, or it is shorter than its header's next free block says: cut
     * short, its lost memos must not be overwritten), kErrFieldValue (a dBASE III memo cannot hold
     * the byte 0x1A that ends it). */
    int write(const std::string& text, uint32_t* block);
    /* Reads the header's next free block and the file's size again, so that new memos go
     * after everything in the file (also what another opening wrote); with giveBackRoom (a
     * writer holding the table's write lock), room a killed writer left past the header's
     * next free block is cut off first. kOk, kErrMemo (the file is shorter than its header,
     * or past 32-bit block numbers), kErrRead or kErrWrite. */
    int refresh(bool giveBackRoom);
    /* Gives back the room reserved past the last memo; false when the file cannot be cut. */
    bool releaseRoom();
    /* kOk while the file holds what this opening wrote to it and the bytes before end (what
     * is about to be written), its header's next free block the one it wrote. Else kErrLock, now
     * and from then on: another program cut, replaced or wrote the file, and this opening leaves it
     * alone. */
    int checkUnchanged(uint64_t end);

    /* Replaces the file's contents by an empty memo file of the same block size. Used by
     * pack, which then writes the live memos again. */
    int clear();

private:
    MemoFile(std::string path, MemoForm form, int fd, unsigned blockSize, uint32_t nextBlock,
             uint64_t size);
    int writeHeader();
    /* The next free block as the header keeps it: big-endian in FoxPro memo files,
     * little-endian in dBASE's. */
    void putNextBlock(unsigned char* bytes, uint32_t next) const;
    uint32_t nextBlockOf(const unsigned char* bytes) const;
    /* True when the file holds the bytes before end, reading its size again when the size
     * known is shorter. */
    bool reaches(uint64_t end);

    std::string path_;
    MemoForm form_;
    int fd_;
    unsigned blockSize_;
    uint32_t nextBlock_;
    uint64_t size_;
    /* The header's next free block lay past the file's end when it was last read. */
    bool cut_ = false;
    /* Another program changed the file under this writing opening (checkUnchanged). */
    bool changedElsewhere_ = false;
    /* New memos go through room reserved past the file's end, given back on close. */
    FileTail tail_;
};

/* The block number held in a record's memo field of width bytes: 4 binary bytes
 * (little-endian) or 10 digits right-aligned in blanks; blanks or zero are no memo (0).
 * kOk, or kErrMemo for a field that holds anything else. */
int readMemoPointer(const char* bytes, unsigned width, uint32_t* block);
/* Stores block in a memo field of width bytes in the same form (0 as blanks or zeros). */
void writeMemoPointer(char* bytes, unsigned width, uint32_t block);

} // namespace ov::xbase
