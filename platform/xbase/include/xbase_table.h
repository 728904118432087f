/* xbase_table.h - an open table: a .dbf file in its FoxPro form (or an older FoxPro or
 * dBASE form), with its .fpt memo file (.dbt for dBASE III and IV) when it has memo
 * fields.
 *
 * The table holds one current record in a buffer. Record numbers run from 1 to the record
 * count; at end of file the record number is the count plus one and the buffer is blank.
 * Deleted records stay visible to navigation and report deleted(). Changes to the buffer
 * are written explicitly (write) or when the table moves to another record, appends,
 * packs, flushes or closes. Every write reaches the files at once: an appended record, after
 * the memos it points to, with the header that counts it, so that an append that answers kOk
 * is in the file and counted; one that cannot be written whole (a full disk) answers kErrWrite
 * and leaves no row (appends go through room reserved past the files' ends, given back on close
 * and pack), the memo file's next free block with each memo. Index changes reach their files
 * on flush or close.
 * A table opened read-only never writes to its files: every changing operation returns
 * kErrReadOnly.
 *
 * Several openings of one file (in this process or others) write in turn: the first write of
 * an opening takes an exclusive lock on the file (flock), kept until it closes. While another
 * opening holds it, writes answer kErrLock. On taking the lock an opening takes up what others
 * wrote meanwhile (the record count, the memo file's end); it answers kErrLock instead when the
 * file was replaced (packed) meanwhile, or when records were added or removed or an index file
 * written while it holds an index open: it must be opened again to write. Openings that only
 * read take no lock; one made while another appends holds the records counted when it opened,
 * each whole.
 *
 * Tables are made and owned by a Context (xbase_context.h) and are used from one thread.
 * Every failure is returned as a status and recorded as the context's error. */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xbase_export.h"
#include "xbase_field.h"

namespace ov::xbase {

class Context;
class Index;
class FileTail;
class MemoFile;
class RecordCache;
class Tag;
struct TagSpec;

/* Hooks for a layer that keeps data derived from records (index tags). A listener is
 * told after every record write and after a pack, and when the table closes. */
class RecordListener {
public:
    virtual ~RecordListener() = default;
    /* A record was written: oldRecord is what it held before (NULL for a new record),
     * newRecord what it holds now; both are recordLength() bytes, the deleted flag first. A
     * non-zero result is returned by the operation. */
    virtual int recordWritten(Table& table, uint32_t recordNumber, const char* oldRecord,
                              const char* newRecord) = 0;
    /* The table was packed: record numbers changed. The result is returned by pack. */
    virtual int packed(Table& table) = 0;
    /* The table is closing; the listener is forgotten afterwards. */
    virtual void closing(Table& table) = 0;
};

class OV_XBASE_API Table {
public:
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    /* The path the table was opened or created with (with ".dbf" added when it had no
     * extension), and that of its memo file (empty when it has none). */
    const std::string& path() const { return path_; }
    const std::string& memoPath() const;
    bool readOnly() const { return readOnly_; }
    /* The code-page mark of the header (byte 29); codePageOfMark names the code page. */
    uint8_t codePageMark() const { return codePageMark_; }
    Context& context() const { return *context_; }

    /* Records and position. */
    uint32_t recordCount() const { return recordCount_; }
    /* The current record's number; count + 1 at end of file. While an append is pending,
     * the number of the record the buffer was taken from. */
    uint32_t recordNumber() const { return recordNumber_; }
    /* Bytes per record, the deleted flag included. */
    unsigned recordLength() const { return recordLength_; }
    bool eof() const { return eof_; }
    /* The bytes of the record buffer (recordLength() of them, the deleted flag first), as
     * expressions read them. Valid until the table is closed. */
    const char* recordBuffer() const { return buffer_.data(); }
    bool bof() const { return bof_; }

    /* Moves to the first or the last record: kOk, or kEof (end of file, bof() and eof()
     * both set) when the table has no record; a failure status when the pending change of
     * the record left could not be written or the record cannot be read. */
    int top();
    int bottom();
    /* Moves count records forward (negative: backward). Past the last record: end of file
     * and kEof. Before the first: stays on record 1 with bof() set and kBof. From end of
     * file, a backward move counts from the last record. */
    int skip(long count = 1);
    /* Goes to record recordNumber: kOk, or kErrRecordNumber when it is outside 1 to the
     * count (position unchanged). */
    int go(uint32_t recordNumber);

