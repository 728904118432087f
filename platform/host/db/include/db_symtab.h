/* db_symtab.h - symbol tables and their records: blocks (with *Model_Space and
 * *Paper_Space), layers, linetypes, registered applications, user coordinate systems and
 * viewports. Record names are unique in a table without regard to case. */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db_entity.h"

namespace AcDb {
/* The state of an external reference's block: not one, its drawing read, unloaded, shown by
 * no reference, its file not found, or its file found but not readable as a drawing (or a
 * drawing that would attach itself). */
enum XrefStatus {
    kXrfNotAnXref = 0,
    kXrfResolved = 1,
    kXrfUnloaded = 2,
    kXrfUnreferenced = 3,
    kXrfFileNotFound = 4,
    kXrfUnresolved = 5,
};
} // namespace AcDb

class OV_HOST_API AcDbSymbolTableRecord : public AcDbObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbSymbolTableRecord);
    /* The name as a new text (malloc; the caller frees it). */
    Acad::ErrorStatus getName(TCHAR*& name) const;
    /* The name, kept by the record (valid until it is renamed or deleted). */
    Acad::ErrorStatus getName(const TCHAR*& name) const;
    /* Renames the record: eInvalidKey for a name acdbSNValid refuses, eDuplicateRecordName
     * when another record of its table has the name. */
    Acad::ErrorStatus setName(const TCHAR* name);
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    /* DXF: after the object part 100 "AcDbSymbolTableRecord", 100 with the record's class
     * name ("AcDbLayerTableRecord"...) and 2 name; the record classes' own groups follow,
     * then the groups of a file that the class does not read, kept as they were read
     * (keptDxfGroups; drawing files keep them too). The reader needs both markers and the
     * name (eBadDxfSequence with a message). */
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

protected:
    AcDbSymbolTableRecord();
    /* A record joining a database may sit under an id a table already lists: the tables'
     * name indices are rebuilt. */
    void addedToDatabase(AcDbDatabase* database) override;

private:
    friend struct ObjectAccess;
    std::basic_string<TCHAR> m_name;
};

class AcDbSymbolTableIterator;

class OV_HOST_API AcDbSymbolTable : public AcDbObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbSymbolTable);
    AcDbSymbolTable(const AcDbSymbolTable&) = delete;
    AcDbSymbolTable& operator=(const AcDbSymbolTable&) = delete;
    ~AcDbSymbolTable() override;
    /* The id of a record by name: eOk, eKeyNotFound (erased records too, unless getErased),
     * eInvalidKey for null. */
    Acad::ErrorStatus getAt(const TCHAR* name, AcDbObjectId& id, bool getErased = false) const;
    /* Opens the record of the name (acdbOpenObject's statuses and eKeyNotFound). */
    Acad::ErrorStatus getAt(const TCHAR* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                            bool openErased = false) const;
    bool has(const TCHAR* name) const;
    bool has(AcDbObjectId id) const;
    /* Adds a record that is in no database yet: it joins the table's database (and stays
     * open for write for the caller to close). eNotOpenForWrite, eNotInDatabase for a table
     * in none, eAlreadyInDb, eNotThatKindOfClass for a record of another
     * table, eInvalidKey for a missing or invalid name, eDuplicateRecordName. */
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);
    Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
    /* A new iterator over the records in the order they were added (the caller deletes
     * it). */
    Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    const AcDbObjectIdArray& recordIds() const { return m_records; }
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;

protected:
    AcDbSymbolTable();
    /* The record class the table holds. */
    virtual AcRxClass* recordClass() const = 0;

private:
    friend class AcDbSymbolTableRecord;
    friend struct ObjectAccess;
    /* The records by the hash of their names, which getAt looks up (symtab.cpp). */
    struct NameIndex;
    AcDbObjectIdArray m_records;
    std::unique_ptr<NameIndex> m_names;
};

/* Walks a list of ids forwards or backwards, passing over erased objects when asked. */
class OV_HOST_API OvDbIdWalk {
public:
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);

