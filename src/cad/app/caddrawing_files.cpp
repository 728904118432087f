/* caddrawing_files.cpp - saving, opening, creating, deleting and copying drawing files and
 * converting DXF to DWG (ov_cadcommand.h). */
#include <memory>

#include "db_database.h"
#include "db_files.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "os_files.h"
#include "os_path.h"
#include "ov_cadcommand.h"
#include "ov_cadobjid.h"
#include "ov_cadservice.h"
#include "ov_cadsettings.h"
#include "ov_cfg.h"
#include "ov_dwgdata.h"
#include "ov_file.h"
#include "ov_fld.h"
#include "ov_str.h"
#include "ov_sys.h"
#include "rx_linker.h"
#include "sysvar.h"
#include "tool_answers.h"

namespace {

/* The mode of ov_CADDwgId_create that opens a file just written. */
const int kOpenFile = 16;
/* Characters of the current drawing's name, terminator included. */
const size_t kNameSize = 1024;

int succeeded(int status) {
    return status == RTNORM ? 1 : 0;
}

void setShortSysvar(const TCHAR* name, int value) {
    resbuf buffer = {};
    buffer.restype = RTSHORT;
    buffer.resval.rint = static_cast<short>(value);
    acedSetVar(name, &buffer);
}

/* Keeps file dialogs off (FILEDIA 0) while it lives, and restores the old value. */
class NoFileDialogs {
public:
    NoFileDialogs() : m_old(ovcad::intVariableOr(_T("FILEDIA"), 0)) {
        setShortSysvar(_T("FILEDIA"), 0);
    }
    ~NoFileDialogs() { setShortSysvar(_T("FILEDIA"), m_old); }
    NoFileDialogs(const NoFileDialogs&) = delete;
    NoFileDialogs& operator=(const NoFileDialogs&) = delete;

private:
    int m_old;
};

/* True when the path names the file of the drawing being edited in any spelling: relative
 * or full, either separator, with "." or "..", in another case (file names are resolved
 * without regard to case), or through another drive that reaches the same folder. A path
 * whose full form does not fit names nothing. */
bool namesCurrentDrawing(const TCHAR* path) {
    TCHAR current[kNameSize] = {0};
    if (!ov_CAD_getDrawingName(current, kNameSize))
        return false;
    const TCHAR* full = ov_Fname_fullPath(current);
    const ov::os::tstring fullCurrent = full ? full : _T("");
    full = ov_Fname_fullPath(path);
    if (full && !fullCurrent.empty() && _tcsicmp(fullCurrent.c_str(), full) == 0)
        return true;
    const std::string native = ov::os::nativePath(path);
    return !native.empty() && native == ov::os::nativePath(current);
}

/* Saves the database as the path while the save events of that path are ignored; the file
 * service learns of the new file. */
bool saveIgnoringEvents(AcDbDatabase* database, const TCHAR* path) {
    ov_Drawing_IgnoreSaveEvents(path, 1);
    const bool saved = database && database->saveAs(path) == Acad::eOk;
    ov_Drawing_IgnoreSaveEvents(path, 0);
    ov_File_revalidate(path);
    return saved;
}

/* A new drawing with the host's default content at path. */
bool writeEmptyDrawing(const TCHAR* path) {
    std::unique_ptr<AcDbDatabase> database(new (std::nothrow) AcDbDatabase(true, true));
    return saveIgnoringEvents(database.get(), path);
}

/* Writes the project record; the answer of the last write. */
int writeProjectRecord(ov_CADDwgId* drawing, const TCHAR* name, const TCHAR* projectName,
                       const TCHAR* projectId, int format) {
    const int32_t value = format;
    int answer =
        ov_DwgData_setFld(drawing, OV_VELKO_APP, OV_VELKO_APP_DB, _T("OV_VELKO_APP_DB_PROJECTNAME"),
                          OV_FLDTYPE_CHAR, projectName ? projectName : _T(""), 1, 0);
    answer =
        ov_DwgData_setFld(drawing, OV_VELKO_APP, OV_VELKO_APP_DB, _T("OV_VELKO_APP_DB_PROJECTID"),
                          OV_FLDTYPE_CHAR, projectId ? projectId : _T(""), 1, 0) &&
        answer;
    answer = ov_DwgData_setFld(drawing, OV_VELKO_APP, OV_VELKO_APP_DB, _T("OV_VELKO_APP_DB_FORMAT"),
                               OV_FLDTYPE_INT, &value, 1, 0) &&
             answer;
    answer = ov_DwgData_setFld(drawing, OV_VELKO_APP, OV_VELKO_APP_DB,
                               _T("OV_VELKO_APP_DB_FORCEMODE"), OV_FLDTYPE_INT, &value, 1, 0) &&
             answer;
    if (name)
        answer = ov_DwgData_setFld(drawing, OV_VELKO_APP, OV_VELKO_APP_DB,
                                   _T("OV_VELKO_APP_DB_NAME"), OV_FLDTYPE_CHAR, name, 1, 0) &&
                 answer;
    return answer ? 1 : 0;
}

/* True when a loaded host application's name contains the text (without case). */
bool applicationLoaded(const TCHAR* part) {
    resbuf* loaded = acedArxLoaded();
    bool found = false;
    for (const resbuf* item = loaded; item && !found; item = item->rbnext)
        found = item->restype == RTSTR && item->resval.rstring &&
                ov_Str_index(item->resval.rstring, part, 1) >= 0;
    acutRelRb(loaded);
    return found;
}

} // namespace

