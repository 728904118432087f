/* xbase_index.h - index files of a table: compound index files (.cdx) holding named tags,
 * each ordering the table's records by the value of a key expression.
 *
 * A table opens or creates its index files (Table::openIndex, Table::createIndex) and owns
 * them; their tags are kept current as records are appended, written, deleted, recalled
 * and packed, and reach the file when the table is flushed or closed, or the index is
 * closed. A tag may have a filter (only the records for which it is true have keys), be
 * unique (one entry per key value: that of the lowest record number) and be descending.
 *
 * Opening an index file written after the table's last change checks each tag cheaply: its
 * key count against the records, and a sample of its keys made again from their records.
 * Where the index is older than the table, or a cheap check fails, every key is checked against
 * the table's records (as making the tag would), so an index that missed changes of its table
 * is refused.
 *
 * Keys: a text expression gives keys of its longest length, blank-padded; numbers, dates
 * and date-times give 8-byte keys that order as the values do (big-endian doubles, the sign
 * bit set for positive values and every bit inverted for negative ones); a key of one
 * integer field (I) 4-byte keys (big-endian with the sign bit flipped), as Visual FoxPro
 * writes them; logical values 1-byte keys. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xbase_export.h"

namespace ov::xbase {

class Expression;
struct FileIdentity;
class Index;
class KeyList;
class RecordListener;
class Table;

/* A tag to create: name (1 to 10 letters, digits or '_', not starting with a digit; stored
 * upper-cased), key expression, filter expression (empty: every record). */
struct TagSpec {
    std::string name;
    std::string expression;
    std::string filter;
    bool unique = false;
    bool descending = false;
};

class OV_XBASE_API Tag {
public:
    ~Tag();
    Tag(const Tag&) = delete;
    Tag& operator=(const Tag&) = delete;

    const std::string& name() const { return name_; }
    const std::string& expression() const { return expression_; }
    const std::string& filter() const { return filter_; }
    bool unique() const { return unique_; }
    bool descending() const { return descending_; }
    /* The key type ('C', 'N', 'D', 'T' or 'L') and length in bytes. */
    char keyType() const { return keyType_; }
    unsigned keyLength() const { return keyLength_; }
    /* The number of keys the tag holds. */
    size_t keyCount() const;
    Index& index() const { return *index_; }

private:
    friend class Index;
    friend class Relation;
    friend class Table;
    Tag();

    /* The key of a record into key (keyLength() bytes); false when the filter leaves the
     * record out. */
    bool makeKey(const char* record, uint32_t recordNumber, unsigned char* key) const;
    /* Puts a number (for a date tag a Julian day, for a date-time tag one with the time as
     * its fraction) into the form of this tag's keys: 4 bytes for an integer key, else 8. */
    void encodeNumber(double value, unsigned char* key) const;

    Index* index_ = nullptr;
    std::string name_;
    std::string expression_;
    std::string filter_;
    bool unique_ = false;
    bool descending_ = false;
    char keyType_ = 'C';
    unsigned keyLength_ = 0;
    std::unique_ptr<Expression> key_;
    std::unique_ptr<Expression> condition_;
    std::unique_ptr<KeyList> keys_;
};

class OV_XBASE_API Index {
public:
    ~Index();
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;

    const std::string& path() const { return path_; }
    Table& table() const { return *table_; }
    /* The tags in the order they were created, position from 0. NULL outside the range. */
    int tagCount() const { return int(tags_.size()); }
    Tag* tag(int position) const;

private:
    friend class Table;
    class Keeper;
    Index(Table& table, std::string path);

    RecordListener* listener() const;
    int loadTags(const std::string& file);
    int defineTag(const TagSpec& spec, std::unique_ptr<Tag>* result, std::string* detail);
    /* The keys of tag, made from the table's stored records, into result. */
    int buildKeys(const Tag& tag, KeyList* result);
    /* True when the tag's keys as read pass the cheap checks: as many as the records allow,
     * and a sample of them made again from the records they name. */
    bool keysLookCurrent(const Tag& tag);
    int rebuild();
    int flush();
    /* Brings the tags up to date with a record written. */
    int recordWritten(uint32_t recordNumber, const char* oldRecord, const char* newRecord);
    int replaceUniqueKey(Tag& tag, const unsigned char* key, uint32_t recordNumber);
    /* Notes the file as this opening read or wrote it; true when it was written since
     * (through another opening) or is gone. */
    void noteFile();
    bool changedElsewhere() const;
    /* Called as the table's write lock is taken: the keys stay proven to hold the table's
     * records only when nothing wrote the table since they were read or made. */
    void checkTableUnchanged();
    /* Writes the table's stamp (cdx_file.h) into the file, after the table's last change
     * by this opening, where the keys are proven; kOk, or kErrWrite. */
    int stampTable();

    Table* table_;
    std::string path_;
    std::vector<std::unique_ptr<Tag>> tags_;
    std::unique_ptr<Keeper> keeper_;
    std::unique_ptr<FileIdentity> file_;
    /* The table file as it was when the keys were read or made. */
    std::unique_ptr<FileIdentity> tableSeen_;
    bool proven_ = true;
    bool changed_ = false;
};

} // namespace ov::xbase
