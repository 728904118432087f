/* nestpick.cpp - nested picks: acedNEntSelP and acedNEntSel find the entity at a point and,
 * when it is a block reference, descend into the block's entities (and the references
 * those hold) to the innermost entity under the point. */
#include <vector>

#include "db_blockreference.h"
#include "db_proc.h"
#include "ed_api.h"
#include "ed_frames.h"
#include "ed_space.h"

namespace {

// The block reference an id names, open for read; null for any other entity.
AcDbBlockReference* openReference(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    if (auto* reference = AcDbBlockReference::cast(entity))
        return reference;
    entity->close();
    return nullptr;
}

// Descends from a picked entity of the space into nested block references. Answers the
// innermost entity hit, the transform from its coordinates to the world and the references
// passed through, outermost first.
AcDbObjectId descend(AcDbObjectId picked, hosted::Vec pick, AcGeMatrix3d& toWorld,
                     std::vector<AcDbObjectId>& containers) {
    toWorld = AcGeMatrix3d::kIdentity;
    for (;;) {
        AcDbBlockReference* reference = openReference(picked);
        if (!reference)
            return picked;
        AcGeMatrix3d inner = toWorld * reference->blockTransform();
        AcDbObjectId block = reference->blockTableRecord();
        reference->close();
        AcDbObjectId found;
        if (!hosted::entityAmong(hosted::blockEntities(block), inner, pick, found))
            return picked; // the reference's box was hit, none of its entities
        containers.push_back(picked);
        toWorld = inner;
        picked = found;
    }
}

} // namespace

int acedNEntSelP(const TCHAR* prompt, ads_name entity, ads_point point, int pickflag,
                 ads_matrix xformres, resbuf** refstkres) {
    if (!entity || !point)
        return RTERROR;
    if (refstkres)
        *refstkres = nullptr;
    ads_name top;
    if (pickflag) {
        AcDbObjectId id;
        if (!hosted::entityAt(hosted::currentUcs().toWorld(hosted::fromPoint(point), false), id) ||
            acdbGetAdsName(top, id) != Acad::eOk)
            return RTERROR;
    } else {
        int status = acedEntSel(prompt, top, point);
        if (status != RTNORM)
            return status;
    }
    AcDbObjectId picked;
    if (acdbGetObjectId(picked, top) != Acad::eOk)
        return RTERROR;
    AcGeMatrix3d toWorld;
    std::vector<AcDbObjectId> containers;
    picked = descend(picked, hosted::currentUcs().toWorld(hosted::fromPoint(point), false), toWorld,
                     containers);
    resbuf* chain = nullptr;
    for (const AcDbObjectId& id : containers) { // each outer one goes behind the inner ones
        resbuf* link = acutNewRb(RTENAME);
        if (!link || acdbGetAdsName(link->resval.rlname, id) != Acad::eOk) {
            acutRelRb(link);
            acutRelRb(chain);
            return RTERROR;
        }
        link->rbnext = chain;
        chain = link;
    }
    if (acdbGetAdsName(entity, picked) != Acad::eOk) {
        acutRelRb(chain);
        return RTERROR;
    }
    if (xformres)
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                xformres[row][column] = toWorld(row, column);
    if (refstkres)
        *refstkres = chain;
    else
        acutRelRb(chain);
    return RTNORM;
}

int acedNEntSel(const TCHAR* prompt, ads_name entity, ads_point point, ads_point xformres[4],
                resbuf** refstkres) {
    ads_matrix matrix;
    int status = acedNEntSelP(prompt, entity, point, 0, matrix, refstkres);
    if (status != RTNORM || !xformres)
        return status;
    // Row i is the image of axis i, the last row the image of the origin.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            xformres[row][column] = matrix[column][row];
    return RTNORM;
}
