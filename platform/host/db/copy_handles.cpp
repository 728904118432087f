/* copy_handles.cpp - the extended-data handles of copies made in one operation follow the
 * objects copied with them (db_copyhandles.h). */
#include <cstdlib>

#include "db_copyhandles.h"
#include "db_database.h"
#include "db_internal.h"
#include "kept_sections.h"
#include "xref_internal.h"

// Finds the object the handle names in the mapping's origin database, then asks the mapping for
// that object's clone. The clone's id comes back only when the mapping knows the source and
// ovdb::peek finds an object for the clone. Any other case gives a null id: no origin database, a
// null handle, a handle the origin does not know, an unmapped source, or a clone with no object.
AcDbObjectId ovdb::cloneOf(AcDbHandle handle, const AcDbIdMapping& mapping) {
    AcDbDatabase* origin = mapping.origDb();
    AcDbObjectId source;
    if (origin == nullptr || handle.isNull() ||
        origin->getAcDbObjectId(source, false, handle) != Acad::eOk)
        return AcDbObjectId();
    // The pair starts with a null value, and compute fills it only when the source has a clone in
    // the mapping.
    AcDbIdPair pair(source, AcDbObjectId(), false);
    return mapping.compute(pair) && ovdb::peek(pair.value()) != nullptr ? pair.value()
                                                                        : AcDbObjectId();
}

// Rewrites each handle-valued xdata item of copy that names an object copied under the same
// mapping, so that it names that object's clone. Items naming objects outside the mapping keep
// their text. The xdata is written back only when at least one item changed.
Acad::ErrorStatus ovdb_translateCopiedHandles(AcDbObject* copy, const AcDbIdMapping& mapping) {
    if (copy == nullptr)
        return Acad::eNullObjectPointer;
    // The chain returned here belongs to this function and is released at the end, both after
    // setXData and when nothing changed.
    resbuf* data = copy->xData(nullptr);
    bool changed = false;
    for (resbuf* item = data; item != nullptr; item = item->rbnext) {
        // Items that carry no handle, or have no text, are left as they are.
        if (!ovdb::isHandleGroupCode(item->restype) || item->resval.rstring == nullptr)
            continue;
        AcDbObjectId clone = ovdb::cloneOf(AcDbHandle(item->resval.rstring), mapping);
        // The buffer holds the clone's handle as text plus its terminator; when the text does not
        // fit, the item keeps its old handle.
        TCHAR text[17] = {0};
        if (clone.isNull() || !clone.handle().getIntoAsciiBuffer(text, 17))
            continue;
        // The new string is made before the old one is freed, so a failed allocation leaves the
        // item with its original text.
        TCHAR* value = ovdb::mallocCopy(text);
        if (value == nullptr)
            continue;
        free(item->resval.rstring);
        item->resval.rstring = value;
        changed = true;
    }
    // setXData receives the whole chain, unchanged items included, so the copy's other xdata
    // survives.
    Acad::ErrorStatus status = changed ? copy->setXData(data) : Acad::eOk;
    acutRelRb(data);
    return status;
}

// Records the source-to-copy pair for handle lookup and keeps the copy for translateHandles to
// open later.
void OvDbCopies::add(AcDbObjectId source, AcDbObjectId copy) {
    m_mapping.assign(AcDbIdPair(source, copy, true));
    m_copies.append(copy);
}

// Opens each recorded copy for write, translates its xdata handles and closes it. One failure does
// not stop the others. The status returned is the first failure, whether it came from opening or
// from translating.
Acad::ErrorStatus OvDbCopies::translateHandles() const {
    Acad::ErrorStatus first = Acad::eOk;
    for (int i = 0; i < m_copies.length(); ++i) {
        AcDbObject* copy = nullptr;
        Acad::ErrorStatus status = acdbOpenObject(copy, m_copies[i], AcDb::kForWrite);
        if (status == Acad::eOk) {
            status = ovdb_translateCopiedHandles(copy, m_mapping);
            copy->close();
        }
        // Only the first non-eOk status is kept; later failures do not replace it.
        if (first == Acad::eOk)
            first = status;
    }
    return first;
}
