/* db_module.cpp - an application module for the database tests: its entry point registers
 * the custom entity "OvTestPost" (a post: base point, height, a count and a label) and
 * removes it on unload. The entity files itself in both filers the way product entities
 * do: the host part first, then a version, then its fields; DWG versions above 1 are
 * refused with the make-me-proxy status, and a negative count (which a post may be given but
 * never read back) as data the class cannot take. Two exported functions let the tests fill and
 * compare posts without knowing the class. */
#include <cstdlib>
#include <string>

#include "db_database.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "rx_linker.h"

namespace {

class OvTestPost : public AcDbEntity {
public:
    static AcRxClass* gDesc;
    AcRxClass* isA() const override { return gDesc; }

    AcGePoint3d base;
    double height = 1.0;
    Adesk::Int16 count = 0;
    std::basic_string<TCHAR> label;

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
        assertReadEnabled();
        Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
        if (status != Acad::eOk)
            return status;
        filer->writeUInt16(1);
        filer->writePoint3d(base);
        filer->writeDouble(height);
        filer->writeInt16(count);
        filer->writeString(label.c_str());
        return filer->filerStatus();
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
        assertWriteEnabled();
        Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
        if (status != Acad::eOk)
            return status;
        Adesk::UInt16 version = 0;
        if (filer->readUInt16(&version) != Acad::eOk)
            return filer->filerStatus();
        if (version > 1)
            return Acad::eMakeMeProxy;
        TCHAR* text = nullptr;
        filer->readPoint3d(&base);
        filer->readDouble(&height);
        if (filer->readInt16(&count) == Acad::eOk && count < 0)
            return Acad::eInvalidInput;
        if (filer->readString(&text) == Acad::eOk) {
            label = text;
            free(text);
        }
        return filer->filerStatus();
    }
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
        assertReadEnabled();
        Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
        if (status != Acad::eOk)
            return status;
        filer->writeItem(AcDb::kDxfSubclass, _T("OvTestPost"));
        filer->writeItem(AcDb::kDxfXCoord, base);
        filer->writeItem(AcDb::kDxfReal, height);
        filer->writeItem(AcDb::kDxfInt16, count);
        filer->writeItem(AcDb::kDxfText, label.c_str());
        return filer->filerStatus();
    }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override {
        assertWriteEnabled();
        Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
        if (status != Acad::eOk)
            return status;
        if (!filer->atSubclassData(_T("OvTestPost")))
            return Acad::eBadDxfSequence;
        resbuf item;
        while (status == Acad::eOk) {
            status = filer->readResBuf(&item);
            if (status != Acad::eOk)
                break;
            switch (item.restype) {
            case AcDb::kDxfXCoord:
                base.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
                break;
            case AcDb::kDxfReal:
                height = item.resval.rreal;
                break;
            case AcDb::kDxfInt16:
                count = item.resval.rint;
                break;
            case AcDb::kDxfText:
                label = item.resval.rstring;
                break;
            default:
                filer->pushBackItem();
                status = Acad::eEndOfFile;
                break;
            }
        }
        return filer->filerStatus();
    }
};

AcRxClass* OvTestPost::gDesc = nullptr;

AcRxObject* makePost() {
    return new OvTestPost;
}

OvTestPost* post(AcRxObject* object) {
    return object != nullptr && object->isKindOf(OvTestPost::gDesc)
               ? static_cast<OvTestPost*>(object)
               : nullptr;
}

} // namespace

#define OV_TEST_EXPORT extern "C" __attribute__((visibility("default")))

/* Fills a post with values made from the seed; false for anything else. */
OV_TEST_EXPORT bool ovtestdb_fill(AcRxObject* object, int seed) {
    OvTestPost* target = post(object);
    if (target == nullptr)
        return false;
    target->assertWriteEnabled();
    target->base.set(seed, seed * 2.5, -seed);
    target->height = seed / 3.0;
    target->count = (Adesk::Int16)(seed * 7);
    target->label = seed % 2 == 0 ? _T("even post \u00e9") : _T("odd");
    return true;
}

/* True when both are posts with the same fields and common properties. */
OV_TEST_EXPORT bool ovtestdb_equal(AcRxObject* a, AcRxObject* b) {
    OvTestPost* x = post(a);
    OvTestPost* y = post(b);
    return x != nullptr && y != nullptr && x->base.x == y->base.x && x->base.y == y->base.y &&
           x->base.z == y->base.z && x->height == y->height && x->count == y->count &&
           x->label == y->label && x->entityColor() == y->entityColor() &&
           x->layerId() == y->layerId() && x->linetypeScale() == y->linetypeScale() &&
           x->visibility() == y->visibility();
}

OV_TEST_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    switch (message) {
    case AcRx::kInitAppMsg:
        acrxRegisterService(_T("OVTESTDB"));
        acrxUnlockApplication(appId);
        OvTestPost::gDesc = newAcRxClass(_T("OvTestPost"), _T("AcDbEntity"), 21, 0, 0, makePost,
                                         _T("OVTESTPOST"), _T("OvTestApp"));
        acrxBuildClassHierarchy();
        break;
    case AcRx::kUnloadAppMsg:
        deleteAcRxClass(OvTestPost::gDesc);
        OvTestPost::gDesc = nullptr;
        delete acrxServiceDictionary()->remove(_T("OVTESTDB"));
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
