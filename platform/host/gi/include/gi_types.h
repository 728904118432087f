/* gi_types.h - the drawing interface's shared names: regeneration types, deviation types,
 * edge visibilities, fill and arc types, and the per-edge and per-face data that meshes and
 * shells carry. */
#pragma once

#include <cstdint>

#include "rx_export.h"
#include "rx_status.h"

namespace Adesk {
/* A selection marker: a number the drawing code gives to the primitives it draws next, so that
 * a pick can name the sub-entity it hit. */
typedef std::intptr_t GsMarker;
} // namespace Adesk

/* Why a drawing is made: the kind tells entities how much detail to draw. A shaded view is
 * drawn as for the render command; explode asks for the entity's pieces. */
enum AcGiRegenType {
    eAcGiRegenTypeInvalid = 0,
    kAcGiStandardDisplay = 2,
    kAcGiHideOrShadeCommand = 3,
    kAcGiRenderCommand = 4,
    kAcGiShadedDisplay = kAcGiRenderCommand,
    kAcGiForExplode = 5,
    kAcGiSaveWorldDrawForProxy = 6,
};

/* The curve kinds a drawing context gives a deviation (chord height) for. Sized as an int, so
 * that a kind a later caller adds is a value the context can answer 0 for. */
enum AcGiDeviationType : int {
    kAcGiMaxDevForCircle = 0,
    kAcGiMaxDevForCurve = 1,
    kAcGiMaxDevForBoundary = 2,
    kAcGiMaxDevForIsoline = 3,
    kAcGiMaxDevForFacet = 4,
};

/* An edge's visibility: a silhouette edge shows only where it lies on the outline. */
enum AcGiVisibility { kAcGiInvisible = 0, kAcGiVisible = 1, kAcGiSilhouette = 2 };

enum AcGiFillType { kAcGiFillAlways = 1, kAcGiFillNever = 2 };

/* A simple arc is the curve only; a sector adds the two radii, a chord the closing chord. */
enum AcGiArcType { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };

/* Per-edge data of a mesh or shell: arrays with one entry per edge, in the order the
 * primitive numbers its edges. The arrays are not copied here: they must live until the
 * primitive is drawn, which copies what it uses. A null array means "not given". */
class OV_HOST_API AcGiEdgeData {
public:
    void setColors(const short* colors) { m_colors = colors; }
    void setSelectionMarkers(const Adesk::GsMarker* markers) { m_markers = markers; }
    void setVisibility(const Adesk::UInt8* visibility) { m_visibility = visibility; }
    const short* colors() const { return m_colors; }
    const Adesk::GsMarker* selectionMarkers() const { return m_markers; }
    const Adesk::UInt8* visibility() const { return m_visibility; }

private:
    const short* m_colors = nullptr;
    const Adesk::GsMarker* m_markers = nullptr;
    const Adesk::UInt8* m_visibility = nullptr;
};

/* Per-face data of a mesh or shell, one entry per face; arrays as for AcGiEdgeData. */
class OV_HOST_API AcGiFaceData {
public:
    void setColors(const short* colors) { m_colors = colors; }
    void setSelectionMarkers(const Adesk::GsMarker* markers) { m_markers = markers; }
    void setVisibility(const Adesk::UInt8* visibility) { m_visibility = visibility; }
    const short* colors() const { return m_colors; }
    const Adesk::GsMarker* selectionMarkers() const { return m_markers; }
    const Adesk::UInt8* visibility() const { return m_visibility; }

private:
    const short* m_colors = nullptr;
    const Adesk::GsMarker* m_markers = nullptr;
    const Adesk::UInt8* m_visibility = nullptr;
};

/* Per-vertex data (vertex normals); this host's recording keeps no vertex data, so callers
 * pass null. */
class AcGiVertexData;
