/* cdx_file.cpp - reading and writing compound index files.
 *
 * Layout: the file is a sequence of 512-byte pages. The first two pages are the header of
 * the tag directory, itself a one-page tag whose keys are the tag names and whose record
 * numbers are the file offsets of the tags' headers. A tag header (two pages) holds the
 * offset of the tag's root page, the key length, the options, the sort order and the key
 * and FOR expressions. Interior pages hold full keys with the record number of the last
 * entry below them and the offset of the child page; leaf pages hold entries compressed by
 * leading bytes shared with the previous key and trailing pad bytes left out. Numbers in
 * headers and leaves are little-endian; record numbers and child offsets in interior pages
 * are big-endian. */
#include "cdx_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "xbase_status.h"

namespace ov::xbase {

namespace {

// Reads and writes compound index images held entirely in a string. Reading starts from the tag
// directory's header at offset 0, walks its leaf entries to find each tag's header, and then walks
// any tag's tree to list its keys in order. Every walk uses a PageReader that bounds-checks
// offsets and refuses any page visited twice, so a damaged file cannot make a walk loop or read
// outside the image. The first failure's text is kept as the detail. Writing appends pages in
// order: two header pages per tag, then its leaves, then its interior levels bottom-up. The
// directory is built last, as a tag of its own, and its header pages, allocated first, are filled
// in at the end, followed by the table stamp.
const uint32_t kPage = 512;
// Marks a missing sibling, both left and right.
const uint32_t kNone = 0xFFFFFFFF;
// Leaf entries start after a 24-byte header; interior entries after a 12-byte one.
const unsigned kLeafHeader = 24;
const unsigned kInteriorHeader = 12;
const unsigned kTagNameLength = 10;
const unsigned kAttributeRoot = 1;
const unsigned kAttributeLeaf = 2;
const unsigned kOptionUnique = 0x01;
const unsigned kOptionFilter = 0x08;
const unsigned kOptionCompact = 0x20;
const unsigned kOptionCompound = 0x40;
const unsigned kOptionDirectory = 0x80;
// Bounds the descent through interior pages, on top of the visited-page check.
const int kMaxTreeDepth = 32;

// Little-endian readers and writers for the headers and leaves; big-endian ones for interior
// entries.
unsigned getLe16(const unsigned char* p) {
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}
uint32_t getLe32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t getBe32(const unsigned char* p) {
    return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}
void putLe16(unsigned char* p, unsigned value) {
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}
void putLe32(unsigned char* p, uint32_t value) {
    for (int i = 0; i < 4; i++)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}
void putBe32(unsigned char* p, uint32_t value) {
    for (int i = 0; i < 4; i++)
        p[3 - i] = static_cast<unsigned char>(value >> (8 * i));
}

// Bits needed to hold the value: 10 needs 4, 1000 needs 10, and 0 needs none.
unsigned bitsFor(uint64_t value) {
    unsigned bits = 0;
    for (; value; value >>= 1)
        bits++;
    return bits;
}

/* The pages of one file image, each visited at most once by a walk. */
class PageReader {
public:
    // One visited flag per whole page of the image; a partial trailing page gets no flag.
    PageReader(const std::string& file, std::string* detail)
        : file_(file), detail_(*detail), visited_(file.size() / kPage, false) {}

