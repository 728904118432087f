/* vports.cpp - the viewports of the current layout as the host lists them (acedVports) and
 * the window numbers that exist: model space has one tiled viewport (number 2); a layout has
 * its paper-space viewport (number 1) and the floating viewports of paper space that are on. */
#include "db_database.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "db_viewport.h"
#include "ed_api.h"
#include "ed_space.h"

namespace {

const int kPaperWindow = 1;
const int kTiledWindow = 2;

bool tiled() {
    resbuf tile{};
    return acedGetVar(_T("TILEMODE"), &tile) != RTNORM || tile.resval.rint != 0;
}

} // namespace

namespace hosted {

std::vector<int> floatingViewports() {
    std::vector<int> numbers;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* paper = nullptr;
    if (!database || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return numbers;
    Acad::ErrorStatus status = table->getAt(ACDB_PAPER_SPACE, paper, AcDb::kForRead);
    table->close();
    if (status != Acad::eOk)
        return numbers;
    const AcDbObjectIdArray ids = paper->entityIds();
    paper->close();
    for (int i = 0; i < ids.length(); ++i) {
        AcDbViewport* viewport = nullptr;
        if (acdbOpenObject(viewport, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        if (viewport->isOn() && viewport->number() > kPaperWindow)
            numbers.push_back(viewport->number());
        viewport->close();
    }
    return numbers;
}

bool viewportExists(int number) {
    if (tiled())
        return number == kTiledWindow;
    if (number == kPaperWindow)
        return true;
    for (int floating : floatingViewports())
        if (floating == number)
            return true;
    return false;
}

} // namespace hosted

int acedVports(resbuf** list) {
    if (!list)
        return RTERROR;
    *list = nullptr;
    // Corners are fractions of the drawing area.
    ads_point lowerLeft = {0.0, 0.0, 0.0}, upperRight = {1.0, 1.0, 0.0};
    *list = acutBuildList(RTSHORT, tiled() ? kTiledWindow : kPaperWindow, RTPOINT, lowerLeft,
                          RTPOINT, upperRight, 0);
    return *list ? RTNORM : RTERROR;
}
