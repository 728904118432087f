/* custuitest_module.cpp - a test-only host application (ovtestcustui.arx) that gives console
 * scripts the entity module's highlight services as other product modules call them:
 *   (ovt_highlight_constraint constraint pipingOnly)  highlights what the constraint names
 *   (ovt_zoom_constraint constraint)                   zooms to it
 *   (ovt_selection_extents constraint x1 y1 x2 y2)     the plan extents, starting from the
 *                                                      given values: (x1 y1 x2 y2)
 *   (ovt_highlight_autozoom flag)                      the auto-zoom switch
 *   (ovt_solid_volume entity)                          the volume of a live 3D solid (nil
 *                                                      for anything else)
 *   (ovt_block_solids name)                            the 3D solids of the named block, as
 *                                                      entity names (nil for none)
 *   (ovt_extents entity)                               the entity's extents as the host gives
 *                                                      them: (x0 y0 z0 x1 y1 z1), nil for none
 *   (ovt_digits number)                                the number as text to every digit
 * Each answers nil for arguments it cannot read. */
#include <cmath>
#include <cstdlib>

#include "db_3dsolid.h"
#include "db_database.h"
#include "db_ids.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "lisp_app.h"
#include "ov_app.h"
#include "ov_cust_custui.h"
#include "ov_cust_highlight.h"
#include "ov_mem.h"
#include "ov_rb.h"

