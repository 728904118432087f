/* worlddraw.cpp - the drawing pieces that several entity classes share: the world draw of
 * the classes that do all their drawing in the viewport drawing, and the working drawing's
 * silhouette display switched on for one shell. */
#include "cust_draw.h"
#include "db_database.h"

bool ov_Cust_worldDrawForViewport(AcDbEntity* entity, AcGiWorldDraw* mode) {
    entity->assertReadEnabled();
    entity->AcDbEntity::worldDraw(mode);
    return mode->regenAbort();
}

OvCustSilhouettesOn::OvCustSilhouettesOn()
    : mDatabase(acdbHostApplicationServices()->workingDatabase()) {
    if (mDatabase != nullptr) {
        mWas = mDatabase->dispSilh();
        mDatabase->setDispSilh(true);
    }
}

OvCustSilhouettesOn::~OvCustSilhouettesOn() {
    if (mDatabase != nullptr)
        mDatabase->setDispSilh(mWas);
}
