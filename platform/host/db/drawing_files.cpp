/* drawing_files.cpp - what both drawing file formats share: the header variables as DXF
 * groups (one table drives writing and reading of both formats), whole-file input and
 * output, taking over a database a reader filled, and the message of the last failure. */
#include "drawing_files.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "db_files.h"
#include "db_internal.h"
#include "os_crt.h"
#include "os_path.h"
#include "os_wholefile.h"

namespace {

// A function-local static, so every caller shares one message: fileError sets it, clearFileError
// empties it and ovdb_lastFileError reads it.
ovdb::tstring& lastMessage() {
    static ovdb::tstring message;
    return message;
}

// Null-safe, so the setters below can test a missing value and a wrong group code with one call.
bool isCode(const resbuf* value, int code) {
    return value != nullptr && value->restype == code;
}

// A single code-10 group holding x, y and z; the trailing 0 ends acutBuildList's argument list.
resbuf* pointItem(const AcGePoint3d& point) {
    double xyz[3] = {point.x, point.y, point.z};
    return acutBuildList(10, xyz, 0);
}

// Assumes a non-null point group; every caller checks isCode(value, 10) first.
AcGePoint3d pointOf(const resbuf* value) {
    return AcGePoint3d(value->resval.rpoint[0], value->resval.rpoint[1], value->resval.rpoint[2]);
}

/* The name of a table record, or the empty text for none. */
resbuf* nameItem(int code, AcDbObjectId id) {
    // An id that is null, or that is not a symbol table record, gets the empty name.
    auto* record = AcDbSymbolTableRecord::cast(ovdb::peek(id));
    return acutBuildList(code, record != nullptr ? ObjectAccess::name(record) : _T(""), 0);
}

/* The id of a record by name in a table; the empty name leaves *id as it is. */
Acad::ErrorStatus findRecord(AcDbObjectId tableId, const resbuf* value, int code,
                             AcDbObjectId* id) {
    // Four outcomes: a wrong group code gives eInvalidInput, the empty name gives eOk with *id
    // untouched, a missing table gives eKeyNotFound, and otherwise the result is getAt's status,
    // which fills *id when the name is found.
    if (!isCode(value, code))
        return Acad::eInvalidInput;
    if (value->resval.rstring[0] == 0)
        return Acad::eOk;
    auto* table = AcDbSymbolTable::cast(ovdb::peek(tableId));
    return table != nullptr ? table->getAt(value->resval.rstring, *id) : Acad::eKeyNotFound;
}

/* Sets one axis of the user coordinate system. While the axes are read one after the
 * other, the new x axis may be parallel to the old y axis: any axis across it stands in
 * until $UCSYDIR comes. */
Acad::ErrorStatus setUcsAxis(AcDbDatabase* d, const resbuf* value, bool xAxis) {
    if (!isCode(value, 10))
        return Acad::eInvalidInput;
    AcGeVector3d axis = pointOf(value).asVector();
    // The y axis is set against the current x axis.
    if (!xAxis)
        return d->setUcs(d->ucsorg(), d->ucsxdir(), axis);
    // First try the new x axis with the current y axis. If setUcs refuses, say old y (0,1,0) with
    // new x (0,1,0), then a perpendicular of the new x is used as y until the $UCSYDIR setter
    // replaces it.
    if (d->setUcs(d->ucsorg(), axis, d->ucsydir()) == Acad::eOk)
        return Acad::eOk;
    return d->setUcs(d->ucsorg(), axis, axis.perpVector());
}

// Each macro expands to one HeaderVariable initializer: a getter that builds one group and a
// setter that rejects any other group code. Reals use code 40, shorts and booleans code 70 and
// points code 10. The captureless lambdas convert to the plain function pointers of
// HeaderVariable.
#define OV_REAL_VARIABLE(NAME, GET, SET)                                                           \
    {                                                                                              \
        _T(NAME), [](AcDbDatabase* d) { return acutBuildList(40, d->GET(), 0); },                  \
            [](AcDbDatabase* d, const resbuf* v) {                                                 \
                return isCode(v, 40) ? d->SET(v->resval.rreal) : Acad::eInvalidInput;              \
            }                                                                                      \
    }
// The value read is cast to Adesk::Int16, so an integer outside that range is cut down, not
// refused.
#define OV_SHORT_VARIABLE(NAME, GET, SET)                                                          \
    {                                                                                              \
        _T(NAME), [](AcDbDatabase* d) { return acutBuildList(70, (int)d->GET(), 0); },             \
            [](AcDbDatabase* d, const resbuf* v) {                                                 \
                return isCode(v, 70) ? d->SET((Adesk::Int16)v->resval.rint) : Acad::eInvalidInput; \
            }                                                                                      \
    }
// Written as 1 or 0; on reading, any non-zero value counts as true.
#define OV_BOOL_VARIABLE(NAME, GET, SET)                                                           \
    {                                                                                              \
        _T(NAME), [](AcDbDatabase* d) { return acutBuildList(70, d->GET() ? 1 : 0, 0); },          \
            [](AcDbDatabase* d, const resbuf* v) {                                                 \
                return isCode(v, 70) ? d->SET(v->resval.rint != 0) : Acad::eInvalidInput;          \
            }                                                                                      \
    }
#define OV_POINT_VARIABLE(NAME, GET, SET)                                                          \
    {                                                                                              \
        _T(NAME), [](AcDbDatabase* d) { return pointItem(d->GET()); },                             \
            [](AcDbDatabase* d, const resbuf* v) {                                                 \
                return isCode(v, 10) ? d->SET(pointOf(v)) : Acad::eInvalidInput;                   \
            }                                                                                      \
    }

// The entries' order is the order both formats write and read them, so $HANDSEED must stay last.
const ovdb::HeaderVariable kVariables[] = {
    OV_POINT_VARIABLE("$INSBASE", insbase, setInsbase),
    OV_POINT_VARIABLE("$EXTMIN", extmin, setExtmin),
    OV_POINT_VARIABLE("$EXTMAX", extmax, setExtmax),
    {_T("$CLAYER"), [](AcDbDatabase* d) { return nameItem(8, d->clayer()); },
     [](AcDbDatabase* d, const resbuf* v) {
         // The lookup starts from the current layer, so an empty name keeps it. setClayer is
         // called only when the name found is a different layer.
         AcDbObjectId id = d->clayer();
         Acad::ErrorStatus status = findRecord(d->layerTableId(), v, 8, &id);
         return status != Acad::eOk || id == d->clayer() ? status : d->setClayer(id);
     }},
    {_T("$CELTYPE"), [](AcDbDatabase* d) { return nameItem(6, d->celtype()); },
     [](AcDbDatabase* d, const resbuf* v) {
         AcDbObjectId id = d->celtype();
         Acad::ErrorStatus status = findRecord(d->linetypeTableId(), v, 6, &id);
         return status != Acad::eOk || id == d->celtype() ? status : d->setCeltype(id);
     }},
    {_T("$CECOLOR"),
     [](AcDbDatabase* d) { return acutBuildList(62, (int)d->cecolor().colorIndex(), 0); },
     [](AcDbDatabase* d, const resbuf* v) {
         // Only the palette index travels; an index that setColorIndex refuses is reported as
         // eInvalidInput.
         AcCmEntityColor color;
         if (!isCode(v, 62) || color.setColorIndex(v->resval.rint) != Acad::eOk)
             return Acad::eInvalidInput;
         return d->setCecolor(color);
     }},
    OV_REAL_VARIABLE("$CELTSCALE", celtscale, setCeltscale),
    OV_REAL_VARIABLE("$LTSCALE", ltscale, setLtscale),
    OV_BOOL_VARIABLE("$DISPSILH", dispSilh, setDispSilh),
    OV_REAL_VARIABLE("$FACETRES", facetres, setFacetres),
    OV_SHORT_VARIABLE("$PROXYGRAPHICS", saveproxygraphics, setSaveproxygraphics),
    OV_SHORT_VARIABLE("$LUNITS", lunits, setLunits),
    OV_SHORT_VARIABLE("$LUPREC", luprec, setLuprec),
    OV_SHORT_VARIABLE("$AUNITS", aunits, setAunits),
    OV_SHORT_VARIABLE("$AUPREC", auprec, setAuprec),
    OV_SHORT_VARIABLE("$PDMODE", pdmode, setPdmode),
    OV_REAL_VARIABLE("$PDSIZE", pdsize, setPdsize),
    OV_BOOL_VARIABLE("$TILEMODE", tilemode, setTilemode),
    OV_REAL_VARIABLE("$ELEVATION", elevation, setElevation),
    {_T("$UCSORG"), [](AcDbDatabase* d) { return pointItem(d->ucsorg()); },
     [](AcDbDatabase* d, const resbuf* v) {
         // Moves the origin and keeps both current axes.
         return isCode(v, 10) ? d->setUcs(pointOf(v), d->ucsxdir(), d->ucsydir())
                              : Acad::eInvalidInput;
     }},
    {_T("$UCSXDIR"), [](AcDbDatabase* d) { return pointItem(AcGePoint3d() + d->ucsxdir()); },
     [](AcDbDatabase* d, const resbuf* v) { return setUcsAxis(d, v, true); }},
    {_T("$UCSYDIR"), [](AcDbDatabase* d) { return pointItem(AcGePoint3d() + d->ucsydir()); },
     [](AcDbDatabase* d, const resbuf* v) { return setUcsAxis(d, v, false); }},
    {_T("$HANDSEED"),
     [](AcDbDatabase* d) {
         // The buffer's 17 TCHARs, passed as its size to getIntoAsciiBuffer, hold the seed's text
         // and its terminator.
         TCHAR text[17];
         d->handseed().getIntoAsciiBuffer(text, 17);
         return acutBuildList(5, text, 0);
     },
     [](AcDbDatabase* d, const resbuf* v) {
         // A wrong group code and a value that makes a null handle are both refused.
         AcDbHandle seed = isCode(v, 5) ? AcDbHandle(v->resval.rstring) : AcDbHandle();
         if (seed.isNull())
             return Acad::eInvalidInput;
         // A seed below the handles in use is the file's slip; the database keeps its own.
         if (d->handseed() < seed)
             d->setHandseed(seed);
         // eOk also when the database's own seed was kept.
         return Acad::eOk;
     }},
};

} // namespace