protected:
    explicit OvDbIdWalk(const AcDbObjectIdArray& ids) : m_ids(ids) {}
    /* The current id; null when done. */
    AcDbObjectId current() const { return done() ? AcDbObjectId() : m_ids[m_index]; }

private:
    void skip(bool forward, bool skipDeleted);
    AcDbObjectIdArray m_ids;
    int m_index = 0;
};

class OV_HOST_API AcDbSymbolTableIterator : public OvDbIdWalk {
public:
    /* eOk, or eInvalidInput when done. */
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
    Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                bool openErased = false) const;

private:
    friend class AcDbSymbolTable;
    explicit AcDbSymbolTableIterator(const AcDbObjectIdArray& ids) : OvDbIdWalk(ids) {}
};

class AcDbBlockTableRecordIterator;
class AcDbBlockReferenceIdIterator;
class AcDbDatabase;

class OV_HOST_API AcDbBlockTableRecord : public AcDbSymbolTableRecord {
public:
    OV_RX_DECLARE_MEMBERS(AcDbBlockTableRecord);
    AcDbBlockTableRecord();
    /* Deletes the drawing of an external reference read for it (db_xref.h). */
    ~AcDbBlockTableRecord() override;
    /* Appends an entity that is in no database yet: it joins the block's database with the
     * block as owner and stays open for write. eNotOpenForWrite, eNotInDatabase,
     * eAlreadyInDb, eNullObjectPointer. */
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
    /* A new iterator over the entities in the order they were appended (caller deletes). The
     * block of a resolved external reference shows the model space of its drawing: its
     * iterator walks those entities (entityIds stays the block's own, empty list). */
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    const AcDbObjectIdArray& entityIds() const { return m_entities; }
    bool isLayout() const;
    AcGePoint3d origin() const { return m_origin; }
    Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
    /* External references: the path of the referenced drawing and its database. */
    const TCHAR* pathName() const { return m_path.c_str(); }
    Acad::ErrorStatus setPathName(const TCHAR* path);
    bool isFromExternalReference() const { return !m_path.empty(); }
    /* An external reference attached as an overlay (not seen through other drawings). */
    bool isFromOverlayReference() const { return isFromExternalReference() && m_overlaid; }
    Acad::ErrorStatus setOverlaid(bool overlaid = true);
    /* A new iterator over the ids of the block references of this block in its database
     * (the caller deletes it): eOk, or eNotInDatabase. */
    Acad::ErrorStatus newBlockReferenceIdIterator(AcDbBlockReferenceIdIterator*& iterator) const;
    /* The drawing of an external reference as it was read (db_xref.h attaches, reloads and
     * resolves them): null unless resolved; with includeUnresolved, the empty drawing an
     * unresolved reference holds too. */
    AcDbDatabase* xrefDatabase(bool includeUnresolved = false) const;
    /* Shows a database the caller keeps as the reference's drawing (resolved; null: none). */
    void setXrefDatabase(AcDbDatabase* database);
    AcDb::XrefStatus xrefStatus() const;
    bool isResolved() const { return xrefStatus() == AcDb::kXrfResolved; }
    bool isUnloaded() const { return xrefStatus() == AcDb::kXrfUnloaded; }
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    /* DXF: the record's groups are kept as read (symtab_dxf.cpp). */
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    friend struct ObjectAccess;
    AcDbObjectIdArray m_entities;
    AcGePoint3d m_origin;
    std::basic_string<TCHAR> m_path;
    AcDbDatabase* m_xrefDatabase = nullptr;
    std::unique_ptr<AcDbDatabase> m_ownedXref;
    AcDb::XrefStatus m_xrefStatus = AcDb::kXrfUnresolved;
    bool m_overlaid = false;
    // The handles a DXF file gave the BLOCK and ENDBLK records around the block's entities
    // (no objects here), written back while no other record has them; null when none.
    AcDbHandle m_beginHandle;
    AcDbHandle m_endHandle;
    // The groups of the BLOCK and ENDBLK records the host does not model (their layer, a
    // description, flag bits ...), kept as a DXF file gave them and written back.
    std::vector<ovdb::KeptDxfGroup> m_beginGroups;
    std::vector<ovdb::KeptDxfGroup> m_endGroups;
};

