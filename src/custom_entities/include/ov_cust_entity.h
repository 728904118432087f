/* ov_cust_entity.h - what every entity class of the module shares: the runtime-class members
 * and their registration with the host, the factories' allocation, the filing of a class's
 * fields in both filers and its listing from one field table, the shared stretch move, the
 * drawable flags, the draw-style flag setters, and two numeric helpers. Main thread only. */
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "db_entity.h"
#include "ov_cust_export.h"
#include "rx_object.h"

/* 0.01745329251994 times x: degrees to radians with the module's own constant. */
extern "C" OV_CUSTDB_API double ov_Cust_degToRad(double degrees);
/* True when |a - b| < 1e-10. */
extern "C" OV_CUSTDB_API bool ov_Cust_isEqualTol(double a, double b);

/* The registered class of the given name, kept in classObject once found; null (looked up
 * again next time) while the class is not registered. */
OV_CUSTDB_API AcRxClass* ov_Cust_classDesc(AcRxClass*& classObject, const TCHAR* className);
/* Registers an entity class: parent "AcDbEntity" or the class's host parent, DXF name the
 * class name in upper case, proxy flags 0, the module's application description. When the
 * class is registered already under the same descriptor nothing happens; another class
 * object under the name ends the process (acrx_abort "Class mismatch"). */
OV_CUSTDB_API void ov_Cust_registerClass(AcRxClass*& classObject, const TCHAR* className,
                                         const TCHAR* parentName, int dwgVersion,
                                         AppRxPseudoConstructor create,
                                         AppNameChangeFuncPtr nameChange);

/* A new object of the class from the constructor arguments, or null when the allocation
 * fails. The object is in no database; the caller owns it. */
template <class Entity, class... Args> Entity* ov_Cust_newEntity(Args&&... args) {
    return new (std::nothrow) Entity(std::forward<Args>(args)...);
}

/* The runtime-class members of an entity class: desc, cast, isA, the two forms of rxInit
 * and the create callback; entity objects are never made as arrays. */
#define OV_CUST_DECLARE_MEMBERS(CLASS_NAME)                                                        \
public:                                                                                            \
    static AcRxClass* desc();                                                                      \
    static CLASS_NAME* cast(const AcRxObject* object);                                             \
    AcRxClass* isA() const override;                                                               \
    static void rxInit();                                                                          \
    static void rxInit(AppNameChangeFuncPtr nameChange);                                           \
                                                                                                   \
private:                                                                                           \
    static AcRxClass* gpDesc;                                                                      \
    static AcRxObject* createObject();                                                             \
    void* operator new[](std::size_t) = delete;                                                    \
    void operator delete[](void*) = delete;                                                        \
                                                                                                   \
public:

