/* db_material.h - the host's material object, kept in the drawing's material dictionary
 * (AcDbDatabase::getMaterialDictionary): name, description, diffuse colour and map, and
 * opacity with its map. */
#pragma once

#include <string>

#include "db_object.h"
#include "gi_material.h"

class OV_HOST_API AcDbMaterial : public AcDbObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbMaterial);
    /* Diffuse colour inherited with factor 1, no maps, opacity 1. */
    AcDbMaterial();
    ~AcDbMaterial() override;

    /* The name, kept by the material. */
    const TCHAR* name() const;
    /* eInvalidInput for a null or empty name. */
    Acad::ErrorStatus setName(const TCHAR* name);
    const TCHAR* description() const;
    /* Null clears it. */
    Acad::ErrorStatus setDescription(const TCHAR* description);

    void diffuse(AcGiMaterialColor& color, AcGiMaterialMap& map) const;
    /* A colour factor or map blend factor outside 0 to 1 answers eInvalidInput (nothing
     * changes). */
    Acad::ErrorStatus setDiffuse(const AcGiMaterialColor& color, const AcGiMaterialMap& map);
    void opacity(double& percentage, AcGiMaterialMap& map) const;
    /* The opacity from 0 (transparent) to 1 (opaque); outside that, eInvalidInput. */
    Acad::ErrorStatus setOpacity(double percentage, const AcGiMaterialMap& map);

    /* Filing after the object part: DWG the fields in order; DXF 100 "AcDbMaterial", 1
     * name, 2 description (when given), 71 diffuse method, 41 factor, 91 colour (when
     * overriding), 42 map blend factor, 3 map file (when given), 140 opacity, 141 opacity
     * map blend factor, 7 its file (when given). Readers refuse factors and opacities outside 0
     * to 1. */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    std::basic_string<TCHAR> m_name;
    std::basic_string<TCHAR> m_description;
    AcGiMaterialColor m_diffuse;
    AcGiMaterialMap m_diffuseMap;
    double m_opacity = 1.0;
    AcGiMaterialMap m_opacityMap;
};
