/* custui_entityloop.cpp - the entity selection loop of the per-entity commands: the user
 * selects, every member is opened in turn and handed to the command, and the command's own
 * messages report a member whose id or object cannot be had. */
#include "custui_module.h"
#include "db_proc.h"
#include "ed_api.h"
#include "ed_select.h"

namespace {

/* Prints a message that is the module's own text or the product's translation. */
void printMessage(const CustUiMessage& message) {
    acutPrintf(_T("%s"),
               ov_CustUi_text(message.own, message.defaultText, message.key, message.format));
}

} // namespace

void ov_CustUi_forEachSelected(const CustUiSelectionLoop& loop,
                               const std::function<void(AcDbEntity*)>& perEntity) {
    printMessage(loop.prompt);
    ads_name set = {0, 0};
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM)
        return;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    for (Adesk::Int32 index = 0; index < length; ++index) {
        ads_name name = {0, 0};
        acedSSName(set, index, name);
        AcDbObjectId id;
        Acad::ErrorStatus status = acdbGetObjectId(id, name);
        if (status != Acad::eOk) {
            acutPrintf(ov_CustUi_text(loop.idFailure.own, loop.idFailure.defaultText,
                                      loop.idFailure.key, loop.idFailure.format),
                       static_cast<long>(name[0]), static_cast<long>(name[1]),
                       static_cast<int>(status));
            if (loop.skipFailures)
                continue;
            break;
        }
        AcDbEntity* entity = nullptr;
        status = acdbOpenObject(entity, id, loop.openMode);
        if (status != Acad::eOk) {
            acutPrintf(ov_CustUi_text(loop.openFailure.own, loop.openFailure.defaultText,
                                      loop.openFailure.key, loop.openFailure.format),
                       static_cast<int>(status));
            if (loop.skipFailures)
                continue;
            break;
        }
        perEntity(entity);
        entity->close();
    }
    acedSSFree(set);
}
