/* dwg_compact.cpp - the compact encoding of the binary drawing file's items (see
 * dwg_compact.h). */
#include "dwg_compact.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dwg_items.h"

namespace {

using ovdb::DwgItemTag;

/* Tags of the compact encoding alone: an object's filed bytes stored as a nested block of
 * compact items; a double stored short (below); a point, vector or scale whose three
 * doubles are each stored short or whole, as the bits of a mask byte after the tag tell
 * (bit i set: double i is short). */
const unsigned char kNestedItems = 0x40;
const unsigned char kShortDouble = 0x41;
const unsigned char kShortTriple = 0x42;
/* A double is stored short as a variable-length number of its bits with the byte order
 * turned around: round values (0, 1, 0.5, whole numbers, binary fractions) have only a few
 * leading bytes and so come out in one to four bytes. Only when shorter than 8 bytes. */
const size_t kDoubleBytes = 8;
/* The room left for a nested block's length while the block is written. */
const size_t kLengthRoom = 5;
/* The longest variable-length number: 64 bits in groups of 7. */
const int kMaxNumberBytes = 10;

/* How an item's value is stored. */
enum class Kind { kRaw, kSigned, kUnsigned, kCounted, kUnknown };

struct TagLayout {
    Kind kind = Kind::kUnknown;
    size_t width = 0; // bytes of the fixed value (of the length for counted items)
};

constexpr TagLayout layoutOfTag(unsigned char tag) {
    switch (tag) {
    case ovdb::kBool:
    case ovdb::kInt8:
    case ovdb::kUInt8:
        return {Kind::kRaw, 1};
    case ovdb::kDouble:
        return {Kind::kRaw, 8};
    case ovdb::kPoint:
    case ovdb::kVector:
    case ovdb::kScale:
        return {Kind::kRaw, 24};
    case ovdb::kInt16:
        return {Kind::kSigned, 2};
    case ovdb::kInt32:
        return {Kind::kSigned, 4};
    case ovdb::kInt64:
        return {Kind::kSigned, 8};
    case ovdb::kUInt16:
        return {Kind::kUnsigned, 2};
    case ovdb::kUInt32:
        return {Kind::kUnsigned, 4};
    case ovdb::kUInt64:
    case ovdb::kHandle:
    case ovdb::kHardOwnership:
    case ovdb::kSoftOwnership:
    case ovdb::kHardPointer:
    case ovdb::kSoftPointer:
        return {Kind::kUnsigned, 8};
    case ovdb::kString:
    case ovdb::kBytes:
        return {Kind::kCounted, 4};
    default:
        return {Kind::kUnknown, 0};
    }
}

/* The layouts of all tags, looked up by the tag: every item of a stream looks its tag up. */
struct TagLayouts {
    static const int kTags = 256;
    TagLayout of[kTags] = {};
    constexpr TagLayouts() {
        for (int tag = 0; tag < kTags; ++tag)
            of[tag] = layoutOfTag(static_cast<unsigned char>(tag));
    }
};
constexpr TagLayouts kTagLayouts;

inline TagLayout layoutOf(unsigned char tag) {
    return kTagLayouts.of[tag];
}

/* Appends to a vector, its room grown ahead of need (doubling) and never filled before it is
 * written. */
class Sink {
public:
    explicit Sink(std::vector<unsigned char>& out) : m_out(&out) {}
    void reserve(size_t more) {
        if (m_out->capacity() - m_out->size() < more)
            m_out->reserve(std::max(m_out->capacity() * 2, m_out->size() + more));
    }
    void byte(unsigned char value) { m_out->push_back(value); }
    void bytes(const unsigned char* data, size_t count) {
        reserve(count);
        m_out->insert(m_out->end(), data, data + count);
    }
    // Leaves count bytes to be filled in later through at.
    void skip(size_t count) {
        reserve(count);
        m_out->resize(m_out->size() + count);
    }
    unsigned char* at(size_t position) { return m_out->data() + position; }
    size_t size() const { return m_out->size(); }
    // Forgets what was written from position on.
    void cut(size_t position) { m_out->resize(position); }

private:
    std::vector<unsigned char>* m_out;
};

/* Writes into room of a known size: bytes that do not fit are counted, not written. */
class RoomSink {
public:
    RoomSink(unsigned char* room, size_t size) : m_room(room), m_roomSize(size) {}
    void byte(unsigned char value) {
        if (m_size < m_roomSize)
            m_room[m_size] = value;
        ++m_size;
    }
    void bytes(const unsigned char* data, size_t count) {
        if (m_size <= m_roomSize && count <= m_roomSize - m_size) {
            if (count == kDoubleBytes)
                std::memcpy(m_room + m_size, data, kDoubleBytes);
            else
                std::memcpy(m_room + m_size, data, count);
        }
        m_size += count;
    }
    // Bytes counted so far: the room holds them all while this is at most its size.
    size_t size() const { return m_size; }
    unsigned char* at(size_t position) { return m_room + position; }

private:
    unsigned char* m_room;
    size_t m_roomSize;
    size_t m_size = 0;
};

void putNumber(Sink& out, uint64_t value) {
    while (value >= 0x80) {
        out.byte(static_cast<unsigned char>(value | 0x80));
        value >>= 7;
    }
    out.byte(static_cast<unsigned char>(value));
}

size_t numberLength(uint64_t value) {
    size_t length = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++length;
    }
    return length;
}

