/* entity_class.cpp - registration of the module's entity classes with the host, the
 * factories' point conversion, the draw-style flag setters and the module's numeric
 * helpers. */
#include <cmath>

#include "os_text.h"
#include "ov_cust_entity.h"
#include "gi_traits.h"
#include "rx_dictionary.h"

namespace {

/* The maker's name and address in the application description of every class. */
const TCHAR* const kCompany = _T("Ovidia Plant Systems");
const TCHAR* const kWebAddress = _T("www.ovidia-plant.example");

/* The application description: four fields between double quotes. The company field is one
 * blank shorter for the port circle and the single arc, as those classes always had it. */
ov::os::tstring applicationDescription(const TCHAR* className) {
    ov::os::tstring name = className;
    const bool shortPad = name == _T("Ov_PortCircle") || name == _T("Ov_SingleArc");
    ov::os::tstring text = _T("\"Ov_Velkoids|Product Desc:    Ov_Cust ARX App for ");
    text += name;
    text += _T(" Entity|Company:");
    text += ov::os::tstring(shortPad ? 9 : 10, _T(' '));
    text += kCompany;
    text += _T("|WEB Address:     ");
    text += kWebAddress;
    text += _T("\"");
    return text;
}

} // namespace

double ov_Cust_degToRad(double degrees) {
    return degrees * 0.01745329251994;
}

bool ov_Cust_isEqualTol(double a, double b) {
    return std::fabs(a - b) < 1e-10;
}

/* The class kept is checked against the class dictionary, so that a class removed from the
 * host (the module's unregistration) is never answered after it was deleted. */
AcRxClass* ov_Cust_classDesc(AcRxClass*& classObject, const TCHAR* className) {
    AcRxObject* entry = acrxClassDictionary()->at(className);
    classObject = entry != nullptr ? AcRxClass::cast(entry) : nullptr;
    return classObject;
}

void ov_Cust_registerClass(AcRxClass*& classObject, const TCHAR* className, const TCHAR* parentName,
                           int dwgVersion, AppRxPseudoConstructor create,
                           AppNameChangeFuncPtr nameChange) {
    AcRxObject* entry = acrxClassDictionary()->at(className);
    if (classObject != nullptr && entry != nullptr) {
        if (entry == classObject)
            return;
        acrx_abort(_T("Class mismatch"));
    }
    ov::os::tstring dxfName = className;
    for (TCHAR& c : dxfName) {
        if (c >= _T('a') && c <= _T('z'))
            c = static_cast<TCHAR>(c - _T('a') + _T('A'));
    }
    classObject = newAcRxClass(className, parentName, dwgVersion, 0, 0, create, dxfName.c_str(),
                               applicationDescription(className).c_str(), nameChange);
}

int ov_Cust_setFlag(AcDbObject* object, Adesk::Int16& word, int bit, bool on) {
    object->assertWriteEnabled();
    const Adesk::Int16 old = word;
    word = static_cast<Adesk::Int16>(on ? (word | bit) : (word & ~bit));
    return old;
}

int ov_Cust_setFlagInt(AcDbObject* object, Adesk::Int16& word, int bit, int value) {
    object->assertWriteEnabled();
    const Adesk::Int16 old = word;
    if (value == 0 || value == 1)
        word = static_cast<Adesk::Int16>(value == 1 ? (word | bit) : (word & ~bit));
    return old;
}

Acad::ErrorStatus ov_Cust_moveStretchPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                              const AcGeVector3d& offset) {
    if (indices.length() == 0 || offset.isZeroLength())
        return Acad::eOk;
    if (indices.length() == 1)
        return entity->moveGripPointsAt(indices, offset);
    return entity->transformBy(AcGeMatrix3d::translation(offset));
}

Adesk::UInt32 ov_Cust_drawableFlags(AcDbEntity* entity, AcGiDrawableTraits* traits,
                                    Adesk::UInt32 flags) {
    traits->setupForEntity(entity);
    return entity->visibility() == AcDb::kInvisible ? flags | AcGiDrawable::kDrawableIsInvisible
                                                    : flags;
}
