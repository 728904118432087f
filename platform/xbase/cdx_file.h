/* cdx_file.h - the compound index file format (.cdx): a directory of named tags, each a
 * B-tree of 512-byte pages whose leaves hold compressed (key, record number) entries.
 * Reading trusts nothing in the file; writing lays out a whole file at once. Internal to
 * the engine. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file_io.h"
#include "key_list.h"

namespace ov::xbase {

/* One tag as the file describes it. */
struct CdxTag {
    std::string name;       /* upper case, at most 10 bytes */
    std::string expression; /* the key expression */
    std::string filter;     /* the FOR expression, empty for none */
    bool unique = false;
    bool descending = false;
    unsigned keyLength = 0; /* 1 to 240 */
    uint32_t headerOffset = 0;
};

/* The longest key the format holds. */
const unsigned kMaxKeyLength = 240;
/* The longest tag name. */
const size_t kMaxTagNameLength = 10;
/* The most tags in one file (they must fit the directory's single page). */
const size_t kMaxTags = 32;

/* Reads the directory and the tag headers of a whole file image, in the order the tags
 * were written. kOk, or kErrIndex with detail saying what is wrong. */
int readCdxTags(const std::string& file, std::vector<CdxTag>* tags, std::string* detail);

/* Reads the keys of a tag into keys (made with the tag's key length): trailing bytes
 * that the file leaves out are filled with pad. Every record number must lie in 1 to
 * recordCount and the entries must be in order (for a unique tag, each key once). kOk,
 * or kErrIndex with detail; every page is visited at most once. */
int readCdxKeys(const std::string& file, const CdxTag& tag, char pad, uint32_t recordCount,
                KeyList* keys, std::string* detail);

/* A tag to write: its description, the pad byte of its keys, and its entries. */
struct CdxTagImage {
    const CdxTag* tag;
    char pad;
    const KeyList* keys;
};

/* The bytes of a whole file holding the tags, in the order given, and the table's stamp
 * (see below; none when table is null). */
std::string buildCdx(const std::vector<CdxTagImage>& tags, const FileIdentity* table);

/* The table's stamp: the identity of the table file when this engine last wrote the index
 * and knew its keys to hold every record, kept in bytes of the directory header the format
 * leaves reserved (other programs pass over them). An index whose stamp matches the table
 * as it is can have missed no change of it: any write, copy or restore since gives the
 * table another change time. */
const uint32_t kTableStampAt = 16;
const size_t kTableStampSize = 48;
/* The stamp's bytes for the table's identity; all zeros (no stamp) for null. */
std::string tableStamp(const FileIdentity* table);
/* The identity a file's stamp holds; false when it holds none (or a damaged one). */
bool readTableStamp(const std::string& file, FileIdentity* table);

} // namespace ov::xbase
