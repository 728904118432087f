/* db_proxy.h - stand-ins for objects whose class is not registered when a drawing file is
 * read, or whose class refuses the data with eMakeMeProxy (data of a later version).
 *
 * A proxy keeps the object's class name and the class's own filed data unchanged. It has
 * the shared part of its kind (owner, extended data, reactors, extension dictionary; for
 * entities also layer, colour, linetype and visibility), draws nothing and has no
 * geometry. A drawing file saved with it writes the object back under its own class, so
 * that the drawing gives the object back once the class is registered again. DXF has no
 * room for another class's binary data: there a proxy is written as ACAD_PROXY_ENTITY or
 * ACAD_PROXY_OBJECT with its data as binary chunks, which this host's DXF reader skips. */
#pragma once

#include <string>
#include <vector>

#include "db_entity.h"

/* What a proxy keeps of the object it stands for. */
struct OvDbProxyData {
    std::basic_string<TCHAR> className;
    std::vector<unsigned char> classData; // the class's fields, as a file filer wrote them
};

class OV_HOST_API AcDbProxyEntity : public AcDbEntity {
public:
    OV_RX_DECLARE_MEMBERS(AcDbProxyEntity);
    AcDbProxyEntity();
    /* The name of the class the entity belongs to. */
    const TCHAR* originalClassName() const { return m_data.className.c_str(); }
    const std::vector<unsigned char>& originalData() const { return m_data.classData; }
    /* Binary filing (copies): the entity part, the class name and the class's data. DXF:
     * the entity part, 100 "AcDbProxyEntity", 90 498, 91 0, 160 0 (no graphics), 161 the
     * data's size in bits, 310 chunks of the data, 94 0, 95 0, 70 0. */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    friend struct ObjectAccess;
    OvDbProxyData m_data;
};

class OV_HOST_API AcDbProxyObject : public AcDbObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbProxyObject);
    AcDbProxyObject();
    const TCHAR* originalClassName() const { return m_data.className.c_str(); }
    const std::vector<unsigned char>& originalData() const { return m_data.classData; }
    /* As for AcDbProxyEntity; in DXF 100 "AcDbProxyObject", 90 499, 91 0, 93 the size in
     * bits, 310 chunks, 94 0, 95 0, 70 0. */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    friend struct ObjectAccess;
    OvDbProxyData m_data;
};
