/* xdata.cpp - extended data of objects: reading by application, replacing per application
 * and transforming the geometric items. */
#include <cmath>

#include "db_dxffiler.h"
#include "db_internal.h"

namespace {

/* The item after the application part that starts at the given 1001 item. */
resbuf* partEnd(resbuf* start) {
    // Scanning starts after the 1001 item so that item does not end its own part. The result is
    // null when the part runs to the end of the chain.
    resbuf* item = start->rbnext;
    while (item != nullptr && item->restype != AcDb::kDxfRegAppName)
        item = item->rbnext;
    return item;
}

// Names compare without regard to case. A 1001 item with no string matches no name.
bool sameApp(const resbuf* item, const TCHAR* name) {
    return item->resval.rstring != nullptr && _tcsicmp(item->resval.rstring, name) == 0;
}

// A missing database counts as registered, so any application name passes. A
// registered-application table that cannot be opened counts as not registered.
bool isRegistered(AcDbDatabase* database, const TCHAR* name) {
    if (database == nullptr)
        return true;
    AcDbRegAppTable* table = nullptr;
    if (database->getRegAppTable(table, AcDb::kForRead) != Acad::eOk)
        return false;
    bool found = table->has(name);
    table->close();
    return found;
}

/* Removes the part of an application from a chain (the chain is kept otherwise). */
void dropPart(resbuf*& chain, const TCHAR* name) {
    // link always points at the pointer that leads to the current part, so a part at the head and
    // a part further on are unlinked the same way.
    resbuf** link = &chain;
    while (*link != nullptr) {
        resbuf* start = *link;
        resbuf* end = partEnd(start);
        // Every part with the name is removed, duplicates included, because the loop goes on after
        // a removal.
        if (sameApp(start, name)) {
            resbuf* last = start;
            // The part is cut off at its last item before release, so acutRelRb frees only that
            // part. For example, dropping A from (1001 A)(1000 a)(1001 B)(1000 b) leaves the chain
            // as (1001 B)(1000 b), and *link is examined again without moving.
            while (last->rbnext != end)
                last = last->rbnext;
            last->rbnext = nullptr;
            *link = end;
            acutRelRb(start);
        } else {
            // Otherwise link is stepped over the part's items to the pointer that holds the next
            // 1001 item.
            while (*link != end)
                link = &(*link)->rbnext;
        }
    }
}

/* True when every number of the chain is finite: no drawing holds NaN or an infinity. */
bool holdsFiniteNumbers(const resbuf* chain) {
    for (const resbuf* item = chain; item != nullptr; item = item->rbnext) {
        // acutGroupCodeType gives the storage kind of a group code. Point codes hold three
        // doubles, and each is checked.
        int type = acutGroupCodeType(item->restype);
        if (type == RTREAL && !std::isfinite(item->resval.rreal))
            return false;
        if (type == RT3DPOINT &&
            !(std::isfinite(item->resval.rpoint[0]) && std::isfinite(item->resval.rpoint[1]) &&
              std::isfinite(item->resval.rpoint[2])))
            return false;
    }
    return true;
}

} // namespace

bool ovdb::isExtendedDataForm(const resbuf* chain) {
    // A non-empty chain must open with a 1001 item so every item belongs to an application's part.
    // An empty chain passes.
    if (chain != nullptr && chain->restype != AcDb::kDxfRegAppName)
        return false;
    for (const resbuf* item = chain; item != nullptr; item = item->rbnext) {
        // Only group codes 1000 to 1071 with a known type pass. Each 1001 item also needs a name,
        // because sameApp and dropPart read it.
        if (item->restype < 1000 || item->restype > 1071 ||
            acutGroupCodeType(item->restype) == RTNONE)
            return false;
        if (item->restype == AcDb::kDxfRegAppName && item->resval.rstring == nullptr)
            return false;
    }
    return true;
}

