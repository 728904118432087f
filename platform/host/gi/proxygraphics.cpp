/* proxygraphics.cpp - proxy graphics written from a display list, read back into one, and a
 * display list drawn through a world drawing. */
#include "gi_proxygraphics.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gi_internal.h"
#include "little_endian.h"
#include "os_text.h"

namespace ovgi {

namespace {

/* The chunk types. */
enum ChunkType : std::uint32_t {
    kCircleChunk = 2,
    kArcChunk = 4,
    kPolylineChunk = 6,
    kPolygonChunk = 7,
    kMeshChunk = 8,
    kShellChunk = 9,
    kTextChunk = 10,
    kColorChunk = 14,
    kLayerChunk = 16,
    kLinetypeChunk = 18,
    kMarkerChunk = 19,
    kFillChunk = 20,
    kTrueColorChunk = 22,
    kPolylineWithNormalChunk = 32,
};

/* The flags of the edge, face and vertex data of meshes and shells. */
const std::uint32_t kHasColors = 0x01, kHasLayers = 0x02, kHasLinetypes = 0x04, kHasMarkers = 0x20,
                    kHasVisibilities = 0x40, kHasNormals = 0x80;
/* The flags whose arrays a reader knows, in the order they are stored: edges have linetypes,
 * faces normals (before their visibility). */
const std::size_t kArraysPerFacet = 5;
const std::uint32_t kEdgeArrayOrder[kArraysPerFacet] = {kHasColors, kHasLayers, kHasLinetypes,
                                                        kHasMarkers, kHasVisibilities};
const std::uint32_t kFaceArrayOrder[kArraysPerFacet] = {kHasColors, kHasLayers, kHasMarkers,
                                                        kHasNormals, kHasVisibilities};
/* The edge or face data of a mesh or shell: which arrays it may hold, in their order, and where
 * the primitive keeps those the host draws. */
struct FacetArrays {
    const std::uint32_t (&order)[kArraysPerFacet];
    std::vector<short>& colors;
    std::vector<Adesk::GsMarker>& markers;
    std::vector<Adesk::UInt8>& visibility;
};
FacetArrays edgeArrays(Primitive& p) {
    return {kEdgeArrayOrder, p.edgeColors, p.edgeMarkers, p.edgeVisibility};
}
FacetArrays faceArrays(Primitive& p) {
    return {kFaceArrayOrder, p.faceColors, p.faceMarkers, p.faceVisibility};
}

/* The size and count words before the chunks; a chunk's size and type words. */
const std::size_t kHeadSize = 8;
const std::size_t kWordSize = 4, kDoubleSize = 8, kPointSize = 24;
/* A true colour's word: its method in the top byte (0xC0 by layer, 0xC1 by block, 0xC2 red,
 * green and blue, 0xC3 a palette index: this host's methods in their order), the value
 * below. */
const std::uint32_t kRawColorBase = 0xC0;
const unsigned kMethodShift = 24;
const std::uint32_t kValueMask = 0xFFFFFF;
const std::uint32_t kHighestColorIndex = 256; // by layer
/* Texts are padded to whole words. */
const std::size_t kTextAlignment = 4;

class ChunkWriter {
public:
    void word(std::uint32_t value) { ovrx::appendWord(m_bytes, value); }
    void real(double value) { ovrx::appendReal(m_bytes, value); }
    void point(const AcGePoint3d& p) {
        real(p.x);
        real(p.y);
        real(p.z);
    }
    void vector(const AcGeVector3d& v) {
        real(v.x);
        real(v.y);
        real(v.z);
    }
    void points(const Span<AcGePoint3d>& values) {
        for (const AcGePoint3d& p : values)
            point(p);
    }
    void text(const std::string& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        do
            m_bytes.push_back(0);
        while (m_bytes.size() % kTextAlignment != 0);
    }
    /* Starts a chunk of the type; end finishes it. */
    void begin(std::uint32_t type) {
        m_chunkStart = m_bytes.size();
        word(0);
        word(type);
    }
    void end() {
        patch(m_chunkStart, (std::uint32_t)(m_bytes.size() - m_chunkStart));
        ++m_chunks;
    }
    /* A chunk of one word. */
    void chunk(std::uint32_t type, std::uint32_t value) {
        begin(type);
        word(value);
        end();
    }
    /* The whole, with its size and count words; empty without any chunk. */
    std::vector<unsigned char> finish() {
        if (m_chunks == 0)
            return {};
        patch(0, (std::uint32_t)m_bytes.size());
        patch(kWordSize, m_chunks);
        return std::move(m_bytes);
    }

private:
    void patch(std::size_t at, std::uint32_t value) {
        for (unsigned shift = 0; shift < 32; shift += 8)
            m_bytes[at + shift / 8] = (unsigned char)(value >> shift);
    }
    std::vector<unsigned char> m_bytes = std::vector<unsigned char>(kHeadSize);
    std::size_t m_chunkStart = 0;
    std::uint32_t m_chunks = 0;
};

/* The index of an id in a table, or -1. */
long indexIn(const std::vector<AcDbObjectId>& table, AcDbObjectId id) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == id)
            return (long)i;
    return -1;
}

