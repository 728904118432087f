/* worlddraw.cpp - the drawing pieces that several entity classes share: the world draw of
 * the classes that do all their drawing in the viewport drawing, the cached solid of the
 * section drawing, and the working drawing's silhouette display switched on for one shell. */
#include "cust_centerline.h"
#include "cust_draw.h"
#include "db_3dsolid.h"
#include "db_database.h"
#include "gi_geometry.h"

bool ov_Cust_worldDrawForViewport(AcDbEntity* entity, AcGiWorldDraw* mode) {
    entity->assertReadEnabled();
    entity->AcDbEntity::worldDraw(mode);
    return mode->regenAbort();
}

void ov_Cust_cacheSectionSolid(AcArray<AcDbEntity*>& drawables, AcDb3dSolid* solid,
                               double shellOffset) {
    ov_Cust_deleteEntityArray(drawables);
    if (solid == nullptr)
        return;
    if (shellOffset != 0.0)
        solid->shellBody(AcArray<AcDbSubentId*>(), shellOffset);
    if (solid->drawable() != nullptr)
        drawables.append(solid);
    else
        delete solid;
}

void ov_Cust_drawCachedDrawables(AcGiWorldDraw* mode, const AcArray<AcDbEntity*>& drawables) {
    for (int i = 0; i < drawables.length(); ++i)
        mode->geometry().draw(drawables[i]->drawable());
}

bool ov_Cust_savesProxyGraphics() {
    const AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    return database != nullptr && database->saveproxygraphics() == 1;
}

OvCustSilhouettesOn::OvCustSilhouettesOn()
    : mDatabase(acdbHostApplicationServices()->workingDatabase()) {
    if (mDatabase == nullptr || mDatabase->dispSilh()) {
        mDatabase = nullptr; // on already: nothing to switch or put back
        return;
    }
    mDbmod = acdbSetDbmod(mDatabase, 0);
    mDatabase->setDispSilh(true);
}

OvCustSilhouettesOn::~OvCustSilhouettesOn() {
    if (mDatabase == nullptr)
        return;
    mDatabase->setDispSilh(false);
    acdbSetDbmod(mDatabase, mDbmod);
}
