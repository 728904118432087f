/* stretch_app.cpp - the stretch filter as a host application: its entry point, the
 * selection filter it registers for each document and the document reactor that removes a
 * document's filter when the document goes. At unload it takes back everything it left with
 * the host (filters, reactors, temporary points), so the host never calls into a module that
 * is gone. The application registers no commands and no Lisp functions. */
#include <map>
#include <memory>

#include "ap_docman.h"
#include "rx_linker.h"
#include "stretch_filter.h"
#include "stretch_reactors.h"
#include "stretch_release.h"
#include "stretch_state.h"

namespace ovstretch {

/* Keeps one selection filter per document and removes it when its document goes. Attached
 * to the document manager at most once. */
class CFilterDocumentReactor : public AcApDocManagerReactor {
public:
    OV_RX_DECLARE_MEMBERS(CFilterDocumentReactor);
    ~CFilterDocumentReactor() override {
        while (!m_filters.empty())
            removeDocumentFilter(m_filters.begin()->first);
        detach();
    }
    void attach() {
        if (!m_attached)
            acDocManager->addReactor(this);
        m_attached = true;
    }
    void detach() {
        if (m_attached)
            acDocManager->removeReactor(this);
        m_attached = false;
    }
    // Registers a filter for the document; nothing for null or a document that has one.
    void installDocumentFilter(AcApDocument* document) {
        if (document == nullptr || m_filters.count(document) != 0)
            return;
        std::unique_ptr<CSubEntSelFilter> filter(new CSubEntSelFilter);
        if (addSSgetFilterInputContextReactor(document, filter.get()) == Acad::eOk)
            m_filters[document] = std::move(filter);
    }
    void removeDocumentFilter(AcApDocument* document) {
        auto found = m_filters.find(document);
        if (found == m_filters.end())
            return;
        removeSSgetFilterInputContextReactor(document, found->second.get());
        m_filters.erase(found);
    }
    void documentToBeDestroyed(AcApDocument* document) override { removeDocumentFilter(document); }

    static AcRxClass*& runtimeClass() {
        static AcRxClass* registered = nullptr;
        return registered;
    }

private:
    bool m_attached = false;
    std::map<AcApDocument*, std::unique_ptr<CSubEntSelFilter>> m_filters;
};

AcRxClass* CFilterDocumentReactor::desc() {
    return runtimeClass();
}

CFilterDocumentReactor* CFilterDocumentReactor::cast(const AcRxObject* object) {
    return object != nullptr && object->isKindOf(desc())
               ? const_cast<CFilterDocumentReactor*>(
                     static_cast<const CFilterDocumentReactor*>(object))
               : nullptr;
}

AcRxClass* CFilterDocumentReactor::isA() const {
    return desc();
}

namespace {

std::unique_ptr<OvEdReactor>& editorReactor() {
    static std::unique_ptr<OvEdReactor> reactor;
    return reactor;
}

std::unique_ptr<CFilterDocumentReactor>& documentReactor() {
    static std::unique_ptr<CFilterDocumentReactor> reactor;
    return reactor;
}

AcRx::AppRetCode initialise(void* appId) {
    if (!hostAccepted())
        return AcRx::kRetError;
    CFilterDocumentReactor::runtimeClass() =
        newAcRxClass(_T("CFilterDocumentReactor"), _T("AcApDocManagerReactor"));
    editorReactor().reset(new OvEdReactor);
    acedEditor()->addReactor(editorReactor().get());
    acrxUnlockApplication(appId);
    return AcRx::kRetOK;
}

void drawingLoaded() {
    if (!documentReactor()) {
        documentReactor().reset(new CFilterDocumentReactor);
        documentReactor()->attach();
    }
    documentReactor()->installDocumentFilter(curDoc());
}

void unload() {
    resetStretchState();
    documentReactor().reset();
    if (editorReactor()) {
        acedEditor()->removeReactor(editorReactor().get());
        editorReactor().reset();
    }
    deleteAcRxClass(CFilterDocumentReactor::runtimeClass());
    CFilterDocumentReactor::runtimeClass() = nullptr;
}

} // namespace

} // namespace ovstretch

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode
acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    switch (message) {
    case AcRx::kInitAppMsg:
        return ovstretch::initialise(appId);
    case AcRx::kLoadDwgMsg:
        ovstretch::drawingLoaded();
        break;
    case AcRx::kUnloadAppMsg:
        ovstretch::unload();
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
