/* docman.cpp - the documents and the document manager: opening, switching (working database,
 * Lisp namespace, document reactors) and closing. */
#include <algorithm>
#include <vector>

#include "ap_apps.h"
#include "ap_host.h"
#include "ed_editor.h"
#include "ed_host.h"
#include "gs_view.h"
#include "lisp_interp.h"
#include "os_path.h"
#include "rx_define.h"

OV_RX_DEFINE_MEMBERS(AcApDocument, AcRxObject, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcApDocManagerReactor, AcRxObject, nullptr, nullptr)
OV_RX_DEFINE_MEMBERS(AcApDocManager, AcRxObject, nullptr, nullptr)

typedef std::basic_string<TCHAR> tstring;

// Builds documents and sets their file names; used by the constructor, openDocument and
// setDocumentFile.
struct AcApDocument::Access {
    static AcApDocument* make(std::unique_ptr<AcDbDatabase> database, const TCHAR* fileName,
                              int number) {
        return new AcApDocument(std::move(database), fileName, number);
    }
    /* A drawing read or saved takes the full name of its file, as the host gives it; a new
     * drawing is named by its title in the working folder, its database without a file. */
    static void setFile(AcApDocument* document, const TCHAR* fileName) {
        // With "C:\dwg\plan.dwg" the title becomes "plan.dwg" and the file name is the full path.
        // With a null or empty name the title stays as set and the file name becomes
        // workingFolder() plus the title. The database then gets an empty filename, which
        // showUntitledName relies on.
        const tstring full = hostap::drawingFileName(fileName);
        size_t slash = full.find_last_of(_T("/\\"));
        if (!full.empty())
            document->m_title = slash == tstring::npos ? full : full.substr(slash + 1);
        document->m_fileName = full.empty() ? hosted::workingFolder() + document->m_title : full;
        document->m_database->setFilename(full.c_str());
    }
};

namespace {

// The process's single document state. documents are kept in opening order, and current is null
// when none is open. made only grows until closeAllDocuments resets it.
struct Manager {
    std::vector<AcApDocument*> documents;
    AcApDocument* current = nullptr;
    std::vector<AcApDocManagerReactor*> reactors;
    int made = 0; // numbers the titles of new drawings
};

Manager& manager() {
    static Manager instance;
    return instance;
}

// Iterates over a copy, so reactors added or removed by a call do not disturb the loop. One
// removed meanwhile is skipped, and one added is not called this round.
template <class Call> void tell(Call call) {
    std::vector<AcApDocManagerReactor*> copy = manager().reactors;
    for (AcApDocManagerReactor* reactor : copy)
        if (std::find(manager().reactors.begin(), manager().reactors.end(), reactor) !=
            manager().reactors.end())
            call(reactor);
}

// Compares pointers only and never dereferences, so a closed and deleted document can be tested.
bool isOpen(AcApDocument* document) {
    auto& list = manager().documents;
    return document && std::find(list.begin(), list.end(), document) != list.end();
}

// The resbuf points into text's buffer, valid only for the duration of the call.
void setTextVariable(const TCHAR* name, const tstring& text) {
    resbuf value = {};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<TCHAR*>(text.c_str());
    hosted::setSystemVariable(name, &value);
}

/* A drawing never saved shows its document's title and folder in DWGNAME and DWGPREFIX; a
 * saved one shows those of its file (the editor reads them from its database). */
void showUntitledName(AcApDocument* document) {
    const TCHAR* file = nullptr;
    if (document->database()->getFilename(file) == Acad::eOk && file && *file)
        return;
    const tstring name = document->fileName(), title = document->docTitle();
    setTextVariable(_T("DWGNAME"), title);
    // For title "Drawing1.dwg" and file name "/work/Drawing1.dwg", DWGPREFIX is "/work/". This
    // holds because setFile builds untitled names as folder plus title.
    setTextVariable(_T("DWGPREFIX"), name.substr(0, name.size() - title.size()));
}

// Same document does nothing. Deactivation and to-be-activated notices go out before the switch;
// became-current and activated go out after the working database, DWGNAME/DWGPREFIX and the Lisp
// namespace follow. Null clears the working database and the Lisp document.
void makeCurrent(AcApDocument* document) {
    AcApDocument* old = manager().current;
    if (old == document)
        return;
    if (old)
        tell([&](AcApDocManagerReactor* r) { r->documentToBeDeactivated(old); });
    if (document)
        tell([&](AcApDocManagerReactor* r) { r->documentToBeActivated(document); });
    manager().current = document;
    acdbHostApplicationServices()->setWorkingDatabase(document ? document->database() : nullptr);
    if (document)
        showUntitledName(document);
    hostlisp::setCurrentDocument(document);
    if (document) {
        tell([&](AcApDocManagerReactor* r) { r->documentBecameCurrent(document); });
        tell([&](AcApDocManagerReactor* r) { r->documentActivated(document); });
    }
}

} // namespace

// The numbered default title is set first, so that setFile keeps it when no file is given.
AcApDocument::AcApDocument(std::unique_ptr<AcDbDatabase> database, const TCHAR* fileName,
                           int number)
    : m_database(std::move(database)), m_input(this) {
    TCHAR title[32];
    _sntprintf(title, 32, _T("Drawing%d.dwg"), number);
    m_title = title;
    Access::setFile(this, fileName);
}

AcApDocument::~AcApDocument() = default;

// Does nothing unless a flush was queued. It then clears the flag and invalidates the whole
// database model.
void AcTransactionManager::flushGraphics() {
    if (!m_queued)
        return;
    m_queued = false;
    acgsGetGsManager()->getDBModel()->invalidate(AcGsModel::kInvalidateAll);
}

