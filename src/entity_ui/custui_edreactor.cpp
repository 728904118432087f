/* custui_edreactor.cpp - the module's editor reactor: the drawing's preferences are applied
 * when a drawing file opens and stored before it is saved, pipe-break keys follow a drawing
 * saved under a new name (also those of a name it had before, which undo gives back) and the pipes
 * of a bound external reference, the copies of plant groups become groups of their own (those
 * copied into blocks belong to none), the entity module hears which command runs, the graphics are
 * invalidated when the view changes, and the entity module caches its graphics while the user
 * orbits (until the orbit ends or the user leaves it with Escape, Enter or its menu command);
 * after an undo or redo the module takes the preferences the drawing holds. */
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "custui_module.h"
#include "ed_api.h"
#include "ap_window.h"
#include "ed_editor.h"
#include "gs_view.h"
#include "ov_cadsettings.h"
#include "ov_cust_custui.h"
#include "ov_cust_dict.h"
#include "ov_cust_settings.h"

namespace {

/* The command that binds external references, and its command-line form (scripts use it):
 * either one captures the reference graph that binding re-keys the pipe breaks by. */
const TCHAR* const kXref = _T("XREF");
const TCHAR* const kXrefAtPrompt = _T("-XREF");
/* The orbit command, during which the entity module caches its graphics. */
const TCHAR* const kOrbit = _T("3DFORBIT");
/* The keys and the menu command that leave the orbit. */
const WPARAM kEscapeKey = 27;
const WPARAM kEnterKey = 13;
const WPARAM kLeaveOrbitCommand = 4300;

unsigned char cachingGraphics = 0;

/* The commands that take steps back or give them back: the preferences follow the drawing. */
bool isUndoOrRedo(const TCHAR* command) {
    for (const TCHAR* name : {_T("U"), _T("UNDO"), _T("REDO"), _T("MREDO")})
        if (_tcscmp(command, name) == 0)
            return true;
    return false;
}

class OvCustEdReactor : public AcEditorReactor {
public:
    void dwgFileOpened(AcDbDatabase*, const TCHAR*) override { ov_Cust_loadPrefs(); }

    /* The keys follow the drawing to the name it is saved under: those of its current name,
     * and those of a name it was saved from before, which undo gives back with the breaks
     * it gives back. */
    void beginSave(AcDbDatabase* database, const TCHAR* intendedName) override {
        refreshName();
        std::vector<CustUiText>& former = m_formerNames[database];
        for (const CustUiText& name : former)
            if (name != m_name)
                ov_Cust_updateBrokenPipeDictionaryOnSave(name.c_str(), intendedName);
        ov_Cust_updateBrokenPipeDictionaryOnSave(m_name, intendedName);
        if (std::find(former.begin(), former.end(), m_name) == former.end())
            former.emplace_back(m_name);
        ov_Cust_savePrefs();
    }

    void beginClose(AcDbDatabase* database) override { m_formerNames.erase(database); }

    /* A file written under another name than the drawing's (an automatic save) keeps the
     * keys of the drawing's own name. */
    void saveComplete(AcDbDatabase*, const TCHAR* actualName) override {
        refreshName();
        if (actualName != nullptr && _tcscmp(m_name, actualName) == 0)
            return;
        ov_Cust_updateBrokenPipeDictionaryOnSave(m_name, m_name);
        ov_Cust_savePrefs();
    }

    void commandWillStart(const TCHAR* command) override {
        ov_Cust_setCmdInProgress(command);
        if (_tcscmp(command, kXref) == 0 || _tcscmp(command, kXrefAtPrompt) == 0) {
            m_graph.reset(new AcDbXrefGraph());
            acedGetCurDwgXrefGraph(*m_graph, false);
        } else if (_tcscmp(command, kOrbit) == 0) {
            ov_CustDb_setCachingGraphicsFlag(1);
        }
    }

    void commandEnded(const TCHAR* command) override {
        if (_tcscmp(command, _T("DVIEW")) == 0)
            ov_CustUi_invalidateGraphics();
        else if (_tcscmp(command, kOrbit) == 0)
            ov_CustDb_setCachingGraphicsFlag(0);
        else if (isUndoOrRedo(command))
            ov_CustUi_takePrefsFromDrawing();
    }

    void sysVarChanged(const TCHAR* name, Adesk::Boolean) override {
        if (_tcscmp(name, _T("VIEWDIR")) == 0)
            ov_CustUi_invalidateGraphics();
    }

    void endDeepClone(AcDbIdMapping& mapping) override {
        const AcDb::DeepCloneType context = mapping.deepCloneContext();
        if (m_graph != nullptr && (context == AcDb::kDcXrefBind || context == AcDb::kDcXrefInsert))
            ov_CustUi_rekeyBrokenPipesAfterXrefBind(*m_graph, mapping);
        if (context == AcDb::kDcCopy)
            ov_CustUi_regroupCopies(mapping);
        else if (context == AcDb::kDcBlock || context == AcDb::kDcInsert ||
                 context == AcDb::kDcXrefBind || context == AcDb::kDcXrefInsert)
            ov_CustUi_ungroupCopiesInBlocks(mapping);
    }

private:
    /* The drawing's full name; kept as it was when it cannot be read. */
    void refreshName() {
        TCHAR name[kNameSize] = _T("");
        if (ov_CAD_getDrawingName(name, kNameSize) == 1)
            _tcscpy(m_name, name);
    }

    TCHAR m_name[kNameSize] = _T("");
    // The names each open drawing had when a save began, until it closes.
    std::map<AcDbDatabase*, std::vector<CustUiText>> m_formerNames;
    std::unique_ptr<AcDbXrefGraph> m_graph;
};

std::unique_ptr<OvCustEdReactor> reactor;

void watchWindowMessage(const MSG* message) {
    if (cachingGraphics == 0)
        return;
    if ((message->message == WM_KEYDOWN &&
         (message->wParam == kEscapeKey || message->wParam == kEnterKey)) ||
        (message->message == WM_COMMAND && message->wParam == kLeaveOrbitCommand))
        ov_CustDb_setCachingGraphicsFlag(0);
}

} // namespace

void ov_CustDb_setCachingGraphicsFlag(int flag) {
    cachingGraphics = static_cast<unsigned char>(flag & 0xFF);
    ov_Cust_setCachingGraphicsFlag(cachingGraphics);
}

unsigned char ov_CustDb_cachingGraphicsFlag() {
    return cachingGraphics;
}

void ov_CustUi_registerWindowWatcher() {
    acedRegisterWatchWinMsg(watchWindowMessage);
}

void ov_CustUi_removeWindowWatcher() {
    acedRemoveWatchWinMsg(watchWindowMessage);
}

void ov_CustUi_invalidateGraphics() {
    if (AcGsManager* manager = acgsGetGsManager()) {
        if (AcGsModel* model = manager->getDBModel())
            model->invalidate(AcGsModel::kInvalidateViewportCache);
    }
}

void ov_CustUi_addEditorReactor() {
    reactor.reset(new (std::nothrow) OvCustEdReactor());
    if (reactor != nullptr)
        acedEditor()->addReactor(reactor.get());
}

void ov_CustUi_removeEditorReactor() {
    if (reactor == nullptr)
        return;
    acedEditor()->removeReactor(reactor.get());
    reactor.reset();
}
