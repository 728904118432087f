/* gi_displaylist.h - display lists and the drawing contexts that record into them.
 *
 * A display list is plain data: the primitives drawn, in order, each with the traits in force
 * when it was drawn and its geometry in world coordinates. The recorder is the host's drawing
 * context: it runs the drawable protocol (attributes, world drawing, viewport drawing) and
 * appends what the drawables draw to a display list, which tests read and plots render. */
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gi_draw.h"

namespace ovgi {

enum class PrimitiveKind { kPolyline, kPolygon, kCircle, kCircularArc, kMesh, kShell, kText };

/* The traits a primitive was drawn with. */
struct Traits {
    AcCmEntityColor color; // by layer unless set
    AcDbObjectId layerId;
    AcDbObjectId linetypeId;
    double linetypeScale = 1.0; // the entity's own, the drawing's LTSCALE not applied
    AcDbObjectId materialId;
    Adesk::GsMarker selectionMarker = 0;
    AcGiFillType fillType = kAcGiFillNever;
};

/* One primitive as plain values: what the display list answers for a primitive, and what it
 * can be given. Which fields are used depends on the kind; unused ones keep their defaults.
 * Points, centres and vectors are world coordinates. */
struct Primitive {
    PrimitiveKind kind = PrimitiveKind::kPolyline;
    Traits traits;
    bool inViewportDraw = false;     // drawn by viewportDraw (else by worldDraw)
    bool fromEye = false;            // a polyline given in eye coordinates
    std::vector<AcGePoint3d> points; // polyline, polygon, mesh and shell vertices
    AcGeVector3d normal;             // polyline (when given), circle, arc, text
    bool hasNormal = false;
    Adesk::GsMarker baseMarker = -1; // polyline
    AcGePoint3d center;              // circle and arc; text position
    double radius = 0.0;
    AcGeVector3d startVector; // arc: centre to start, unit length
    double sweepAngle = 0.0;  // arc
    AcGiArcType arcType = kAcGiArcSimple;
    Adesk::UInt32 rows = 0, columns = 0;      // mesh
    std::vector<Adesk::Int32> faceList;       // shell
    std::vector<Adesk::UInt8> edgeVisibility; // one per edge when given
    std::vector<short> edgeColors;
    std::vector<Adesk::GsMarker> edgeMarkers;
    std::vector<Adesk::UInt8> faceVisibility; // one per face when given
    std::vector<short> faceColors;
    std::vector<Adesk::GsMarker> faceMarkers;
    AcGeVector3d direction; // text
    double height = 0.0, widthFactor = 1.0, oblique = 0.0;
    std::basic_string<TCHAR> text;
};

/* Values held by the display list, read in place. */
template <class T> class Span {
public:
    Span() = default;
    Span(const T* data, std::size_t size) : m_data(data), m_size(size) {}
    Span(const std::vector<T>& values) : m_data(values.data()), m_size(values.size()) {}
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }
    const T* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    const T& front() const { return m_data[0]; }
    const T& back() const { return m_data[m_size - 1]; }
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

private:
    const T* m_data = nullptr;
    std::size_t m_size = 0;
};

/* A primitive read in place: the fields of Primitive, its arrays as spans into the list. Valid
 * until the list changes. */
struct PrimitiveView {
    PrimitiveKind kind = PrimitiveKind::kPolyline;
    Traits traits;
    bool inViewportDraw = false, fromEye = false, hasNormal = false;
    Span<AcGePoint3d> points;
    AcGeVector3d normal;
    Adesk::GsMarker baseMarker = -1;
    AcGePoint3d center;
    double radius = 0.0;
    AcGeVector3d startVector;
    double sweepAngle = 0.0;
    AcGiArcType arcType = kAcGiArcSimple;
    Adesk::UInt32 rows = 0, columns = 0;
    Span<Adesk::Int32> faceList;
    Span<Adesk::UInt8> edgeVisibility;
    Span<short> edgeColors;
    Span<Adesk::GsMarker> edgeMarkers;
    Span<Adesk::UInt8> faceVisibility;
    Span<short> faceColors;
    Span<Adesk::GsMarker> faceMarkers;
    AcGeVector3d direction;
    double height = 0.0, widthFactor = 1.0, oblique = 0.0;
    const std::basic_string<TCHAR>* text = nullptr; // null: no text
};

/* The primitives of a display list, in order, stored compactly: a record of a few dozen bytes
 * each (its traits shared with the primitives before it that have the same), the points of
 * all primitives in shared blocks, and the parameters of arcs, the grids, face lists, edge and
 * face data of meshes and shells and the texts in tables of their own. Nothing is reserved up
 * front and nothing is copied as the list grows.
 *
 * view reads a primitive in place. Reading by index or iterating gives each primitive as a
 * Primitive, made on first reading and kept with the list (as a vector's elements are, until
 * the list is cleared or assigned), so that its address stays valid: for readers other than
 * plots, such as tests. Not for reading from two threads at once. */
