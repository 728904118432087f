/* cadmarker.cpp - the master-entity block and the position-marker block
 * (ov_cadlayer.h). */
#include <string>

#include "db_database.h"
#include "db_point.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "ed_commands.h"
#include "ed_select.h"
#include "ov_cadlayer.h"
#include "ov_cadservice.h"
#include "ov_rb.h"

namespace {

// DXF group code of a block reference's block name, used as the selection filter below.
const int kBlockNameGroup = 2;
const Adesk::UInt16 kByBlockColor = 0;
/* The characters the host's wildcard matching gives a meaning. */
const TCHAR kWildcards[] = _T("#@.*?~[]-`,");

// False both when the name is absent and when the block table cannot be opened.
bool blockExists(AcDbDatabase* database, const TCHAR* name) {
    AcDbBlockTable* table = nullptr;
    if (database == nullptr || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return false;
    bool has = table->has(name);
    table->close();
    return has;
}

/* Adds a block record of the name with one point at the origin, by block: the record and
 * its point, or nothing. */
bool addMasterBlock(AcDbDatabase* database, const TCHAR* name) {
    // The block table is opened for writing and closed before the point is appended, so only the
    // record stays open while it is filled.
    AcDbBlockTable* table = nullptr;
    if (database->getBlockTable(table, AcDb::kForWrite) != Acad::eOk)
        return false;
    auto* record = new AcDbBlockTableRecord;
    AcDbObjectId recordId;
    bool added = record->setName(name) == Acad::eOk && table->add(recordId, record) == Acad::eOk;
    table->close();
    // A record the table refused is still owned here and is deleted. After a successful add the
    // database owns it, so any later failure erases it instead.
    if (!added) {
        delete record;
        return false;
    }
    auto* point = new AcDbPoint(AcGePoint3d(0.0, 0.0, 0.0));
    point->setColorIndex(kByBlockColor, true);
    bool appended = record->appendAcDbEntity(point) == Acad::eOk;
    if (appended)
        point->close();
    else
        delete point;
    if (!appended)
        record->erase(true);
    record->close();
    return appended;
}

/* The name with every wildcard character escaped, so that it matches only itself. */
std::basic_string<TCHAR> literalPattern(const TCHAR* name) {
    std::basic_string<TCHAR> pattern;
    // Each wildcard character gets a backquote before it. The backquote is itself in the list, so
    // for example "A-1`" becomes "A`-1``".
    for (const TCHAR* c = name; *c != 0; ++c) {
        if (_tcschr(kWildcards, *c) != nullptr)
            pattern += _T('`');
        pattern += *c;
    }
    return pattern;
}

} // namespace

// Returns 1 both when the block already exists and when it is made now. It works only on the
// working database.
int ov_CAD_MasterEntityBlock_create(const TCHAR* name) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (name == nullptr || database == nullptr)
        return 0;
    if (blockExists(database, name))
        return 1;
    return addMasterBlock(database, name) ? 1 : 0;
}

int ov_CAD_MasterEntityBlock_insert(const TCHAR* name, const double* point) {
    if (name == nullptr || point == nullptr)
        return 0;
    // Makes the block when needed; any result other than 1 is passed back unchanged to the caller.
    int exists = ov_CAD_MasterEntityBlock_create(name);
    if (exists != 1)
        return exists;
    void* reference = ov_CADBlockIns3d_create(name, _T(""), point, 1.0, 1.0, 1.0, _T("0"));
    if (reference == nullptr)
        return 0;
    return ov_CADObject_addToDrawing(reference);
}

int ov_CAD_MasterEntity_create(const TCHAR* name, const double* point) {
    if (name == nullptr || point == nullptr)
        return 0;
    // The insert step calls the block check again, which then finds the block present.
    int made = ov_CAD_MasterEntityBlock_create(name);
    return made == 1 ? ov_CAD_MasterEntityBlock_insert(name, point) : made;
}

void ov_CAD_highlightPosition(const double* point, const TCHAR* name) {
    if (name == nullptr)
        return;
    ads_point origin = {0.0, 0.0, 0.0};
    // A missing block is built through commands: a point at the origin is drawn, the last entity
    // is taken, and the _.block command turns it into the block with its base at the origin.
    if (!blockExists(acdbHostApplicationServices()->workingDatabase(), name) &&
        acedCommand(RTSTR, _T("_.point"), RT3DPOINT, origin, RTNONE) == RTNORM) {
        ads_name last = {0, 0};
        acdbEntLast(last);
        acedCommand(RTSTR, _T("_.block"), RTSTR, name, RT3DPOINT, origin, RTENAME, last, RTSTR,
                    _T(""), RTNONE);
    }
    ads_point at;
    // The local point is converted to UCS first. The three empty answers accept the insert
    // command's default prompts; a null point only ensures the block exists.
    if (point != nullptr && ov_CoordSys_transPointLocaltoUCS(at, point) == 1)
        acedCommand(RTSTR, _T("_.insert"), RTSTR, name, RT3DPOINT, at, RTSTR, _T(""), RTSTR, _T(""),
                    RTSTR, _T(""), RTNONE);
}

void ov_CAD_dehighlightPosition(const TCHAR* name) {
    if (name == nullptr || name[0] == 0)
        return;
    // The filter's block name is matched as a pattern, so escaping stops a name like "A*" from
    // selecting every A-block. Every reference of the block in the whole drawing ("_x") is erased.
    std::basic_string<TCHAR> pattern = literalPattern(name);
    resbuf* filter = ov_Rb_create(kBlockNameGroup, pattern.c_str());
    ads_name set = {0, 0};
    if (filter != nullptr && acedSSGet(_T("_x"), nullptr, nullptr, filter, set) == RTNORM) {
        acedCommand(RTSTR, _T("_.erase"), RTPICKS, set, RTSTR, _T(""), RTNONE);
        acedSSFree(set);
    }
    ov_ResBuf_release(filter);
}