    /* Appends a blank record, written at once, and makes it current. kErrLock while another
     * opening writes (see the file comment). */
    int appendBlank();
    /* Prepares the buffer as a new record to be added by append: it keeps the current
     * record's values (blank at end of file); with keepMemos false memo fields start
     * empty, with true they keep their texts (stored anew for the new record). Fields
     * may then be assigned. Any other move abandons the pending append. */
    int appendStart(bool keepMemos);
    /* Adds the buffer prepared by appendStart as a new last record and makes it current.
     * kErrAppend without a pending appendStart. */
    int append();
    /* True while an append prepared by appendStart is pending. */
    bool appendPending() const { return appending_; }
    /* Abandons a pending append (nothing is written) and reads the current record again.
     * kOk (also without a pending append), or kErrRead. */
    int cancelAppend();
    /* Writes the buffer, with its changed memos, to record recordNumber (0: the current
     * record). kErrRecordNumber outside 1 to the count; kErrNoRecord for 0 at end of file.
     * A change of the current record that cannot be written, here or by a move, flush or
     * close, is dropped: the failure is answered once and the record reads as stored. */
    int write(uint32_t recordNumber = 0);
    /* Writes the pending change of the current record, the header's date and the changes of
     * the open index files. */
    int flush();

    /* Marks the current record deleted, or recalls it (in the buffer; written as any
     * change). kErrNoRecord at end of file. */
    int deleteRecord();
    int recall();
    /* The deleted flag of the current record; false at end of file. */
    bool deleted() const;
    /* Removes the deleted records, closes the gaps (record numbers change), rewrites the
     * memo file with the memos of the remaining records, and goes to the first record.
     * kOk, or kEof when no record remains; a failure status otherwise. */
    int pack();

    /* The alias expressions use for the table's own fields (ALIAS->FIELD): the base name
     * of its file, without extension. */
    std::string alias() const;

    /* Fields: by name without regard to case, or by position from 1 to fieldCount().
     * The hidden _NullFlags field of nullable tables is not among them.
     * NULL when there is none, with kErrFieldName recorded as the context's error (and
     * reported when error reports are on). */
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field* field(const char* name);
    Field* field(int position);

    /* Adds or removes a listener (not owned; it must outlive its registration). */
    void addListener(RecordListener* listener);
    void removeListener(RecordListener* listener);

    /* Copies the stored bytes of count records from record first on (count times
     * recordLength() bytes; pending changes of the buffer are not among them). kOk;
     * kErrRecordNumber when a record is outside 1 to the count; kErrRead. */
    int readRecords(uint32_t first, uint32_t count, char* records);

    /* Index files (xbase_index.h). The path gets ".cdx" when it has no extension.
     * createIndex writes the file with all the tags given, built from the table's
     * records, and opens it; the tags are kept current from then on. Returns the index
     * (owned by the table), or NULL with the context's error set: kErrTagSpec (no tag,
     * more than 32, a bad or duplicate name, a key that is not 1 to 240 bytes, a filter
     * that is not logical), kErrExpression (with the tag and the position), kErrExists
     * (the file exists and the settings do not replace files), kErrReadOnly, kErrWrite,
     * kErrRead. */
    Index* createIndex(const std::string& path, const std::vector<TagSpec>& tags);
    /* Opens an existing index file for this table. NULL with the context's error set:
     * kErrOpen, kErrIndex (corrupt, a key names a record beyond the table, or the keys
     * do not match the table's records: the index missed changes of the table),
     * kErrExpression (a tag expression this engine cannot read). */
    Index* openIndex(const std::string& path);
    /* Writes the index's changes and closes it; its tag is deselected when selected.
     * kErrArgument for an index not open on this table. */
    int closeIndex(Index* index);

    /* The tag of that name (without regard to case) in the open index files, searched in
     * the order they were opened; NULL with kErrNoTag recorded when there is none. */
    Tag* tag(const char* name);
    /* The tag after tag over all open index files (NULL: the first); NULL after the last. */
    Tag* nextTag(const Tag* tag) const;
    /* Orders navigation (top, bottom, skip) by tag; NULL (or a tag of another table)
     * selects record order. The position does not change. */
    void selectTag(Tag* tag);
    Tag* selectedTag() const { return selected_; }