/* Writes the traits that differ from those written last (all of them the first time). */
void writeTraits(ChunkWriter& out, const Traits& traits, const Traits* last,
                 const ProxyGraphicsTables& tables) {
    if (last == nullptr || traits.color != last->color) {
        if (traits.color.isByColor())
            out.chunk(kTrueColorChunk, (kRawColorBase + AcCmEntityColor::kByColor) << kMethodShift |
                                           (traits.color.color() & kValueMask));
        else
            out.chunk(kColorChunk, (std::uint32_t)traits.color.colorIndex());
    }
    const long layer = indexIn(tables.layers, traits.layerId);
    if ((last == nullptr || traits.layerId != last->layerId) && layer >= 0)
        out.chunk(kLayerChunk, (std::uint32_t)layer);
    const long linetype = indexIn(tables.linetypes, traits.linetypeId);
    if ((last == nullptr || traits.linetypeId != last->linetypeId) && linetype >= 0)
        out.chunk(kLinetypeChunk, (std::uint32_t)linetype);
    if (last == nullptr ? traits.selectionMarker != 0
                        : traits.selectionMarker != last->selectionMarker)
        out.chunk(kMarkerChunk, (std::uint32_t)traits.selectionMarker);
    if (last == nullptr ? traits.fillType == kAcGiFillAlways : traits.fillType != last->fillType)
        out.chunk(kFillChunk, traits.fillType == kAcGiFillAlways ? 1 : 0);
}

/* One word per entry of the arrays given (count entries each), after their flags. */
void writeFacetData(ChunkWriter& out, std::size_t count, const Span<short>& colors,
                    const Span<Adesk::GsMarker>& markers, const Span<Adesk::UInt8>& visibility) {
    const bool hasColors = colors.size() == count && count > 0;
    const bool hasMarkers = markers.size() == count && count > 0;
    const bool hasVisibility = visibility.size() == count && count > 0;
    out.word((hasColors ? kHasColors : 0) | (hasMarkers ? kHasMarkers : 0) |
             (hasVisibility ? kHasVisibilities : 0));
    if (hasColors)
        for (short color : colors)
            out.word((std::uint32_t)color);
    if (hasMarkers)
        for (Adesk::GsMarker marker : markers)
            out.word((std::uint32_t)marker);
    if (hasVisibility)
        for (Adesk::UInt8 visible : visibility)
            out.word(visible);
}

/* The number of loops (faces and holes) of a face list that countShell accepted. */
std::size_t shellLoopCount(const Span<Adesk::Int32>& faceList) {
    std::size_t loops = 0;
    for (std::size_t at = 0; at < faceList.size(); at += (std::size_t)std::abs(faceList[at]) + 1)
        ++loops;
    return loops;
}