/* Defines the members declared by OV_CUST_DECLARE_MEMBERS. */
#define OV_CUST_DEFINE_MEMBERS(CLASS_NAME, PARENT_NAME, DWG_VERSION)                               \
    AcRxClass* CLASS_NAME::gpDesc = nullptr;                                                       \
    AcRxClass* CLASS_NAME::desc() {                                                                \
        return ov_Cust_classDesc(gpDesc, _T(#CLASS_NAME));                                         \
    }                                                                                              \
    AcRxClass* CLASS_NAME::isA() const {                                                           \
        return CLASS_NAME::desc();                                                                 \
    }                                                                                              \
    CLASS_NAME* CLASS_NAME::cast(const AcRxObject* object) {                                       \
        return object != nullptr && object->isKindOf(CLASS_NAME::desc())                           \
                   ? const_cast<CLASS_NAME*>(static_cast<const CLASS_NAME*>(object))               \
                   : nullptr;                                                                      \
    }                                                                                              \
    AcRxObject* CLASS_NAME::createObject() {                                                       \
        return ov_Cust_newEntity<CLASS_NAME>();                                                    \
    }                                                                                              \
    void CLASS_NAME::rxInit() {                                                                    \
        rxInit(nullptr);                                                                           \
    }                                                                                              \
    void CLASS_NAME::rxInit(AppNameChangeFuncPtr nameChange) {                                     \
        ov_Cust_registerClass(gpDesc, _T(#CLASS_NAME), _T(PARENT_NAME), DWG_VERSION,               \
                              &CLASS_NAME::createObject, nameChange);                              \
    }

/* One filed field of an entity class: its DXF group and where it lives. Fields are filed in
 * the order of the class's table, in DWG with the filer's call for the kind. */
struct OvCustField {
    enum Kind {
        kUInt8,   // Adesk::UInt8 (the version, DXF group 280)
        kInt16,   // Adesk::Int16
        kBool16,  // bool filed as Int16 1 or 0, read as true for any non-zero value
        kIntAs16, // int (an enumeration) filed as Int16
        kDouble,
        kPoint,
        kVector
    };
    int dxfCode;
    Kind kind;
    void* value;
};

/* The entity part, then the fields in order. Answer the first failure of the entity part,
 * else the filer's status; the reader refuses a non-finite real, point or vector with
 * eDwgCorrupt (the filer keeps that status). */
OV_CUSTDB_API Acad::ErrorStatus ov_Cust_dwgOutFields(const AcDbEntity* entity, AcDbDwgFiler* filer,
                                                     const OvCustField* fields, std::size_t count);
OV_CUSTDB_API Acad::ErrorStatus ov_Cust_dwgInFields(AcDbEntity* entity, AcDbDwgFiler* filer,
                                                    const OvCustField* fields, std::size_t count);
/* The entity part, the subclass marker (group 100) and the fields' groups in order. */
OV_CUSTDB_API Acad::ErrorStatus ov_Cust_dxfOutFields(const AcDbEntity* entity, AcDbDxfFiler* filer,
                                                     const TCHAR* subclass,
                                                     const OvCustField* fields, std::size_t count);
/* The entity part, then the subclass marker (eBadDxfSequence, 52, when the filer is not at
 * it), then the groups of the table in any order: the first other group is pushed back for
 * the next reader and ends the read. A field whose group is missing keeps its value. A
 * non-finite value is refused (eBadDxfSequence with a message). Answers the filer's status. */
OV_CUSTDB_API Acad::ErrorStatus ov_Cust_dxfInFields(AcDbEntity* entity, AcDbDxfFiler* filer,
                                                    const TCHAR* subclass,
                                                    const OvCustField* fields, std::size_t count);

/* The fields alone, as the four calls above file them after the entity part (and, in DXF,
 * the subclass marker): for records that file something of their own in between, such as a
 * version that decides the layout or a curve. The DXF reader starts at the next group and
 * names the subclass in its messages. Each answers the filer's status. */
OV_CUSTDB_API Acad::ErrorStatus
ov_Cust_dwgOutFieldList(AcDbDwgFiler* filer, const OvCustField* fields, std::size_t count);
OV_CUSTDB_API Acad::ErrorStatus
ov_Cust_dwgInFieldList(AcDbDwgFiler* filer, const OvCustField* fields, std::size_t count);
OV_CUSTDB_API Acad::ErrorStatus
ov_Cust_dxfOutFieldList(AcDbDxfFiler* filer, const OvCustField* fields, std::size_t count);
OV_CUSTDB_API Acad::ErrorStatus ov_Cust_dxfInFieldList(AcDbDxfFiler* filer, const TCHAR* subclass,
                                                       const OvCustField* fields,
                                                       std::size_t count);

/* The flag setters of the draw-style words. Each answers the word as it was (sign-extended).
 * ov_Cust_setFlag asserts write on the object and sets (on) or clears the bit;
 * ov_Cust_setFlagInt asserts write and clears for 0, sets for 1 and leaves the word for any
 * other value; ov_Cust_setFlagChoice asserts nothing itself and hands 0 to off, 1 to on. */
OV_CUSTDB_API int ov_Cust_setFlag(AcDbObject* object, Adesk::Int16& word, int bit, bool on);
OV_CUSTDB_API int ov_Cust_setFlagInt(AcDbObject* object, Adesk::Int16& word, int bit, int value);
template <class Object>
int ov_Cust_setFlagChoice(Object* object, Adesk::Int16 word, int value, int (Object::*off)(),
                          int (Object::*on)()) {
    if (value == 0)
        (object->*off)();
    else if (value == 1)
        (object->*on)();
    return word;
}
/* 1 when the bit is set in the word, else 0. */
inline int ov_Cust_flagIsSet(Adesk::Int16 word, int bit) {
    return (word & bit) != 0 ? 1 : 0;
}

/* The stretch move that the line and the solid classes share: no index or a zero offset
 * changes nothing, one index moves that grip (the entity's moveGripPointsAt), several
 * indices translate the whole entity. Answers the status of the move made, else eOk. */
OV_CUSTDB_API Acad::ErrorStatus ov_Cust_moveStretchPointsAt(AcDbEntity* entity,
                                                            const AcDbIntArray& indices,
                                                            const AcGeVector3d& offset);

/* The drawable flags an entity class answers from setAttributes: the traits take the
 * entity's properties, and an invisible entity adds kDrawableIsInvisible to the class's
 * flags, so that the host does not draw it. */
OV_CUSTDB_API Adesk::UInt32 ov_Cust_drawableFlags(AcDbEntity* entity, AcGiDrawableTraits* traits,
                                                  Adesk::UInt32 flags);

/* One line of an entity's listing: its built-in English label (18 characters ending in a
 * colon), the message key that translates it, and the value, of a field kind (8-bit and
 * 16-bit integers print as integers, reals, points and directions in user coordinates). */
struct OvCustListLine {
    const char* label;
    const char* key;
    OvCustField::Kind kind;
    const void* value;
};
/* The label to print: the built-in one, or ov_Msg's translation (format 2 for the first
 * line, 1 for the others) when translate is set. Copied into the buffer of 256 characters,
 * a longer translation cut to 255. */
OV_CUSTDB_API const TCHAR* ov_Cust_listLabel(const OvCustListLine& line, bool first, bool translate,
                                             TCHAR (&buffer)[256]);
/* The listing of an entity class: asserts read, the host's entity part, then one line per
 * entry, labels translated while the start-up application's service "OV_START" is
 * registered. */
OV_CUSTDB_API void ov_Cust_listFields(const AcDbEntity* entity, const OvCustListLine* lines,
                                      std::size_t count);