class OV_HOST_API PrimitiveList {
public:
    PrimitiveList();
    ~PrimitiveList();
    PrimitiveList(const PrimitiveList& other);
    PrimitiveList& operator=(const PrimitiveList& other);
    /* A moved-from list is empty. */
    PrimitiveList(PrimitiveList&& other);
    PrimitiveList& operator=(PrimitiveList&& other);
    PrimitiveList& operator=(std::initializer_list<Primitive> primitives);

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    void clear();
    PrimitiveView view(std::size_t index) const;
    const Primitive& operator[](std::size_t index) const;
    /* As [], std::out_of_range for an index past the end. */
    const Primitive& at(std::size_t index) const;
    const Primitive& front() const { return (*this)[0]; }
    const Primitive& back() const { return (*this)[size() - 1]; }
    void push_back(const Primitive& primitive);

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Primitive;
        using difference_type = std::ptrdiff_t;
        using pointer = const Primitive*;
        using reference = const Primitive&;
        const_iterator(const PrimitiveList& list, std::size_t index)
            : m_list(&list), m_index(index) {}
        const Primitive& operator*() const { return (*m_list)[m_index]; }
        const Primitive* operator->() const { return &(*m_list)[m_index]; }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }

    private:
        const PrimitiveList* m_list;
        std::size_t m_index;
    };
    const_iterator begin() const { return const_iterator(*this, 0); }
    const_iterator end() const { return const_iterator(*this, size()); }

    /* The recorder's writing: a primitive of the kind with the traits, its points (count of
     * them, to be filled in by the caller) and the data of its kind. Each answers the new
     * primitive's points. */
    AcGePoint3d* addPolyline(const Traits& traits, bool inViewportDraw, std::size_t count,
                             const AcGeVector3d* normal, Adesk::GsMarker baseMarker, bool fromEye);
    AcGePoint3d* addPolygon(const Traits& traits, bool inViewportDraw, std::size_t count);
    void addArc(const Traits& traits, bool inViewportDraw, PrimitiveKind kind,
                const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                bool hasNormal, const AcGeVector3d& startVector, double sweepAngle,
                AcGiArcType arcType);
    /* A mesh (rows and columns given) or a shell (a face list given); the edge and face arrays
     * hold one entry per edge and face, or none. */
    struct FacetData {
        Adesk::UInt32 rows = 0, columns = 0;
        std::vector<Adesk::Int32> faceList;
        std::vector<Adesk::UInt8> edgeVisibility;
        std::vector<short> edgeColors;
        std::vector<Adesk::GsMarker> edgeMarkers;
        std::vector<Adesk::UInt8> faceVisibility;
        std::vector<short> faceColors;
        std::vector<Adesk::GsMarker> faceMarkers;
    };
    AcGePoint3d* addFacets(const Traits& traits, bool inViewportDraw, PrimitiveKind kind,
                           std::size_t count, FacetData data);
    void addText(const Traits& traits, bool inViewportDraw, const AcGePoint3d& position,
                 const AcGeVector3d& normal, bool hasNormal, const AcGeVector3d& direction,
                 double height, double widthFactor, double oblique, std::basic_string<TCHAR> text);

    struct Store;

private:
    std::unique_ptr<Store> m_store;
};

struct DisplayList {
    PrimitiveList primitives;
};

/* The view a recorder draws for. The eye system is built from target, camera and up
 * vector (an up vector along the view direction is replaced by a perpendicular one). */
struct ViewSettings {
    AcGePoint3d target;
    AcGePoint3d camera = AcGePoint3d(0.0, 0.0, 1.0);
    AcGeVector3d up = AcGeVector3d(0.0, 1.0, 0.0);
    Adesk::UInt16 windowId = 1;
    AcGePoint2d lowerLeft = AcGePoint2d(0.0, 0.0);
    AcGePoint2d upperRight = AcGePoint2d(800.0, 600.0);
    bool clipFront = false, clipBack = false;
    double front = 0.0, back = 0.0;
};

struct DrawSettings {
    AcGiRegenType regenType = kAcGiStandardDisplay;
    bool dragging = false;
    /* false: a world drawing only (viewportDraw is never called). */
    bool hasViewport = true;
    /* Deviation per AcGiDeviationType; 0 means none given. */
    double deviation[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    ViewSettings view;
};

/* The recording drawing context. It appends to a display list it does not own, which must
 * outlive it. A camera at the target is moved one unit along the world z axis. */
class OV_HOST_API Recorder {
public:
    Recorder(DisplayList& list, const DrawSettings& settings);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    /* Draws a drawable as the host does (AcGiGeometry::draw). Drawables nested deeper than
     * 64 (a drawable that draws itself) are not drawn. Answers whether the regeneration was
     * aborted. */
    bool draw(AcGiDrawable* drawable);
    /* Records the graphics an entity saves as its proxy graphics: its attributes, then its
     * saveAs through the world drawing (the settings should give the regeneration type
     * kAcGiSaveWorldDrawForProxy and no viewport). An invisible entity draws nothing. */
    void drawForProxy(AcDbEntity* entity);
    /* Stops the regeneration: regenAbort answers true and nothing more is recorded. */
    void setRegenAbort(bool abort);
    AcGiWorldDraw& worldDraw();
    /* Null for a world drawing only. */
    AcGiViewportDraw* viewportDraw();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace ovgi
