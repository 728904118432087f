/* custui_drawmode.cpp - the per-viewport draw modes: SETVIEWPORTDRAWMODE gives the current
 * viewport its own draw mode (or lets it follow the module's again), and
 * RESETALLVIEWPORTDRAWMODES drops every viewport's own mode. */
#include <utility>
#include <vector>

#include "custui_module.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "ov_cust_dict.h"
#include "ov_cust_settings.h"
#include "ov_msg.h"

namespace {

/* Room for a keyword answer. */

struct DrawModeKeyword {
    const char* english;
    const char* key;
    int mode; /* 0: follow the module's draw mode */
};

const DrawModeKeyword kKeywords[] = {
    {"System", "CAD_996", 0},
    {"Centerline", "CAD_984", OV_CUSTDRAW_CENTERLINE},
    {"centerwireFrame", "CAD_997", OV_CUSTDRAW_CENTERLINE | OV_CUSTDRAW_WIREFRAME},
    {"Wireframe", "CAD_986", OV_CUSTDRAW_WIREFRAME},
    {"Mesh", "CAD_987", OV_CUSTDRAW_MESH},
};

} // namespace

void ov_CustUi_setViewportDrawModeCommand() {
    acedInitGet(0, ov_Msg("System Centerline centerwireFrame Wireframe Mesh", "CAD_995", 1));
    TCHAR answer[kAnswerSize] = _T("");
    if (acedGetKword(ov_CustUi_text(_T("Select drawmode for current viewport ")
                                    _T("<System/Centerline/centerwireFrame/Wireframe/Mesh>:"),
                                    "Select drawmode for current viewport "
                                    "<System/Centerline/centerwireFrame/Wireframe/Mesh>:",
                                    "CAD_983", 4),
                     answer) != RTNORM)
        return;
    for (const DrawModeKeyword& keyword : kKeywords) {
        if (_tcscmp(answer, ov_Msg(keyword.english, keyword.key, 1)) != 0)
            continue;
        if (keyword.mode == 0)
            ov_Cust_deleteViewportDrawModeXrecord();
        else
            ov_Cust_createViewportDrawModeXrecord(keyword.mode);
        return;
    }
}

void ov_CustUi_eraseRemovedObject(AcDbObjectId id) {
    /* A work list of (object, its expected owner) rather than recursion: the nesting of a read
     * drawing's dictionaries is not bounded. Only entries the dictionary owns go with it, and
     * an entry already erased is not walked again. */
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> pending{{id, AcDbObjectId::kNull}};
    while (!pending.empty()) {
        const auto [next, owner] = pending.back();
        pending.pop_back();
        AcDbObject* object = nullptr;
        if (acdbOpenAcDbObject(object, next, AcDb::kForWrite) != Acad::eOk)
            continue;
        if (object->ownerId() != owner) {
            object->close();
            continue;
        }
        if (const AcDbDictionary* dictionary = AcDbDictionary::cast(object)) {
            AcDbDictionaryIterator* it = dictionary->newIterator();
            for (; it != nullptr && !it->done(); it->next())
                pending.emplace_back(it->objectId(), next);
            delete it;
        }
        object->erase();
        object->close();
    }
}

void ov_CustUi_removeNamedEntryAndRegen(const TCHAR* name) {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* namedObjects = nullptr;
    if (database != nullptr &&
        database->getNamedObjectsDictionary(namedObjects, AcDb::kForWrite) == Acad::eOk) {
        AcDbObjectId removed;
        const bool wasThere = namedObjects->remove(name, removed) == Acad::eOk;
        namedObjects->close();
        if (wasThere)
            ov_CustUi_eraseRemovedObject(removed);
    }
    acedCommand(RTSTR, _T("_.REGEN"), RTNONE);
}

void ov_CustUi_resetAllViewportDrawModesCommand() {
    ov_CustUi_removeNamedEntryAndRegen(OV_CUST_VIEWPORTDRAWMODE_DICT);
}
