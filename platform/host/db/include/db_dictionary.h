/* db_dictionary.h - database dictionaries (owners of named objects, keys compared without
 * regard to case), extension records holding result-buffer chains, and groups. */
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "db_entity.h"
#include "rx_dictionary.h"

class AcDbDictionaryIterator;

class OV_HOST_API AcDbDictionary : public AcDbObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbDictionary);
    AcDbDictionary();
    AcDbDictionary(const AcDbDictionary&) = delete;
    AcDbDictionary& operator=(const AcDbDictionary&) = delete;

    /* The id under the key: eOk, eKeyNotFound (also for an erased object), eInvalidKey for
     * null. */
    Acad::ErrorStatus getAt(const TCHAR* key, AcDbObjectId& id) const;
    /* Opens the object under the key (acdbOpenObject's statuses, eKeyNotFound). */
    Acad::ErrorStatus getAt(const TCHAR* key, AcDbObject*& object, AcDb::OpenMode mode) const;
    /* The key of an entry as a new text (malloc; the caller frees it): eOk or
     * eKeyNotFound. */
    Acad::ErrorStatus nameAt(AcDbObjectId id, TCHAR*& key) const;
    bool has(const TCHAR* key) const;
    bool has(AcDbObjectId id) const;
    /* Entries whose objects are not erased. */
    Adesk::UInt32 numEntries() const;

    /* Puts an object under the key and answers its id. The dictionary must be open for write
     * and in a database; an object in no database joins it (and stays open for write for
     * the caller to close), one already in the database must not be open (its owner becomes
     * this dictionary). A key "*A" or "*" gets a fresh anonymous key "*A<n>"; an existing key
     * has its old object erased and replaced. eNotOpenForWrite, eNotInDatabase,
     * eInvalidKey (null or empty), eNullObjectPointer. */
    Acad::ErrorStatus setAt(const TCHAR* key, AcDbObject* object, AcDbObjectId& id);
    /* Takes an entry out (the object keeps living; its owner becomes null): eOk,
     * eKeyNotFound, eNotOpenForWrite. */
    Acad::ErrorStatus remove(const TCHAR* key);
    Acad::ErrorStatus remove(const TCHAR* key, AcDbObjectId& id);
    Acad::ErrorStatus remove(AcDbObjectId id);
    /* Renames an entry; false when the old key is missing, the new one is taken by another
     * entry, is empty, or the dictionary is not open for write. */
    bool setName(const TCHAR* oldKey, const TCHAR* newKey);
    /* A new iterator (the caller deletes it): by key, or in the order of addition. */
    AcDbDictionaryIterator* newIterator(AcRx::DictIterType type = AcRx::kDictSorted) const;

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

    struct KeyLess {
        bool operator()(const std::basic_string<TCHAR>& a, const std::basic_string<TCHAR>& b) const;
    };

private:
    friend class AcDbDictionaryIterator;
    friend class AcDbGroup;
    friend struct ObjectAccess;
    using Entries = std::map<std::basic_string<TCHAR>, AcDbObjectId, KeyLess>;
    /* Where an object is held: its place in the order of addition and its entry, so that
     * an object's key is found without walking every entry. */
    struct Place {
        Adesk::UInt32 added = 0;
        Entries::iterator entry;
    };
    /* Gives a copy of the key the object is held under (the last one set, where it is held
     * under two), to be freed with free(); eKeyNotFound when it is not held. Reads only the
     * keys: the dictionary need not be open. */
    Acad::ErrorStatus copyKeyOf(AcDbObjectId id, TCHAR*& key) const;
    /* The places rebuilt after the entries were read whole, in the order of their keys. */
    void placeEntries();
    Entries m_entries;
    std::map<AcDbObjectId, Place> m_order;
    Adesk::UInt32 m_added = 0;
    Adesk::UInt32 m_anonymous = 0;
    // The flags a DXF file gives, kept as read (kNotGiven when it gives none): the entries
    // are hard-owned (280, 1), and how copies merge entries of one key (281).
    static const Adesk::Int16 kNotGiven = INT16_MIN;
    Adesk::Int16 m_hardOwner = kNotGiven;
    Adesk::Int16 m_cloning = kNotGiven;
};