    /* The page at offset, or NULL (with the detail set) when the offset is not a page of
     * the file or the page was visited before. */
    const unsigned char* visit(uint32_t offset) {
        // The check is done in 64 bits, so an offset near the top of the 32-bit range cannot wrap
        // past the size check.
        if (offset % kPage != 0 || uint64_t(offset) + kPage > file_.size()) {
            fail("a page offset lies outside the file");
            return nullptr;
        }
        if (visited_[offset / kPage]) {
            fail("the pages form a loop");
            return nullptr;
        }
        visited_[offset / kPage] = true;
        return reinterpret_cast<const unsigned char*>(file_.data()) + offset;
    }
    // Keeps only the first failure's text. It returns kErrIndex so that callers can return its
    // result directly.
    int fail(const std::string& what) {
        if (detail_.empty())
            detail_ = what;
        return kErrIndex;
    }

private:
    const std::string& file_;
    std::string& detail_;
    std::vector<bool> visited_;
};

/* Calls take(key, recordNumber) for every leaf entry of the tree at root, in order. */
template <class Take>
int walkLeaves(PageReader& pages, uint32_t root, unsigned keyLength, char pad, Take take) {
    const unsigned char* page = pages.visit(root);
    // Descends through each interior page's first entry. The child offset follows that entry's key
    // and its 4-byte record number.
    for (int depth = 0; page && !(getLe16(page) & kAttributeLeaf); depth++) {
        unsigned count = getLe16(page + 2);
        // A count too large for the page, an empty interior page, or a descent deeper than 32
        // levels is taken as corruption.
        if (depth == kMaxTreeDepth || count == 0 ||
            count * (keyLength + 8) > kPage - kInteriorHeader)
            return pages.fail("an interior page is corrupt");
        page = pages.visit(getBe32(page + kInteriorHeader + keyLength + 4));
    }
    if (!page)
        return kErrIndex;
    // One buffer serves every entry, since each entry reuses the leading bytes of the previous
    // key. It starts as all pad bytes.
    std::vector<unsigned char> key(keyLength, static_cast<unsigned char>(pad));
    while (page) {
        unsigned count = getLe16(page + 2);
        // Bytes 20 to 23 give the bit widths of the record number, duplicate count and trail
        // count, and the entry size in bytes.
        unsigned recordBits = page[20], duplicateBits = page[21], trailBits = page[22];
        unsigned bytes = page[23];
        if (bytes < 1 || bytes > 8 || recordBits < 1 || recordBits > 32 ||
            recordBits + duplicateBits + trailBits > bytes * 8 ||
            count * bytes > kPage - kLeafHeader)
            return pages.fail("a leaf page is corrupt");
        // Key bytes are packed downward from the page's end, each entry's stored bytes just below
        // the previous one's.
        unsigned keysEnd = kPage;
        for (unsigned i = 0; i < count; i++) {
            uint64_t value = 0;
            for (unsigned b = 0; b < bytes; b++)
                value |= uint64_t(page[kLeafHeader + i * bytes + b]) << (8 * b);
            // Each entry is one little-endian number: the record number in the low bits, then the
            // duplicate count, then the trail count.
            uint32_t record = uint32_t(value & ((uint64_t(1) << recordBits) - 1));
            value >>= recordBits;
            unsigned duplicates = unsigned(value & ((uint64_t(1) << duplicateBits) - 1));
            value >>= duplicateBits;
            unsigned trail = unsigned(value & ((uint64_t(1) << trailBits) - 1));
            // The first entry of a page has no previous key to share bytes with, and shared plus
            // left-out bytes cannot exceed the key length.
            if ((i == 0 && duplicates > 0) || duplicates + trail > keyLength)
                return pages.fail("a leaf entry is corrupt");
            unsigned stored = keyLength - duplicates - trail;
            /* keysEnd never falls below the entries' end, so the subtraction is safe. */
            if (stored > keysEnd - (kLeafHeader + count * bytes))
                return pages.fail("the keys of a leaf page overflow it");
            keysEnd -= stored;
            std::memcpy(key.data() + duplicates, page + keysEnd, stored);
            // The trailing bytes that were left out are put back as pad bytes.
            std::fill(key.begin() + long(keyLength - trail), key.end(),
                      static_cast<unsigned char>(pad));
            int status = take(key.data(), record);
            if (status != kOk)
                return status;
        }
        // Leaves chain to the right through the sibling offset at byte 8; kNone ends the walk.
        uint32_t right = getLe32(page + 8);
        page = right == kNone ? nullptr : pages.visit(right);
        if (right != kNone && !page)
            return kErrIndex;
    }
    return kOk;
}

/* Reads a tag header at offset; false with the detail set when it is corrupt. */
bool readHeader(const std::string& file, uint32_t offset, CdxTag* tag, uint32_t* root,
                PageReader& pages) {
    // A header takes two whole pages: fields in the first and the expression pool in the second.
    if (offset % kPage != 0 || uint64_t(offset) + 2 * kPage > file.size()) {
        pages.fail("a tag header lies outside the file");
        return false;
    }
    const unsigned char* header = reinterpret_cast<const unsigned char*>(file.data()) + offset;
    *root = getLe32(header);
    tag->headerOffset = offset;
    // The key length is at byte 12 and the options at byte 14; a non-zero value at byte 502 means
    // descending.
    tag->keyLength = getLe16(header + 12);
    unsigned options = header[14];
    tag->unique = (options & kOptionUnique) != 0;
    tag->descending = getLe16(header + 502) != 0;
    if (tag->keyLength < 1 || tag->keyLength > kMaxKeyLength) {
        pages.fail("a tag has an impossible key length");
        return false;
    }
    /* The expressions: each at its place in the pool of the second page, ended by NUL. */
    const char* pool = file.data() + offset + kPage;
    // Clamps each expression to the pool page and stops at the first NUL; a start outside the pool
    // gives empty text.
    auto text = [&](unsigned at, unsigned length) {
        if (at >= kPage)
            return std::string();
        length = std::min(length, kPage - at);
        const char* start = pool + at;
        return std::string(start, strnlen(start, length));
    };
    tag->expression = text(getLe16(header + 508), getLe16(header + 510));
    // The filter is read only when the options say there is one.
    tag->filter = options & kOptionFilter ? text(getLe16(header + 504), getLe16(header + 506))
                                          : std::string();
    return true;
}

} // namespace

int readCdxTags(const std::string& file, std::vector<CdxTag>* tags, std::string* detail) {
    detail->clear();
    PageReader pages(file, detail);
    CdxTag directory;
    uint32_t root = 0;
    if (!readHeader(file, 0, &directory, &root, pages))
        return kErrIndex;
    // The directory's keys must be the 10-byte tag names.
    if (directory.keyLength != kTagNameLength)
        return pages.fail("the tag directory is corrupt");
    std::vector<CdxTag> found;
    int status = walkLeaves(
        pages, root, kTagNameLength, ' ', [&](const unsigned char* key, uint32_t offset) -> int {
            CdxTag tag;
            uint32_t tagRoot = 0;
            if (!readHeader(file, offset, &tag, &tagRoot, pages))
                return kErrIndex;
            std::string name(reinterpret_cast<const char*>(key), kTagNameLength);
            // Trailing spaces and NULs are dropped. A name of only blanks erases to empty and is
            // refused.
            name.erase(name.find_last_not_of(std::string(" \0", 2)) + 1);
            for (char& c : name)
                c = char(toupper(static_cast<unsigned char>(c)));
            if (name.empty())
                return pages.fail("a tag has no name");
            tag.name = name;
            found.push_back(tag);
            return kOk;
        });
    if (status != kOk)
        return status;
    // Tags are returned in the order of their headers in the file, not in name order.
    std::sort(found.begin(), found.end(),
              [](const CdxTag& a, const CdxTag& b) { return a.headerOffset < b.headerOffset; });
    *tags = std::move(found);
    return kOk;
}

int readCdxKeys(const std::string& file, const CdxTag& tag, char pad, uint32_t recordCount,
                KeyList* keys, std::string* detail) {
    detail->clear();
    PageReader pages(file, detail);
    /* The header pages are not part of the tree. */
    pages.visit(tag.headerOffset);
    pages.visit(tag.headerOffset + kPage);
    uint32_t root = getLe32(reinterpret_cast<const unsigned char*>(file.data()) + tag.headerOffset);
    keys->clear();
    std::string where = "tag " + tag.name + ": ";
    int status = walkLeaves(
        pages, root, tag.keyLength, pad, [&](const unsigned char* key, uint32_t record) -> int {
            // Record numbers run from 1 to the table's record count.
            if (record < 1 || record > recordCount)
                return pages.fail(where + "a key names a record beyond the table");
            if (keys->size() > 0) {
                int order = keys->compare(key, record, keys->last());
                // Each key must come strictly after the previous one by the list's comparison. In
                // a unique tag, equal key bytes are refused even when the record numbers differ.
                if (order <= 0 ||
                    (tag.unique && std::memcmp(key, keys->key(keys->last()), tag.keyLength) == 0))
                    return pages.fail(where + "the keys are out of order");
            }
            keys->append(key, record);
            return kOk;
        });
    // Puts the tag's name in front of the detail when the failure came from the page reader
    // without it.
    if (status != kOk && detail->compare(0, where.size(), where) != 0)
        *detail = where + *detail;
    return status;
}

namespace {

/* Bit widths of a leaf entry: record number, then duplicate count, then trail count. */
struct LeafFormat {
    unsigned recordBits, countBits, bytes;
};

// Key length 10 gives 4 count bits. A largest record of 1000 needs 10 bits, giving max(3,
// (10+8+7)/8) = 3 bytes, so the record number gets 24 - 8 = 16 bits.
LeafFormat leafFormat(unsigned keyLength, uint32_t largestRecord) {
    LeafFormat format;
    format.countBits = bitsFor(keyLength);
    unsigned recordBits = std::max(bitsFor(largestRecord), 1u);
    format.bytes = std::max(3u, (recordBits + 2 * format.countBits + 7) / 8);
    format.recordBits = std::min(format.bytes * 8 - 2 * format.countBits, 32u);
    return format;
}

/* The last entry under a page, which its parent holds. */
struct PageSummary {
    uint32_t offset;
    std::vector<unsigned char> key;
    uint32_t record;
};

class Writer {
public:
    explicit Writer(std::string* file) : file_(*file) {}