// Empty bodies: a notice a reactor does not override has no effect.
void AcApDocManagerReactor::documentCreateStarted(AcApDocument*) {}
void AcApDocManagerReactor::documentCreated(AcApDocument*) {}
void AcApDocManagerReactor::documentToBeDestroyed(AcApDocument*) {}
void AcApDocManagerReactor::documentDestroyed(const TCHAR*) {}
void AcApDocManagerReactor::documentToBeDeactivated(AcApDocument*) {}
void AcApDocManagerReactor::documentToBeActivated(AcApDocument*) {}
void AcApDocManagerReactor::documentBecameCurrent(AcApDocument*) {}
void AcApDocManagerReactor::documentActivated(AcApDocument*) {}

// The size is read on every call, so documents closed during iteration end it early rather than
// overrun.
bool AcApDocumentIterator::done() const {
    return m_index >= manager().documents.size();
}

void AcApDocumentIterator::step() {
    if (!done())
        ++m_index;
}

AcApDocument* AcApDocumentIterator::document() const {
    return done() ? nullptr : manager().documents[m_index];
}

AcApDocument* AcApDocManager::curDocument() const {
    return manager().current;
}

AcApDocument* AcApDocManager::mdiActiveDocument() const {
    return manager().current;
}

int AcApDocManager::documentCount() const {
    return int(manager().documents.size());
}

// The caller owns the iterator and must delete it.
AcApDocumentIterator* AcApDocManager::newAcApDocumentIterator() const {
    return new AcApDocumentIterator;
}

// The lock mode and last flag are ignored. A null or closed document gives eInvalidInput.
Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* document, AcAp::DocLockMode, bool) {
    if (!isOpen(document))
        return Acad::eInvalidInput;
    makeCurrent(document);
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* document, bool) {
    return setCurDocument(document);
}

// The text is copied and runs later at the command prompt, with the document made current only
// then.
Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* document, const TCHAR* text,
                                                      bool, bool, bool) {
    if (text == nullptr || !isOpen(document))
        return Acad::eInvalidInput;
    tstring typed = text;
    hosted::atCommandPrompt([document, typed] {
        if (!isOpen(document))
            return; // closed while the text waited
        makeCurrent(document);
        hosted::runTyped(typed);
    });
    return Acad::eOk;
}

// Null reactors and duplicates are ignored.
void AcApDocManager::addReactor(AcApDocManagerReactor* reactor) {
    auto& list = manager().reactors;
    if (reactor && std::find(list.begin(), list.end(), reactor) == list.end())
        list.push_back(reactor);
}

// Removing a reactor that is absent changes nothing.
void AcApDocManager::removeReactor(AcApDocManagerReactor* reactor) {
    auto& list = manager().reactors;
    list.erase(std::remove(list.begin(), list.end(), reactor), list.end());
}

AcApDocManager* acDocManagerPtr() {
    static AcApDocManager instance;
    return &instance;
}

AcApDocument* curDoc() {
    return manager().current;
}

namespace hostap {

// Null or empty gives an empty name. When fullPath yields nothing, the text is returned as typed.
tstring drawingFileName(const TCHAR* typed) {
    const tstring given = typed ? typed : _T("");
    const tstring full = given.empty() ? tstring() : ov::os::fullPath(given);
    return full.empty() ? given : full;
}

// Order: numbered, create-started notice, listed, made current, applications told kLoadDwgMsg,
// created notice. Last, setUpDone drops undo and the modified flag, so setup by reactors and
// applications is no user change.
AcApDocument* openDocument(std::unique_ptr<AcDbDatabase> database, const TCHAR* fileName) {
    if (!database)
        return nullptr;
    AcApDocument* document =
        AcApDocument::Access::make(std::move(database), fileName, ++manager().made);
    tell([&](AcApDocManagerReactor* r) { r->documentCreateStarted(document); });
    manager().documents.push_back(document);
    makeCurrent(document);
    sendToApplications(AcRx::kLoadDwgMsg);
    tell([&](AcApDocManagerReactor* r) { r->documentCreated(document); });
    setUpDone(document);
    return document;
}

void setUpDone(AcApDocument* document) {
    if (!isOpen(document))
        return;
    hosted::forgetUndo(document->database());
    document->database()->clearModified();
}

void setDocumentFile(AcApDocument* document, const TCHAR* fileName) {
    if (isOpen(document))
        AcApDocument::Access::setFile(document, fileName);
}

// The document is made current first, so reactors and applications see it as current while it
// closes. After removal the most recently opened remaining document, or none, becomes current.
// Deletion is deferred to the command prompt.
bool closeDocument(AcApDocument* document) {
    if (!isOpen(document))
        return false;
    makeCurrent(document);
    tell([&](AcApDocManagerReactor* r) { r->documentToBeDestroyed(document); });
    hosted::notifyBeginClose(document->database());
    sendToApplications(AcRx::kUnloadDwgMsg);
    auto& list = manager().documents;
    list.erase(std::find(list.begin(), list.end(), document));
    makeCurrent(list.empty() ? nullptr : list.back());
    // The document may be closed by a command its own Lisp runs: it goes, with its Lisp
    // namespace, once nothing of it runs any more.
    hosted::atCommandPrompt([document] {
        // The name is copied before delete, because the destroyed notice needs it afterwards.
        tstring fileName = document->fileName();
        hosted::forgetUndo(document->database());
        hostlisp::closeDocument(document);
        delete document;
        tell([&](AcApDocManagerReactor* r) { r->documentDestroyed(fileName.c_str()); });
    });
    return true;
}

// Closes from the last document backwards. Resetting made makes the next new drawing Drawing1
// again.
void closeAllDocuments() {
    while (!manager().documents.empty())
        closeDocument(manager().documents.back());
    manager().made = 0;
}

} // namespace hostap
