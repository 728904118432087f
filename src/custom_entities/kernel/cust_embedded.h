/* cust_embedded.h - the DWG form in which the module files host entities inside one of its
 * own records: a count, then per entity its class name (length and bytes) and its own DWG
 * fields. */
#pragma once

#include "db_entity.h"
#include "db_filer.h"

/* The longest class name a record may hold. */
constexpr int kOvCustEmbeddedNameMax = 67;

/* Writes the count and each entity's class name and fields; answers the filer's status. */
Acad::ErrorStatus ov_Cust_dwgOutEmbedded(AcDbDwgFiler* filer, const AcArray<AcDbEntity*>& entities);
/* Reads a record written by ov_Cust_dwgOutEmbedded. Each entry's class must be registered,
 * derived from AcDbEntity and named in at most kOvCustEmbeddedNameMax bytes; otherwise the
 * read stops with eDwgCorrupt (the filer keeps it). Normally the entities already held are
 * deleted first and new ones created and appended (the array owns them); an id-translation
 * filer instead reads entry i into the entity already at i, and an entry beyond them is
 * eDwgCorrupt. current is the entity last read into (null when none). */
Acad::ErrorStatus ov_Cust_dwgInEmbedded(AcDbDwgFiler* filer, AcArray<AcDbEntity*>& entities,
                                        AcDbEntity*& current);
/* Deletes every entity of the array and empties it. */
void ov_Cust_deleteEmbedded(AcArray<AcDbEntity*>& entities);
/* Deletes every entity of an array of entities in no database as the host's curve and region
 * functions hand them (AcDbEntity pointers as void pointers) and empties it. */
void ov_Cust_deleteEntities(AcDbVoidPtrArray& entities);
