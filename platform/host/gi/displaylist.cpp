/* displaylist.cpp - the display list's compact store: records with their traits, the points in
 * shared blocks that never move, and the data of arcs, meshes, shells and texts in tables of
 * their own; and the primitives read back from it, in place or as values. */
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "gi_displaylist.h"

namespace ovgi {

namespace {

/* Points are taken from blocks of this many; a primitive with more gets a block of its own. */
const std::size_t kBlockPoints = 4096;

/* A polyline without a normal or base marker has no line detail. */
const std::uint32_t kNoDetail = 0xffffffffu;
// The base marker that stands for none; a polyline recorded with this marker and without a normal
// gets no LineDetail entry.
const Adesk::GsMarker kNoMarker = -1;

// Compares exactly the seven fields that TraitsHash hashes, so traits judged equal here always
// hash alike. A field added to one of the two must be added to the other, or the index map will
// treat equal traits as different or different traits as equal.
bool sameTraits(const Traits& a, const Traits& b) {
    return a.color == b.color && a.layerId == b.layerId && a.linetypeId == b.linetypeId &&
           a.linetypeScale == b.linetypeScale && a.materialId == b.materialId &&
           a.selectionMarker == b.selectionMarker && a.fillType == b.fillType;
}

} // namespace

/* What the store of a list is made of: types of their own namespace, not the unnamed one,
 * because the store (a member of the list) holds them. */
namespace primitive_store {

/* One primitive: its traits (an index in the traits table), its points and where the rest of
 * its data is (an index in the table of its kind). */
struct Record {
    // Start of this primitive's run in PointBlocks, or null when count is zero, as for circles,
    // arcs and texts.
    AcGePoint3d* points = nullptr;
    std::uint32_t count = 0;
    std::uint32_t traits = 0;
    // Index into the table for this kind: lines for polylines, arcs for circles and arcs, facets
    // for meshes and shells, texts for text. Polygons never set it, and a polyline keeps kNoDetail
    // when it has neither a normal nor a base marker.
    std::uint32_t detail = kNoDetail;
    PrimitiveKind kind = PrimitiveKind::kPolyline;
    // Read back only for circles and circular arcs.
    AcGiArcType arcType = kAcGiArcSimple;
    // hasNormal is set by polylines, arcs and texts. For a polyline whose LineDetail holds only a
    // marker, hasNormal stays false and the stored zero normal is not a real one.
    bool inViewportDraw = false, fromEye = false, hasNormal = false;
};

// Extra data of a polyline, kept apart from Record so that plain polylines do not carry it.
struct LineDetail {
    AcGeVector3d normal;
    Adesk::GsMarker baseMarker = kNoMarker;
};

// Circle and arc data, stored as it is passed to addArc.
struct ArcDetail {
    AcGePoint3d center;
    AcGeVector3d normal, startVector;
    double radius = 0.0, sweepAngle = 0.0;
};

// Owns the text. A view points at this string, so that pointer stays valid only until the list is
// cleared or destroyed.
struct TextDetail {
    AcGePoint3d position;
    AcGeVector3d normal, direction;
    double height = 0.0, widthFactor = 1.0, oblique = 0.0;
    std::basic_string<TCHAR> text;
};

/* Blocks of points handed out in runs; a run stays where it is until the list is cleared. */
class PointBlocks {
public:
    // When the rest of the current block cannot hold count points, a new block of max(count,
    // kBlockPoints) is started and the old block's tail is left unused. Earlier arrays are never
    // reallocated, so runs already handed out stay put. Example: 4000 used, take(200): 96 are
    // free, so a new 4096 block starts and m_used becomes 200. take(5000) gets a 5000 block that
    // is then full. The first call always makes a block because capacity starts at 0. add never
    // asks for zero.
    AcGePoint3d* take(std::size_t count) {
        if (count > m_capacity - m_used) {
            const std::size_t size = count > kBlockPoints ? count : kBlockPoints;
            m_blocks.emplace_back(new AcGePoint3d[size]);
            m_used = 0;
            m_capacity = size;
        }
        AcGePoint3d* run = m_blocks.back().get() + m_used;
        m_used += count;
        return run;
    }

private:
    // Each block is a separate array owned here. Growing the vector moves the owning pointers but
    // not the points.
    std::vector<std::unique_ptr<AcGePoint3d[]>> m_blocks;
    // Both describe the last block only; earlier blocks are never taken from again.
    std::size_t m_used = 0, m_capacity = 0;
};

/* Traits hashed by all their fields, for finding traits already in the table. */
struct TraitsHash {
    // Each field is hashed on its own, with ids hashed through asOldId, and the words are folded
    // together.
    std::size_t operator()(const Traits& traits) const {
        const std::size_t words[] = {std::hash<Adesk::UInt32>()(traits.color.color()),
                                     std::hash<std::intptr_t>()(traits.layerId.asOldId()),
                                     std::hash<std::intptr_t>()(traits.linetypeId.asOldId()),
                                     std::hash<double>()(traits.linetypeScale),
                                     std::hash<std::intptr_t>()(traits.materialId.asOldId()),
                                     std::hash<Adesk::GsMarker>()(traits.selectionMarker),
                                     std::hash<int>()(traits.fillType)};
        // Multiplies the running hash by 1000003 and xors in the next word, so the order of the
        // fields affects the result.
        std::size_t hash = 0;
        for (std::size_t word : words)
            hash = hash * 1000003u ^ word;
        return hash;
    }
};

// Equality for the map, the same test the fast path in indexOf uses.
struct TraitsEqual {
    bool operator()(const Traits& a, const Traits& b) const { return sameTraits(a, b); }
};

} // namespace primitive_store

namespace {
using primitive_store::ArcDetail;
using primitive_store::LineDetail;
using primitive_store::PointBlocks;
using primitive_store::Record;
using primitive_store::TextDetail;
using primitive_store::TraitsEqual;
using primitive_store::TraitsHash;
} // namespace

// Every table is a deque, so appending at the end keeps references to earlier elements valid. That
// keeps valid the Record& returned by add, the text pointers held in views, and the references
// that operator[] returns into read.
struct PrimitiveList::Store {
    std::deque<Record> records;
    /* The different traits the primitives were drawn with, each once, and where each is in
     * the table. */
    std::deque<Traits> traits;
    // Maps each traits value to its index in traits. It always holds the same entries as that
    // table.
    std::unordered_map<Traits, std::uint32_t, TraitsHash, TraitsEqual> traitsIndex;
    // Index of the traits used by the most recent add. It is only read once the table is
    // non-empty.
    std::uint32_t lastTraits = 0;
    PointBlocks points;
    std::deque<LineDetail> lines;
    std::deque<ArcDetail> arcs;
    std::deque<FacetData> facets;
    std::deque<TextDetail> texts;
    /* The primitives read as values so far, from the first on. */
    std::deque<Primitive> read;