const ovdb::HeaderVariable* ovdb::headerVariables(size_t& count) {
    // The count comes from the array's size, so adding an entry needs no other change.
    count = sizeof kVariables / sizeof kVariables[0];
    return kVariables;
}

const ovdb::HeaderVariable* ovdb::findHeaderVariable(const TCHAR* name) {
    // A linear, case-sensitive exact match; names are unique in the table, so the first match is
    // the only one.
    for (const HeaderVariable& variable : kVariables) {
        if (_tcscmp(variable.name, name) == 0)
            return &variable;
    }
    return nullptr;
}

bool ovdb::isSetBySave(const TCHAR* name) {
    for (const TCHAR* saved :
         {_T("$ACADVER"), _T("$ACADMAINTVER"), _T("$DWGCODEPAGE"), _T("$HANDSEED"), _T("$TDUPDATE"),
          _T("$TDUUPDATE"), _T("$VERSIONGUID"), _T("$LASTSAVEDBY")})
        if (_tcscmp(name, saved) == 0)
            return true;
    return false;
}

void ovdb::keepReadHeaderVariables(AcDbDatabase* database, std::vector<KeptHeaderVariable> read) {
    std::vector<KeptHeaderVariable> kept;
    std::map<tstring, size_t> places; // where each name is kept
    for (KeptHeaderVariable& variable : read) {
        const TCHAR* name = variable.name.c_str();
        // Three kinds are left out: one without a value, one the table models (the database holds
        // it) and one a save rewrites.
        if (!variable.value || findHeaderVariable(name) != nullptr || isSetBySave(name))
            continue;
        // The first time a name appears fixes its place, and a later value overwrites it there.
        // Reading A=1, B=2, A=3 keeps A=3 then B=2.
        auto place = places.emplace(variable.name, kept.size());
        if (place.second)
            kept.push_back(std::move(variable));
        else
            kept[place.first->second] = std::move(variable);
    }
    keepHeaderVariables(database, std::move(kept));
}

