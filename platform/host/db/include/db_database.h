/* db_database.h - the drawing database: its objects and their handles, the symbol tables
 * and named-objects dictionary it is built with, the header variables, the working
 * database and the user coordinate system matrix. Several databases may live at once;
 * each has its own handles. */
#pragma once

#include "db_dictionary.h"
#include "db_symtab.h"

class AcDbDatabase;

/* Told about the objects of a database: appended (closed for the first time after being
 * added), opened for modify (about to change for the first time in an open session),
 * modified (closed after a change), erased or unerased, and the database going away. The
 * defaults do nothing. */
class OV_HOST_API AcDbDatabaseReactor : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbDatabaseReactor);
    virtual void objectAppended(const AcDbDatabase* database, const AcDbObject* object);
    virtual void objectOpenedForModify(const AcDbDatabase* database, const AcDbObject* object);
    virtual void objectModified(const AcDbDatabase* database, const AcDbObject* object);
    virtual void objectErased(const AcDbDatabase* database, const AcDbObject* object,
                              bool erased = true);
    virtual void goodbye(const AcDbDatabase* database);
};

class OV_HOST_API AcDbDatabase : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbDatabase);
    /* A database with its tables, layer "0", linetypes "ByBlock", "ByLayer" and
     * "Continuous", application "ACAD", blocks *Model_Space and *Paper_Space, viewport
     * "*Active", the named-objects dictionary with "ACAD_GROUP" and the default header. An
     * empty database (buildDefaultDrawing false) has none of these; a drawing reader fills
     * it. */
    explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    /* Deletes every object of the database; ids of it become invalid. */
    ~AcDbDatabase() override;
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;

    /* Adds an object in no database; it stays open for write for the caller to close.
     * eNullObjectPointer, eAlreadyInDb. With a handle (drawing readers) the object takes
     * that handle: eDuplicateKey when another object has it, eInvalidInput for the null handle. */
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object);
    Acad::ErrorStatus addAcDbObject(AcDbObject* object);
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object, AcDbHandle handle);
    /* The id of a handle: eOk, or eKeyNotFound (id null) unless createIfNotFound, which
     * makes an empty slot for an object still to come (drawing readers fill it). */
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                      const AcDbHandle& handle, Adesk::UInt32 reserved = 0);
    /* The next handle to be given out. */
    AcDbHandle handseed() const;
    /* Moves the next handle up to the given one (drawing readers keep the file's seed):
     * eOk, or eInvalidInput (seed unchanged) for a handle below one already in use. */
    Acad::ErrorStatus setHandseed(const AcDbHandle& handle);
    Adesk::Int32 approxNumObjects() const;
    /* Every id of the database in handle order. */
    void getAllObjectIds(AcDbObjectIdArray& ids) const;

    AcDbObjectId blockTableId() const;
    AcDbObjectId layerTableId() const;
    AcDbObjectId linetypeTableId() const;
    AcDbObjectId regAppTableId() const;
    AcDbObjectId UCSTableId() const;
    AcDbObjectId viewportTableId() const;
    AcDbObjectId namedObjectsDictionaryId() const;
    AcDbObjectId groupDictionaryId() const;
    /* Open the tables and dictionaries (acdbOpenObject's statuses). */
    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getUCSTable(AcDbUCSTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getViewportTable(AcDbViewportTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
        return getBlockTable(table, mode);
    }
    Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
        return getLayerTable(table, mode);
    }
    Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) {
        return getLinetypeTable(table, mode);
    }
    Acad::ErrorStatus getSymbolTable(AcDbRegAppTable*& table, AcDb::OpenMode mode) {
        return getRegAppTable(table, mode);
    }
    Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode);
    Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode);
    /* The material dictionary (ACAD_MATERIAL in the named-objects dictionary; a new
     * database holds the materials "ByBlock", "ByLayer" and "Global" there). The id is null
     * when there is none; opening it answers acdbOpenObject's statuses. */
    AcDbObjectId materialDictionaryId() const;
    Acad::ErrorStatus getMaterialDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode);
    /* The id of *Model_Space (null in an empty database). */
    AcDbObjectId modelSpaceId() const;
    /* Records the ids of the tables and dictionaries of a database filled by a reader. */
    void setTableIds(AcDbObjectId blockTable, AcDbObjectId layerTable, AcDbObjectId linetypeTable,
                     AcDbObjectId regAppTable, AcDbObjectId ucsTable, AcDbObjectId viewportTable,
                     AcDbObjectId namedObjects);

    /* Header variables. Setters check their ranges and answer eInvalidInput (value
     * unchanged) outside them; ids must name a record of the right table of this database
     * (eKeyNotFound). */
    AcDbObjectId clayer() const;
    Acad::ErrorStatus setClayer(AcDbObjectId layerId);
    AcDbObjectId celtype() const;
    Acad::ErrorStatus setCeltype(AcDbObjectId linetypeId);
    AcCmEntityColor cecolor() const;
    Acad::ErrorStatus setCecolor(const AcCmEntityColor& color);
    double celtscale() const;
    Acad::ErrorStatus setCeltscale(double scale); // above 0, finite
    double ltscale() const;
    Acad::ErrorStatus setLtscale(double scale); // above 0, finite
    bool dispSilh() const;
    Acad::ErrorStatus setDispSilh(bool silhouettes);
    double facetres() const;
    Acad::ErrorStatus setFacetres(double resolution); // 0.01 to 10
    Adesk::Int16 saveproxygraphics() const;
    Acad::ErrorStatus setSaveproxygraphics(Adesk::Int16 value); // 0 or 1
    Adesk::Int16 lunits() const;
    Acad::ErrorStatus setLunits(Adesk::Int16 units); // 1 to 5
    Adesk::Int16 luprec() const;
    Acad::ErrorStatus setLuprec(Adesk::Int16 precision); // 0 to 8
    Adesk::Int16 aunits() const;
    Acad::ErrorStatus setAunits(Adesk::Int16 units); // 0 to 4
    Adesk::Int16 auprec() const;
    Acad::ErrorStatus setAuprec(Adesk::Int16 precision); // 0 to 8
    Adesk::Int16 pdmode() const;
    Acad::ErrorStatus setPdmode(Adesk::Int16 mode);
    double pdsize() const;
    Acad::ErrorStatus setPdsize(double size); // finite
    bool tilemode() const;
    Acad::ErrorStatus setTilemode(bool tilemode);
    double elevation() const;
    Acad::ErrorStatus setElevation(double elevation); // finite
    AcGePoint3d insbase() const;
    Acad::ErrorStatus setInsbase(const AcGePoint3d& base);
    AcGePoint3d extmin() const;
    AcGePoint3d extmax() const;
    Acad::ErrorStatus setExtmin(const AcGePoint3d& point);
    Acad::ErrorStatus setExtmax(const AcGePoint3d& point);
    /* Recomputes EXTMIN and EXTMAX from the model-space entities that have extents (the
     * empty box, minimum 1e20 and maximum -1e20, when none has); the modification count
     * stays. eNotInDatabase without model space. The best-fit flag is accepted and ignored:
     * extents are always the entities' geometric extents. */
    Acad::ErrorStatus updateExt(bool doBestFit = false);
    /* The current user coordinate system: origin and unit axes (world by default). setUcs
     * refuses axes of zero length or parallel ones (eInvalidInput); the y axis is made
     * perpendicular to the x axis in the plane they span. */
    AcGePoint3d ucsorg() const;
    AcGeVector3d ucsxdir() const;
    AcGeVector3d ucsydir() const;
    Acad::ErrorStatus setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                             const AcGeVector3d& yAxis);

    /* Drawing files (db_files.h has the format and the message of the last failure).
     * readDwgFile and dxfIn read the whole file into a fresh database and take its content
     * over only when everything was read: on success the old content is deleted (ids of it
     * become invalid), on failure the database is left exactly as it was. The sharing mode,
     * code-page flag and password of readDwgFile are accepted as the host takes them; files
     * of this host are read whole and never encrypted. Statuses: eOk, eInvalidInput (null
     * or empty name), eFileNotFound, eFileAccessErr, eBadDwgHeader (not a drawing of this
     * format or version), eDwgCorrupt or the filer's error for bad content; an object of a
     * class that is not registered is read as a proxy of its class, not refused; dxfIn
     * eBadDxfSequence or eInvalidDxfCode for bad DXF. */
    Acad::ErrorStatus readDwgFile(const TCHAR* fileName, int shareMode = 0x20,
                                  bool allowCodePageConversion = false,
                                  const wchar_t* password = nullptr);
    Acad::ErrorStatus dxfIn(const TCHAR* fileName);
    /* saveAs writes the drawing in this host's binary format, dxfOut as ASCII DXF; both
     * record the file name (saveAs also clears the modification count). eOk, eInvalidInput,
     * eFileAccessErr, or the status of an object that could not be filed (the file is then
     * not written). DXF reals are written as the shortest text that reads back as the same
     * number. */
    Acad::ErrorStatus saveAs(const TCHAR* fileName);
    Acad::ErrorStatus dxfOut(const TCHAR* fileName);

    /* The file the database was read from or last saved to (empty text when none). */
    Acad::ErrorStatus getFilename(const TCHAR*& fileName) const;
    void setFilename(const TCHAR* fileName);
    /* For a database read as an external reference: the block record in the host drawing
     * that refers to it (null otherwise). */
    AcDbObjectId xrefBlockId() const;
    void setXrefBlockId(AcDbObjectId blockId);
    /* Changes made since the database was made, read or saved (the DBMOD count). */
    Adesk::UInt32 modificationCount() const;
    void clearModified();

    /* Undo recording of the database's objects (on by default). While it is off, changes
     * are not recorded and cannot be undone. */
    void disableUndoRecording(bool disable);
    bool undoRecording() const;

    /* Database reactors (not owned; adding twice keeps one entry). */
    void addReactor(AcDbDatabaseReactor* reactor) const;
    void removeReactor(AcDbDatabaseReactor* reactor) const;

    struct Impl;
    Impl* impl() const { return m_impl; }