void writePrimitive(ChunkWriter& out, const PrimitiveView& p) {
    switch (p.kind) {
    case PrimitiveKind::kPolyline:
    case PrimitiveKind::kPolygon:
        out.begin(p.kind == PrimitiveKind::kPolygon ? kPolygonChunk
                  : p.hasNormal                     ? kPolylineWithNormalChunk
                                                    : kPolylineChunk);
        out.word((std::uint32_t)p.points.size());
        out.points(p.points);
        if (p.kind == PrimitiveKind::kPolyline && p.hasNormal)
            out.vector(p.normal);
        break;
    case PrimitiveKind::kCircle:
        out.begin(kCircleChunk);
        out.point(p.center);
        out.real(p.radius);
        out.vector(p.normal);
        break;
    case PrimitiveKind::kCircularArc:
        out.begin(kArcChunk);
        out.point(p.center);
        out.real(p.radius);
        out.vector(p.normal);
        out.vector(p.startVector);
        out.real(p.sweepAngle);
        out.word((std::uint32_t)p.arcType);
        break;
    case PrimitiveKind::kMesh:
        out.begin(kMeshChunk);
        out.word(p.rows);
        out.word(p.columns);
        out.points(p.points);
        writeFacetData(
            out, (std::size_t)p.rows * (p.columns - 1) + (std::size_t)(p.rows - 1) * p.columns,
            p.edgeColors, p.edgeMarkers, p.edgeVisibility);
        writeFacetData(out, (std::size_t)(p.rows - 1) * (p.columns - 1), p.faceColors,
                       p.faceMarkers, p.faceVisibility);
        out.word(0); // no vertex data
        break;
    case PrimitiveKind::kShell: {
        out.begin(kShellChunk);
        out.word((std::uint32_t)p.points.size());
        out.points(p.points);
        out.word((std::uint32_t)p.faceList.size());
        for (Adesk::Int32 entry : p.faceList)
            out.word((std::uint32_t)entry);
        std::size_t edges = 0, faces = 0;
        countShell((Adesk::UInt32)p.points.size(), (Adesk::UInt32)p.faceList.size(),
                   p.faceList.data(), edges, faces);
        writeFacetData(out, edges, p.edgeColors, p.edgeMarkers, p.edgeVisibility);
        // Readers count the holes among the faces: the face data of a shell with holes is
        // left out rather than misnumbered.
        const bool facesAsRead = shellLoopCount(p.faceList) == faces;
        writeFacetData(out, facesAsRead ? faces : 0, p.faceColors, p.faceMarkers, p.faceVisibility);
        out.word(0); // no vertex data
        break;
    }
    case PrimitiveKind::kText:
        out.begin(kTextChunk);
        out.point(p.center);
        out.vector(p.normal);
        out.vector(p.direction);
        out.real(p.height);
        out.real(p.widthFactor);
        out.real(p.oblique);
        out.text(p.text != nullptr ? ov::os::toDisk(*p.text) : std::string());
        break;
    }
    out.end();
}

/* Reads the values of one chunk's data; any read past its end fails the chunk. */
class ChunkReader {
public:
    ChunkReader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}
    bool ok() const { return m_ok; }
    std::size_t left() const { return m_size - m_at; }
    std::uint32_t word() {
        std::uint32_t value = 0;
        if (take(kWordSize))
            for (unsigned i = 0; i < kWordSize; ++i)
                value |= (std::uint32_t)m_data[m_at - kWordSize + i] << (8 * i);
        return value;
    }
    double real() {
        std::uint64_t bits = 0;
        if (take(kDoubleSize))
            for (unsigned i = 0; i < kDoubleSize; ++i)
                bits |= (std::uint64_t)m_data[m_at - kDoubleSize + i] << (8 * i);
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    AcGePoint3d point() {
        const double x = real(), y = real();
        return AcGePoint3d(x, y, real());
    }
    AcGeVector3d vector() {
        const double x = real(), y = real();
        return AcGeVector3d(x, y, real());
    }
    /* count points, when the data holds them. */
    bool points(std::size_t count, std::vector<AcGePoint3d>& to) {
        if (!fits(count, kPointSize))
            return false;
        to.resize(count);
        for (AcGePoint3d& p : to)
            p = point();
        return m_ok;
    }
    /* True when count values of the size fit in what is left (else the chunk fails). */
    bool fits(std::size_t count, std::size_t size) {
        m_ok = m_ok && count <= left() / size;
        return m_ok;
    }
    /* A text ended by a zero byte, padded to whole words. */
    std::string text() {
        const unsigned char* end =
            m_ok ? (const unsigned char*)std::memchr(m_data + m_at, 0, left()) : nullptr;
        if (end == nullptr) {
            m_ok = false;
            return std::string();
        }
        std::string value((const char*)m_data + m_at, (const char*)end);
        const std::size_t used = (std::size_t)(end - m_data) + 1;
        m_at = std::min(m_size, (used + kTextAlignment - 1) / kTextAlignment * kTextAlignment);
        return value;
    }

private:
    bool take(std::size_t count) {
        m_ok = m_ok && count <= left();
        if (m_ok)
            m_at += count;
        return m_ok;
    }
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_ok = true;
};

/* Reads edge or face data of count entries into the primitive's arrays (layers, linetypes
 * and normals are passed over: the host draws none of them). Flags a reader does not know end
 * the data: what follows them cannot be placed. */
bool readFacetData(ChunkReader& in, std::size_t count, const FacetArrays& arrays) {
    const std::uint32_t flags = in.word();
    for (std::uint32_t flag : arrays.order) {
        if ((flags & flag) == 0)
            continue;
        if (!in.fits(count, flag == kHasNormals ? kPointSize : kWordSize))
            return false;
        for (std::size_t i = 0; i < count; ++i) {
            if (flag == kHasNormals) {
                in.vector();
                continue;
            }
            const std::uint32_t value = in.word();
            if (flag == kHasColors)
                arrays.colors.push_back((short)value);
            else if (flag == kHasMarkers)
                arrays.markers.push_back((Adesk::GsMarker)(std::int32_t)value);
            else if (flag == kHasVisibilities)
                arrays.visibility.push_back((Adesk::UInt8)value);
        }
    }
    return in.ok();
}

