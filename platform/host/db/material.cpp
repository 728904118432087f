/* material.cpp - the host's material object, the material dictionary of a drawing and its
 * standard materials. */
#include <cstdlib>

#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_internal.h"
#include "db_material.h"
#include "entity_filing.h"
#include "rx_define.h"

// Factory passed to the class registration below; it returns a newly allocated material with
// default fields.
static AcRxObject* makeMaterial() {
    return new AcDbMaterial;
}

// Registers the material class under AcDbObject with the DXF name MATERIAL and the factory above.
OV_RX_DEFINE_MEMBERS(AcDbMaterial, AcDbObject, _T("MATERIAL"), makeMaterial)

namespace {

// Key of the material dictionary inside the drawing's named objects dictionary; both
// materialDictionaryId and addDefaultMaterials use it, so changing it changes where materials are
// found and where they are created.
const TCHAR* const kDictionaryKey = _T("ACAD_MATERIAL");

// Closed range check for colour factors, blend factors and opacity; a NaN fails both comparisons,
// so it is refused as well.
bool isFactor(double value) {
    return value >= 0.0 && value <= 1.0;
}

// Binary layout of a map: the blend factor, then the source file name; readMap reads them back in
// this same order.
void writeMap(AcDbDwgFiler* filer, const AcGiMaterialMap& map) {
    filer->writeDouble(map.blendFactor());
    filer->writeString(map.sourceFileName());
}

/* Reads a map; false (map unchanged) on a filer error or a blend factor outside 0 to 1. */
bool readMap(AcDbDwgFiler* filer, AcGiMaterialMap& map) {
    // The defaults are never stored; they only fill the locals until the reads succeed.
    double blend = 1.0;
    TCHAR* fileName = nullptr;
    // The reads short-circuit: when the double cannot be read, the file name is not read at all.
    if (filer->readDouble(&blend) != Acad::eOk || filer->readString(&fileName) != Acad::eOk)
        return false;
    const bool good = isFactor(blend);
    if (good) {
        map.setBlendFactor(blend);
        map.setSourceFileName(fileName);
    }
    // The string the filer allocated is freed here whether the map took the values or not.
    free(fileName);
    return good;
}

} // namespace

AcDbMaterial::AcDbMaterial() = default;
AcDbMaterial::~AcDbMaterial() = default;

// The pointer is into m_name, so it stays valid only until the name is next set or the object is
// destroyed.
const TCHAR* AcDbMaterial::name() const {
    assertReadEnabled();
    return m_name.c_str();
}

