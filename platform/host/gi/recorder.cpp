/* recorder.cpp - the recording drawing context: the runtime classes of the drawing contexts,
 * the world and viewport contexts over the recorder's state, and the host's drawing of a
 * drawable (attributes, world drawing, viewport drawing). */
#include "gi_internal.h"
#include "rx_define.h"

OV_RX_DEFINE_MEMBERS(AcGiCommonDraw, AcRxObject, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcGiWorldDraw, AcGiCommonDraw, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcGiViewportDraw, AcGiCommonDraw, nullptr, nullptr)

namespace ovgi {

namespace {

/* Deeper nesting than this is taken for a drawable that draws itself. */
const int kMaxNesting = 64;

double deviationOf(const DrawSettings& settings, AcGiDeviationType type) {
    return type >= kAcGiMaxDevForCircle && type <= kAcGiMaxDevForFacet ? settings.deviation[type]
                                                                       : 0.0;
}

} // namespace

AcGiSubEntityTraits& RecordingWorldDraw::subEntityTraits() const {
    return m_state.traits;
}
AcGiGeometry* RecordingWorldDraw::rawGeometry() const {
    return &m_state.worldGeometry;
}
AcGiRegenType RecordingWorldDraw::regenType() const {
    return m_state.settings.regenType;
}
bool RecordingWorldDraw::regenAbort() const {
    return m_state.aborted;
}
bool RecordingWorldDraw::isDragging() const {
    return m_state.settings.dragging;
}
double RecordingWorldDraw::deviation(AcGiDeviationType type, const AcGePoint3d&) const {
    return deviationOf(m_state.settings, type);
}
AcGiWorldGeometry& RecordingWorldDraw::geometry() const {
    return m_state.worldGeometry;
}

AcGiSubEntityTraits& RecordingViewportDraw::subEntityTraits() const {
    return m_state.traits;
}
AcGiGeometry* RecordingViewportDraw::rawGeometry() const {
    return &m_state.viewportGeometry;
}
AcGiRegenType RecordingViewportDraw::regenType() const {
    return m_state.settings.regenType;
}
bool RecordingViewportDraw::regenAbort() const {
    return m_state.aborted;
}
bool RecordingViewportDraw::isDragging() const {
    return m_state.settings.dragging;
}
double RecordingViewportDraw::deviation(AcGiDeviationType type, const AcGePoint3d&) const {
    return deviationOf(m_state.settings, type);
}
AcGiViewportGeometry& RecordingViewportDraw::geometry() const {
    return m_state.viewportGeometry;
}
AcGiViewport& RecordingViewportDraw::viewport() const {
    return m_state.viewport;
}

Recorder::State::State(DisplayList& displayList, const DrawSettings& drawSettings)
    : list(displayList), settings(drawSettings), modelStack(1, AcGeMatrix3d()),
      worldGeometry(*this, false), viewportGeometry(*this, true),
      viewport(drawSettings.view, modelStack), worldDraw(*this), viewportDraw(*this) {}

/* The drawable starts from default traits and its own attributes; the traits and model
 * transforms of the drawing around it are restored afterwards, whatever it left. An entity
 * saved draws its proxy graphics (saveAs) in place of its world and viewport drawing. */
bool Recorder::State::draw(AcGiDrawable* drawable, AcDbEntity* saved) {
    if (aborted)
        return true;
    if (drawable == nullptr || depth >= kMaxNesting)
        return false;
    const Traits outerTraits = traits.values;
    const std::size_t outerFloor = modelFloor;
    modelFloor = modelStack.size();
    ++depth;
    traits.values = Traits();
    const Adesk::UInt32 flags = drawable->setAttributes(&traits);
    const bool visible = (flags & AcGiDrawable::kDrawableIsInvisible) == 0;
    if (visible && saved != nullptr)
        saved->saveAs(&worldDraw, AcDb::kR13Save);
    else if (visible && !drawable->worldDraw(&worldDraw) && settings.hasViewport && !aborted)
        drawable->viewportDraw(&viewportDraw);
    --depth;
    modelStack.resize(modelFloor);
    modelFloor = outerFloor;
    traits.values = outerTraits;
    return aborted;
}

Recorder::Recorder(DisplayList& list, const DrawSettings& settings)
    : m_state(new State(list, settings)) {}

Recorder::~Recorder() = default;

bool Recorder::draw(AcGiDrawable* drawable) {
    return m_state->draw(drawable);
}

void Recorder::drawForProxy(AcDbEntity* entity) {
    m_state->draw(entity, entity);
}

void Recorder::setRegenAbort(bool abort) {
    m_state->aborted = abort;
}

AcGiWorldDraw& Recorder::worldDraw() {
    return m_state->worldDraw;
}

AcGiViewportDraw* Recorder::viewportDraw() {
    return m_state->settings.hasViewport ? &m_state->viewportDraw : nullptr;
}

} // namespace ovgi