/* The traits chunks: false for a chunk of another type. */
bool readTrait(std::uint32_t type, ChunkReader& in, const ProxyGraphicsTables& tables,
               Traits& traits) {
    switch (type) {
    case kColorChunk: {
        const std::uint32_t index = in.word();
        if (index <= kHighestColorIndex)
            traits.color.setColorIndex((Adesk::Int16)index);
        return true;
    }
    case kTrueColorChunk: {
        const std::uint32_t raw = in.word();
        const std::uint32_t method = (raw >> kMethodShift) - kRawColorBase;
        if (method <= AcCmEntityColor::kByACI)
            traits.color.setColor(method << kMethodShift | (raw & kValueMask));
        return true;
    }
    case kLayerChunk:
    case kLinetypeChunk: {
        const std::vector<AcDbObjectId>& table =
            type == kLayerChunk ? tables.layers : tables.linetypes;
        const std::uint32_t index = in.word();
        if (index < table.size())
            (type == kLayerChunk ? traits.layerId : traits.linetypeId) = table[index];
        return true;
    }
    case kMarkerChunk:
        traits.selectionMarker = (Adesk::GsMarker)(std::int32_t)in.word();
        return true;
    case kFillChunk:
        traits.fillType = in.word() != 0 ? kAcGiFillAlways : kAcGiFillNever;
        return true;
    default:
        return false;
    }
}

/* A primitive chunk into primitive: false for a chunk of another type (or a damaged one,
 * which in then says). */