    // Appends zeroed pages and returns the old size as the new page's offset. A pointer from at()
    // is only good until the next allocate, because appending may move the string's storage.
    uint32_t allocate(uint32_t pages = 1) {
        uint32_t offset = uint32_t(file_.size());
        file_.append(size_t(pages) * kPage, '\0');
        return offset;
    }
    unsigned char* at(uint32_t offset) { return reinterpret_cast<unsigned char*>(&file_[offset]); }

    void header(uint32_t offset, uint32_t root, const CdxTag& tag, unsigned options) {
        unsigned char* h = at(offset);
        putLe32(h, root);
        putLe32(h + 4, kNone);
        // Writes the root offset, kNone at byte 4, and then the key length and the options at
        // bytes 12 and 14.
        putLe32(h + 8, 1);
        putLe16(h + 12, tag.keyLength);
        h[14] = static_cast<unsigned char>(options | kOptionCompact | kOptionCompound |
                                           (tag.unique ? kOptionUnique : 0) |
                                           (tag.filter.empty() ? 0 : kOptionFilter));
        h[15] = 1;
        // Both lengths include a NUL. The expression sits at the pool's start and the filter
        // follows it, with the total length at byte 500.
        unsigned keyLength = unsigned(tag.expression.size()) + 1;
        unsigned filterLength = unsigned(tag.filter.size()) + 1;
        putLe16(h + 500, keyLength + filterLength);
        putLe16(h + 502, tag.descending ? 1 : 0);
        putLe16(h + 504, keyLength);
        putLe16(h + 506, filterLength);
        putLe16(h + 508, 0);
        putLe16(h + 510, keyLength);
        std::memcpy(h + kPage, tag.expression.data(), tag.expression.size());
        std::memcpy(h + kPage + keyLength, tag.filter.data(), tag.filter.size());
    }