namespace {

// The conversion runs in extended precision so that every double comes back unchanged.
const long double kRadiansPerDegree = 3.141592653589793238462643383279502884L / 180.0L;

// Leading space is skipped by strtold; trailing spaces, tabs and CR are allowed. radians is
// written even when other text follows, but the answer is then false.
bool parseDegrees(const char* text, double& radians) {
    char* end = nullptr;
    long double degrees = strtold(text, &end);
    if (end == text)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\r')
        ++end;
    radians = (double)(degrees * kRadiansPerDegree);
    return *end == 0;
}

} // namespace

// Tries 15 up to 21 significant digits and stops at the first text that parses back to exactly the
// same double. If none does, the 21-digit text is returned.
std::string ovdb::degreesText(double radians) {
    const long double degrees = radians / kRadiansPerDegree;
    char text[48];
    for (int digits = 15; digits <= 21; ++digits) {
        snprintf(text, sizeof text, "%.*Lg", digits, degrees);
        double back = 0.0;
        if (parseDegrees(text, back) && back == radians)
            break;
    }
    return text;
}

bool ovdb::angleFromDegrees(const std::string& text, double& radians) {
    return parseDegrees(text.c_str(), radians);
}

// The message is cut at 511 characters. The last element is zeroed because _vsntprintf may leave a
// truncated buffer unterminated.
Acad::ErrorStatus ovdb::fileError(Acad::ErrorStatus status, const TCHAR* format, ...) {
    TCHAR message[512];
    va_list args;
    va_start(args, format);
    _vsntprintf(message, sizeof message / sizeof message[0], format, args);
    va_end(args);
    message[sizeof message / sizeof message[0] - 1] = 0;
    lastMessage() = message;
    // Handing the status back lets callers write return fileError(...).
    return status;
}