class OV_HOST_API AcDbBlockTableRecordIterator : public OvDbIdWalk {
public:
    /* eOk, or eInvalidInput when done. */
    Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
    Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                bool openErased = false) const;

private:
    friend class AcDbBlockTableRecord;
    explicit AcDbBlockTableRecordIterator(const AcDbObjectIdArray& ids) : OvDbIdWalk(ids) {}
};

class OV_HOST_API AcDbLayerTableRecord : public AcDbSymbolTableRecord {
public:
    OV_RX_DECLARE_MEMBERS(AcDbLayerTableRecord);
    AcDbLayerTableRecord();
    AcCmEntityColor color() const { return m_color; }
    Adesk::Int16 colorIndex() const { return m_color.colorIndex(); }
    void setColor(const AcCmEntityColor& color);
    /* 1 to 255 (eInvalidInput otherwise). */
    Acad::ErrorStatus setColorIndex(Adesk::Int16 index);
    bool isOff() const { return m_off; }
    void setIsOff(bool off);
    bool isFrozen() const { return m_frozen; }
    Acad::ErrorStatus setIsFrozen(bool frozen);
    bool isLocked() const { return m_locked; }
    void setIsLocked(bool locked);
    AcDbObjectId linetypeObjectId() const { return m_linetype; }
    Acad::ErrorStatus setLinetypeObjectId(AcDbObjectId id);
    /* False for a layer whose entities are not plotted (DXF 290). */
    bool isPlottable() const { return m_plottable; }
    Acad::ErrorStatus setIsPlottable(bool plottable);
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    AcCmEntityColor m_color;
    bool m_off = false;
    bool m_frozen = false;
    bool m_locked = false;
    bool m_plottable = true;
    AcDbObjectId m_linetype;
};

class OV_HOST_API AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
public:
    OV_RX_DECLARE_MEMBERS(AcDbLinetypeTableRecord);
    AcDbLinetypeTableRecord();
    const TCHAR* comments() const { return m_comments.c_str(); }
    Acad::ErrorStatus setComments(const TCHAR* comments);
    double patternLength() const { return m_patternLength; }
    Acad::ErrorStatus setPatternLength(double length);
    /* The dash pattern: up to kMaxDashes lengths, a dash above 0, a gap below, a dot 0. No
     * dashes: a continuous line. setNumDashes keeps the first dashes, new ones are 0;
     * eInvalidInput for a count or index out of range or a length that is not finite. */
    static const int kMaxDashes = 12;
    int numDashes() const { return int(m_dashes.size()); }
    Acad::ErrorStatus setNumDashes(int count);
    double dashLengthAt(int index) const;
    Acad::ErrorStatus setDashLengthAt(int index, double length);
    /* Drawing files keep the dashes in their header (dwgfile.cpp), so that the record reads
     * as it did before dashes were kept; every other filer files them with the record. */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    /* DXF 3 comments, 72 alignment 65 ('A'), 73 the number of dashes, 40 pattern length (0
     * or above), then each dash as 49 its length and 74 its kind (0, a plain dash). Complex
     * dashes read from other programs' files (74 not 0, with their shape or text groups 75,
     * 340, 46, 50, 44, 45 and 9) keep their length only. */
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    std::basic_string<TCHAR> m_comments;
    double m_patternLength = 0.0;
    std::vector<double> m_dashes;
};

class OV_HOST_API AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
public:
    OV_RX_DECLARE_MEMBERS(AcDbRegAppTableRecord);
    AcDbRegAppTableRecord();
    /* DXF: the record's groups are kept as read (symtab_dxf.cpp). */
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
};

