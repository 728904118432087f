/* cust_draw.h - what every entity class's drawing and factory start with: the drawing gate,
 * the section-command test, the view direction and render mode of the viewport being drawn,
 * the traits' colour, and the conversion of plain coordinate triples into host points and
 * vectors. */
#pragma once

#include <functional>

#include "AcGePoint3d.h"
#include "gi_draw.h"
#include "gs_view.h"

/* Sets the traits' colour to the entity's colour index, then answers the highlight filter's
 * verdict: true draw, false draw nothing (the drawing ends there). */
bool ov_Cust_prepareEntityDraw(AcGiViewportDraw* draw, const AcDbEntity* entity);

/* True when the host's command names (CMDNAMES) are exactly one of the architectural
 * section commands (case-sensitive); false when the variable cannot be read, also without
 * the user-interface module. The entities then draw their section variant. */
bool ov_Cust_isSectionCommandActive();

/* The viewport's camera location minus its camera target, not normalised. */
AcGeVector3d ov_Cust_getViewDirection(AcGiViewportDraw* draw);

/* The host's graphics view of the window through the host program's acgsGetGsView, looked
 * up by its exported name at every call; null when the host has no such function or no
 * view. */
AcGsView* ov_Cust_getGsView(int windowId, bool createIfNone);
/* The host program's acgsGetGsView, looked up once and kept, found or not (a program's
 * exports do not change while it runs). Null when the program does not export it (no full
 * CAD host). */
typedef AcGsView* (*OvCustGetGsViewFunction)(int, bool);
OvCustGetGsViewFunction ov_Cust_getGsViewFunction();
/* Forgets the kept address and whether it was looked up (tests that change the host's
 * exports). */
void ov_Cust_forgetGsViewFunction();

/* A unit vector from the target towards the viewer: the graphics view's position minus its
 * target when the window has a view, else the viewport's own view direction. */
AcGeVector3d ov_Cust_getGsViewDirection(AcGiViewportDraw* draw);

/* The render mode (0 to 7, AcGsView::RenderMode) of the viewport being drawn. Without a full
 * CAD host it follows the caller's regen type (standard display 0, hide 3, anything else
 * 4; a null regen type counts as a standard display); in a full host without a view of the
 * window, 3 for a hide drawing, else 0. */
int ov_Cust_getShadeMode(AcGiViewportDraw* draw, const AcGiRegenType* regenType);
/* The groups of render modes (by the host's names, AcGsView::RenderMode) that the entity
 * classes draw alike: the line modes (2D optimised and hidden line), the shaded modes
 * (Gouraud shading and on, kNone included) and the flat modes (flat shading with or without
 * its wireframe, and kNone). Flat shading alone is also what a hide drawing answers without a
 * full host. */
inline bool ov_Cust_isLineRenderMode(int mode) {
    return mode == AcGsView::k2DOptimized || mode == AcGsView::kHiddenLine;
}
inline bool ov_Cust_isShadedRenderMode(int mode) {
    return mode >= AcGsView::kGouraudShaded && mode <= AcGsView::kNone;
}
inline bool ov_Cust_isFlatRenderMode(int mode) {
    return mode == AcGsView::kFlatShaded || mode == AcGsView::kFlatShadedWithWireframe ||
           mode == AcGsView::kNone;
}

/* What an entity's body shows in a viewport drawing, as the body classes choose it from the
 * draw-mode word in force, the regeneration type and the render mode, in this order: the
 * word's mesh bit (kMesh); the word's centre-line bit without a body bit (kCenterLineAlone);
 * a hide drawing (kHide, whatever the render mode); a render drawing (kRender); a standard
 * display by the render-mode group (kLines, kFlat for flat shading alone, kShaded), or with
 * no body in the remaining mode, wireframe (kNoBody); any other regeneration type draws
 * nothing (kNothing). */
enum class OvCustBodyView {
    kMesh,
    kCenterLineAlone,
    kHide,
    kRender,
    kLines,
    kFlat,
    kShaded,
    kNoBody,
    kNothing
};
OvCustBodyView ov_Cust_chooseBodyView(int word, AcGiRegenType regenType, int renderMode);

/* The pieces of a body class's viewport drawing, one for each choice of
 * ov_Cust_chooseBodyView: the hide piece answers whether the centre line follows it. */
struct OvCustBodyPieces {
    std::function<void()> mesh, centerLine, lines, flat, shaded, render;
    std::function<bool()> hide;
};
/* Draws the piece that ov_Cust_chooseBodyView chooses; after the lines, the flat and shaded
 * pieces, a standard display in wireframe mode and a hide piece that answers true, the
 * centre line follows when the word has the centre-line bit. */
void ov_Cust_drawBodyView(int word, AcGiRegenType regenType, int renderMode,
                          const OvCustBodyPieces& pieces);

/* The traits' current colour index. */
Adesk::UInt16 ov_Cust_getTraitsColor(AcGiCommonDraw* draw);
/* The linetype name "BYLAYER". */
const TCHAR* ov_Cust_getByLayerLineTypeName();

/* A point or vector of three reals (the Lisp-style triples the factories take). */
AcGePoint3d ov_Cust_asPoint3d(double x, double y, double z);
AcGeVector3d ov_Cust_asVector3d(double x, double y, double z);

/* True when the working drawing saves proxy graphics (PROXYGRAPHICS 1), so that an entity's
 * saveAs draws its mesh or shell; false without a working drawing. */
bool ov_Cust_savesProxyGraphics();

/* The world draw of the classes that draw everything in their viewport drawing: asserts read
 * on the entity, lets the host draw the entity part, and answers whether the regeneration was
 * aborted (false sends the host on to the entity's viewportDraw). */
bool ov_Cust_worldDrawForViewport(AcDbEntity* entity, AcGiWorldDraw* mode);

class AcDb3dSolid;

/* The cache of an architectural section drawing: empties drawables (deleting what it held),
 * then keeps the solid (ownership passes; null keeps nothing), first hollowed into a closed
 * shell whose walls lie shellOffset from the surface (negative: inside) unless shellOffset is
 * 0, so that a section cuts through walls rather than a block. A solid left without a
 * drawable is deleted instead of kept. */
void ov_Cust_cacheSectionSolid(AcArray<AcDbEntity*>& drawables, AcDb3dSolid* solid,
                               double shellOffset);
/* Draws the drawable of every cached entity into the world drawing. */
void ov_Cust_drawCachedDrawables(AcGiWorldDraw* mode, const AcArray<AcDbEntity*>& drawables);

class AcDbDatabase;

/* Switches the working drawing's silhouette display (DISPSILH) on for the guard's lifetime
 * and then off again; without a working drawing, or with DISPSILH on already, it does
 * nothing. Drawing changes nothing: the drawing's DBMOD is put back as it was. */
class OvCustSilhouettesOn {
public:
    OvCustSilhouettesOn();
    ~OvCustSilhouettesOn();
    OvCustSilhouettesOn(const OvCustSilhouettesOn&) = delete;
    OvCustSilhouettesOn& operator=(const OvCustSilhouettesOn&) = delete;

private:
    AcDbDatabase* mDatabase; // null: nothing switched
    Adesk::Int16 mDbmod = 0; // as it was before the switch
};
