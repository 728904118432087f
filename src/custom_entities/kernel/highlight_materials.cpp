/* highlight_materials.cpp - the drawing's two highlight materials: "OV_CUSTDIMMED" (diffuse
 * factor the luminance, opacity the transparency) for the entities outside the highlight set
 * and "OV_CUSTHIGHLIGHT" (both 1.0) for those in it.
 *
 * The drawing's global material is left as the user has it: it is what every entity without
 * a material of its own shows, and a change to it would be saved with the drawing. */
#include "cust_highlight.h"
#include "db_database.h"
#include "db_material.h"

namespace {

const TCHAR* const kDimmedMaterial = _T("OV_CUSTDIMMED");
const TCHAR* const kHighlightMaterial = _T("OV_CUSTHIGHLIGHT");

/* The materials of one drawing: the database they were made in and their ids. */
struct Materials {
    const AcDbDatabase* database = nullptr;
    bool setUp = false;
    AcDbObjectId dimmed;
    AcDbObjectId highlight;
};

Materials materials;

/* Opens the material of the name for writing, making it when missing. Null on failure. */
AcDbMaterial* openOrMake(AcDbDatabase* database, const TCHAR* name) {
    AcDbDictionary* dictionary = nullptr;
    if (database == nullptr ||
        database->getMaterialDictionary(dictionary, AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    AcDbMaterial* material = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus status = dictionary->getAt(name, id);
    if (status == Acad::eOk) {
        if (acdbOpenObject(material, id, AcDb::kForWrite) != Acad::eOk)
            material = nullptr;
    } else if (status == Acad::eKeyNotFound) {
        material = new AcDbMaterial();
        if (material->setName(name) != Acad::eOk ||
            dictionary->setAt(name, material, id) != Acad::eOk) {
            delete material;
            material = nullptr;
        }
    }
    dictionary->close();
    return material;
}

/* Makes or updates the material with the diffuse factor and opacity; its id, or null when it
 * cannot be made. Failures are silent. */
AcDbObjectId makeOrUpdate(AcDbDatabase* database, const TCHAR* name, double diffuseFactor,
                          double opacity) {
    AcDbMaterial* material = openOrMake(database, name);
    if (material == nullptr)
        return AcDbObjectId::kNull;
    material->setOpacity(opacity, AcGiMaterialMap());
    AcGiMaterialColor color;
    AcGiMaterialMap map;
    material->diffuse(color, map);
    color.setFactor(diffuseFactor);
    material->setDiffuse(color, map);
    AcDbObjectId id = material->objectId();
    material->close();
    return id;
}

} // namespace

bool ov_Cust_highlightMaterialsAreSetUp(const AcDbDatabase* database) {
    return materials.setUp && materials.database == database;
}

void ov_Cust_setUpHighlightMaterials(AcDbDatabase* database) {
    if (materials.database != database)
        ov_Cust_forgetHighlightMaterials();
    materials.database = database;
    if (materials.dimmed.isNull())
        materials.dimmed = makeOrUpdate(database, kDimmedMaterial, ov_Cust_getLuminance(),
                                        ov_Cust_getTransparency());
    if (materials.highlight.isNull())
        materials.highlight = makeOrUpdate(database, kHighlightMaterial, 1.0, 1.0);
    materials.setUp = true;
}

void ov_Cust_rebuildHighlightMaterials() {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (materials.database != database)
        ov_Cust_forgetHighlightMaterials();
    materials.database = database;
    materials.dimmed =
        makeOrUpdate(database, kDimmedMaterial, ov_Cust_getLuminance(), ov_Cust_getTransparency());
    materials.highlight = makeOrUpdate(database, kHighlightMaterial, 1.0, 1.0);
}

void ov_Cust_forgetHighlightMaterials() {
    materials = Materials();
}

AcDbObjectId ov_Cust_getDimmedMaterial() {
    return materials.dimmed;
}

AcDbObjectId ov_Cust_getHighlightMaterial() {
    return materials.highlight;
}
