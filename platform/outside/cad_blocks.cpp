/* cad_blocks.cpp - block references made by the CAD service and added to the working
 * drawing's model space (see cad_blocks.h). */
#include "cad_blocks.h"

#include <memory>
#include <set>

#include "cad_coordsys.h"
#include "db_blockreference.h"
#include "db_database.h"
#include "db_symtab.h"
#include "service_export.h"

namespace ov::outside::cad {

namespace {

/* The references made and not yet added; only these are taken by addToDrawing. */
std::set<AcDbBlockReference*>& pending() {
    static std::set<AcDbBlockReference*> made;
    return made;
}

} // namespace

void deletePendingBlocks() {
    for (AcDbBlockReference* reference : pending())
        delete reference;
    pending().clear();
}

} // namespace ov::outside::cad

using namespace ov::outside::cad;

/* A new reference to the working drawing's block of the name at the local point, scaled,
 * on the layer of the last text when it is not empty; it is in no drawing yet and stays the
 * service's until ov_CADObject_addToDrawing takes it. Null for a null argument, a block or
 * layer that does not exist, or without a working drawing. The second text is not used. */
OV_SERVICE_API void* ov_CADBlockIns3d_create(const TCHAR* blockName, const TCHAR*,
                                             const double* point, double xScale, double yScale,
                                             double zScale, const TCHAR* layer) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (blockName == nullptr || point == nullptr || database == nullptr ||
        database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbObjectId block;
    Acad::ErrorStatus found = table->getAt(blockName, block);
    table->close();
    if (found != Acad::eOk)
        return nullptr;
    AcGePoint3d position = localToWorld() * AcGePoint3d(point[0], point[1], point[2]);
    auto reference = std::make_unique<AcDbBlockReference>(position, block);
    reference->setDatabaseDefaults(database);
    if (reference->setScaleFactors(AcGeScale3d(xScale, yScale, zScale)) != Acad::eOk ||
        (layer != nullptr && layer[0] != 0 && reference->setLayer(layer) != Acad::eOk))
        return nullptr;
    pending().insert(reference.get());
    return reference.release();
}

/* Appends a reference made by ov_CADBlockIns3d_create to the working drawing's model
 * space; 1 when added (the drawing owns it then), 0 for any other pointer or when it cannot
 * be added (it stays the service's). */
OV_SERVICE_API int ov_CADObject_addToDrawing(void* object) {
    auto* reference = static_cast<AcDbBlockReference*>(object);
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    if (pending().count(reference) == 0 || database == nullptr ||
        acdbOpenObject(space, database->modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return 0;
    Acad::ErrorStatus appended = space->appendAcDbEntity(reference);
    space->close();
    if (appended != Acad::eOk)
        return 0;
    pending().erase(reference);
    reference->close();
    return 1;
}
