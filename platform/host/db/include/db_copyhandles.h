/* db_copyhandles.h - handles of extended data that follow the objects copied with them: a
 * handle (group 1005) that names an object copied in the same operation comes to name that
 * object's copy, as a deep clone translates the ids it files. */
#pragma once

#include "db_idmapping.h"
#include "db_object.h"

/* Translates the extended-data handles of a copy through the mapping of its operation: a
 * 1005 handle naming an object of the mapping's origin drawing that the mapping holds as
 * cloned is made to name its clone; any other handle, and every other group, stays as it is.
 * The copy must be open for write. eOk also when nothing named a copied object; else the
 * status of writing the data back, which is then left unchanged. */
OV_HOST_API Acad::ErrorStatus ovdb_translateCopiedHandles(AcDbObject* copy,
                                                          const AcDbIdMapping& mapping);

/* The copies one operation makes within a drawing, each of one source object, and their
 * mapping (the context says why they are made). */
class OV_HOST_API OvDbCopies {
public:
    OvDbCopies(AcDb::DeepCloneType context, AcDbDatabase* db) : m_mapping(context, db, db) {}
    /* Records a copy made of the source. */
    void add(AcDbObjectId source, AcDbObjectId copy);
    /* Once every copy is made: translates the handles of each (opened for write and closed
     * again) as ovdb_translateCopiedHandles does. eOk, or the first failing status (the
     * other copies are translated all the same). */
    Acad::ErrorStatus translateHandles() const;
    AcDbIdMapping& mapping() { return m_mapping; }

private:
    AcDbIdMapping m_mapping;
    AcDbObjectIdArray m_copies;
};
