/* drawing_files.h - what the binary drawing file and the DXF reader and writer share: the
 * table of header variables, whole-file reading and writing, taking over a database that a
 * reader filled, and the message of the last failure. */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db_database.h"
#include "db_proxy.h"
#include "os_wholefile.h"

namespace ovdb {

/* One header variable: its name ("$LTSCALE"), its value in the database as one DXF group
 * (a new item the caller releases with acutRelRb; null when out of memory), and how a value
 * read from a file is set (eOk, or eInvalidInput / eKeyNotFound for a value the database
 * refuses or a group of the wrong kind). One group each, as DXF readers expect: the current
 * colour goes as its palette index, a true colour as the nearest index. */
struct HeaderVariable {
    const TCHAR* name;
    resbuf* (*get)(AcDbDatabase* database);
    Acad::ErrorStatus (*set)(AcDbDatabase* database, const resbuf* value);
};

/* The header variables the files carry, in file order; count is set. $HANDSEED comes last:
 * it is set after every object has taken its handle. */
const HeaderVariable* headerVariables(size_t& count);
/* The variable of the name, or null. */
const HeaderVariable* findHeaderVariable(const TCHAR* name);

/* A chain of resbufs owned whole (released with acutRelRb). */
struct ChainDeleter {
    void operator()(resbuf* chain) const { acutRelRb(chain); }
};
typedef std::unique_ptr<resbuf, ChainDeleter> Chain;

/* A header variable a file gave (that the host does not model, once kept), with its value as
 * read: kept with the drawing (in the order the file gave them) and written back by both
 * savers. Planar: its points were given without z (written back so). */
struct KeptHeaderVariable {
    std::basic_string<TCHAR> name;
    Chain value;
    bool planar = false;
};
/* The kept header variables of the database, and replacing them. */
const std::vector<KeptHeaderVariable>& keptHeaderVariables(const AcDbDatabase* database);
void keepHeaderVariables(AcDbDatabase* database, std::vector<KeptHeaderVariable> variables);
/* A section of a DXF file the host does not read (ACDSDATA, which holds the bodies of 3D
 * solids from release 2013 on, and any other), kept with the drawing and written back after
 * the OBJECTS section by the DXF writer; drawing files keep it too. Its name, and its groups
 * as DXF text ("code\nvalue\n" each): those of its SECTION record after the name, then its
 * records up to its ENDSEC (texts in UTF-8, as the writer writes them). The handles it names
 * are those of the drawing's objects, which keep their handles. */
struct KeptDxfSection {
    std::string name;
    std::string groups;
};
/* The kept sections of the database in the order read, and replacing them. */
const std::vector<KeptDxfSection>& keptDxfSections(const AcDbDatabase* database);
void keepDxfSections(AcDbDatabase* database, std::vector<KeptDxfSection> sections);
/* True for the header variables a save writes itself whatever a file gave: the format
 * version, its code page and maintenance version, the handle seed, the save's dates and
 * identity and who saved. A file's values of these are not kept. */
bool isSetBySave(const TCHAR* name);
/* Keeps the variables read that the host does not model and a save does not set, in their
 * order (one without a value is left out); a name given twice keeps its last value. */
void keepReadHeaderVariables(AcDbDatabase* database, std::vector<KeptHeaderVariable> read);

/* Groups of the shared entity part in DXF that the host's entities keep as they are. */
const int kDxfShadowMode = 284;
const int kDxfMaterialId = 347;
const int kDxfVisualStyleId = 348;
const int kDxfPlotStyleType = 380;
const int kDxfPlotStyleId = 390;
const int kDxfColorName = 430;
const int kDxfTransparency = 440;

/* DXF groups 50 to 58 hold angles: radians in the database and on the DXF filer,
 * degrees in DXF files. */
inline bool isAngleGroup(int code) {
    return code >= 50 && code <= 58;
}
/* The text of an angle in degrees for a DXF file: the shortest that angleFromDegrees turns
 * back into the same radians. */
std::string degreesText(double radians);
/* The radians of an angle in degrees as written in a DXF file; false when the text is no
 * number. */
bool angleFromDegrees(const std::string& text, double& radians);

/* Records the message of a failure (printf form) and answers the status. */
Acad::ErrorStatus fileError(Acad::ErrorStatus status, const TCHAR* format, ...);
/* Forgets the last message (a read or write starts). */
void clearFileError();

/* Reads a whole file: eOk, eInvalidInput (null or empty name), eFileNotFound or
 * eFileAccessErr, each with its message. */
Acad::ErrorStatus readWholeFile(const TCHAR* fileName, std::string& bytes);
Acad::ErrorStatus readWholeFile(const TCHAR* fileName, std::vector<unsigned char>& bytes);
/* The failure of reading a file, by the errno it met, with its message: eFileNotFound for
 * ENOENT, else eFileAccessErr with the reason. */
Acad::ErrorStatus fileReadError(const TCHAR* fileName, int error);
/* A file written in pieces to take the place of another: the new content is flushed to the
 * disk beside the file and then takes its place, and the previous file is kept as <name>.bak,
 * so a save that fails or is cut off (this object going without commit) leaves the previous
 * file as it was. */
class FileOutput {
public:
    explicit FileOutput(const TCHAR* fileName);
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;
    /* eOk while the file can be written; eInvalidInput (no name) or eFileAccessErr, with its
     * message, when it cannot be made. */
    Acad::ErrorStatus status() const { return m_status; }
    /* Appends size bytes; false when they could not be written (commit then says why). */
    bool write(const void* data, size_t size);
    /* Puts the file in its place: eOk, or the status above, or eFileAccessErr with the reason
     * of a failed write or of the replacement. */
    Acad::ErrorStatus commit();

private:
    const TCHAR* m_fileName;
    std::unique_ptr<ov::os::FileReplacement> m_file;
    std::string m_backup;
    Acad::ErrorStatus m_status = Acad::eOk;
};

/* Writes a whole file through a FileOutput: eOk, eInvalidInput, eFileAccessErr with the
 * reason. */
Acad::ErrorStatus writeWholeFile(const TCHAR* fileName, const void* data, size_t size);

/* Gives target the content of the database a reader filled (groups: the ids of the groups it
 * made), deletes the filled database (with target's old content), records the file name and
 * clears the modification count. */
void takeOver(AcDbDatabase* target, AcDbDatabase* filled, std::vector<AcDbObjectId> groups,
              const TCHAR* fileName);

/* A new proxy (the caller owns it) for an object of the class known names (with the format
 * version its fields were filed in) whose filed fields (what follows the class name) are
 * given: an AcDbProxyEntity when entity, else an AcDbProxyObject, with its shared part read
 * from the fields in the database. Null when the shared part cannot be read. */
AcDbObject* makeProxy(const OvDbProxyData& known, const std::vector<unsigned char>& fields,
                      bool entity, AcDbDatabase* database);
/* A new proxy (the caller owns it) for a DXF record this host cannot read as one of its
 * objects: it keeps the record's name and its groups after the shared part as DXF text
 * ("code\nvalue\n" each), which the DXF writer gives back unchanged and drawing files keep
 * as the proxy's data. The shared part is read into it afterwards (its dxfIn). */
AcDbObject* makeDxfProxy(bool entity, const std::string& recordName, std::string groups);
/* The record name and the kept groups of a proxy that makeDxfProxy made (also after a
 * drawing file kept it); false for other objects. */
bool dxfRecordOf(const AcDbObject* object, std::string& recordName, std::string_view& groups);

/* The bytes a drawing file keeps for an object: for a proxy its original class name, its
 * shared part as it is now and the class's data; for others what ovdb_dwgOutObject writes
 * through a file filer. The object must be open for read. */
Acad::ErrorStatus fileBytes(const AcDbObject* object, AcDbDatabase* database,
                            std::vector<unsigned char>& bytes);

/* Read access to a database object for filing it: opened for read (erased ones too), or
 * used as it is when it is open for write already. Closed again when this goes. */
class OpenForFiling {
public:
    explicit OpenForFiling(AcDbObjectId id);
    ~OpenForFiling();
    OpenForFiling(const OpenForFiling&) = delete;
    OpenForFiling& operator=(const OpenForFiling&) = delete;
    /* eOk with the object, or acdbOpenAcDbObject's status (object null). */
    Acad::ErrorStatus status() const { return m_status; }
    AcDbObject* object() const { return m_object; }

private:
    AcDbObject* m_object = nullptr;
    Acad::ErrorStatus m_status;
    bool m_opened = false;
};

/* Every table id of a database, in DXF order (viewports, linetypes, layers, UCS,
 * applications, blocks), with the DXF table name. */
struct TableOfDatabase {
    const TCHAR* dxfName;
    AcDbObjectId id;
};
std::vector<TableOfDatabase> tablesOf(const AcDbDatabase* database);

} // namespace ovdb