/* The bits of the double at the address, byte order turned around. */
uint64_t turnedBits(const unsigned char* at) {
    uint64_t bits = 0;
    std::memcpy(&bits, at, sizeof bits);
    return __builtin_bswap64(bits);
}

/* Appends the raw doubles (one, or three of a point) at the address, each short where that
 * is shorter. */
void putDoubles(Sink& out, unsigned char tag, const unsigned char* at, size_t count) {
    if (count == 1) {
        const uint64_t turned = turnedBits(at);
        if (numberLength(turned) < kDoubleBytes) {
            out.byte(kShortDouble);
            putNumber(out, turned);
        } else {
            out.byte(tag);
            out.bytes(at, kDoubleBytes);
        }
        return;
    }
    out.byte(kShortTriple);
    out.byte(tag);
    const size_t maskAt = out.size();
    out.byte(0);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* component = at + i * kDoubleBytes;
        const uint64_t turned = turnedBits(component);
        if (numberLength(turned) < kDoubleBytes) {
            *out.at(maskAt) = static_cast<unsigned char>(*out.at(maskAt) | 1u << i);
            putNumber(out, turned);
        } else {
            out.bytes(component, kDoubleBytes);
        }
    }
}

/* The fixed-width value (little end first, as the filer stores it), sign-extended when
 * asked. */
uint64_t fixedValue(const unsigned char* at, size_t width, bool isSigned) {
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;)
        value = value << 8 | at[i];
    if (isSigned && width < 8 && (value >> (8 * width - 1)) != 0)
        value |= ~uint64_t(0) << (8 * width);
    return value;
}