class OV_HOST_API AcDbUCSTableRecord : public AcDbSymbolTableRecord {
public:
    OV_RX_DECLARE_MEMBERS(AcDbUCSTableRecord);
    AcDbUCSTableRecord();
    AcGePoint3d origin() const { return m_origin; }
    AcGeVector3d xAxis() const { return m_xAxis; }
    AcGeVector3d yAxis() const { return m_yAxis; }
    void setOrigin(const AcGePoint3d& origin);
    void setXAxis(const AcGeVector3d& axis);
    void setYAxis(const AcGeVector3d& axis);
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    /* DXF 70 flags (0), 10 origin, 11 x axis, 12 y axis. */
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    AcGePoint3d m_origin;
    AcGeVector3d m_xAxis{1.0, 0.0, 0.0};
    AcGeVector3d m_yAxis{0.0, 1.0, 0.0};
};

class OV_HOST_API AcDbViewportTableRecord : public AcDbSymbolTableRecord {
public:
    OV_RX_DECLARE_MEMBERS(AcDbViewportTableRecord);
    AcDbViewportTableRecord();
    AcGePoint3d centerPoint() const { return m_center; }
    AcGePoint3d target() const { return m_target; }
    AcGeVector3d viewDirection() const { return m_direction; }
    double height() const { return m_height; }
    double width() const { return m_width; }
    void setCenterPoint(const AcGePoint3d& center);
    void setTarget(const AcGePoint3d& target);
    void setViewDirection(const AcGeVector3d& direction);
    /* Sizes of 0 or below answer eInvalidInput. */
    Acad::ErrorStatus setHeight(double height);
    Acad::ErrorStatus setWidth(double width);
    /* The number of the window that shows the viewport: the "*Active" record is the one
     * tiled viewport, number 2; other records show in none (-1). */
    Adesk::Int16 number() const;
    /* The visual style the viewport shows (null for the host's default). It is kept while
     * the drawing is open; the savers do not write it (a 348 group read from DXF is kept with
     * the record's kept groups and written back as read, without setting it). */
    AcDbObjectId visualStyle() const;
    Acad::ErrorStatus setVisualStyle(AcDbObjectId visualStyleId);
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    /* DXF 70 flags (0), 12 centre, 16 view direction, 17 target, 40 height, 41 width over
     * height; sizes of 0 or below are refused. */
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    AcGePoint3d m_center;
    AcGePoint3d m_target;
    AcGeVector3d m_direction{0.0, 0.0, 1.0};
    double m_height = 10.0;
    double m_width = 10.0;
    AcDbObjectId m_visualStyle;
};

#define OV_DB_DECLARE_TABLE(TABLE, RECORD)                                                         \
    class OV_HOST_API TABLE : public AcDbSymbolTable {                                             \
    public:                                                                                        \
        OV_RX_DECLARE_MEMBERS(TABLE);                                                              \
        TABLE();                                                                                   \
        Acad::ErrorStatus getAt(const TCHAR* name, AcDbObjectId& id,                               \
                                bool getErased = false) const {                                    \
            return AcDbSymbolTable::getAt(name, id, getErased);                                    \
        }                                                                                          \
        Acad::ErrorStatus getAt(const TCHAR* name, RECORD*& record, AcDb::OpenMode mode,           \
                                bool openErased = false) const;                                    \
                                                                                                   \
    protected:                                                                                     \
        AcRxClass* recordClass() const override { return RECORD::desc(); }                         \
    }

OV_DB_DECLARE_TABLE(AcDbBlockTable, AcDbBlockTableRecord);
OV_DB_DECLARE_TABLE(AcDbLayerTable, AcDbLayerTableRecord);
OV_DB_DECLARE_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord);
OV_DB_DECLARE_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord);
OV_DB_DECLARE_TABLE(AcDbUCSTable, AcDbUCSTableRecord);
OV_DB_DECLARE_TABLE(AcDbViewportTable, AcDbViewportTableRecord);

/* Names of the two layout blocks. */
#define ACDB_MODEL_SPACE _T("*Model_Space")
#define ACDB_PAPER_SPACE _T("*Paper_Space")
