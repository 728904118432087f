/* pick.cpp - finding entities and object snaps at a point of the current space: acedEntSel
 * and acedOsnap.
 *
 * Distances are measured in the display plane (along the view direction the depth does not
 * count), against an aperture of PICKBOX pixels for picks and APERTURE pixels for snaps,
 * scaled by VIEWSIZE over the screen height. An entity is hit when its nearest point (its
 * "near" object snap) lies within the aperture; an entity without that snap is hit when the
 * point lies within its extents grown by the aperture. */
#include <algorithm>
#include <limits>
#include <vector>

#include "db_blockreference.h"
#include "db_database.h"
#include "db_entity.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "ed_api.h"
#include "ed_frames.h"
#include "ed_host.h"
#include "ed_input.h"
#include "ed_sets.h"
#include "ed_space.h"
#include "rx_host.h"

using hosted::Frame;
using hosted::tstring;
using hosted::Vec;

namespace {

double variable(const TCHAR* name, double fallback) {
    resbuf value{};
    if (acedGetVar(name, &value) != RTNORM)
        return fallback;
    switch (value.restype) {
    case RTSHORT:
        return value.resval.rint;
    case RTREAL:
        return value.resval.rreal;
    case RTPOINT:
        return value.resval.rpoint[1]; // the screen's height
    default:
        return fallback;
    }
}

// Drawing units per screen pixel.
double unitsPerPixel() {
    double screenHeight = variable(_T("SCREENSIZE"), 600.0);
    return variable(_T("VIEWSIZE"), 9.0) / (screenHeight > 0 ? screenHeight : 600.0);
}

// Distance of two world points in the display plane.
double screenDistance(const Frame& display, Vec a, Vec b) {
    Vec d = display.fromWorld(b - a, true);
    return std::hypot(d.x, d.y);
}

// The snap points of an entity for a mode, picked at a point (the last point given for the
// perpendicular snap: the pick point when none is).
std::vector<Vec> snapPoints(const AcDbEntity* entity, AcDb::OsnapMode mode, Vec pick,
                            const Vec* last = nullptr) {
    AcGePoint3dArray points;
    AcDbIntArray geometry;
    AcGePoint3d at(pick.x, pick.y, pick.z);
    AcGePoint3d from = last ? AcGePoint3d(last->x, last->y, last->z) : at;
    std::vector<Vec> out;
    if (entity->getOsnapPoints(mode, 0, at, from, AcGeMatrix3d::kIdentity, points, geometry) ==
        Acad::eOk)
        for (int i = 0; i < points.length(); ++i)
            out.push_back(Vec{points[i].x, points[i].y, points[i].z});
    return out;
}

// The entities of a block, passing over erased ones.
void addBlockEntities(AcDbObjectId blockId, std::vector<AcDbObjectId>& ids) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            if (it->getEntityId(id) == Acad::eOk)
                ids.push_back(id);
        }
        delete it;
    }
    block->close();
}

AcGePoint3d geometryPoint(Vec p) {
    return AcGePoint3d(p.x, p.y, p.z);
}

Vec fromGeometry(const AcGePoint3d& p) {
    return Vec{p.x, p.y, p.z};
}

Vec placed(AcGePoint3d p, const AcGeMatrix3d& toWorld) {
    return fromGeometry(p.transformBy(toWorld));
}

/* How far from the pick (a world point) an entity whose coordinates toWorld takes to the
 * world lies in the display plane: the distance of its nearest point; for an entity without
 * that snap, the aperture when the pick lies within its extents' box grown by the aperture.
 * Infinity otherwise. */