template <class Out> void putFixed(Out& out, uint64_t value, size_t width) {
    unsigned char bytes[8];
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(bytes, &value, sizeof bytes); // the value's bytes stand little end first
#else
    for (size_t i = 0; i < width; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
#endif
    out.bytes(bytes, width);
}

/* Compacts the items of fixed[begin, end); nested offsets (ascending, from next on) mark
 * chunks to compact as nested blocks. False when the bytes are not whole items. */
bool compactRange(const std::vector<unsigned char>& fixed, size_t begin, size_t end,
                  const std::vector<size_t>* nested, size_t& next, Sink& out) {
    size_t at = begin;
    while (at < end) {
        const unsigned char tag = fixed[at];
        const TagLayout layout = layoutOf(tag);
        const size_t value = at + 1;
        if (layout.kind == Kind::kUnknown || end - value < layout.width)
            return false;
        if (layout.kind == Kind::kRaw) {
            if (layout.width % kDoubleBytes == 0) {
                putDoubles(out, tag, &fixed[value], layout.width / kDoubleBytes);
            } else {
                out.byte(tag);
                out.bytes(&fixed[value], layout.width);
            }
            at = value + layout.width;
            continue;
        }
        const uint64_t number =
            fixedValue(&fixed[value], layout.width, layout.kind == Kind::kSigned);
        if (layout.kind != Kind::kCounted) {
            out.byte(tag);
            putNumber(out, layout.kind == Kind::kSigned
                               ? (number << 1) ^ (0 - (number >> 63)) // zigzag
                               : number);
            at = value + layout.width;
            continue;
        }
        const size_t data = value + layout.width;
        if (end - data < number)
            return false;
        const bool isNested = nested != nullptr && next < nested->size() && (*nested)[next] == at;
        if (isNested)
            ++next;
        if (isNested && tag == ovdb::kBytes) {
            // The block is compacted after room for its length (5 bytes hold up to 2^35, far
            // above any chunk), then moved up to where its length ends.
            const size_t start = out.size();
            out.byte(kNestedItems);
            out.skip(kLengthRoom);
            size_t none = 0;
            if (compactRange(fixed, data, data + number, nullptr, none, out)) {
                const size_t blockSize = out.size() - (start + 1 + kLengthRoom);
                unsigned char* block = out.at(start + 1);
                const size_t lengthSize = numberLength(blockSize);
                std::memmove(block + lengthSize, block + kLengthRoom, blockSize);
                uint64_t rest = blockSize;
                for (size_t i = 0; i < lengthSize; ++i, rest >>= 7)
                    block[i] =
                        static_cast<unsigned char>((rest & 0x7f) | (i + 1 < lengthSize ? 0x80 : 0));
                out.cut(start + 1 + lengthSize + blockSize);
                at = data + number;
                continue;
            }
            // Bytes that are not items (a proxy's data from elsewhere) stay a plain chunk.
            out.cut(start);
        }
        out.byte(tag);
        putNumber(out, number);
        out.bytes(&fixed[0] + data, number);
        at = data + number;
    }
    return true;
}

/* Reads a variable-length number; eInvalidCount when the stream stops inside it, eDwgCorrupt
 * when it is longer than 64 bits. */
Acad::ErrorStatus takeNumber(const unsigned char*& at, const unsigned char* end, uint64_t& value) {
    if (at != end && *at < 0x80) { // most numbers (counts, small values) take one byte
        value = *at++;
        return Acad::eOk;
    }
    value = 0;
    for (int i = 0; i < kMaxNumberBytes; ++i) {
        if (at == end)
            return Acad::eInvalidCount;
        const unsigned char byte = *at++;
        if (i == kMaxNumberBytes - 1 && byte > 1)
            return Acad::eDwgCorrupt;
        value |= static_cast<uint64_t>(byte & 0x7f) << (7 * i);
        if ((byte & 0x80) == 0)
            return Acad::eOk;
    }
    return Acad::eDwgCorrupt;
}

/* True when the value fits the fixed width (signed: as a two's-complement number). */
bool fits(uint64_t value, size_t width, bool isSigned) {
    if (width == 8)
        return true;
    if (!isSigned)
        return value >> (8 * width) == 0;
    const int64_t signedValue = static_cast<int64_t>(value);
    const int64_t limit = int64_t(1) << (8 * width - 1);
    return signedValue >= -limit && signedValue < limit;
}

/* Appends the double stored short, its bits turned back. */
template <class Out>
Acad::ErrorStatus takeShortDouble(const unsigned char*& at, const unsigned char* end, Out& out) {
    uint64_t turned = 0;
    const Acad::ErrorStatus status = takeNumber(at, end, turned);
    if (status == Acad::eOk)
        putFixed(out, __builtin_bswap64(turned), kDoubleBytes);
    return status;
}

/* Appends a point, vector or scale whose doubles are stored as the mask tells. */
template <class Out>
Acad::ErrorStatus takeTriple(const unsigned char*& at, const unsigned char* end, Out& out) {
    if (end - at < 2)
        return Acad::eInvalidCount;
    const unsigned char tag = *at++;
    const unsigned char mask = *at++;
    if ((tag != ovdb::kPoint && tag != ovdb::kVector && tag != ovdb::kScale) || mask > 7)
        return Acad::eDwgCorrupt;
    out.byte(tag);
    for (size_t i = 0; i < 3; ++i) {
        if ((mask & 1u << i) != 0) {
            const Acad::ErrorStatus status = takeShortDouble(at, end, out);
            if (status != Acad::eOk)
                return status;
        } else {
            if (static_cast<size_t>(end - at) < kDoubleBytes)
                return Acad::eInvalidCount;
            out.bytes(at, kDoubleBytes);
            at += kDoubleBytes;
        }
    }
    return Acad::eOk;
}

/* Where the last whole chunk item ended: in the compact stream and in the output. */
struct ChunkEnd {
    const unsigned char* at;
    size_t out;
};

/* Expands one item whose tag has been read, other than a nested block (a nested block's tag
 * is an unknown one here). Inlined into the loops below: it runs for every item. */
template <class Out>
__attribute__((always_inline)) inline Acad::ErrorStatus
expandItem(unsigned char tag, const unsigned char*& at, const unsigned char* end, Out& out) {
    if (tag == kShortDouble) {
        out.byte(ovdb::kDouble);
        return takeShortDouble(at, end, out);
    }
    if (tag == kShortTriple)
        return takeTriple(at, end, out);
    const TagLayout layout = layoutOf(tag);
    if (layout.kind == Kind::kUnknown)
        return Acad::eDwgCorrupt;
    if (layout.kind == Kind::kRaw) {
        if (static_cast<size_t>(end - at) < layout.width)
            return Acad::eInvalidCount;
        out.byte(tag);
        out.bytes(at, layout.width);
        at += layout.width;
        return Acad::eOk;
    }
    uint64_t number = 0;
    const Acad::ErrorStatus status = takeNumber(at, end, number);
    if (status != Acad::eOk)
        return status;
    if (layout.kind == Kind::kSigned)
        number = (number >> 1) ^ (0 - (number & 1)); // zigzag back
    if (!fits(number, layout.width, layout.kind == Kind::kSigned))
        return Acad::eDwgCorrupt;
    out.byte(tag);
    putFixed(out, number, layout.width);
    if (layout.kind == Kind::kCounted) {
        if (static_cast<uint64_t>(end - at) < number)
            return Acad::eInvalidCount;
        out.bytes(at, number);
        at += number;
    }
    return Acad::eOk;
}

/* Expands the items of a nested block, [at, end). The sink is worked on as a copy: its fields
 * then stay in registers instead of being read again after every byte written. */
template <class Out>
Acad::ErrorStatus expandNestedRange(const unsigned char* at, const unsigned char* end, Out& sink) {
    Out out = sink;
    Acad::ErrorStatus status = Acad::eOk;
    while (at < end && status == Acad::eOk) {
        const unsigned char tag = *at++;
        status = expandItem(tag, at, end, out);
    }
    sink = out;
    return status;
}

/* Expands the items of a top-level stream, [at, end): nested blocks are expanded in place
 * unless keptBlocks is given (see expandItems). With lastChunk, the end of each whole chunk
 * item is recorded there. */
Acad::ErrorStatus expandTopLevel(const unsigned char* at, const unsigned char* end,
                                 std::vector<ovdb::KeptBlock>* keptBlocks, Sink& out,
                                 ChunkEnd* lastChunk = nullptr) {
    while (at < end) {
        const unsigned char tag = *at++;
        if (tag != kNestedItems) {
            const Acad::ErrorStatus status = expandItem(tag, at, end, out);
            if (status != Acad::eOk)
                return status;
            if (lastChunk != nullptr && tag == ovdb::kBytes)
                *lastChunk = {at, out.size()};
            continue;
        }
        uint64_t size = 0;
        Acad::ErrorStatus status = takeNumber(at, end, size);
        if (status != Acad::eOk)
            return status;
        if (static_cast<uint64_t>(end - at) < size)
            return Acad::eInvalidCount;
        if (keptBlocks != nullptr) {
            keptBlocks->push_back({out.size(), at, static_cast<size_t>(size)});
            out.byte(ovdb::kBytes);
            putFixed(out, 0, 4);
            at += size;
            if (lastChunk != nullptr)
                *lastChunk = {at, out.size()};
            continue;
        }
        out.byte(ovdb::kBytes);
        const size_t lengthAt = out.size();
        putFixed(out, 0, 4);
        status = expandNestedRange(at, at + size, out);
        if (status != Acad::eOk)
            return status;
        const uint64_t length = out.size() - lengthAt - 4;
        if (!fits(length, 4, false))
            return Acad::eDwgCorrupt;
        for (size_t i = 0; i < 4; ++i)
            *out.at(lengthAt + i) = static_cast<unsigned char>(length >> (8 * i));
        at += size;
    }
    return Acad::eOk;
}

} // namespace

