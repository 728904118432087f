/* index.cpp - the tags of an index file: their keys, made from records; building them from
 * the table; keeping them current as records are written; reading and writing the file. */
#include "xbase_index.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include "cdx_file.h"
#include "os_wholefile.h"
#include "file_io.h"
#include "key_list.h"
#include "xbase_context.h"
#include "xbase_expression.h"
#include "xbase_table.h"

namespace ov::xbase {

/* Records read at a time when a tag is built or searched. */
static const uint32_t kRecordsPerRead = 1024;
/* The keys of a tag made again from their records when an index opens, evenly spread. */
static const size_t kSampledKeys = 64;
/* Keys of numbers, dates and date-times; keys of one integer field. */
static const unsigned kNumberKeyLength = 8;
static const unsigned kIntegerKeyLength = 4;
static const uint32_t kIntegerSignBit = 0x80000000u;

Tag::Tag() = default;
Tag::~Tag() = default;

size_t Tag::keyCount() const {
    return keys_->size();
}

void Tag::encodeNumber(double value, unsigned char* key) const {
    if (keyLength_ == kIntegerKeyLength) {
        /* Whole numbers of 32 bits, big-endian with the sign bit flipped. */
        double rounded = std::nearbyint(value);
        int32_t whole = !(rounded > double(INT32_MIN))   ? INT32_MIN
                        : !(rounded < double(INT32_MAX)) ? INT32_MAX
                                                         : int32_t(rounded);
        uint32_t bits = uint32_t(whole) ^ kIntegerSignBit;
        for (unsigned i = 0; i < kIntegerKeyLength; i++)
            key[i] = static_cast<unsigned char>(bits >> (24 - 8 * i));
        return;
    }
    if (value == 0.0)
        value = 0.0; /* no separate key for -0 */
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    /* Big-endian with the sign bit set for positive values and every bit inverted for
     * negative ones: the bytes then order as the numbers do. */
    bits = (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
    for (int i = 0; i < 8; i++)
        key[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
}

bool Tag::makeKey(const char* record, uint32_t recordNumber, unsigned char* key) const {
    if (condition_ && !condition_->isTrue(record, recordNumber))
        return false;
    Value value;
    key_->evaluate(record, recordNumber, &value);
    switch (keyType_) {
    case 'C':
        std::memset(key, ' ', keyLength_);
        std::memcpy(key, value.text.data(), std::min(size_t(keyLength_), value.text.size()));
        break;
    case 'L':
        key[0] = value.logical ? 'T' : 'F';
        break;
    default:
        encodeNumber(value.number, key);
        break;
    }
    return true;
}

/* Tells the index of every record written and of packs. */
class Index::Keeper : public RecordListener {
public:
    explicit Keeper(Index& index) : index_(index) {}
    int recordWritten(Table&, uint32_t recordNumber, const char* oldRecord,
                      const char* newRecord) override {
        return index_.recordWritten(recordNumber, oldRecord, newRecord);
    }
    int packed(Table&) override { return index_.rebuild(); }
    void closing(Table&) override {}

private:
    Index& index_;
};

Index::Index(Table& table, std::string path)
    : table_(&table), path_(std::move(path)), keeper_(new Keeper(*this)), file_(new FileIdentity),
      tableSeen_(new FileIdentity) {}

Index::~Index() = default;

void Index::noteFile() {
    if (!identityOf(path_, file_.get()))
        *file_ = FileIdentity();
}

bool Index::changedElsewhere() const {
    FileIdentity now;
    return !identityOf(path_, &now) || !(now == *file_);
}

void Index::checkTableUnchanged() {
    FileIdentity now;
    if (!identityOf(table_->fd_, &now) || !(now == *tableSeen_))
        proven_ = false;
}

/* The table's identity once its change time lies in a tick of the system's coarse clock
 * that has passed, so that any later change gets another change time; false where that
 * cannot be had soon (a file system keeping whole seconds). */
static bool settledIdentity(int fd, FileIdentity* identity) {
    const int64_t kNanoseconds = 1000000000;
    const int kMostWaits = 50;
    const struct timespec kWait = {0, 1000000};
    if (!identityOf(fd, identity) || identity->changedNanoseconds % kNanoseconds == 0)
        return false;
    for (int wait = 0; wait < kMostWaits; wait++) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (int64_t(now.tv_sec) * kNanoseconds + now.tv_nsec > identity->changedNanoseconds)
            return true;
        nanosleep(&kWait, nullptr);
    }
    return false;
}

int Index::stampTable() {
    FileIdentity table;
    if (!proven_ || !settledIdentity(table_->fd_, &table))
        return kOk;
    const std::string stamp = tableStamp(&table);
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && writeAt(fd, kTableStampAt, stamp.data(), stamp.size());
    if ((fd >= 0 && ::close(fd) != 0) || !written)
        return table_->fail(kErrWrite, (path_ + ": cannot write the index file").c_str());
    noteFile();
    return kOk;
}

RecordListener* Index::listener() const {
    return keeper_.get();
}

Tag* Index::tag(int position) const {
    if (position < 0 || position >= tagCount())
        return nullptr;
    return tags_[size_t(position)].get();
}

static bool validTagName(const std::string& name) {
    if (name.empty() || name.size() > kMaxTagNameLength ||
        std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

int Index::defineTag(const TagSpec& spec, std::unique_ptr<Tag>* result, std::string* detail) {
    std::unique_ptr<Tag> tag(new Tag());
    tag->index_ = this;
    tag->name_ = spec.name;
    for (char& c : tag->name_)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (!validTagName(tag->name_)) {
        *detail = "the tag name '" + spec.name + "' is not valid";
        return kErrTagSpec;
    }
    tag->expression_ = spec.expression;
    tag->filter_ = spec.filter;
    tag->unique_ = spec.unique;
    tag->descending_ = spec.descending;
    int status = kOk;
    std::string fault;
    tag->key_ = Expression::parse(*table_, spec.expression, &status, &fault);
    if (!tag->key_) {
        *detail = "tag " + tag->name_ + ", key " + spec.expression + ": " + fault;
        return status;
    }
    tag->keyType_ = tag->key_->type();
    tag->keyLength_ = tag->keyType_ == 'C'            ? tag->key_->length()
                      : tag->keyType_ == 'L'          ? 1
                      : tag->key_->fieldType() == 'I' ? kIntegerKeyLength
                                                      : kNumberKeyLength;
    if (tag->keyLength_ < 1 || tag->keyLength_ > kMaxKeyLength) {
        *detail = "tag " + tag->name_ + ": the key is empty or longer than 240 bytes";
        return kErrTagSpec;
    }
    if (!spec.filter.empty()) {
        tag->condition_ = Expression::parse(*table_, spec.filter, &status, &fault);
        if (!tag->condition_) {
            *detail = "tag " + tag->name_ + ", filter " + spec.filter + ": " + fault;
            return status;
        }
        if (tag->condition_->type() != 'L') {
            *detail = "tag " + tag->name_ + ": the filter is not a logical expression";
            return kErrTagSpec;
        }
    }
    tag->keys_.reset(new KeyList(tag->keyLength_));
    *result = std::move(tag);
    return kOk;
}

/* The byte that fills the end of a short key, as the file leaves it out. */
static char padOf(const Tag& tag) {
    return tag.keyType() == 'C' || tag.keyType() == 'L' ? ' ' : '\0';
}

bool Index::keysLookCurrent(const Tag& tag) {
    const KeyList& keys = *tag.keys_;
    const uint32_t count = table_->recordCount();
    /* Without a filter or uniqueness every record has its one key. */
    if (!tag.condition_ && !tag.unique_ ? keys.size() != count : keys.size() > count)
        return false;
    const size_t stride = std::max<size_t>(1, keys.size() / kSampledKeys);
    std::vector<char> record(table_->recordLength());
    std::vector<unsigned char> key(tag.keyLength_);
    size_t i = 0;
    for (KeyList::Position at = keys.begin(); !keys.atEnd(at); keys.next(&at), i++) {
        if (i % stride != 0)
            continue;
        const uint32_t number = keys.recordNumber(at);
        if (number == 0 || number > count || table_->readRecords(number, 1, record.data()) != kOk ||
            !tag.makeKey(record.data(), number, key.data()) ||
            std::memcmp(key.data(), keys.key(at), tag.keyLength_) != 0)
            return false;
    }
    return true;
}

int Index::loadTags(const std::string& file) {
    /* An index whose stamp says this engine wrote it with the table as it is now is checked
     * cheaply; any other (the table written, copied or restored since, or an index another
     * program wrote), or one whose keys fail the cheap checks, has every key checked against
     * the records it names. */
    FileIdentity stamped;
    const bool stampHolds = identityOf(table_->fd_, tableSeen_.get()) &&
                            readTableStamp(file, &stamped) && stamped == *tableSeen_;
    std::vector<CdxTag> found;
    std::string detail;
    int status = readCdxTags(file, &found, &detail);
    if (status != kOk)
        return table_->fail(status, (path_ + ": " + detail).c_str());
    for (const CdxTag& entry : found) {
        TagSpec spec{entry.name, entry.expression, entry.filter, entry.unique, entry.descending};
        std::unique_ptr<Tag> tag;
        status = defineTag(spec, &tag, &detail);
        if (status != kOk)
            return table_->fail(status, (path_ + ": " + detail).c_str());
        /* A text key is as long as the file says; other keys have their fixed lengths. An
         * integer field's keys may also be doubles, as files of earlier versions hold them. */
        if (tag->keyType_ == 'C' ||
            (tag->key_->fieldType() == 'I' && entry.keyLength == kNumberKeyLength))
            tag->keyLength_ = entry.keyLength;
        if (tag->keyLength_ != entry.keyLength)
            return table_->fail(kErrIndex, (path_ + ": tag " + entry.name +
                                            ": the key length does not fit the expression")
                                               .c_str());
        tag->keys_.reset(new KeyList(tag->keyLength_));
        status =
            readCdxKeys(file, entry, padOf(*tag), table_->recordCount(), tag->keys_.get(), &detail);
        if (status != kOk)
            return table_->fail(status, (path_ + ": " + detail).c_str());
        if (!stampHolds || !keysLookCurrent(*tag)) {
            KeyList current(tag->keyLength_);
            status = buildKeys(*tag, &current);
            if (status != kOk)
                return status;
            if (!current.sameEntries(*tag->keys_))
                return table_->fail(kErrIndex, (path_ + ": tag " + entry.name +
                                                ": the keys do not match the table's records")
                                                   .c_str());
        }
        tags_.push_back(std::move(tag));
    }
    return kOk;
}

/* Reads the table's records kRecordsPerRead at a time and hands each, with its number, to
 * visit, which answers false to stop; kOk, or the status of a read that failed. */
template <typename Visit> static int eachRecord(Table& table, Visit visit) {
    const uint32_t count = table.recordCount();
    const unsigned length = table.recordLength();
    std::vector<char> records(size_t(kRecordsPerRead) * length);
    for (uint32_t first = 1; first <= count; first += kRecordsPerRead) {
        const uint32_t chunk = std::min(kRecordsPerRead, count - first + 1);
        const int status = table.readRecords(first, chunk, records.data());
        if (status != kOk)
            return status;
        for (uint32_t i = 0; i < chunk; i++)
            if (!visit(records.data() + size_t(i) * length, first + i))
                return kOk;
    }
    return kOk;
}

int Index::buildKeys(const Tag& tag, KeyList* result) {
    unsigned keyLength = tag.keyLength_;
    std::vector<unsigned char> keys;
    std::vector<uint32_t> numbers;
    std::vector<unsigned char> key(keyLength);
    const int status = eachRecord(*table_, [&](const char* record, uint32_t number) {
        if (tag.makeKey(record, number, key.data())) {
            keys.insert(keys.end(), key.begin(), key.end());
            numbers.push_back(number);
        }
        return true;
    });
    if (status != kOk)
        return status;
    /* Sort positions by key; the record numbers were taken in order, so a stable sort
     * keeps equal keys by record number, and a unique tag keeps the first of each. */
    std::vector<uint32_t> order(numbers.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = uint32_t(i);
    const unsigned char* base = keys.data();
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return std::memcmp(base + size_t(a) * keyLength, base + size_t(b) * keyLength, keyLength) <
               0;
    });
    result->clear();
    const unsigned char* previous = nullptr;
    for (uint32_t i : order) {
        const unsigned char* entry = base + size_t(i) * keyLength;
        if (tag.unique_ && previous && std::memcmp(previous, entry, keyLength) == 0)
            continue;
        result->append(entry, numbers[i]);
        previous = entry;
    }
    return kOk;
}

int Index::rebuild() {
    for (auto& tag : tags_) {
        int status = buildKeys(*tag, tag->keys_.get());
        if (status != kOk)
            return status;
    }
    /* Made from the records under the write lock: they hold the table as it is. */
    proven_ = true;
    changed_ = true;
    return kOk;
}

/* After the entry of recordNumber left a unique tag: the record with the lowest number
 * among the others that have the same key takes its place. */
int Index::replaceUniqueKey(Tag& tag, const unsigned char* key, uint32_t recordNumber) {
    std::vector<unsigned char> candidate(tag.keyLength_);
    return eachRecord(*table_, [&](const char* record, uint32_t number) {
        if (number == recordNumber || !tag.makeKey(record, number, candidate.data()) ||
            std::memcmp(candidate.data(), key, tag.keyLength_) != 0)
            return true;
        tag.keys_->insert(key, number);
        return false;
    });
}

int Index::recordWritten(uint32_t recordNumber, const char* oldRecord, const char* newRecord) {
    for (auto& tag : tags_) {
        std::vector<unsigned char> oldKey(tag->keyLength_), newKey(tag->keyLength_);
        bool wasIn = oldRecord && tag->makeKey(oldRecord, recordNumber, oldKey.data());
        bool isIn = tag->makeKey(newRecord, recordNumber, newKey.data());
        if (wasIn == isIn && (!isIn || oldKey == newKey))
            continue;
        KeyList& keys = *tag->keys_;
        changed_ = true;
        if (wasIn && keys.erase(oldKey.data(), recordNumber) && tag->unique_) {
            int status = replaceUniqueKey(*tag, oldKey.data(), recordNumber);
            if (status != kOk)
                return status;
        }
        if (!isIn)
            continue;
        if (tag->unique_) {
            KeyList::Position at = keys.lowerBound(newKey.data(), 0);
            if (!keys.atEnd(at) && std::memcmp(keys.key(at), newKey.data(), tag->keyLength_) == 0) {
                uint32_t holder = keys.recordNumber(at);
                if (holder < recordNumber)
                    continue;
                keys.erase(newKey.data(), holder);
            }
        }
        keys.insert(newKey.data(), recordNumber);
    }
    return kOk;
}

int Index::flush() {
    if (!changed_)
        return kOk;
    std::vector<CdxTag> descriptions(tags_.size());
    std::vector<CdxTagImage> images;
    for (size_t i = 0; i < tags_.size(); i++) {
        const Tag& tag = *tags_[i];
        CdxTag& d = descriptions[i];
        d.name = tag.name_;
        d.expression = tag.expression_;
        d.filter = tag.filter_;
        d.unique = tag.unique_;
        d.descending = tag.descending_;
        d.keyLength = tag.keyLength_;
        images.push_back(CdxTagImage{&d, padOf(tag), tag.keys_.get()});
    }
    /* The stamp is written once the table's last change is made (stampTable). */
    const std::string bytes = buildCdx(images, nullptr);
    if (!ov::os::replaceWholeFile(path_, bytes.data(), bytes.size()))
        return table_->fail(kErrWrite, (path_ + ": cannot write the index file").c_str());
    noteFile();
    changed_ = false;
    return kOk;
}

} // namespace ov::xbase
