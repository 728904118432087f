/* db_object.h - database objects: the open protocol, erasing, ownership, extended data,
 * extension dictionaries, reactors and filing of the part every object shares.
 *
 * An object added to a database belongs to it; the database deletes it. Callers reach it
 * through acdbOpenObject and give it back with close(). An object in no database is plain
 * heap memory owned by whoever made it, and is always open for write. */
#pragma once

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "AcGeMatrix3d.h"
#include "db_boxed.h"
#include "db_ids.h"
#include "rx_resbuf.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class AcDbObject;

namespace ovdb {
struct ObjectSlot;

/* A DXF group an object keeps without using it, to write it back as it was read: its code
 * and the value of its code's type (an integer in number, a real in real, a point in point,
 * a binary chunk in bytes). */
struct KeptDxfGroup {
    short code;
    Adesk::Int64 number;
    AcDbObjectId id;
    std::basic_string<TCHAR> text;
    double real = 0.0;
    AcGePoint3d point = AcGePoint3d::kOrigin;
    std::vector<unsigned char> bytes = {};
};
} // namespace ovdb

/* The filing overrides of a class that files a part of its own after its base class's:
 * DWG and DXF, out and in. */
#define OVDB_FILING_OVERRIDES                                                                      \
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;                            \
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;                                   \
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;                            \
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

/* A transient reactor: told about changes of the objects it is attached to. It is not
 * owned by the objects; detach it before deleting it. */
class OV_HOST_API AcDbObjectReactor : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbObjectReactor);
    /* The object was closed after a change. */
    virtual void modified(const AcDbObject* object);
    /* The object was erased (erasing true) or unerased. */
    virtual void erased(const AcDbObject* object, bool erasing = true);
    /* The object's database is deleting it. */
    virtual void goodbye(const AcDbObject* object);
};