Acad::ErrorStatus AcDbMaterial::setName(const TCHAR* name) {
    // A null or empty name is refused before write access is asserted, so a bad call leaves the
    // object untouched.
    if (name == nullptr || name[0] == 0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_name = name;
    return Acad::eOk;
}

const TCHAR* AcDbMaterial::description() const {
    assertReadEnabled();
    return m_description.c_str();
}

Acad::ErrorStatus AcDbMaterial::setDescription(const TCHAR* description) {
    assertWriteEnabled();
    // Unlike setName, an empty description is allowed, and a null one is stored as empty.
    m_description = description != nullptr ? description : _T("");
    return Acad::eOk;
}

void AcDbMaterial::diffuse(AcGiMaterialColor& color, AcGiMaterialMap& map) const {
    assertReadEnabled();
    color = m_diffuse;
    map = m_diffuseMap;
}

Acad::ErrorStatus AcDbMaterial::setDiffuse(const AcGiMaterialColor& color,
                                           const AcGiMaterialMap& map) {
    // Both the colour factor and the map's blend factor must lie in 0 to 1; a factor of 1.2, for
    // example, returns eInvalidInput with nothing changed.
    if (!isFactor(color.factor()) || !isFactor(map.blendFactor()))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_diffuse = color;
    m_diffuseMap = map;
    return Acad::eOk;
}

void AcDbMaterial::opacity(double& percentage, AcGiMaterialMap& map) const {
    assertReadEnabled();
    percentage = m_opacity;
    map = m_opacityMap;
}

Acad::ErrorStatus AcDbMaterial::setOpacity(double percentage, const AcGiMaterialMap& map) {
    // The percentage is checked as a fraction: 0.5 is accepted, but 50 returns eInvalidInput.
    if (!isFactor(percentage) || !isFactor(map.blendFactor()))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_opacity = percentage;
    m_opacityMap = map;
    return Acad::eOk;
}

// Fields are written as name, description, colour method as one byte, colour factor, colour word,
// diffuse map, opacity and opacity map; dwgInFields must read exactly this order.
Acad::ErrorStatus AcDbMaterial::dwgOutFields(AcDbDwgFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeString(m_name.c_str());
    filer->writeString(m_description.c_str());
    filer->writeUInt8((Adesk::UInt8)m_diffuse.method());
    filer->writeDouble(m_diffuse.factor());
    filer->writeUInt32(m_diffuse.color().color());
    writeMap(filer, m_diffuseMap);
    filer->writeDouble(m_opacity);
    writeMap(filer, m_opacityMap);
    // The individual writes are not checked; the filer's accumulated status is the result.
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbMaterial::dwgInFields(AcDbDwgFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    // Everything is read into locals first, so a failed or corrupt record leaves the material as
    // it was.
    TCHAR* name = nullptr;
    TCHAR* description = nullptr;
    Adesk::UInt8 method = 0;
    double factor = 1.0, opacity = 1.0;
    Adesk::UInt32 colorWord = 0;
    AcGiMaterialMap diffuseMap, opacityMap;
    filer->readString(&name);
    filer->readString(&description);
    filer->readUInt8(&method);
    filer->readDouble(&factor);
    filer->readUInt32(&colorWord);
    bool good = readMap(filer, diffuseMap);
    filer->readDouble(&opacity);
    // readMap is called before the && so the opacity map is always read, even when the diffuse map
    // was bad, and the stream stays in step.
    good = readMap(filer, opacityMap) && good;
    AcCmEntityColor color;
    // Values are validated only when reading itself succeeded; a bad map, a method above 1, a
    // factor or opacity outside 0 to 1, or a colour word that AcCmEntityColor refuses turns the
    // record into eDwgCorrupt. For example, a method byte of 2 fails here.
    if (filer->filerStatus() == Acad::eOk &&
        (!good || method > 1 || !isFactor(factor) || !isFactor(opacity) ||
         color.setColor(colorWord) != Acad::eOk))
        filer->setFilerStatus(Acad::eDwgCorrupt);
    // The fields are replaced only when every read and check passed; name and description are
    // freed below on every path.
    if (filer->filerStatus() == Acad::eOk) {
        m_name = name;
        m_description = description;
        m_diffuse.setMethod((AcGiMaterialColor::Method)method);
        m_diffuse.setFactor(factor);
        m_diffuse.setColor(color);
        m_diffuseMap = diffuseMap;
        m_opacity = opacity;
        m_opacityMap = opacityMap;
    }
    free(name);
    free(description);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbMaterial::dxfOutFields(AcDbDxfFiler* filer) const {
    Acad::ErrorStatus status = AcDbObject::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    filer->writeItem(AcDb::kDxfSubclass, _T("AcDbMaterial"));
    filer->writeItem(AcDb::kDxfText, m_name.c_str());
    // An empty description is left out; on reading, a missing group 2 keeps the empty default.
    if (!m_description.empty())
        filer->writeItem(AcDb::kDxfShapeName, m_description.c_str());
    filer->writeItem(71, (Adesk::Int16)m_diffuse.method());
    filer->writeItem(41, m_diffuse.factor());
    // The colour word is written only for the override method; a record without group 91 reads
    // back with the default colour.
    if (m_diffuse.method() == AcGiMaterialColor::kOverride)
        filer->writeItem(91, (Adesk::Int32)m_diffuse.color().color());
    filer->writeItem(42, m_diffuseMap.blendFactor());
    if (m_diffuseMap.sourceFileName()[0] != 0)
        filer->writeItem(3, m_diffuseMap.sourceFileName());
    filer->writeItem(140, m_opacity);
    filer->writeItem(141, m_opacityMap.blendFactor());
    if (m_opacityMap.sourceFileName()[0] != 0)
        filer->writeItem(7, m_opacityMap.sourceFileName());
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbMaterial::dxfInFields(AcDbDxfFiler* filer) {
    Acad::ErrorStatus status = AcDbObject::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    // The groups are gathered into locals so that a subclass error or a factor outside the range
    // leaves the material unchanged.
    std::basic_string<TCHAR> name, description;
    AcGiMaterialColor diffuse;
    AcGiMaterialMap diffuseMap, opacityMap;
    double opacity = 1.0;
    bool inRange = true;
    status = ovdb::dxfInSubclass(filer, _T("AcDbMaterial"), [&](const resbuf& item) {
        switch (item.restype) {
        case 1:
            name = item.resval.rstring;
            break;
        case 2:
            description = item.resval.rstring;
            break;
        case 71:
            // Any method value other than 1 reads as kInherit, so, unlike binary reading, an
            // unknown method is not an error.
            diffuse.setMethod(item.resval.rint == 1 ? AcGiMaterialColor::kOverride
                                                    : AcGiMaterialColor::kInherit);
            break;
        case 41:
            // inRange only ever goes from true to false; the value is still stored in the local,
            // but all locals are dropped when it ends false.
            inRange = inRange && isFactor(item.resval.rreal);
            diffuse.setFactor(item.resval.rreal);
            break;
        case 91: {
            // A colour word of another program's encoding leaves the colour by layer.
            AcCmEntityColor color;
            if (color.setColor((Adesk::UInt32)item.resval.rlong) == Acad::eOk)
                diffuse.setColor(color);
            break;
        }
        case 42:
            inRange = inRange && isFactor(item.resval.rreal);
            diffuseMap.setBlendFactor(item.resval.rreal);
            break;
        case 3:
            diffuseMap.setSourceFileName(item.resval.rstring);
            break;
        case 140:
            inRange = inRange && isFactor(item.resval.rreal);
            opacity = item.resval.rreal;
            break;
        case 141:
            inRange = inRange && isFactor(item.resval.rreal);
            opacityMap.setBlendFactor(item.resval.rreal);
            break;
        case 7:
            opacityMap.setSourceFileName(item.resval.rstring);
            break;
        default:
            // The other channels (ambient, specular, reflection, bump ...) are not kept.
            return item.restype != AcDb::kDxfSubclass && item.restype < 1000;
        }
        return true;
    });
    if (status != Acad::eOk)
        return status;
    // For example, a group 140 of 1.5 gives eBadDxfSequence with this message, and no field is
    // changed.
    if (!inRange) {
        filer->setError(Acad::eBadDxfSequence, _T("material factor outside 0 to 1"));
        return Acad::eBadDxfSequence;
    }
    m_name = name;
    m_description = description;
    m_diffuse = diffuse;
    m_diffuseMap = diffuseMap;
    m_opacity = opacity;
    m_opacityMap = opacityMap;
    return Acad::eOk;
}

// Finds the id without opening anything: it peeks the named objects dictionary and takes its entry
// under the key, giving a null id when that dictionary cannot be had.
AcDbObjectId AcDbDatabase::materialDictionaryId() const {
    auto* named = AcDbDictionary::cast(ovdb::peek(namedObjectsDictionaryId()));
    return named != nullptr ? ObjectAccess::entry(named, kDictionaryKey) : AcDbObjectId();
}

// Opens whatever materialDictionaryId finds, in the given mode, and answers with the status of the
// open.
Acad::ErrorStatus AcDbDatabase::getMaterialDictionary(AcDbDictionary*& dictionary,
                                                      AcDb::OpenMode mode) {
    return acdbOpenObject(dictionary, materialDictionaryId(), mode);
}

// Adds a new material dictionary to the named objects dictionary and fills it with the materials
// ByBlock, ByLayer and Global, each under its own name; any failure just returns without a status.
void ovdb::addDefaultMaterials(AcDbDatabase* database) {
    AcDbDictionary* named = nullptr;
    if (database->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk)
        return;
    auto* materials = new AcDbDictionary;
    AcDbObjectId materialsId;
    // A dictionary the named objects dictionary refused has no owner, so it is deleted here before
    // closing the named objects dictionary.
    if (named->setAt(kDictionaryKey, materials, materialsId) != Acad::eOk) {
        delete materials;
        named->close();
        return;
    }
    // The named objects dictionary is closed as soon as the new dictionary is in it; the new
    // dictionary stays open because it is filled next.
    named->close();
    for (const TCHAR* name : {_T("ByBlock"), _T("ByLayer"), _T("Global")}) {
        auto* material = new AcDbMaterial;
        // The result of setName is not checked; each name here is a non-empty literal, which
        // setName accepts.
        material->setName(name);
        AcDbObjectId id;
        // A material the dictionary took is closed; one it refused is deleted, since nothing else
        // refers to it.
        if (materials->setAt(name, material, id) == Acad::eOk)
            material->close();
        else
            delete material;
    }
    materials->close();
}