void ovdb::clearFileError() {
    lastMessage().clear();
}

const TCHAR* ovdb_lastFileError() {
    return lastMessage().c_str();
}

namespace {

/* The system's words for an errno, in the host's text type. */
ovdb::tstring reasonOf(int error) {
    return ov::os::fromDisk(std::strerror(error));
}

} // namespace

Acad::ErrorStatus ovdb::readWholeFile(const TCHAR* fileName, std::string& bytes) {
    // Emptied first, so every failure leaves bytes empty.
    bytes.clear();
    if (fileName == nullptr || fileName[0] == 0)
        return fileError(Acad::eInvalidInput, _T("no file name"));
    // The reason is taken from errno as ov::os::readWholeFile left it.
    if (!ov::os::readWholeFile(ov::os::nativePath(fileName), &bytes))
        return fileReadError(fileName, errno);
    return Acad::eOk;
}

Acad::ErrorStatus ovdb::fileReadError(const TCHAR* fileName, int error) {
    if (error == ENOENT)
        return fileError(Acad::eFileNotFound, _T("%s: no such file"), fileName);
    return fileError(Acad::eFileAccessErr, _T("%s: cannot be read (%s)"), fileName,
                     reasonOf(error).c_str());
}

Acad::ErrorStatus ovdb::readWholeFile(const TCHAR* fileName, std::vector<unsigned char>& bytes) {
    std::string content;
    const Acad::ErrorStatus status = readWholeFile(fileName, content);
    // Copied even on failure, in which case the copy is empty.
    bytes.assign(content.begin(), content.end());
    return status;
}