    /* Looks the key up in the selected tag and goes to the record found. The text is
     * blank-padded to the key length (longer text is cut); for numeric, date and date-time
     * tags it is read as a number, as YYYYMMDD, or as YYYYMMDDhhmmss (the form T fields
     * take in Field::assign). Results: kOk on the first record whose key
     * equals it; kPartial on the first whose key starts with the text; kAfter on the
     * record of the next key in tag order; kEof at end of file when no key follows.
     * Failures: kErrNoTag (record order), kErrArgument (NULL text), kErrIndex when the
     * record found no longer holds that key (another opening changed it since this opening
     * read the tag), and those of leaving the current record. */
    int seek(const char* text);
    int seek(const char* text, size_t length);
    /* The same with a number: for numeric tags the value, for date tags a Julian day, for
     * date-time tags a Julian day with the time of day as its fraction.
     * kErrKeyType for text and logical tags. */
    int seekDouble(double value);

    /* A shared advisory lock on the table file, so that programs that lock it for
     * writing wait. kOk, or kErrLock when another program holds a write lock. While the lock
     * is held the records read are kept in memory, so that reading them again (seeking
     * through a tag) takes no system call; unlock and every write of this table drop them. */
    int lock();
    void unlock();

private:
    friend class Context;
    friend class Field;
    friend class Index;
    friend class Relation;
    Table(Context& context, std::string path, int fd, bool readOnly);

    int openExisting();
    int leaveRecord();
    int loadRecord(uint32_t recordNumber);
    void setEndOfFile();
    void blankBuffer();
    void forgetMemos();
    int storeMemos(bool copyAll);
    /* Writes the buffer to record recordNumber, or (isNew) as a new record after the last. */
    int writeRecord(uint32_t recordNumber, bool isNew);
    /* Writes the change of the current record; one that fails is dropped (the stored record
     * read again) and its failure returned. */
    int writeCurrent();
    int addRecord();
    int readStored(uint32_t recordNumber, char* record);
    int writeHeader();
    /* Takes the exclusive lock of a writing opening, once (see the file comment): kOk,
     * kErrLock, or the failure of catching up. */
    int holdWriteLock();
    int catchUp();
    /* Gives back the room reserved past the last record's end mark; a file another program
     * changed is left as it is (kErrLock). */
    int releaseTail();
    /* kOk while the table file holds what this writing opening knows of it: its records and
     * the bytes before end (what is about to be written), its header counting its records. Else
     * kErrLock, now and from then on: another program cut, replaced or appended to the file, and
     * this opening writes nothing more to it (its header keeps describing what that program left).
     */
    int checkUnchanged(uint64_t end);
    int markDeleted(char flag);
    int closeFiles();
    int fail(int status, const char* what) const;
    int moveInTag(bool toLast);
    int skipInTag(long count);
    int seekKey(const unsigned char* key, size_t significant);
    int loadEntry(const unsigned char* key, uint32_t recordNumber);
    /* loadEntry, then kErrIndex when the record no longer holds the key (changed elsewhere). */
    int checkedEntry(const unsigned char* key, uint32_t recordNumber);

    Context* context_;
    std::string path_;
    int fd_;
    bool readOnly_;
    std::unique_ptr<MemoFile> memo_;
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<RecordListener*> listeners_;
    std::vector<std::unique_ptr<Index>> indexes_;
    Tag* selected_ = nullptr;
    /* The tag entry the current record was reached by: tag-order moves continue from it,
     * so they follow the tag even where its keys disagree with the records. */
    const Tag* entryTag_ = nullptr;
    std::string entryKey_;
    uint32_t entryRecord_ = 0;
    bool locked_ = false;
    bool writeLocked_ = false;
    /* Another program changed the file under this writing opening (checkUnchanged). */
    bool changedElsewhere_ = false;
    /* The header's first bytes (version, date, record count ...), read when the write lock was
     * taken: while this opening holds it, no other writes them. */
    static constexpr size_t kHeaderPrefixBytes = 32;
    std::array<unsigned char, kHeaderPrefixBytes> headerPrefix_{};
    /* The records read while locked. */
    std::unique_ptr<RecordCache> cache_;
    /* Appends go through room reserved past the file's end, given back when the opening
     * closes or packs. */
    std::unique_ptr<FileTail> tail_;

    uint8_t codePageMark_ = 0;
    unsigned nullFlagsOffset_ = 0; /* the _NullFlags field's bytes in the record */
    unsigned nullFlagsWidth_ = 0;
    uint32_t headerLength_ = 0;
    unsigned recordLength_ = 0;
    uint32_t recordCount_ = 0;

    std::vector<char> buffer_;
    uint32_t recordNumber_ = 1;
    bool eof_ = true;
    bool bof_ = true;
    bool changed_ = false;
    bool appending_ = false;
    bool headerChanged_ = false;
};

} // namespace ov::xbase
