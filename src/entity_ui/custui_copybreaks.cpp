/* custui_copybreaks.cpp - copying the pipe breaks of one paper-space viewport to another:
 * COPYPIPEBREAKS picks both viewports at once; COPYPIPEBREAKSFROM remembers the source and
 * COPYPIPEBREAKSTO copies to a target from it, also across drawings and layouts. */
#include "custui_module.h"
#include "db_proc.h"
#include "db_viewport.h"
#include "ed_api.h"

namespace {

/* A remembered viewport: its object id and handle text (empty: none). */
struct RememberedViewport {
    AcDbObjectId id;
    TCHAR handle[kHandleSize] = _T("");
};

RememberedViewport source;
RememberedViewport target;

const TCHAR* const kSourcePrompt = _T("\nSelect viewport to copy pipe breaks from: ");
const TCHAR* const kTargetPrompt = _T("\nSelect viewport to copy pipe breaks to: ");
const TCHAR* const kNotAViewport = _T("I only work with viewports. Sorry.\n");

/* Picks an entity and opens it for read; null after printing why. */
AcDbEntity* pickEntity(const TCHAR* prompt) {
    ads_name name = {0, 0};
    ads_point point;
    if (acedEntSel(prompt, name, point) != RTNORM) {
        acutPrintf(_T("Nothing selected.\n"));
        return nullptr;
    }
    AcDbObjectId id;
    Acad::ErrorStatus status = acdbGetObjectId(id, name);
    if (status != Acad::eOk) {
        acutPrintf(_T("Either acdbGetObjectId or acedEntSel failed: Entity name <%lx,%lx>, ")
                   _T("error %d.\n"),
                   static_cast<long>(name[0]), static_cast<long>(name[1]), status);
        return nullptr;
    }
    AcDbEntity* entity = nullptr;
    if ((status = acdbOpenObject(entity, id, AcDb::kForRead)) != Acad::eOk) {
        acutPrintf(_T("acdbOpenObject failed with error %d.\n"), status);
        return nullptr;
    }
    return entity;
}

/* Remembers the entity when it is a viewport and closes it; false (message printed) when
 * it is not. */
bool rememberViewport(AcDbEntity* entity, RememberedViewport& into) {
    const bool viewport = AcDbViewport::cast(entity) != nullptr;
    if (viewport) {
        into.id = entity->objectId();
        into.id.handle().getIntoAsciiBuffer(into.handle, kHandleSize);
    }
    entity->close();
    if (!viewport)
        acutPrintf(kNotAViewport);
    return viewport;
}

void copyRemembered() {
    if (source.handle[0] != 0 && target.handle[0] != 0)
        ov_CustUi_copyPipeBreaks(source.handle, target.handle);
}

} // namespace

void ov_CustUi_copyPipeBreaksFromCommand() {
    AcDbEntity* entity = pickEntity(kSourcePrompt);
    if (entity != nullptr && rememberViewport(entity, source))
        acutPrintf(_T("Success. Please select the Layout to copy to and enter ")
                   _T("COPYPIPEBREAKSTO\n"));
}

void ov_CustUi_copyPipeBreaksToCommand() {
    AcDbEntity* entity = pickEntity(kTargetPrompt);
    if (entity != nullptr && rememberViewport(entity, target))
        copyRemembered();
}

void ov_CustUi_copyPipeBreaksCommand() {
    AcDbEntity* from = pickEntity(kSourcePrompt);
    if (from == nullptr || !rememberViewport(from, source))
        return;
    AcDbEntity* to = pickEntity(kTargetPrompt);
    if (to != nullptr && rememberViewport(to, target))
        copyRemembered();
}
