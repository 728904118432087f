/* box_draw.cpp - Ov_Box's drawing: what it draws for each draw-mode word, regeneration type and
 * render mode (centre line, the six faces, mesh, shell), its proxy graphics and its hollowed
 * solid during architectural section commands. */
#include <vector>

#include "cust_centerline.h"
#include "cust_draw.h"
#include "db_database.h"
#include "gi_geometry.h"
#include "gi_traits.h"
#include "ov_box.h"
#include "ov_cust_settings.h"
#include "cust_markers.h"

namespace {

/* Selection marker of every body primitive; the centre line carries 1. */

/* The vertex list as a 6 by 3 grid. */
const Adesk::UInt32 kMeshRows = 6, kMeshColumns = 3;

/* Draw-mode bits that, besides the centre line, ask for the body. */
const int kBodyBits = OV_CUSTDRAW_WIREFRAME | OV_CUSTDRAW_UNNAMED | OV_CUSTDRAW_SILHWIREFRAME;

/* Thickness of the section drawing's shell, inside the surface. */
const double kSectionShellOffset = -0.001 * 0.1;

} // namespace

void Ov_Box::viewportDrawCenterLine(AcGiViewportDraw* mode) const {
    ov_Cust_drawEntityCenterLine(objectId(), mode, mBasePoint, mTopPoint + mOffset);
}

void Ov_Box::drawNonSilhItems(AcGiCommonDraw* mode) const {
    AcGePoint3dArray points;
    getVertexList(&points);
    Adesk::Int32 faces[kFaceListSize];
    setFaceData(faces);
    mode->subEntityTraits().setSelectionMarker(kBodyMarker);
    for (int at = 0; at < kFaceListSize; at += 5) {
        const AcGePoint3d polygon[4] = {points[faces[at + 1]], points[faces[at + 2]],
                                        points[faces[at + 3]], points[faces[at + 4]]};
        mode->rawGeometry()->polygon(4, polygon);
    }
}

/* The grid is always the 6 by 3 of the vertex list: the densities of the record never size
 * it, so a record with other densities cannot make the mesh read past the 18 points. */
void Ov_Box::drawMesh(AcGiCommonDraw* mode, AcGiVisibility visibility) const {
    AcGePoint3dArray points;
    getVertexList(&points);
    std::vector<Adesk::UInt8> edges(kMeshRows * (kMeshColumns - 1) + (kMeshRows - 1) * kMeshColumns,
                                    static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    mode->subEntityTraits().setSelectionMarker(kBodyMarker);
    mode->rawGeometry()->mesh(kMeshRows, kMeshColumns, points.asArrayPtr(), &edgeData);
}

void Ov_Box::drawShell(AcGiCommonDraw* mode, AcGiVisibility visibility) const {
    AcGePoint3dArray points;
    getVertexList(&points);
    Adesk::Int32 faces[kFaceListSize];
    setFaceData(faces);
    std::vector<Adesk::UInt8> edges(6 * 4, static_cast<Adesk::UInt8>(visibility));
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    mode->subEntityTraits().setSelectionMarker(kBodyMarker);
    mode->rawGeometry()->shell(kVertexCount, points.asArrayPtr(), kFaceListSize, faces, &edgeData);
}

/* The box reads the module's draw-mode word, not the viewport's. The hide drawing with render
 * mode 3 and the render drawing with render mode 0 draw no centre line. */
void Ov_Box::viewportDraw(AcGiViewportDraw* mode) {
    if (!ov_Cust_prepareEntityDraw(mode, this))
        return;
    assertReadEnabled();
    const int word = ov_CustomDrawMode_get();
    const AcGiRegenType regenType = mode->regenType();
    const int renderMode = ov_Cust_getShadeMode(mode, nullptr);
    if ((word & OV_CUSTDRAW_MESH) != 0) {
        drawMesh(mode, kAcGiVisible);
        return;
    }
    if ((word & kBodyBits) == 0 && (word & OV_CUSTDRAW_CENTERLINE) != 0) {
        viewportDrawCenterLine(mode);
        return;
    }
    if (regenType == kAcGiHideOrShadeCommand && renderMode == AcGsView::kFlatShaded) {
        drawShell(mode, kAcGiVisible);
        return;
    }
    if (regenType == kAcGiRenderCommand && renderMode == AcGsView::k2DOptimized) {
        drawMesh(mode, kAcGiInvisible);
        return;
    }
    if (regenType != kAcGiStandardDisplay)
        return;
    if (ov_Cust_isLineRenderMode(renderMode) || renderMode == AcGsView::kFlatShaded)
        drawNonSilhItems(mode);
    else if (ov_Cust_isShadedRenderMode(renderMode))
        drawShell(mode, kAcGiVisible);
    else if (renderMode != AcGsView::kWireframe)
        return;
    if ((word & OV_CUSTDRAW_CENTERLINE) != 0)
        viewportDrawCenterLine(mode);
}

void Ov_Box::getDrawables() {
    ov_Cust_cacheSectionSolid(mDrawables, asAcDb3dSolid(), kSectionShellOffset);
}

bool Ov_Box::worldDrawADT(AcGiWorldDraw* mode) {
    getDrawables();
    ov_Cust_drawCachedDrawables(mode, mDrawables);
    return true;
}

bool Ov_Box::worldDraw(AcGiWorldDraw* mode) {
    if (ov_Cust_isSectionCommandActive())
        return worldDrawADT(mode);
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    return mode->regenAbort();
}

void Ov_Box::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) {
    if (ov_Cust_savesProxyGraphics())
        drawMesh(mode, kAcGiVisible);
}