// On each failure the constructor records m_status and stops. When there is no name or no native
// path, m_file stays null; write and commit test m_status first, so they never use it.
ovdb::FileOutput::FileOutput(const TCHAR* fileName) : m_fileName(fileName) {
    if (fileName == nullptr || fileName[0] == 0) {
        m_status = fileError(Acad::eInvalidInput, _T("no file name"));
        return;
    }
    const std::string target = ov::os::nativePath(fileName);
    if (target.empty()) {
        m_status = fileError(Acad::eFileAccessErr, _T("%s: cannot be written (%s)"), fileName,
                             reasonOf(ENOENT).c_str());
        return;
    }
    m_file = std::make_unique<ov::os::FileReplacement>(target);
    m_backup = ov::os::backupPathOf(target);
    if (!m_file->ready())
        m_status = fileError(Acad::eFileAccessErr, _T("%s: cannot be written (%s)"), fileName,
                             reasonOf(m_file->error()).c_str());
}

// Once any step has failed, every later write answers false without writing. A failed write does
// not itself change m_status.
bool ovdb::FileOutput::write(const void* data, size_t size) {
    return m_status == Acad::eOk && m_file->write(data, size);
}

Acad::ErrorStatus ovdb::FileOutput::commit() {
    // Replacement is attempted only while nothing has failed. Its failure is described from errno.
    if (m_status == Acad::eOk && !m_file->commit(m_backup))
        m_status = fileError(Acad::eFileAccessErr, _T("%s: cannot be written (%s)"), m_fileName,
                             reasonOf(errno).c_str());
    return m_status;
}

Acad::ErrorStatus ovdb::writeWholeFile(const TCHAR* fileName, const void* data, size_t size) {
    FileOutput file(fileName);
    // The write's result is not checked here, because commit reports any failure.
    file.write(data, size);
    return file.commit();
}

void ovdb::takeOver(AcDbDatabase* target, AcDbDatabase* filled, std::vector<AcDbObjectId> groups,
                    const TCHAR* fileName) {
    // Group members are dropped while the groups are still in the filled database, before the swap
    // moves them.
    dropUnheldGroupMembers(filled, std::move(groups), fileName);
    DatabaseAccess::swapContents(target, filled);
    // After the swap, filled holds target's old content, which goes with it.
    delete filled;
    target->setFilename(fileName);
    // Cleared last, so the swap and the name change do not leave the drawing marked modified.
    target->clearModified();
}

ovdb::OpenForFiling::OpenForFiling(AcDbObjectId id) {
    // The last argument opens erased objects too.
    m_status = acdbOpenAcDbObject(m_object, id, AcDb::kForRead, true);
    m_opened = m_status == Acad::eOk;
    // An object already open for write is used through peek. m_opened stays false, so the
    // destructor does not close an object it did not open.
    if (m_status == Acad::eWasOpenedForWrite) {
        m_object = peek(id);
        m_status = Acad::eOk;
    }
}

ovdb::OpenForFiling::~OpenForFiling() {
    if (m_opened)
        m_object->close();
}

// DXF table order; the DXF writer and reader depend on it.
std::vector<ovdb::TableOfDatabase> ovdb::tablesOf(const AcDbDatabase* database) {
    return {
        {_T("VPORT"), database->viewportTableId()}, {_T("LTYPE"), database->linetypeTableId()},
        {_T("LAYER"), database->layerTableId()},    {_T("UCS"), database->UCSTableId()},
        {_T("APPID"), database->regAppTableId()},   {_T("BLOCK_RECORD"), database->blockTableId()}};
}