bool readPrimitive(std::uint32_t type, ChunkReader& in, Primitive& p) {
    switch (type) {
    case kPolylineChunk:
    case kPolylineWithNormalChunk:
    case kPolygonChunk:
        p.kind = type == kPolygonChunk ? PrimitiveKind::kPolygon : PrimitiveKind::kPolyline;
        if (!in.points(in.word(), p.points))
            return true;
        p.hasNormal = type == kPolylineWithNormalChunk;
        if (p.hasNormal)
            p.normal = in.vector();
        return true;
    case kCircleChunk:
    case kArcChunk:
        p.kind = type == kCircleChunk ? PrimitiveKind::kCircle : PrimitiveKind::kCircularArc;
        p.center = in.point();
        p.radius = in.real();
        p.normal = in.vector();
        p.hasNormal = true;
        if (type == kArcChunk) {
            p.startVector = in.vector();
            p.sweepAngle = in.real();
            const std::uint32_t arcType = in.word();
            p.arcType = arcType <= kAcGiArcChord ? (AcGiArcType)arcType : kAcGiArcSimple;
        }
        return true;
    case kMeshChunk: {
        p.kind = PrimitiveKind::kMesh;
        p.rows = in.word();
        p.columns = in.word();
        if (p.rows < 2 || p.columns < 2 || p.rows > in.left() / kPointSize / p.columns) {
            in.fits(1, in.left() + 1); // fails the chunk
            return true;
        }
        const std::size_t rows = p.rows, columns = p.columns;
        if (in.points(rows * columns, p.points) &&
            readFacetData(in, rows * (columns - 1) + (rows - 1) * columns, edgeArrays(p)))
            readFacetData(in, (rows - 1) * (columns - 1), faceArrays(p));
        return true;
    }
    case kShellChunk: {
        p.kind = PrimitiveKind::kShell;
        if (!in.points(in.word(), p.points))
            return true;
        const std::uint32_t listSize = in.word();
        if (!in.fits(listSize, kWordSize))
            return true;
        p.faceList.resize(listSize);
        for (Adesk::Int32& entry : p.faceList)
            entry = (Adesk::Int32)in.word();
        std::size_t edges = 0, faces = 0;
        if (!countShell((Adesk::UInt32)p.points.size(), listSize, p.faceList.data(), edges,
                        faces)) {
            in.fits(1, in.left() + 1);
            return true;
        }
        const std::size_t loops = shellLoopCount(Span<Adesk::Int32>(p.faceList));
        if (readFacetData(in, edges, edgeArrays(p)) && readFacetData(in, loops, faceArrays(p)) &&
            loops != faces) {
            // Face data numbered with the holes among the faces does not fit this host's.
            p.faceColors.clear();
            p.faceMarkers.clear();
            p.faceVisibility.clear();
        }
        return true;
    }
    case kTextChunk:
        p.kind = PrimitiveKind::kText;
        p.center = in.point();
        p.normal = in.vector();
        p.hasNormal = true;
        p.direction = in.vector();
        p.height = in.real();
        p.widthFactor = in.real();
        p.oblique = in.real();
        p.text = ov::os::fromDisk(in.text());
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<unsigned char> encodeProxyGraphics(const PrimitiveList& list,
                                               const ProxyGraphicsTables& tables) {
    ChunkWriter out;
    const Traits* last = nullptr;
    PrimitiveView lastView;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PrimitiveView p = list.view(i);
        if (p.inViewportDraw)
            continue;
        writeTraits(out, p.traits, last, tables);
        writePrimitive(out, p);
        lastView = p;
        last = &lastView.traits;
    }
    return out.finish();
}

bool decodeProxyGraphics(const unsigned char* data, std::size_t size,
                         const ProxyGraphicsTables& tables, const Traits& initial,
                         PrimitiveList& list) {
    ChunkReader head(data, size);
    const std::uint32_t total = head.word();
    head.word(); // the count: the chunks are read to the size
    if (data == nullptr || !head.ok() || total < kHeadSize || total > size)
        return false;
    PrimitiveList read;
    Traits traits = initial;
    for (std::size_t at = kHeadSize; at < total;) {
        ChunkReader chunkHead(data + at, total - at);
        const std::uint32_t chunkSize = chunkHead.word();
        const std::uint32_t type = chunkHead.word();
        if (!chunkHead.ok() || chunkSize < kHeadSize || chunkSize > total - at)
            return false;
        ChunkReader in(data + at + kHeadSize, chunkSize - kHeadSize);
        Primitive primitive;
        if (readTrait(type, in, tables, traits)) {
            // A trait: in force for the primitives after it.
        } else if (readPrimitive(type, in, primitive) && in.ok()) {
            primitive.traits = traits;
            read.push_back(primitive);
        }
        if (!in.ok())
            return false;
        at += chunkSize;
    }
    for (std::size_t i = 0; i < read.size(); ++i)
        list.push_back(read[i]);
    return true;
}

void drawPrimitives(const PrimitiveList& list, AcGiWorldDraw* mode) {
    AcGiSubEntityTraits& traits = mode->subEntityTraits();
    AcGiWorldGeometry& geometry = mode->geometry();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PrimitiveView p = list.view(i);
        traits.setTrueColor(p.traits.color);
        if (!p.traits.layerId.isNull())
            traits.setLayer(p.traits.layerId);
        if (!p.traits.linetypeId.isNull())
            traits.setLineType(p.traits.linetypeId);
        traits.setSelectionMarker(p.traits.selectionMarker);
        traits.setFillType(p.traits.fillType);
        const auto count = (Adesk::UInt32)p.points.size();
        AcGiEdgeData edges;
        AcGiFaceData faces;
        if (!p.edgeColors.empty())
            edges.setColors(p.edgeColors.data());
        if (!p.edgeMarkers.empty())
            edges.setSelectionMarkers(p.edgeMarkers.data());
        if (!p.edgeVisibility.empty())
            edges.setVisibility(p.edgeVisibility.data());
        if (!p.faceColors.empty())
            faces.setColors(p.faceColors.data());
        if (!p.faceMarkers.empty())
            faces.setSelectionMarkers(p.faceMarkers.data());
        if (!p.faceVisibility.empty())
            faces.setVisibility(p.faceVisibility.data());
        switch (p.kind) {
        case PrimitiveKind::kPolyline:
            geometry.polyline(count, p.points.data(), p.hasNormal ? &p.normal : nullptr);
            break;
        case PrimitiveKind::kPolygon:
            geometry.polygon(count, p.points.data());
            break;
        case PrimitiveKind::kCircle:
            geometry.circle(p.center, p.radius, p.normal);
            break;
        case PrimitiveKind::kCircularArc:
            geometry.circularArc(p.center, p.radius, p.normal, p.startVector, p.sweepAngle,
                                 p.arcType);
            break;
        case PrimitiveKind::kMesh:
            geometry.mesh(p.rows, p.columns, p.points.data(), &edges, &faces);
            break;
        case PrimitiveKind::kShell:
            geometry.shell(count, p.points.data(), (Adesk::UInt32)p.faceList.size(),
                           p.faceList.data(), &edges, &faces);
            break;
        case PrimitiveKind::kText:
            geometry.text(p.center, p.normal, p.direction, p.height, p.widthFactor, p.oblique,
                          p.text != nullptr ? p.text->c_str() : _T(""));
            break;
        }
    }
}

} // namespace ovgi