resbuf* AcDbObject::xData(const TCHAR* appName) const {
    assertReadEnabled();
    resbuf* result = nullptr;
    resbuf** tail = &result;
    // A null appName copies every part. Otherwise every part of that name is copied, in chain
    // order. No match gives null.
    for (resbuf* start = xdataChain(); start != nullptr;) {
        resbuf* end = partEnd(start);
        if (appName == nullptr || sameApp(start, appName)) {
            for (resbuf* item = start; item != end; item = item->rbnext) {
                *tail = acutCopyRb(item);
                // If a copy fails, the partial result is released and null is returned, the same
                // as for no match.
                if (*tail == nullptr) {
                    acutRelRb(result);
                    return nullptr;
                }
                tail = &(*tail)->rbnext;
            }
        }
        start = end;
    }
    return result;
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* list) {
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    // A null list changes nothing and succeeds.
    if (list == nullptr)
        return Acad::eOk;
    // All checks run before anything is copied or changed, so a rejected list leaves the object's
    // data as it was.
    if (!ovdb::isExtendedDataForm(list) || !holdsFiniteNumbers(list))
        return Acad::eInvalidResBuf;
    // An object not in a database is checked against the working database's registered
    // applications.
    AcDbDatabase* home =
        database() != nullptr ? database() : acdbHostApplicationServices()->workingDatabase();
    // One unregistered application name rejects the whole list.
    for (const resbuf* item = list; item != nullptr; item = item->rbnext)
        if (item->restype == AcDb::kDxfRegAppName && !isRegistered(home, item->resval.rstring))
            return Acad::eKeyNotFound;
    // The caller's list is left alone. The copy's items are spliced into the object's chain.
    resbuf* copy = acutCopyRbList(list);
    if (copy == nullptr)
        return Acad::eOutOfMemory;
    assertWriteEnabled();
    resbuf* chain = xdataChain();
    // First the data of every application named in the list is removed. Applications the list does
    // not name keep their parts.
    for (resbuf* start = copy; start != nullptr; start = partEnd(start))
        dropPart(chain, start->resval.rstring);
    /* Append the new parts that carry items; parts without items only removed data. */
    resbuf** tail = &chain;
    while (*tail != nullptr)
        tail = &(*tail)->rbnext;
    for (resbuf* start = copy; start != nullptr;) {
        resbuf* end = partEnd(start);
        resbuf* last = start;
        while (last->rbnext != end)
            last = last->rbnext;
        last->rbnext = nullptr;
        // A part holding only its 1001 item just deletes that application's data. For example, the
        // list (1001 A) removes A and appends nothing.
        if (start->rbnext != nullptr) {
            *tail = start;
            // tail moves to the part's last item, so later parts follow in list order.
            tail = &last->rbnext;
        } else {
            acutRelRb(start);
        }
        start = end;
    }
    setXdataChain(chain);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::xDataTransformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    // The matrix's scale factor is applied to distances and scale factors.
    double scale = transform.scale();
    for (resbuf* item = xdataChain(); item != nullptr; item = item->rbnext) {
        double* p = item->resval.rpoint;
        switch (item->restype) {
        // A world position is transformed as a point, so translation moves it.
        case AcDb::kDxfXdWorldXCoord: {
            AcGePoint3d point(p[0], p[1], p[2]);
            point.transformBy(transform);
            p[0] = point.x, p[1] = point.y, p[2] = point.z;
            break;
        }
        case AcDb::kDxfXdWorldXDisp:
        // Displacements and directions are transformed as vectors, so translation does not affect
        // them. A direction is scaled back to unit length. Under a uniform scale of 2,
        // displacement (1,0,0) becomes (2,0,0) and direction (1,0,0) stays (1,0,0).
        case AcDb::kDxfXdWorldXDir: {
            AcGeVector3d vector = transform * AcGeVector3d(p[0], p[1], p[2]);
            if (item->restype == AcDb::kDxfXdWorldXDir)
                vector.normalize();
            p[0] = vector.x, p[1] = vector.y, p[2] = vector.z;
            break;
        }
        // With a scale of 2, a distance of 5 becomes 10.
        case AcDb::kDxfXdDist:
        case AcDb::kDxfXdScale:
            item->resval.rreal *= scale;
            break;
        // All other items, plain 1010 points included, are left unchanged.
        default:
            break;
        }
    }
    return Acad::eOk;
}
