/* gi_internal.h - the recorder's parts: its traits, viewport, geometry and drawing contexts,
 * and the state they share. Private to the drawing interface's sources. */
#pragma once

#include <vector>

#include "gi_displaylist.h"

namespace ovgi {

/* Counts the edges and faces of a shell's face list (holes count edges, not faces); false
 * when the list is malformed: a zero count, a hole before any face, a loop running past the
 * list, an index outside the vertices. */
bool countShell(Adesk::UInt32 vertexCount, Adesk::UInt32 size, const Adesk::Int32* list,
                std::size_t& edges, std::size_t& faces);

class RecordingTraits final : public AcGiDrawableTraits {
public:
    void setColor(Adesk::UInt16 color) override;
    Adesk::UInt16 color() const override;
    void setTrueColor(const AcCmEntityColor& color) override { values.color = color; }
    AcCmEntityColor trueColor() const override { return values.color; }
    void setLayer(AcDbObjectId layerId) override { values.layerId = layerId; }
    AcDbObjectId layerId() const override { return values.layerId; }
    void setLineType(AcDbObjectId linetypeId) override { values.linetypeId = linetypeId; }
    AcDbObjectId lineTypeId() const override { return values.linetypeId; }
    void setSelectionMarker(Adesk::GsMarker marker) override { values.selectionMarker = marker; }
    Adesk::GsMarker selectionMarker() const override { return values.selectionMarker; }
    void setFillType(AcGiFillType type) override { values.fillType = type; }
    AcGiFillType fillType() const override { return values.fillType; }
    void setMaterial(AcDbObjectId materialId) override { values.materialId = materialId; }
    AcDbObjectId materialId() const override { return values.materialId; }
    void setupForEntity(AcDbEntity* entity) override;

    Traits values;
};

/* The view's eye system over the recorder's current model transform. */
class RecordingViewport final : public AcGiViewport {
public:
    RecordingViewport(const ViewSettings& view, const std::vector<AcGeMatrix3d>& modelStack);
    void getModelToEyeTransform(AcGeMatrix3d& transform) const override;
    void getEyeToModelTransform(AcGeMatrix3d& transform) const override;
    void getCameraLocation(AcGePoint3d& location) const override { location = m_view.camera; }
    void getCameraTarget(AcGePoint3d& target) const override { target = m_view.target; }
    void getCameraUpVector(AcGeVector3d& upVector) const override { upVector = m_up; }
    AcGeVector3d viewDir() const override { return m_viewDir; }
    Adesk::UInt16 acadWindowId() const override { return m_view.windowId; }
    void getViewportDcCorners(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) const override;
    bool getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front,
                                   double& back) const override;

private:
    ViewSettings m_view;
    const std::vector<AcGeMatrix3d>& m_modelStack;
    AcGeVector3d m_viewDir;
    AcGeVector3d m_up;
    AcGeMatrix3d m_eyeToWorld;
};

/* Records the primitives into the state's display list, for world or viewport drawing. */
template <class Base> class RecordingGeometry : public Base {
public:
    RecordingGeometry(Recorder::State& state, bool viewportPass)
        : m_state(state), m_viewportPass(viewportPass) {}
    void getModelToWorldTransform(AcGeMatrix3d& transform) const override;
    void getWorldToModelTransform(AcGeMatrix3d& transform) const override;
    bool pushModelTransform(const AcGeMatrix3d& transform) override;
    bool popModelTransform() override;
    bool polyline(Adesk::UInt32 count, const AcGePoint3d* points, const AcGeVector3d* normal,
                  Adesk::GsMarker baseMarker) override;
    bool polygon(Adesk::UInt32 count, const AcGePoint3d* points) override;
    bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override;
    bool circle(const AcGePoint3d& first, const AcGePoint3d& second,
                const AcGePoint3d& third) override;
    bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startVector, double sweepAngle,
                     AcGiArcType arcType) override;
    bool circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                     AcGiArcType arcType) override;
    bool mesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertices,
              const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
              const AcGiVertexData* vertexData) override;
    bool shell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices, Adesk::UInt32 faceListSize,
               const Adesk::Int32* faceList, const AcGiEdgeData* edgeData,
               const AcGiFaceData* faceData, const AcGiVertexData* vertexData,
               const struct resbuf* extraData) override;
    bool text(const AcGePoint3d& position, const AcGeVector3d& normal,
              const AcGeVector3d& direction, double height, double width, double oblique,
              const TCHAR* message) override;
    bool draw(AcGiDrawable* drawable) override;

protected:
    /* Records a circle or an arc (checks as for circularArc). */
    bool arc(PrimitiveKind kind, const AcGePoint3d& center, double radius,
             const AcGeVector3d& normal, const AcGeVector3d& startVector, double sweepAngle,
             AcGiArcType arcType);
    /* Records a polyline (checks as for polyline); fromEye marks one given in eye
     * coordinates. */
    bool recordPolyline(Adesk::UInt32 count, const AcGePoint3d* points, const AcGeVector3d* normal,
                        Adesk::GsMarker baseMarker, bool fromEye);
    Recorder::State& m_state;
    bool m_viewportPass;
};

class RecordingViewportGeometry final : public RecordingGeometry<AcGiViewportGeometry> {
public:
    using RecordingGeometry::RecordingGeometry;
    bool polylineEye(Adesk::UInt32 count, const AcGePoint3d* points) override;
};

class RecordingWorldDraw final : public AcGiWorldDraw {
public:
    explicit RecordingWorldDraw(Recorder::State& state) : m_state(state) {}
    AcGiSubEntityTraits& subEntityTraits() const override;
    AcGiGeometry* rawGeometry() const override;
    AcGiRegenType regenType() const override;
    bool regenAbort() const override;
    bool isDragging() const override;
    double deviation(AcGiDeviationType type, const AcGePoint3d& point) const override;
    AcGiWorldGeometry& geometry() const override;

private:
    Recorder::State& m_state;
};

class RecordingViewportDraw final : public AcGiViewportDraw {
public:
    explicit RecordingViewportDraw(Recorder::State& state) : m_state(state) {}
    AcGiSubEntityTraits& subEntityTraits() const override;
    AcGiGeometry* rawGeometry() const override;
    AcGiRegenType regenType() const override;
    bool regenAbort() const override;
    bool isDragging() const override;
    double deviation(AcGiDeviationType type, const AcGePoint3d& point) const override;
    AcGiViewportGeometry& geometry() const override;
    AcGiViewport& viewport() const override;

private:
    Recorder::State& m_state;
};

} // namespace ovgi

struct ovgi::Recorder::State {
    State(DisplayList& list, const DrawSettings& settings);
    /* The host's drawing of one drawable; true when the regeneration is aborted. With saved
     * (the drawable itself), the entity's proxy graphics are drawn instead. */
    bool draw(AcGiDrawable* drawable, AcDbEntity* saved = nullptr);
    const AcGeMatrix3d& modelToWorld() const { return modelStack.back(); }

    DisplayList& list;
    DrawSettings settings;
    bool aborted = false;
    int depth = 0;
    std::vector<AcGeMatrix3d> modelStack; // never empty; the first is the identity
    std::size_t modelFloor = 1;           // transforms below this belong to an outer drawable
    RecordingTraits traits;
    RecordingGeometry<AcGiWorldGeometry> worldGeometry;
    RecordingViewportGeometry viewportGeometry;
    RecordingViewport viewport;
    RecordingWorldDraw worldDraw;
    RecordingViewportDraw viewportDraw;
};