double hitDistance(const AcDbEntity* entity, const AcGeMatrix3d& toWorld, const Frame& display,
                   Vec pick, double aperture) {
    const double inf = std::numeric_limits<double>::infinity();
    double distance = inf;
    AcGePoint3d local = geometryPoint(pick).transformBy(toWorld.inverse());
    std::vector<Vec> near = snapPoints(entity, AcDb::kOsModeNear, fromGeometry(local));
    for (Vec p : near)
        distance =
            std::min(distance, screenDistance(display, pick, placed(geometryPoint(p), toWorld)));
    AcDbExtents extents;
    if (!near.empty() || entity->getGeomExtents(extents) != Acad::eOk)
        return distance;
    // The box of the extents' corners placed in the world, seen in the display plane.
    AcGePoint3d minimum = extents.minPoint(), maximum = extents.maxPoint();
    Vec low{inf, inf, 0}, high{-inf, -inf, 0};
    for (int corner = 0; corner < 8; ++corner) {
        AcGePoint3d c((corner & 1) ? maximum.x : minimum.x, (corner & 2) ? maximum.y : minimum.y,
                      (corner & 4) ? maximum.z : minimum.z);
        Vec d = display.fromWorld(placed(c, toWorld), false);
        low = Vec{std::min(low.x, d.x), std::min(low.y, d.y), 0};
        high = Vec{std::max(high.x, d.x), std::max(high.y, d.y), 0};
    }
    Vec p = display.fromWorld(pick, false);
    if (p.x >= low.x - aperture && p.x <= high.x + aperture && p.y >= low.y - aperture &&
        p.y <= high.y + aperture)
        return aperture; // inside the box counts as a hit at the aperture's edge
    return inf;
}

} // namespace

