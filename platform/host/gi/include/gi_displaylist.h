/* gi_displaylist.h - display lists and the drawing contexts that record into them.
 *
 * A display list is plain data: the primitives drawn, in order, each with the traits in force
 * when it was drawn and its geometry in world coordinates. The recorder is the host's drawing
 * context: it runs the drawable protocol (attributes, world drawing, viewport drawing) and
 * appends what the drawables draw to a display list, which tests read and plots render. */
#pragma once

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

/* One primitive. Which fields are used depends on the kind; unused ones keep their
 * defaults. Points, centres and vectors are world coordinates. */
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

struct DisplayList {
    std::vector<Primitive> primitives;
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