class OV_HOST_API AcDbObject : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbObject);
    ~AcDbObject() override;
    /* Objects made while a drawing file is read take the read's memory, others the heap's
     * (the nothrow form answers null when there is none). Deleting is told the object's
     * size. */
    static void* operator new(size_t bytes);
    static void* operator new(size_t bytes, const std::nothrow_t&) noexcept;
    static void operator delete(void* memory, size_t bytes);
    static void operator delete(void* memory, const std::nothrow_t&) noexcept;

    /* Identity. Null ids and handle, and a null database, for objects in no database. */
    AcDbObjectId objectId() const;
    AcDbObjectId ownerId() const { return m_owner; }
    /* Sets the owner; eOk (the caller keeps the owner's own record of it consistent). */
    virtual Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
    AcDbHandle objectHandle() const;
    void getAcDbHandle(AcDbHandle& handle) const { handle = objectHandle(); }
    AcDbDatabase* database() const;

    /* The open protocol. close answers eOk, or eWasNotOpen for a database object that is not
     * open. Closing after a change tells the object's reactors (modified). */
    Acad::ErrorStatus close();
    /* Read to write: eOk, eWasOpenedForRead when other readers hold it, eNotOpenForRead when
     * it is not open for read, eWasOpenedForWrite when it already is open for write, or the
     * class's own refusal (eOnLockedLayer for an entity on a locked layer). */
    Acad::ErrorStatus upgradeOpen();
    /* Write to read: eOk or eNotOpenForWrite; reactors are told as by close. */
    Acad::ErrorStatus downgradeOpen();
    bool isReadEnabled() const;
    bool isWriteEnabled() const;
    bool isNotifyEnabled() const;
    bool isModified() const { return m_modified; }
    /* Records that the object's graphics changed (it must be open for write; it counts as
     * modified): when it is closed, the drawing's graphics model is told to draw it again
     * (gs_view.h). setModified false takes the record back. */
    void recordGraphicsModified(bool setModified = true);
    bool isModifiedGraphics() const { return m_graphicsModified; }
    bool isNewObject() const { return m_new; }
    bool isErased() const { return m_erased; }
    /* True for the proxies of objects of unregistered classes (db_proxy.h). */
    bool isAProxy() const;
    /* Stops the host (acrx_abort) when a database object is not open for read (write);
     * assertWriteEnabled also records the object as modified. */
    void assertReadEnabled() const;
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
    void assertNotifyEnabled() const;

    /* Erases (or unerases) the object: eOk, eNotOpenForWrite, eWasErased for an erased
     * object and eWasNotErased for unerasing one that is not. Reactors are told at once. */
    Acad::ErrorStatus erase(bool erasing = true);
    /* Exchanges the identities of this object and another database object of the same
     * database: afterwards this object has the other's id, handle and owner and the other
     * this one's. The extended data and the extension dictionary stay with the ids when
     * swapXdata and swapExtDict are set, else with the objects. Both must be open for write
     * (the other is opened here when it is closed): eOk, eNotOpenForWrite, eNotInDatabase,
     * eInvalidInput for another database or the same object, or the other's open status. */
    Acad::ErrorStatus swapIdWith(AcDbObjectId otherId, bool swapXdata = false,
                                 bool swapExtDict = false);

    /* Extended data. xData answers a new copy of the data of one application, or of all when
     * appName is null; each application's part begins with its 1001 group. The caller
     * releases it with acutRelRb; null when there is none. */
    virtual resbuf* xData(const TCHAR* appName = nullptr) const;
    /* Replaces the data of each application named by a 1001 group of the list with the items
     * that follow it; an application without items loses its data. Applications must be
     * registered in the object's database (eKeyNotFound otherwise); groups must be
     * extended-data groups (1000 to 1071) with finite numbers (eInvalidResBuf otherwise: no
     * drawing holds NaN or an infinity). eNotOpenForWrite when
     * the object is not open for write. Nothing changes on failure. */
    virtual Acad::ErrorStatus setXData(const resbuf* list);
    /* Transforms the world positions (1011), displacements (1012), directions (1013),
     * distances (1041) and scale factors (1042) of the extended data. */
    virtual Acad::ErrorStatus xDataTransformBy(const AcGeMatrix3d& transform);

    /* The extension dictionary (null when none). create answers eOk, eAlreadyInDb when
     * there is one, eNotInDatabase for objects in no database. release erases it when it is
     * empty: eOk, or eKeyNotFound when there is none, eInvalidInput when it holds entries. */
    AcDbObjectId extensionDictionary() const {
        return m_rare.get() != nullptr ? m_rare.get()->xdict : AcDbObjectId();
    }
    Acad::ErrorStatus createExtensionDictionary();
    Acad::ErrorStatus releaseExtensionDictionary();

    /* Persistent reactors: database objects (ids) told through their own modified and
     * erased members. Adding twice keeps one entry. */
    void addPersistentReactor(AcDbObjectId reactorId);
    Acad::ErrorStatus removePersistentReactor(AcDbObjectId reactorId);
    bool hasPersistentReactor(AcDbObjectId reactorId) const;
    const AcDbObjectIdArray& persistentReactors() const;
    /* Transient reactors (not owned). */
    void addReactor(AcDbObjectReactor* reactor);
    void removeReactor(AcDbObjectReactor* reactor);
    /* Told when an object this one is a persistent reactor of changes; defaults do nothing.
     * openedForModify comes before the first change after the object was opened for write
     * (the object still holds its old state), modified when it is closed after changes. */
    virtual void openedForModify(const AcDbObject* object);
    virtual void modified(const AcDbObject* object);
    virtual void erased(const AcDbObject* object, bool erasing = true);

    /* Copying: clone makes a new object of the same class (its constructor function) and
     * copies into it through a copy filer; the copy is in no database (null when the class
     * has no constructor function or the copy fails). copyFrom copies the filed state of an
     * object of the same class (eNotThatKindOfClass otherwise); the copy keeps its own
     * identity and owner. */
    AcRxObject* clone() const override;
    Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

    /* Binary filing. The shared part is the owner, the extended data, the persistent
     * reactors and the extension dictionary; classes file their own fields after calling
     * their parent's. Readers answer the filer's error status on bad data. */
    virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
    virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
    /* DXF filing. The shared part is 5 handle, the 102 reactor and extension-dictionary
     * groups and 330 owner, each written when there is something to write. */
    virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
    virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
    /* A whole DXF record: the fields, then the extended data (1001 groups). */
    Acad::ErrorStatus dxfOut(AcDbDxfFiler* filer) const;
    Acad::ErrorStatus dxfIn(AcDbDxfFiler* filer);

