/* sidedb.cpp - the exported opening of a drawing file as a side database, and its
 * release. */
#include "db_database.h"
#include "ov_cust_db.h"

namespace {

/* Read shared: others may read the file but not write it while it is read. */
const int kDenyWrite = 0x20;

} // namespace

AcDbDatabase* ov_Cust_getAcDbDatabase(const TCHAR* path) {
    if (path == nullptr || path[0] == 0)
        return nullptr;
    AcDbDatabase* database = new AcDbDatabase(false, true);
    if (database->readDwgFile(path, kDenyWrite, false, nullptr) != Acad::eOk) {
        delete database;
        return nullptr;
    }
    return database;
}

void ov_Cust_releaseAcDbDatabase(AcDbDatabase* database) {
    delete database;
}