    /* The index of the traits in the table, added when new; the last primitive's traits are
     * tried first, as an entity draws most of its primitives with the same. */
    std::uint32_t indexOf(const Traits& wanted) {
        // Fast path: a run of primitives with the same traits never touches the hash map.
        if (!traits.empty() && sameTraits(traits[lastTraits], wanted))
            return lastTraits;
        // The index offered is the table's current size. If equal traits are already present,
        // emplace keeps the existing entry and returns its index instead. Example: with two traits
        // stored, new traits get 2 and are appended; a repeat of the first returns 0 and nothing
        // is appended.
        const auto found = traitsIndex.emplace(wanted, static_cast<std::uint32_t>(traits.size()));
        if (found.second)
            traits.push_back(wanted);
        lastTraits = found.first->second;
        return lastTraits;
    }

    // Appends a record with the fields every kind shares and a run for count points. The caller
    // then sets detail and the kind's own fields through the returned reference. The count is
    // narrowed to 32 bits.
    Record& add(PrimitiveKind kind, const Traits& traits, bool inViewportDraw, std::size_t count) {
        records.emplace_back();
        Record& record = records.back();
        record.kind = kind;
        record.traits = indexOf(traits);
        record.inViewportDraw = inViewportDraw;
        record.count = static_cast<std::uint32_t>(count);
        // Zero-count primitives get no run, and PointBlocks is never asked for zero points.
        record.points = count > 0 ? points.take(count) : nullptr;
        return record;
    }
};

// A list always has a store, even after being moved from.
PrimitiveList::PrimitiveList() : m_store(new Store) {}

PrimitiveList::~PrimitiveList() = default;

// Builds an empty store, then copies through copy assignment.
PrimitiveList::PrimitiveList(const PrimitiveList& other) : PrimitiveList() {
    *this = other;
}

// Rebuilds the list by reading each primitive of other as a value and pushing it back. The copy
// gets its own point blocks and a traits table in order of first use. Reading other this way also
// fills other's cache of values.
PrimitiveList& PrimitiveList::operator=(const PrimitiveList& other) {
    if (this != &other) {
        clear();
        for (std::size_t i = 0; i < other.size(); ++i)
            push_back(other[i]);
    }
    return *this;
}

// Takes the whole store, so pointers into it stay valid and now belong to this list. other gets a
// fresh empty store and stays usable with size 0.
PrimitiveList::PrimitiveList(PrimitiveList&& other) : m_store(std::move(other.m_store)) {
    other.m_store.reset(new Store);
}

// The previous store of this list is freed by the assignment, which invalidates anything pointing
// into it.
PrimitiveList& PrimitiveList::operator=(PrimitiveList&& other) {
    if (this != &other) {
        m_store = std::move(other.m_store);
        other.m_store.reset(new Store);
    }
    return *this;
}

// Replaces the contents with the given primitives, each pushed as push_back keeps it.
PrimitiveList& PrimitiveList::operator=(std::initializer_list<Primitive> primitives) {
    clear();
    for (const Primitive& primitive : primitives)
        push_back(primitive);
    return *this;
}

// One record per primitive, whatever its kind.
std::size_t PrimitiveList::size() const {
    return m_store->records.size();
}

// Dropping the store frees every block, table and cached value at once. Runs returned by the add
// functions, views, and references from operator[] all become invalid.
void PrimitiveList::clear() {
    m_store.reset(new Store);
}

// Builds a view from the record and its detail entry without copying arrays. Points refer into the
// blocks and text points into the texts table. Fields the kind does not use keep PrimitiveView's
// defaults. The index is not range checked.
PrimitiveView PrimitiveList::view(std::size_t index) const {
    const Record& record = m_store->records[index];
    PrimitiveView view;
    view.kind = record.kind;
    view.traits = m_store->traits[record.traits];
    view.inViewportDraw = record.inViewportDraw;
    view.fromEye = record.fromEye;
    view.hasNormal = record.hasNormal;
    view.points = Span<AcGePoint3d>(record.points, record.count);
    switch (record.kind) {
    case PrimitiveKind::kPolyline:
        // A polyline without detail leaves the view's normal and baseMarker at their defaults.
        if (record.detail != kNoDetail) {
            const LineDetail& line = m_store->lines[record.detail];
            view.normal = line.normal;
            view.baseMarker = line.baseMarker;
        }
        break;
    // A polygon has only its points and traits.
    case PrimitiveKind::kPolygon:
        break;
    case PrimitiveKind::kCircle:
    // Circles and circular arcs share the arcs table and differ only in kind.
    case PrimitiveKind::kCircularArc: {
        const ArcDetail& arc = m_store->arcs[record.detail];
        view.center = arc.center;
        view.normal = arc.normal;
        view.startVector = arc.startVector;
        view.radius = arc.radius;
        view.sweepAngle = arc.sweepAngle;
        view.arcType = record.arcType;
        break;
    }
    // Meshes and shells share the facets table. A mesh has no face list, and a shell has rows and
    // columns of zero unless they were set.
    case PrimitiveKind::kMesh:
    case PrimitiveKind::kShell: {
        const FacetData& facets = m_store->facets[record.detail];
        view.rows = facets.rows;
        view.columns = facets.columns;
        view.faceList = facets.faceList;
        view.edgeVisibility = facets.edgeVisibility;
        view.edgeColors = facets.edgeColors;
        view.edgeMarkers = facets.edgeMarkers;
        view.faceVisibility = facets.faceVisibility;
        view.faceColors = facets.faceColors;
        view.faceMarkers = facets.faceMarkers;
        break;
    }
    // The text's position is read back through the view's center field.
    case PrimitiveKind::kText: {
        const TextDetail& text = m_store->texts[record.detail];
        view.center = text.position;
        view.normal = text.normal;
        view.direction = text.direction;
        view.height = text.height;
        view.widthFactor = text.widthFactor;
        view.oblique = text.oblique;
        view.text = &text.text;
        break;
    }
    }
    return view;
}

namespace {

// Turns a view into a value that owns its data: each span becomes a vector and the text pointer
// becomes a string copy. For any kind but text the pointer is null and the text stays empty.
Primitive valueOf(const PrimitiveView& view) {
    Primitive primitive;
    primitive.kind = view.kind;
    primitive.traits = view.traits;
    primitive.inViewportDraw = view.inViewportDraw;
    primitive.fromEye = view.fromEye;
    primitive.points = view.points.toVector();
    primitive.normal = view.normal;
    primitive.hasNormal = view.hasNormal;
    primitive.baseMarker = view.baseMarker;
    primitive.center = view.center;
    primitive.radius = view.radius;
    primitive.startVector = view.startVector;
    primitive.sweepAngle = view.sweepAngle;
    primitive.arcType = view.arcType;
    primitive.rows = view.rows;
    primitive.columns = view.columns;
    primitive.faceList = view.faceList.toVector();
    primitive.edgeVisibility = view.edgeVisibility.toVector();
    primitive.edgeColors = view.edgeColors.toVector();
    primitive.edgeMarkers = view.edgeMarkers.toVector();
    primitive.faceVisibility = view.faceVisibility.toVector();
    primitive.faceColors = view.faceColors.toVector();
    primitive.faceMarkers = view.faceMarkers.toVector();
    primitive.direction = view.direction;
    primitive.height = view.height;
    primitive.widthFactor = view.widthFactor;
    primitive.oblique = view.oblique;
    if (view.text != nullptr)
        primitive.text = *view.text;
    return primitive;
}

} // namespace

// Values are built lazily and cached in order from the first. Asking for index 5 on a fresh list
// builds values 0 to 5, and later reads of those are free. The cache lives in the store, so a
// const list still fills it. Records never change once added, so cached values stay correct as
// more are pushed. The index is not checked; at does that.
const Primitive& PrimitiveList::operator[](std::size_t index) const {
    std::deque<Primitive>& read = m_store->read;
    while (read.size() <= index)
        read.push_back(valueOf(view(read.size())));
    return read[index];
}

// Checks the index against the record count, then reads through operator[].
const Primitive& PrimitiveList::at(std::size_t index) const {
    if (index >= size())
        throw std::out_of_range("display list index");
    return (*this)[index];
}

/* Keeps the fields the primitive's kind uses, as the recorder would have recorded them. */
void PrimitiveList::push_back(const Primitive& primitive) {
    // Traits are looked up in the table again, so a value read from another list is stored with
    // this list's indexes.
    const Traits& traits = primitive.traits;
    const bool viewport = primitive.inViewportDraw;
    const std::size_t count = primitive.points.size();
    AcGePoint3d* points = nullptr;
    // Each kind goes through the same add function the recorder uses, so the list holds it exactly
    // as if it had been recorded.
    switch (primitive.kind) {
    case PrimitiveKind::kPolyline:
        points =
            addPolyline(traits, viewport, count, primitive.hasNormal ? &primitive.normal : nullptr,
                        primitive.baseMarker, primitive.fromEye);
        break;
    case PrimitiveKind::kPolygon:
        points = addPolygon(traits, viewport, count);
        break;
    // Circles, arcs and texts take no points, so points stays null and any points in the value are
    // dropped.
    case PrimitiveKind::kCircle:
    case PrimitiveKind::kCircularArc:
        addArc(traits, viewport, primitive.kind, primitive.center, primitive.radius,
               primitive.normal, primitive.hasNormal, primitive.startVector, primitive.sweepAngle,
               primitive.arcType);
        break;
    case PrimitiveKind::kMesh:
    case PrimitiveKind::kShell: {
        FacetData data;
        data.rows = primitive.rows;
        data.columns = primitive.columns;
        data.faceList = primitive.faceList;
        data.edgeVisibility = primitive.edgeVisibility;
        data.edgeColors = primitive.edgeColors;
        data.edgeMarkers = primitive.edgeMarkers;
        data.faceVisibility = primitive.faceVisibility;
        data.faceColors = primitive.faceColors;
        data.faceMarkers = primitive.faceMarkers;
        points = addFacets(traits, viewport, primitive.kind, count, std::move(data));
        break;
    }
    case PrimitiveKind::kText:
        addText(traits, viewport, primitive.center, primitive.normal, primitive.hasNormal,
                primitive.direction, primitive.height, primitive.widthFactor, primitive.oblique,
                primitive.text);
        break;
    }
    // Fills the run handed out for polylines, polygons, meshes and shells. It is exactly
    // points.size() long.
    if (points != nullptr)
        std::copy(primitive.points.begin(), primitive.points.end(), points);
}

// Returns the run for count points, which the caller must fill. It is null when count is zero.
AcGePoint3d* PrimitiveList::addPolyline(const Traits& traits, bool inViewportDraw,
                                        std::size_t count, const AcGeVector3d* normal,
                                        Adesk::GsMarker baseMarker, bool fromEye) {
    Record& record = m_store->add(PrimitiveKind::kPolyline, traits, inViewportDraw, count);
    record.fromEye = fromEye;
    record.hasNormal = normal != nullptr;
    // Example: normal null and marker -1 gives no detail entry. Normal null with marker 7 stores a
    // zero normal and marker 7, with hasNormal false.
    if (normal != nullptr || baseMarker != kNoMarker) {
        record.detail = static_cast<std::uint32_t>(m_store->lines.size());
        m_store->lines.push_back({normal != nullptr ? *normal : AcGeVector3d(), baseMarker});
    }
    return record.points;
}

// A polygon is a bare record; the caller fills the returned run.
AcGePoint3d* PrimitiveList::addPolygon(const Traits& traits, bool inViewportDraw,
                                       std::size_t count) {
    return m_store->add(PrimitiveKind::kPolygon, traits, inViewportDraw, count).points;
}

// Arcs own no points. All of their geometry goes to the arcs table, and detail is the index of the
// new entry.
void PrimitiveList::addArc(const Traits& traits, bool inViewportDraw, PrimitiveKind kind,
                           const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                           bool hasNormal, const AcGeVector3d& startVector, double sweepAngle,
                           AcGiArcType arcType) {
    Record& record = m_store->add(kind, traits, inViewportDraw, 0);
    record.hasNormal = hasNormal;
    record.arcType = arcType;
    record.detail = static_cast<std::uint32_t>(m_store->arcs.size());
    m_store->arcs.push_back({center, normal, startVector, radius, sweepAngle});
}

// Returns the run for count vertices. The facet arrays are moved into the table.
AcGePoint3d* PrimitiveList::addFacets(const Traits& traits, bool inViewportDraw, PrimitiveKind kind,
                                      std::size_t count, FacetData data) {
    Record& record = m_store->add(kind, traits, inViewportDraw, count);
    record.detail = static_cast<std::uint32_t>(m_store->facets.size());
    m_store->facets.push_back(std::move(data));
    return record.points;
}

// The text is taken by value and moved into the table, so the caller's string is not referenced
// afterwards.
void PrimitiveList::addText(const Traits& traits, bool inViewportDraw, const AcGePoint3d& position,
                            const AcGeVector3d& normal, bool hasNormal,
                            const AcGeVector3d& direction, double height, double widthFactor,
                            double oblique, std::basic_string<TCHAR> text) {
    Record& record = m_store->add(PrimitiveKind::kText, traits, inViewportDraw, 0);
    record.hasNormal = hasNormal;
    record.detail = static_cast<std::uint32_t>(m_store->texts.size());
    m_store->texts.push_back(
        {position, normal, direction, height, widthFactor, oblique, std::move(text)});
}

} // namespace ovgi
