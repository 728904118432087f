/* custui_edreactor.cpp - the module's editor reactor: the drawing's preferences are applied
 * when a drawing file opens and stored before it is saved, pipe-break keys follow a drawing
 * saved under a new name and the pipes of a bound external reference, the entity module
 * hears which command runs, and the graphics are invalidated when the view changes. */
#include <memory>

#include "custui_module.h"
#include "ed_api.h"
#include "ed_editor.h"
#include "gs_view.h"
#include "ov_cadsettings.h"
#include "ov_cust_custui.h"
#include "ov_cust_dict.h"
#include "ov_cust_settings.h"

namespace {

/* Room of the current drawing's full name. */
const size_t kNameSize = 256;

class OvCustEdReactor : public AcEditorReactor {
public:
    void dwgFileOpened(AcDbDatabase*, const TCHAR*) override { ov_Cust_loadPrefs(); }

    void beginSave(AcDbDatabase*, const TCHAR* intendedName) override {
        refreshName();
        ov_Cust_updateBrokenPipeDictionaryOnSave(m_name, intendedName);
        ov_Cust_savePrefs();
    }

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
        if (_tcscmp(command, _T("XREF")) == 0) {
            m_graph.reset(new AcDbXrefGraph());
            acedGetCurDwgXrefGraph(*m_graph, false);
        }
    }

    void commandEnded(const TCHAR* command) override {
        if (_tcscmp(command, _T("DVIEW")) == 0)
            ov_CustUi_invalidateGraphics();
    }

    void sysVarChanged(const TCHAR* name, Adesk::Boolean) override {
        if (_tcscmp(name, _T("VIEWDIR")) == 0)
            ov_CustUi_invalidateGraphics();
    }

    void endDeepClone(AcDbIdMapping& mapping) override {
        const AcDb::DeepCloneType context = mapping.deepCloneContext();
        if (m_graph != nullptr && (context == AcDb::kDcXrefBind || context == AcDb::kDcXrefInsert))
            ov_CustUi_rekeyBrokenPipesAfterXrefBind(*m_graph, mapping);
    }

private:
    /* The drawing's full name; kept as it was when it cannot be read. */
    void refreshName() {
        TCHAR name[kNameSize] = _T("");
        if (ov_CAD_getDrawingName(name, kNameSize) == 1)
            _tcscpy(m_name, name);
    }

    TCHAR m_name[kNameSize] = _T("");
    std::unique_ptr<AcDbXrefGraph> m_graph;
};

std::unique_ptr<OvCustEdReactor> reactor;

} // namespace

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
