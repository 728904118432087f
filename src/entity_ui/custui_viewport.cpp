/* custui_viewport.cpp - the window number and the viewport entity of the current viewport. */
#include "custui_module.h"
#include "db_viewport.h"
#include "ed_api.h"

// The fallback is answered also when the variable exists but is not a short integer.
int ov_CustUi_shortVariable(const TCHAR* name, int fallback) {
    resbuf value{};
    return acedGetVar(name, &value) == RTNORM && value.restype == RTSHORT ? value.resval.rint
                                                                          : fallback;
}

bool ov_CustUi_setShortVariable(const TCHAR* name, int number) {
    resbuf value{};
    value.restype = RTSHORT;
    // The number is stored as a short, the type that RTSHORT carries.
    value.resval.rint = static_cast<short>(number);
    return acedSetVar(name, &value) == RTNORM;
}

// A given window number wins; else the current viewport's CVPORT, or 0 when it cannot be read.
int ov_CustUi_windowNumber(const int* window) {
    if (window != nullptr)
        return *window;
    resbuf value{};
    return acedGetVar(_T("CVPORT"), &value) == RTNORM && value.restype == RTSHORT
               ? value.resval.rint
               : 0;
}

AcDbObjectId ov_CustUi_paperViewportId(int window) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (database == nullptr || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId();
    AcDbBlockTableRecord* paper = nullptr;
    const Acad::ErrorStatus status = table->getAt(ACDB_PAPER_SPACE, paper, AcDb::kForRead);
    table->close();
    if (status != Acad::eOk)
        return AcDbObjectId();
    const AcDbObjectIdArray ids = paper->entityIds();
    paper->close();
    AcDbObjectId found;
    // Every viewport of paper space is checked; when several carry the number, the last one found
    // wins, and the result is null when none does.
    for (int i = 0; i < ids.length(); ++i) {
        AcDbViewport* viewport = nullptr;
        if (acdbOpenObject(viewport, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        if (viewport->number() == window)
            found = ids[i];
        viewport->close();
    }
    return found;
}

/* The paper-space viewport entities carry the window numbers; model space has none. */
AcDbObjectId ov_CustUi_currentViewportId() {
    resbuf tile{};
    // Any nonzero TILEMODE (the model tab) answers a null id.
    if (acedGetVar(_T("TILEMODE"), &tile) != RTNORM || tile.resval.rint != 0)
        return AcDbObjectId();
    return ov_CustUi_paperViewportId(ov_CustUi_windowNumber(nullptr));
}

int ov_AcCustUtil_GetViewportId(const int* window, AcDbObjectId* viewportId) {
    if (viewportId == nullptr)
        return Acad::eInvalidInput;
    *viewportId = ov_CustUi_currentViewportId();
    AcDbViewport* viewport = nullptr;
    Acad::ErrorStatus status = acdbOpenObject(viewport, *viewportId, AcDb::kForRead);
    // A null current viewport fails to open here, so the error is returned with the id already
    // null.
    if (status != Acad::eOk)
        return status;
    // The window only confirms the current viewport: a null window or another number clears the
    // id, and the close status is still returned.
    if (window == nullptr || viewport->number() != *window)
        *viewportId = AcDbObjectId();
    return viewport->close();
}