protected:
    AcDbObject();
    /* Copies made by classes' copy constructors and assignments: the object part (identity,
     * owner, extended data, reactors, open state) is never copied; a copy starts as a new
     * object in no database and an assignment keeps the target's own. The kept DXF groups
     * are the class's own and are copied. */
    AcDbObject(const AcDbObject& other) : AcDbObject() { copyKeptGroups(other); }
    AcDbObject& operator=(const AcDbObject& other) {
        copyKeptGroups(other);
        return *this;
    }
    /* A class's refusal of write access (checked when opening for write and upgrading). */
    virtual Acad::ErrorStatus writeAccessRefusal() const { return Acad::eOk; }
    /* Called by the database when the object joins it (before it is open to anyone). */
    virtual void addedToDatabase(AcDbDatabase* database) {}
    /* DXF groups of the class's own that it keeps without using them (an entity's shared
     * part); copies of the object take them along. keep replaces them (no storage is made
     * for none). */
    const std::vector<ovdb::KeptDxfGroup>& keptDxfGroups() const;
    void keepDxfGroups(std::vector<ovdb::KeptDxfGroup> kept);
    /* The groups a DXF file gave the SEQEND record that ends the object's vertex or attribute
     * records (record_handles.h), and keeping them (no storage is made for none); copies take
     * them along. */
    const std::vector<ovdb::KeptDxfGroup>& sequenceEndGroups() const;
    void keepSequenceEndGroups(std::vector<ovdb::KeptDxfGroup> groups);

private:
    /* Takes the other's kept DXF groups and SEQEND groups. */
    void copyKeptGroups(const AcDbObject& other) {
        keepDxfGroups(other.keptDxfGroups());
        keepSequenceEndGroups(other.sequenceEndGroups());
    }
    friend struct ovdb::ObjectSlot;
    friend struct ObjectAccess;
    void notifyModified();
    void notifyErased(bool erasing);
    /* Tells each persistent reactor that is not erased, allowing it to read this object. */
    void tellPersistentReactors(const std::function<void(AcDbObject* reactor)>& tell);

    /* Records a change made to the object without opening it for write (its persistent
     * reactors, the owner a dictionary lets go) as a write open records a change (for undo
     * and the drawing's modification count), whether or not the object is open. */
    void recordChangeInPlace();
    /* Sets the persistent reactors (no storage is made for an empty list). */
    void setPersistentReactors(const AcDbObjectIdArray& reactors);
    /* A copy of the transient reactors, for telling them safely while they change. */
    std::vector<AcDbObjectReactor*> transientReactors() const;
    /* The extended data (null for none), and setting it: the object takes the chain, and the
     * one it had is the caller's to release or keep (no storage is made for none). */
    resbuf* xdataChain() const { return m_rare.get() != nullptr ? m_rare.get()->xdata : nullptr; }
    void setXdataChain(resbuf* chain);
    /* Sets the extension dictionary (no storage is made for the null id). */
    void setExtensionDictionary(AcDbObjectId dictionary);

    /* The parts that most objects never have, held together out of line so that a drawing
     * of many plain objects stays small. Never copied whole: see the copy constructor. */
    struct RareParts {
        RareParts() = default;
        RareParts(const RareParts&) = delete;
        RareParts& operator=(const RareParts&) = delete;
        ~RareParts();
        AcDbObjectId xdict;
        resbuf* xdata = nullptr; // owned
        AcDbObjectIdArray persistentReactors;
        std::vector<AcDbObjectReactor*> transientReactors;
        std::vector<ovdb::KeptDxfGroup> keptDxfGroups;
        std::vector<ovdb::KeptDxfGroup> sequenceEndGroups;
    };
    ovdb::Boxed<RareParts> m_rare;
    ovdb::ObjectSlot* m_slot = nullptr;
    AcDbObjectId m_owner;
    int m_readers = 0;
    int m_notifiers = 0;
    bool m_writer = false;
    bool m_modified = false;
    bool m_graphicsModified = false;
    bool m_erased = false;
    bool m_new = true;
};

/* Opens a database object by id: eOk with the object, or eNullObjectId, eInvalidObjectId
 * (stale or unknown id, or an id whose object was never filled in), eWasErased (unless
 * openErased), eWasOpenedForWrite, eWasOpenedForRead (asking write while it is read),
 * the class's refusal (eOnLockedLayer), or eNotThatKindOfClass when the object is not of
 * the class asked for (it is then not opened). The pointer is null on failure. */
OV_HOST_API Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id,
                                                 AcDb::OpenMode mode, bool openErased = false);

/* The object an open gave (status its status) as T: eNotThatKindOfClass, the object closed
 * again, when it is of another class; object is null unless eOk. */
template <class T>
inline Acad::ErrorStatus ovdb_openedAs(AcDbObject* opened, Acad::ErrorStatus status, T*& object) {
    object = nullptr;
    if (status != Acad::eOk)
        return status;
    object = T::cast(opened);
    if (object == nullptr) {
        opened->close();
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}

template <class T>
inline Acad::ErrorStatus acdbOpenObject(T*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                        bool openErased = false) {
    AcDbObject* opened = nullptr;
    const Acad::ErrorStatus status = acdbOpenAcDbObject(opened, id, mode, openErased);
    return ovdb_openedAs(opened, status, object);
}