    /* Writes the leaves of keys; returns a summary of each leaf, in order. */
    std::vector<PageSummary> leaves(const KeyList& keys, char pad) {
        unsigned keyLength = keys.keyLength();
        uint32_t largest = 0;
        // The largest record number sets the bit widths shared by every leaf of this tag.
        for (KeyList::Position p = keys.begin(); !keys.atEnd(p); keys.next(&p))
            largest = std::max(largest, keys.recordNumber(p));
        LeafFormat format = leafFormat(keyLength, largest);
        std::vector<PageSummary> pages;
        unsigned char* page = nullptr;
        unsigned count = 0, keysEnd = kPage;
        const unsigned char* previous = nullptr;
        // Finishes a leaf with its entry count and, at byte 12, the free bytes left between the
        // entries and the keys.
        auto finish = [&]() {
            putLe16(page + 2, count);
            putLe16(page + 12, keysEnd - kLeafHeader - count * format.bytes);
        };
        // The loop also runs once at the end when no page exists yet, so an empty list still gets
        // one empty leaf.
        for (KeyList::Position p = keys.begin(); !keys.atEnd(p) || !page; keys.next(&p)) {
            const unsigned char* key = keys.atEnd(p) ? nullptr : keys.key(p);
            unsigned trail = 0, duplicates = 0;
            if (key) {
                // Counts trailing pad bytes, which are left out of the stored key.
                while (trail < keyLength &&
                       key[keyLength - 1 - trail] == static_cast<unsigned char>(pad))
                    trail++;
                // Counts leading bytes shared with the previous key, limited to the part that is
                // not trailing pad.
                while (previous && duplicates < keyLength - trail &&
                       key[duplicates] == previous[duplicates])
                    duplicates++;
            }
            unsigned stored = keyLength - duplicates - trail;
            /* keysEnd never falls below the entries' end, so the subtraction is safe. */
            if (!page ||
                (key && stored + format.bytes > keysEnd - (kLeafHeader + count * format.bytes))) {
                if (page)
                    finish();
                uint32_t offset = allocate();
                // Links the previous leaf's right sibling to the new page; the new page's left
                // sibling is set just below.
                if (!pages.empty())
                    putLe32(at(pages.back().offset) + 8, offset);
                page = at(offset);
                putLe16(page, kAttributeLeaf);
                putLe32(page + 4, pages.empty() ? kNone : pages.back().offset);
                putLe32(page + 8, kNone);
                // Writes the masks for the record, duplicate and trail fields, and then their bit
                // widths and the entry size.
                putLe32(page + 14, uint32_t((uint64_t(1) << format.recordBits) - 1));
                page[18] = static_cast<unsigned char>((1u << format.countBits) - 1);
                page[19] = page[18];
                page[20] = static_cast<unsigned char>(format.recordBits);
                page[21] = static_cast<unsigned char>(format.countBits);
                page[22] = static_cast<unsigned char>(format.countBits);
                page[23] = static_cast<unsigned char>(format.bytes);
                pages.push_back(PageSummary{offset, {}, 0});
                count = 0;
                keysEnd = kPage;
                // Reached only for an empty list: the one empty leaf is finished after the loop.
                if (!key)
                    break;
                // The first entry of a page stores its whole key apart from trailing pad, since it
                // has nothing to share.
                previous = nullptr;
                duplicates = 0;
                stored = keyLength - trail;
            }
            uint64_t value = uint64_t(keys.recordNumber(p)) |
                             uint64_t(duplicates) << format.recordBits |
                             uint64_t(trail) << (format.recordBits + format.countBits);
            for (unsigned b = 0; b < format.bytes; b++)
                page[kLeafHeader + count * format.bytes + b] =
                    static_cast<unsigned char>(value >> (8 * b));
            keysEnd -= stored;
            std::memcpy(page + keysEnd, key + duplicates, stored);
            count++;
            previous = key;
            // The summary keeps the leaf's last key and record, which its parent entry will hold.
            pages.back().key.assign(key, key + keyLength);
            pages.back().record = keys.recordNumber(p);
        }
        finish();
        return pages;
    }

