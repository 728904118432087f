/* db_proxy.h - stand-ins for objects whose class is not registered when a drawing file is
 * read, or whose class refuses the data with eMakeMeProxy (data of a later version).
 *
 * A proxy keeps the object's class name and the class's own filed data unchanged. It has
 * the shared part of its kind (owner, extended data, reactors, extension dictionary; for
 * entities also layer, colour, linetype, visibility and the proxy graphics its record
 * carried). An entity proxy is drawn from its proxy graphics while PROXYSHOW is 1 (the
 * default; 0 draws nothing), and its extents are theirs. A drawing file saved with it writes the
 * object back under its own class, so that the drawing gives the object back once the class is
 * registered again. In DXF a proxy is an ACAD_PROXY_ENTITY or ACAD_PROXY_OBJECT record with its
 * class in the CLASSES section and its data as binary chunks; the DXF reader reads such a record
 * back into an object of its class when the class is registered, else into a proxy again. */
#pragma once

#include <string>
#include <vector>

#include "db_entity.h"
#include "db_filer.h"

/* What a proxy keeps of the object it stands for: its class as the file named it (the
 * names and flags a CLASSES entry gives; empty when the file gave none) and the class's
 * fields. */
struct OvDbProxyData {
    std::basic_string<TCHAR> className;
    std::basic_string<TCHAR> dxfName;
    std::basic_string<TCHAR> appName;
    Adesk::Int32 proxyFlags = 0;
    std::vector<unsigned char> classData; // the class's fields, as a file filer wrote them
    // The format version of the drawing file the fields were filed in (db_filer.h).
    Adesk::UInt32 dataFormat = AcDbDwgFiler::kFormatVersion;
    // The class number a DXF record gave, until the reader finds its CLASSES entry.
    Adesk::Int32 dxfClassNumber = 0;
    // An entity's proxy graphics (gi_proxygraphics.h), as read; empty for none.
    std::vector<unsigned char> graphics;
    // A kept DXF record's CLASSES entry, when the file gave its type one (dxfName is then
    // the type, appName and proxyFlags the entry's): the class's name there, and the entry's
    // was-a-proxy (280) and is-an-entity (281) flags.
    std::basic_string<TCHAR> recordClassName;
    bool recordClassWasProxy = false;
    bool recordClassIsEntity = false;
};

class OV_HOST_API AcDbProxyEntity : public AcDbEntity {
public:
    OV_RX_DECLARE_MEMBERS(AcDbProxyEntity);
    AcDbProxyEntity();
    /* The name of the class the entity belongs to. */
    const TCHAR* originalClassName() const { return m_data.className.c_str(); }
    const std::vector<unsigned char>& originalData() const { return m_data.classData; }
    /* Binary filing (copies): the entity part, the class name and the class's data. DXF:
     * the entity part, 100 "AcDbProxyEntity", 90 498, 91 the class's number in the file's
     * CLASSES section (the DXF writer gives it), 160 the size of its proxy graphics and 310
     * chunks of them, 161 the data's size in
     * bits, 310 chunks of the data, 94 0 (no object ids apart from the data), 95 the drawing
     * format of the data, 70 0 (the binary drawing format). dxfInFields reads that form and
     * refuses any other (ids apart, data of the DXF format), which the reader then keeps as
     * the record it is. */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    /* Draws the proxy graphics (PROXYSHOW 1), with the proxy's traits where they set none;
     * answers true (nothing for viewportDraw). */
    bool worldDraw(AcGiWorldDraw* mode) override;
    /* The box of the proxy graphics (circles and arcs as their whole circle's box, texts by
     * their position);
     * eInvalidExtents when there are none. */
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

private:
    friend struct ObjectAccess;
    OvDbProxyData m_data;
};

/* PROXYSHOW: 1 (the default) draws proxies from their proxy graphics, 0 draws none. A
 * setting of the session, not of a drawing; other values are refused (false). */
OV_HOST_API int ovdb_proxyShow();
OV_HOST_API bool ovdb_setProxyShow(int value);

/* The proxies of a database that stand for objects of classes not loaded (entities and
 * objects; of kept DXF records those of entities) and how many of them carry graphics. */
OV_HOST_API void ovdb_countProxies(AcDbDatabase* database, int& proxies, int& withGraphics);

class OV_HOST_API AcDbProxyObject : public AcDbObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbProxyObject);
    AcDbProxyObject();
    const TCHAR* originalClassName() const { return m_data.className.c_str(); }
    const std::vector<unsigned char>& originalData() const { return m_data.classData; }
    /* As for AcDbProxyEntity; in DXF 100 "AcDbProxyObject", 90 499, 91 the class number,
     * 93 the size in bits, 310 chunks, 94 0, 95 the data's format, 70 0. */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    friend struct ObjectAccess;
    OvDbProxyData m_data;
};