namespace {

/* Characters of a constraint. */
const int kConstraintLength = 255;

/* Answers nil for arguments that cannot be read. */
int refused() {
    acedRetNil();
    return RSRSLT;
}

int highlightConstraint() {
    resbuf* cursor = acedGetArgs();
    TCHAR constraint[kConstraintLength + 1];
    short pipingOnly = 0;
    if (!ov_Rb_getNextString(constraint, kConstraintLength, &cursor, nullptr, 0) ||
        !ov_Rb_getNextInt(&pipingOnly, &cursor, nullptr, 0))
        return refused();
    ov_Cust_setHighlightSelectionConstraint(constraint, static_cast<unsigned char>(pipingOnly));
    acedRetT();
    return RSRSLT;
}

int zoomConstraint() {
    resbuf* cursor = acedGetArgs();
    TCHAR constraint[kConstraintLength + 1];
    if (!ov_Rb_getNextString(constraint, kConstraintLength, &cursor, nullptr, 0))
        return refused();
    ov_Cust_zoomToSelectionConstraint(constraint);
    acedRetT();
    return RSRSLT;
}

int selectionExtents() {
    resbuf* cursor = acedGetArgs();
    TCHAR constraint[kConstraintLength + 1];
    double corners[4] = {};
    if (!ov_Rb_getNextString(constraint, kConstraintLength, &cursor, nullptr, 0))
        return refused();
    for (double& corner : corners) {
        if (!ov_Rb_getNextReal(&corner, &cursor, nullptr, 0))
            return refused();
    }
    ov_Cust_getSelectionExtents(constraint, &corners[0], &corners[1], &corners[2], &corners[3], 0);
    resbuf* list = acutBuildList(RTREAL, corners[0], RTREAL, corners[1], RTREAL, corners[2], RTREAL,
                                 corners[3], 0);
    acedRetList(list);
    acutRelRb(list);
    return RSRSLT;
}

/* Appends the item to the list whose last item is last. */
void appendItem(resbuf*& list, resbuf*& last, resbuf* item) {
    (last == nullptr ? list : last->rbnext) = item;
    last = item;
}

int highlightAutoZoom() {
    resbuf* cursor = acedGetArgs();
    short flag = 0;
    if (!ov_Rb_getNextInt(&flag, &cursor, nullptr, 0))
        return refused();
    acedRetInt(ov_Cust_Set_HighlightAutoZoomSelection(static_cast<unsigned char>(flag)));
    return RSRSLT;
}

/* The volume of the solid, measured on a copy scaled by a power of two to about unit size
 * about its box's centre: the kernel integrates within distances of its own, which a solid far
 * from unit size would meet in another proportion (scaled about the origin, one far out would
 * be carried to where its small sizes lose their last bits). False when the solid has no
 * body. */
bool unitScaledVolume(const AcDb3dSolid* solid, double& volume) {
    AcDbExtents box;
    if (solid->isNull() || solid->getGeomExtents(box) != Acad::eOk)
        return false;
    const AcGeVector3d diagonal = box.maxPoint() - box.minPoint();
    const int exponent = std::ilogb(std::fmax(diagonal.x, std::fmax(diagonal.y, diagonal.z)));
    AcDbEntity* copy = nullptr;
    const AcGePoint3d centre = box.minPoint() + diagonal / 2.0;
    if (solid->getTransformedCopy(AcGeMatrix3d::scaling(std::ldexp(1.0, -exponent), centre),
                                  copy) != Acad::eOk)
        return false;
    double moments[3], products[3], principal[3], radii[3];
    AcGePoint3d centroid;
    AcGeVector3d axes[3];
    const Acad::ErrorStatus status = static_cast<AcDb3dSolid*>(copy)->getMassProp(
        volume, centroid, moments, products, principal, axes, radii, box);
    delete copy;
    volume = std::ldexp(volume, 3 * exponent);
    return status == Acad::eOk;
}

/* Opens the entity the first argument names for read, as the class asked for; false when
 * there is none such. */
template <class Entity> bool openedArgument(Entity*& entity) {
    const resbuf* argument = acedGetArgs();
    AcDbObjectId id;
    return argument != nullptr && argument->restype == RTENAME &&
           acdbGetObjectId(id, argument->resval.rlname) == Acad::eOk &&
           acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk;
}

int entityExtents() {
    AcDbEntity* entity = nullptr;
    if (!openedArgument(entity))
        return refused();
    AcDbExtents box;
    const bool boxed = entity->getGeomExtents(box) == Acad::eOk;
    entity->close();
    if (!boxed)
        return refused();
    const AcGePoint3d& low = box.minPoint();
    const AcGePoint3d& high = box.maxPoint();
    resbuf* list = acutBuildList(RTREAL, low.x, RTREAL, low.y, RTREAL, low.z, RTREAL, high.x,
                                 RTREAL, high.y, RTREAL, high.z, 0);
    acedRetList(list);
    acutRelRb(list);
    return RSRSLT;
}

int digits() {
    const resbuf* argument = acedGetArgs();
    if (argument == nullptr || (argument->restype != RTREAL && argument->restype != RTSHORT &&
                                argument->restype != RTLONG))
        return refused();
    const double value = argument->restype == RTREAL    ? argument->resval.rreal
                         : argument->restype == RTSHORT ? argument->resval.rint
                                                        : argument->resval.rlong;
    TCHAR text[32];
    _sntprintf(text, 32, _T("%.17g"), value);
    acedRetStr(text);
    return RSRSLT;
}

int solidVolume() {
    AcDb3dSolid* solid = nullptr;
    if (!openedArgument(solid))
        return refused();
    double volume = 0.0;
    const bool measured = unitScaledVolume(solid, volume);
    solid->close();
    if (!measured)
        return refused();
    acedRetReal(volume);
    return RSRSLT;
}

/* Characters of a block name. */
const int kBlockNameLength = 255;

int blockSolids() {
    resbuf* cursor = acedGetArgs();
    TCHAR name[kBlockNameLength + 1];
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (!ov_Rb_getNextString(name, kBlockNameLength, &cursor, nullptr, 0) || database == nullptr ||
        database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return refused();
    AcDbBlockTableRecord* block = nullptr;
    const Acad::ErrorStatus found = table->getAt(name, block, AcDb::kForRead);
    table->close();
    if (found != Acad::eOk)
        return refused();
    resbuf* list = nullptr;
    resbuf* last = nullptr;
    const AcDbObjectIdArray& ids = block->entityIds();
    for (int at = 0; at < ids.length(); ++at) {
        AcDb3dSolid* solid = nullptr;
        if (acdbOpenObject(solid, ids[at], AcDb::kForRead) != Acad::eOk)
            continue;
        solid->close();
        ads_name entity;
        if (acdbGetAdsName(entity, ids[at]) != Acad::eOk)
            continue;
        appendItem(list, last, acutBuildList(RTENAME, entity, 0));
    }
    block->close();
    acedRetList(list);
    acutRelRb(list);
    return RSRSLT;
}

class CustUiTestApp : public COv_App {
public:
    int onInitApp() override {
        // Buffers and texts cross to the host, which frees them with the C runtime.
        ov_MemoryManager_set(malloc, realloc, calloc, free);
        return AcRx::kRetOK;
    }
    void addLispFunctions() override {
        addLispFunction(_T("ovt_highlight_constraint"), highlightConstraint);
        addLispFunction(_T("ovt_zoom_constraint"), zoomConstraint);
        addLispFunction(_T("ovt_selection_extents"), selectionExtents);
        addLispFunction(_T("ovt_highlight_autozoom"), highlightAutoZoom);
        addLispFunction(_T("ovt_solid_volume"), solidVolume);
        addLispFunction(_T("ovt_block_solids"), blockSolids);
        addLispFunction(_T("ovt_extents"), entityExtents);
        addLispFunction(_T("ovt_digits"), digits);
    }
};

/* The application object: made when the module is loaded, gone when it is released. */
COv_AppInstance<CustUiTestApp> theApp;

} // namespace

OV_APP_ENTRY_POINT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
    return COv_App::forward(theApp.get(), message, packet, _T("OV_CUSTUITESTSERVICE"));
}