private:
    friend struct DatabaseAccess;
    Impl* m_impl;
};

/* The host's application services: the working database (the one procedures act on by
 * default) and the host program's product name. */
class OV_HOST_API AcDbHostApplicationServices : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcDbHostApplicationServices);
    /* May be null when no drawing is open. */
    AcDbDatabase* workingDatabase() const;
    /* Null allowed. A database that is deleted stops being the working one. */
    void setWorkingDatabase(AcDbDatabase* database);
    /* The host program's product name ("OvHost" unless set); never null. */
    const TCHAR* product() const;
    /* Sets the product name (copied; null restores the default). */
    void setProduct(const TCHAR* name);
};

/* The services object; never null. */
OV_HOST_API AcDbHostApplicationServices* acdbHostApplicationServices();

/* The user coordinate system of the database (the working one for null) as the matrix from
 * UCS to world coordinates; false (matrix unchanged) without a database. */
OV_HOST_API bool acdbUcsMatrix(AcGeMatrix3d& matrix, AcDbDatabase* database = nullptr);

/* Sets the database's DBMOD: 0 counts it unchanged (as a save leaves it), any other value
 * changed (a changed database stays so). Answers the DBMOD it had, 0 or 1; 0 for null. */
OV_HOST_API Adesk::Int16 acdbSetDbmod(AcDbDatabase* database, Adesk::Int16 value);