namespace hosted {
AcDbObjectId currentSpaceId() {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (!database || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId();
    bool paper = variable(_T("TILEMODE"), 1) == 0 && variable(_T("CVPORT"), 2) == 1;
    AcDbObjectId space;
    table->getAt(paper ? _T("*Paper_Space") : ACDB_MODEL_SPACE, space);
    table->close();
    return space;
}

std::vector<AcDbObjectId> spaceEntities() {
    std::vector<AcDbObjectId> ids;
    AcDbObjectId space = currentSpaceId();
    if (!space.isNull())
        addBlockEntities(space, ids);
    return ids;
}

std::vector<AcDbObjectId> layoutEntities() {
    std::vector<AcDbObjectId> ids;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (!database || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return ids;
    AcDbObjectIdArray blocks = table->recordIds();
    table->close();
    addBlockEntities(database->modelSpaceId(), ids);
    for (int i = 0; i < blocks.length(); ++i) {
        AcDbBlockTableRecord* block = nullptr;
        if (blocks[i] == database->modelSpaceId() ||
            acdbOpenObject(block, blocks[i], AcDb::kForRead) != Acad::eOk)
            continue;
        bool layout = block->isLayout();
        block->close();
        if (layout)
            addBlockEntities(blocks[i], ids);
    }
    return ids;
}

bool entityAmong(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& toWorld, Vec pick,
                 AcDbObjectId& found) {
    Frame display = hosted::displayFrame();
    double aperture = variable(_T("PICKBOX"), 3) * unitsPerPixel();
    double best = std::numeric_limits<double>::infinity();
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        double distance = hitDistance(entity, toWorld, display, pick, aperture);
        entity->close();
        if (distance <= aperture && distance <= best) {
            best = distance;
            found = id;
        }
    }
    return best <= aperture;
}

bool entityAt(Vec pick, AcDbObjectId& found) {
    return entityAmong(spaceEntities(), AcGeMatrix3d::kIdentity, pick, found);
}

std::vector<AcDbObjectId> blockEntities(AcDbObjectId blockId) {
    std::vector<AcDbObjectId> ids;
    addBlockEntities(blockId, ids);
    return ids;
}

} // namespace hosted

namespace {

void setErrno(int code) {
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = short(code);
    acedSetVar(_T("ERRNO"), &value);
}

/* Block references are looked into to this depth (a block that holds itself ends there). */
const int kSnapNesting = 16;

/* An entity snaps can find: one of the current space, or one of a block seen through the
 * block references that place it in the world. */
struct SnapTarget {
    AcDbObjectId id;
    AcGeMatrix3d toWorld;
};

void addSnapTargets(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& toWorld, int depth,
                    std::vector<SnapTarget>& targets) {
    for (const AcDbObjectId& id : ids) {
        targets.push_back(SnapTarget{id, toWorld});
        AcDbBlockReference* reference = nullptr;
        if (depth >= kSnapNesting || acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk)
            continue;
        AcGeMatrix3d inner = toWorld * reference->blockTransform();
        AcDbObjectId block = reference->blockTableRecord();
        reference->close();
        addSnapTargets(hosted::blockEntities(block), inner, depth + 1, targets);
    }
}

std::vector<SnapTarget> snapTargets() {
    std::vector<SnapTarget> targets;
    addSnapTargets(hosted::spaceEntities(), AcGeMatrix3d::kIdentity, 0, targets);
    return targets;
}

/* The world points where two entities meet; none for entities of different blocks. */
std::vector<Vec> intersections(const SnapTarget& a, const SnapTarget& b) {
    std::vector<Vec> out;
    if (a.toWorld != b.toWorld)
        return out;
    AcDbEntity* first = nullptr;
    AcDbEntity* second = nullptr;
    if (acdbOpenObject(first, a.id, AcDb::kForRead) != Acad::eOk)
        return out;
    if (acdbOpenObject(second, b.id, AcDb::kForRead) == Acad::eOk) {
        AcGePoint3dArray points;
        if (first->intersectWith(second, AcDb::kOnBothOperands, points) == Acad::eOk)
            for (int i = 0; i < points.length(); ++i)
                out.push_back(placed(points[i], a.toWorld));
        second->close();
    }
    first->close();
    return out;
}

struct SnapMode {
    const TCHAR* name; // the first three letters select it
    int mode;          // an AcDb::OsnapMode, or 0 for "none"
};

const SnapMode kSnapModes[] = {
    {_T("END"), AcDb::kOsModeEnd},
    {_T("MID"), AcDb::kOsModeMid},
    {_T("CEN"), AcDb::kOsModeCen},
    {_T("NOD"), AcDb::kOsModeNode},
    {_T("QUA"), AcDb::kOsModeQuad},
    {_T("INT"), AcDb::kOsModeIntersec},
    {_T("INS"), AcDb::kOsModeIns},
    {_T("PER"), AcDb::kOsModePerp},
    {_T("TAN"), AcDb::kOsModeTan},
    {_T("NEA"), AcDb::kOsModeNear},
    {_T("NON"), 0},
};

// The modes of a list such as "end,mid"; false for an unknown one.
bool snapModes(const TCHAR* list, std::vector<int>& modes, bool& none) {
    tstring word;
    for (const TCHAR* p = list;; ++p) {
        if (*p && *p != _T(',') && *p != _T(' ')) {
            if (*p == _T('_') && word.empty())
                continue; // "_end": the English name, as any mode here is
            word += TCHAR(*p >= _T('a') && *p <= _T('z') ? *p - _T('a') + _T('A') : *p);
            continue;
        }
        if (!word.empty()) {
            bool known = false;
            for (const SnapMode& m : kSnapModes)
                if (word.size() >= 3 && word.compare(0, 3, m.name) == 0) {
                    known = true;
                    if (m.mode)
                        modes.push_back(m.mode);
                    else
                        none = true;
                }
            if (!known)
                return false;
        }
        word.clear();
        if (!*p)
            return true;
    }
}

} // namespace

int acedEntSel(const TCHAR* prompt, ads_name entity, ads_point point) {
    if (!entity || !point)
        return RTERROR;
    hosted::PromptSettings settings = hosted::takeSettings();
    bool hit = false;
    ads_name named = {0, 0};
    int status = hosted::ask(prompt ? prompt : _T("Select object: "), false, settings,
                             [&](const tstring& answer, tstring& complaint) {
                                 bool isSet = false;
                                 if (hosted::readNameAnswer(answer, isSet, named) && !isSet)
                                     return true; // an entity name passed by a program
                                 acdbNameClear(named);
                                 ads_point p;
                                 if (!hosted::parsePoint(answer, p)) {
                                     complaint = tstring(_T("Invalid point."));
                                     return false;
                                 }
                                 for (int i = 0; i < 3; ++i)
                                     point[i] = p[i];
                                 hosted::monitorPoint(point);
                                 return true;
                             });
    if (status == RTNONE)
        setErrno(52);
    if (status != RTNORM)
        return status;
    AcDbObjectId found;
    if (!acdbNameNil(named)) {
        AcDbEntity* picked = nullptr;
        if (acdbGetObjectId(found, named) == Acad::eOk &&
            acdbOpenObject(picked, found, AcDb::kForRead) == Acad::eOk) {
            picked->close();
            acdbNameSet(named, entity);
            hosted::toPoint(hosted::Vec{}, point);
            return RTNORM;
        }
    }
    hit = hosted::entityAt(hosted::currentUcs().toWorld(hosted::fromPoint(point), false), found) &&
          acdbGetAdsName(entity, found) == Acad::eOk;
    if (!hit) {
        acdbNameClear(entity);
        setErrno(7);
        return RTERROR;
    }
    return RTNORM;
}

int acedOsnap(const ads_point point, const TCHAR* modes, ads_point result) {
    std::vector<int> list;
    bool none = false;
    if (!point || !modes || !result || !snapModes(modes, list, none))
        return RTERROR;
    Vec pick = hosted::currentUcs().toWorld(hosted::fromPoint(point), false);
    if (none && list.empty()) {
        for (int i = 0; i < 3; ++i)
            result[i] = point[i];
        return RTNORM;
    }
    resbuf lastPoint{};
    Vec last = acedGetVar(_T("LASTPOINT"), &lastPoint) == RTNORM
                   ? hosted::currentUcs().toWorld(hosted::fromPoint(lastPoint.resval.rpoint), false)
                   : pick;
    Frame display = hosted::displayFrame();
    double aperture = variable(_T("APERTURE"), 10) * unitsPerPixel();
    double best = std::numeric_limits<double>::infinity();
    Vec snapped;
    auto consider = [&](Vec p, bool withinAperture) {
        double distance = screenDistance(display, pick, p);
        if (distance < best && (!withinAperture || distance <= aperture)) {
            best = distance;
            snapped = p;
        }
    };
    // The snaps of each entity under the aperture, the nearest of them taken.
    std::vector<SnapTarget> hit;
    for (const SnapTarget& target : snapTargets()) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, target.id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (hitDistance(entity, target.toWorld, display, pick, aperture) <= aperture) {
            hit.push_back(target);
            AcGeMatrix3d fromWorld = target.toWorld.inverse();
            Vec localPick = fromGeometry(geometryPoint(pick).transformBy(fromWorld));
            Vec localLast = fromGeometry(geometryPoint(last).transformBy(fromWorld));
            for (int mode : list)
                for (Vec p : snapPoints(entity, AcDb::OsnapMode(mode), localPick, &localLast))
                    consider(placed(geometryPoint(p), target.toWorld), false);
        }
        entity->close();
    }
    // Intersections of two entities under the aperture, within it.
    if (std::find(list.begin(), list.end(), int(AcDb::kOsModeIntersec)) != list.end())
        for (size_t i = 0; i < hit.size(); ++i)
            for (size_t j = i + 1; j < hit.size(); ++j)
                for (Vec p : intersections(hit[i], hit[j]))
                    consider(p, true);
    if (!(best < std::numeric_limits<double>::infinity()))
        return RTERROR;
    hosted::toPoint(hosted::currentUcs().fromWorld(snapped, false), result);
    return RTNORM;
}