    /* Writes the interior levels over the pages given; returns the root's offset. */
    uint32_t interior(std::vector<PageSummary> level, unsigned keyLength, char pad) {
        // Entries per interior page: key length 10 gives 500 / 18 = 27. A single leaf skips the
        // loop and becomes the root itself.
        unsigned perPage = (kPage - kInteriorHeader) / (keyLength + 8);
        while (level.size() > 1) {
            std::vector<PageSummary> parents;
            for (size_t first = 0; first < level.size(); first += perPage) {
                size_t count = std::min(size_t(perPage), level.size() - first);
                uint32_t offset = allocate();
                unsigned char* page = at(offset);
                putLe16(page, 0);
                putLe16(page + 2, unsigned(count));
                putLe32(page + 4, parents.empty() ? kNone : parents.back().offset);
                putLe32(page + 8, kNone);
                if (!parents.empty())
                    putLe32(at(parents.back().offset) + 8, offset);
                for (size_t i = 0; i < count; i++) {
                    const PageSummary& child = level[first + i];
                    unsigned char* entry = page + kInteriorHeader + i * (keyLength + 8);
                    // The one empty leaf of an empty list has no key, so its parent entry holds
                    // pad bytes.
                    if (child.key.empty())
                        std::memset(entry, pad, keyLength);
                    else
                        std::memcpy(entry, child.key.data(), keyLength);
                    putBe32(entry + keyLength, child.record);
                    putBe32(entry + keyLength + 4, child.offset);
                }
                // Each parent is summarised by its last child's key and record number, for the
                // level above.
                parents.push_back(PageSummary{offset, level[first + count - 1].key,
                                              level[first + count - 1].record});
            }
            level = std::move(parents);
        }
        unsigned char* root = at(level[0].offset);
        // The root flag is added to whatever the page already has, so a leaf root ends up flagged
        // as both leaf and root.
        putLe16(root, getLe16(root) | kAttributeRoot);
        return level[0].offset;
    }

private:
    std::string& file_;
};

} // namespace

/* The stamp's mark, then five 64-bit numbers, then a check of them. */
static const char kStampMark[4] = {'O', 'V', 'T', '1'};
// The check covers the 4-byte mark and the five numbers, 44 bytes in all.
static const size_t kStampChecked = sizeof kStampMark + 5 * 8;

/* FNV-1a over the stamp's marked numbers, so that stray bytes never read as a stamp. */
static uint32_t stampCheck(const unsigned char* bytes) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < kStampChecked; i++)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// With no table, the stamp is all zeros and carries no mark.
std::string tableStamp(const FileIdentity* table) {
    std::string stamp(kTableStampSize, '\0');
    if (!table)
        return stamp;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&stamp[0]);
    std::memcpy(bytes, kStampMark, sizeof kStampMark);
    const uint64_t numbers[5] = {table->device, table->inode, table->size,
                                 uint64_t(table->writtenNanoseconds),
                                 uint64_t(table->changedNanoseconds)};
    for (size_t n = 0; n < 5; n++) {
        // Each number is stored as its low and then its high 32 bits.
        putLe32(bytes + sizeof kStampMark + 8 * n, uint32_t(numbers[n]));
        putLe32(bytes + sizeof kStampMark + 8 * n + 4, uint32_t(numbers[n] >> 32));
    }
    putLe32(bytes + kStampChecked, stampCheck(bytes));
    return stamp;
}