/* Walks a dictionary over the entries present when it was made; entries removed or erased
 * since (also the current one) are skipped, so erasing while walking is safe. */
class OV_HOST_API AcDbDictionaryIterator {
public:
    /* The key and id of the current entry; null text and null id when done. */
    const TCHAR* name() const;
    AcDbObjectId objectId() const;
    Acad::ErrorStatus getObject(AcDbObject*& object, AcDb::OpenMode mode);
    bool done() const;
    bool next();

private:
    friend class AcDbDictionary;
    AcDbDictionaryIterator(const AcDbDictionary* dictionary, AcRx::DictIterType type);
    void skipGone();
    AcDbObjectId m_dictionary;
    std::vector<std::pair<std::basic_string<TCHAR>, AcDbObjectId>> m_entries;
    size_t m_position = 0;
};

/* An extension record: a chain of result buffers kept for an application. */
class OV_HOST_API AcDbXrecord : public AcDbObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbXrecord);
    AcDbXrecord();
    ~AcDbXrecord() override;
    AcDbXrecord(const AcDbXrecord&) = delete;
    AcDbXrecord& operator=(const AcDbXrecord&) = delete;
    /* A new copy of the chain (the caller releases it with acutRelRb; null when empty). */
    Acad::ErrorStatus rbChain(resbuf** chain, AcDbDatabase* database = nullptr) const;
    /* Replaces the chain with a copy of the given one. Every item must carry a DXF group
     * code below 1000 (eInvalidResBuf; nothing changes). */
    Acad::ErrorStatus setFromRbChain(const resbuf& chain, AcDbDatabase* database = nullptr);
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    /* DXF 100 "AcDbXrecord", 280 the cloning flag (1), then the chain; the reader takes a
     * first 280 group as the flag. */
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    resbuf* m_chain = nullptr;
};

/* A named set of entities, kept in the group dictionary. Members carry the group as a
 * persistent reactor. */
class OV_HOST_API AcDbGroup : public AcDbObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbGroup);
    explicit AcDbGroup(const TCHAR* description = nullptr, bool selectable = true);
    AcDbGroup(const AcDbGroup&) = delete;
    AcDbGroup& operator=(const AcDbGroup&) = delete;

    const TCHAR* description() const { return m_description.c_str(); }
    Acad::ErrorStatus setDescription(const TCHAR* description);
    bool isSelectable() const { return m_selectable; }
    Acad::ErrorStatus setSelectable(bool selectable);
    /* The group's key in its dictionary (malloc copy): eOk or eKeyNotFound. */
    Acad::ErrorStatus getName(TCHAR*& name) const;
    bool isAnonymous() const;

    /* Membership. The group must be open for write and in a database, the member an entity
     * of the same database: eOk, eAlreadyInGroup, eNotInGroup, eNotOpenForWrite,
     * eNotInDatabase, eInvalidInput (another database, not an entity, a bad index),
     * eNullObjectId. */
    Acad::ErrorStatus append(AcDbObjectId id);
    Acad::ErrorStatus append(const AcDbObjectIdArray& ids);
    Acad::ErrorStatus prepend(AcDbObjectId id);
    Acad::ErrorStatus insertAt(Adesk::UInt32 index, AcDbObjectId id);
    Acad::ErrorStatus remove(AcDbObjectId id);
    Acad::ErrorStatus removeAt(Adesk::UInt32 index);
    Acad::ErrorStatus clear();
    bool has(const AcDbEntity* entity) const;
    /* Members whose objects are not erased, in group order. */
    Adesk::UInt32 numEntities() const;
    Adesk::UInt32 allEntityIds(AcDbObjectIdArray& ids) const;
    Acad::ErrorStatus getIndex(AcDbObjectId id, Adesk::UInt32& index) const;

    /* Filing: description, selectable flag and members (DXF 300, 70 anonymous, 71, 340 per
     * member). A drawing file lists only the members that are not erased; undo and copies
     * keep every member. */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    friend struct ObjectAccess;
    Acad::ErrorStatus checkMember(AcDbObjectId id) const;
    /* The members filed: to a drawing file those not erased, otherwise all. */
    AcDbObjectIdArray filedMembers(bool toFile) const;
    std::basic_string<TCHAR> m_description;
    bool m_selectable = true;
    AcDbObjectIdArray m_members;
};