bool ovdb::compactItems(const std::vector<unsigned char>& fixed, const std::vector<size_t>& nested,
                        std::vector<unsigned char>& compact) {
    Sink out(compact);
    const size_t start = out.size();
    out.reserve(fixed.size());
    size_t next = 0;
    const bool compacted =
        compactRange(fixed, 0, fixed.size(), &nested, next, out) && next == nested.size();
    if (!compacted)
        out.cut(start);
    return compacted;
}

Acad::ErrorStatus ovdb::expandItems(const unsigned char* compact, size_t size,
                                    std::vector<unsigned char>& fixed,
                                    std::vector<KeptBlock>* keptBlocks) {
    Sink out(fixed);
    out.reserve(keptBlocks != nullptr ? size / 2 : 2 * size);
    return expandTopLevel(compact, compact + size, keptBlocks, out);
}

Acad::ErrorStatus ovdb::expandNested(const unsigned char* block, size_t size, unsigned char* room,
                                     size_t roomSize, size_t& expandedSize) {
    RoomSink out(room, roomSize);
    const Acad::ErrorStatus status = expandNestedRange(block, block + size, out);
    expandedSize = out.size();
    return status;
}

Acad::ErrorStatus ovdb::expandToLastChunk(const unsigned char* compact, size_t size,
                                          std::vector<unsigned char>& fixed,
                                          std::vector<KeptBlock>& keptBlocks, size_t& used) {
    Sink out(fixed);
    const size_t start = out.size();
    ChunkEnd lastChunk{compact, start};
    const Acad::ErrorStatus status =
        expandTopLevel(compact, compact + size, &keptBlocks, out, &lastChunk);
    if (status == Acad::eDwgCorrupt)
        return status;
    // What follows the last whole chunk item waits for the rest of the stream; the kept
    // blocks all lie before it.
    out.cut(lastChunk.out);
    used = static_cast<size_t>(lastChunk.at - compact);
    return Acad::eOk;
}