int ov_CADDrawing_save(void) {
    return succeeded(acedCommand(RTSTR, _T("_.qsave"), RTNONE));
}

int ov_CADDrawing_saveAs(const TCHAR* fileName) {
    if (!fileName)
        return 0;
    NoFileDialogs noDialogs;
    return succeeded(acedCommand(RTSTR, _T("_.saveas"), RTSTR, _T(""), RTSTR, fileName, RTNONE));
}

int ov_CADDrawing_open(const TCHAR* fileName, int discardChanges) {
    if (!fileName)
        return 0;
    NoFileDialogs noDialogs;
    int modified = 0;
    if (!ovcad::intVariable(_T("DBMOD"), modified))
        return 0;
    if (modified)
        return succeeded(acedCommand(RTSTR, _T("_.open"), RTSTR,
                                     discardChanges ? _T("_y") : _T("_n"), RTSTR, fileName,
                                     RTNONE));
    return succeeded(acedCommand(RTSTR, _T("_.open"), RTSTR, fileName, RTNONE));
}

int ov_CADDrawing_create(const TCHAR* templatePath, const TCHAR* path, const TCHAR* drawingName,
                         const TCHAR* projectName, const TCHAR* projectId, int format,
                         int discardChanges, int overwrite) {
    if (!path || !*path)
        return 0;
    if (ov::os::fileAccess(path, ov::os::accessExists)) {
        if (!overwrite)
            return OV_CAD_DWG_EXISTS;
        const int deleted = ov_CADDrawing_delete(path);
        if (deleted != 1)
            return deleted;
    }
    const bool written =
        templatePath ? ov_File_copy(templatePath, path) == 0 : writeEmptyDrawing(path);
    if (!written)
        return OV_CAD_DWG_NOT_WRITTEN;
    /* Without the CAD service the drawing cannot carry its project record: that is a
     * failure, not a drawing made. */
    ov_CADDwgId* drawing = ov_CADDwgId_create(path, kOpenFile);
    if (!drawing)
        return 0;
    int answer = writeProjectRecord(drawing, drawingName, projectName, projectId, format);
    if (!saveIgnoringEvents(ov_AcCADDwgId_getAcDbDatabase(drawing), path))
        answer = 0;
    ov_CADDwgId_destroy(drawing);
    return answer == 1 ? ov_CADDrawing_open(path, discardChanges) : answer;
}

int ov_CADDrawing_delete(const TCHAR* path) {
    /* A path too long to resolve could not be told from the drawing being edited. */
    if (!path || !ov_Fname_fullPath(path) || namesCurrentDrawing(path))
        return OV_CAD_DWG_NOT_REPLACED;
    return ov_File_deleteSingle(path) == 1 ? 1 : OV_CAD_DWG_NOT_REPLACED;
}

int ov_CADDrawing_copy(const TCHAR* source, const TCHAR* target, int overwrite) {
    if (!source || !target)
        return OV_CAD_DWG_NOT_WRITTEN;
    if (ov::os::fileAccess(target, ov::os::accessExists)) {
        if (!overwrite)
            return OV_CAD_DWG_EXISTS;
        if (ov_File_deleteSingle(target) != 1)
            return OV_CAD_DWG_NOT_REPLACED;
    }
    return ov_File_copy(source, target) == 0 ? 1 : OV_CAD_DWG_NOT_WRITTEN;
}

int ov_CADDwg_isLongNameEnabled(void) {
    int value = 0;
    return !ovcad::intVariable(_T("LONGFNAME"), value) || value != 0 ? 1 : 0;
}

int ov_CAD_convertDXFtoDWG(const TCHAR* dxf, const TCHAR* dwg) {
    if (!dxf || !dwg)
        return 0;
    TCHAR build[OV_CAD_NUMBER_TEXT_SIZE] = {0};
    if (ov_CAD_getTVersion(build, OV_CAD_NUMBER_TEXT_SIZE) && build[0] == _T('V') &&
        applicationLoaded(_T("acopm.arx"))) {
        ovcad::printMessage("The AutoCAD properties are active, disabling the conversion of DXF "
                            "to DWG.",
                            "TOOL", ovcad::kMsgLine);
        ovcad::printMessage("This system must be unloaded to successfully convert a DXF file to "
                            "DWG.",
                            "TOOL", ovcad::kMsgLine);
        return 0;
    }
    std::unique_ptr<AcDbDatabase> database(new (std::nothrow) AcDbDatabase(false, false));
    if (!database || database->dxfIn(dxf) != Acad::eOk)
        return 0;
    const bool saved = acdbSaveAs2000(database.get(), dwg) == Acad::eOk;
    ov_File_revalidate(dwg);
    return saved ? 1 : 0;
}