// The stamp is read only when its mark is there and its check matches.
bool readTableStamp(const std::string& file, FileIdentity* table) {
    if (file.size() < kTableStampAt + kTableStampSize)
        return false;
    const unsigned char* bytes =
        reinterpret_cast<const unsigned char*>(file.data()) + kTableStampAt;
    if (std::memcmp(bytes, kStampMark, sizeof kStampMark) != 0 ||
        getLe32(bytes + kStampChecked) != stampCheck(bytes))
        return false;
    uint64_t numbers[5];
    for (size_t n = 0; n < 5; n++)
        numbers[n] = getLe32(bytes + sizeof kStampMark + 8 * n) |
                     uint64_t(getLe32(bytes + sizeof kStampMark + 8 * n + 4)) << 32;
    table->device = numbers[0];
    table->inode = numbers[1];
    table->size = numbers[2];
    table->writtenNanoseconds = int64_t(numbers[3]);
    table->changedNanoseconds = int64_t(numbers[4]);
    return true;
}

std::string buildCdx(const std::vector<CdxTagImage>& tags, const FileIdentity* table) {
    std::string file;
    Writer writer(&file);
    // Allocated first in an empty file, the directory header lands at offset 0, where readCdxTags
    // looks for it.
    uint32_t directoryHeader = writer.allocate(2);
    std::vector<uint32_t> headers;
    for (const CdxTagImage& image : tags) {
        uint32_t header = writer.allocate(2);
        std::vector<PageSummary> leaves = writer.leaves(*image.keys, image.pad);
        uint32_t root = writer.interior(leaves, image.keys->keyLength(), image.pad);
        writer.header(header, root, *image.tag, 0);
        headers.push_back(header);
    }
    /* The directory: the tag names in ascending order, each with its header's offset. */
    std::vector<size_t> order(tags.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    // The directory's keys must be in ascending order, so the tags are taken in name order. Each
    // name is cut or padded with spaces to 10 bytes.
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return tags[a].tag->name < tags[b].tag->name; });
    KeyList names(kTagNameLength);
    for (size_t i : order) {
        unsigned char name[kTagNameLength];
        std::memset(name, ' ', sizeof name);
        std::memcpy(name, tags[i].tag->name.data(),
                    std::min(tags[i].tag->name.size(), size_t(kTagNameLength)));
        // Each directory entry's record number is the offset of its tag's header.
        names.append(name, headers[i]);
    }
    CdxTag directory;
    directory.keyLength = kTagNameLength;
    std::vector<PageSummary> leaves = writer.leaves(names, ' ');
    uint32_t root = writer.interior(leaves, kTagNameLength, ' ');
    writer.header(directoryHeader, root, directory, kOptionDirectory);
    // The stamp overwrites kTableStampSize bytes at kTableStampAt within the directory header,
    // where readTableStamp reads it back.
    file.replace(directoryHeader + kTableStampAt, kTableStampSize, tableStamp(table));
    return file;
}

} // namespace ov::xbase
