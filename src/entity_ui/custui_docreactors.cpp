/* custui_docreactors.cpp - the document-reactor manager and the database reactor of each
 * document: new custom entities join the entity module's highlight set and erased ones leave
 * it, and the graphics are invalidated when a custom entity changes. One manager entry per
 * document, made when the document is created or activated. */
#include <algorithm>
#include <memory>
#include <vector>

#include "ap_docman.h"
#include "custui_module.h"
#include "ov_cust_highlight.h"

namespace {

/* Custom entities are the objects whose class name begins with "Ov_" (case-sensitive). */
bool isCustomEntity(const AcDbObject* object) {
    return _tcsncmp(object->isA()->name(), _T("Ov_"), 3) == 0;
}

class Ov_CustDbReactor : public AcDbDatabaseReactor {
public:
    void objectAppended(const AcDbDatabase*, const AcDbObject* object) override {
        if (isCustomEntity(object))
            ov_Cust_HighlightArrayAppend(object->objectId());
    }
    void objectModified(const AcDbDatabase*, const AcDbObject* object) override {
        if (isCustomEntity(object))
            ov_CustUi_invalidateGraphics();
    }
    /* Also told when the entity is unerased: it does not join the set again. */
    void objectErased(const AcDbDatabase*, const AcDbObject* object, bool) override {
        if (!isCustomEntity(object))
            return;
        ov_CustUi_invalidateGraphics();
        ov_Cust_HighlightArrayRemove(object->objectId());
    }
};

/* One document and its database reactor (null until its drawing load). */
struct DocumentEntry {
    AcApDocument* document;
    std::unique_ptr<Ov_CustDbReactor> databaseReactor;
};

/* Removes the entry's database reactor from its document's database. */
void detach(DocumentEntry& entry) {
    if (entry.databaseReactor != nullptr && entry.document->database() != nullptr)
        entry.document->database()->removeReactor(entry.databaseReactor.get());
    entry.databaseReactor.reset();
}

class Ov_CustDocReactor : public AcApDocManagerReactor {
public:
    Ov_CustDocReactor() { acDocManager->addReactor(this); }
    ~Ov_CustDocReactor() override {
        acDocManager->removeReactor(this);
        for (std::unique_ptr<DocumentEntry>& entry : m_entries)
            detach(*entry);
    }
    Ov_CustDocReactor(const Ov_CustDocReactor&) = delete;
    Ov_CustDocReactor& operator=(const Ov_CustDocReactor&) = delete;

    void documentCreated(AcApDocument* document) override { makeCurrent(document); }
    void documentToBeActivated(AcApDocument* document) override { makeCurrent(document); }
    /* The entry goes with its database reactor; the first entry becomes current when it was
     * the current one. */
    void documentToBeDestroyed(AcApDocument* document) override {
        auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                  [document](const std::unique_ptr<DocumentEntry>& entry) {
                                      return entry->document == document;
                                  });
        if (found == m_entries.end())
            return;
        const bool wasCurrent = found->get() == m_current;
        detach(**found);
        m_entries.erase(found);
        if (wasCurrent)
            m_current = m_entries.empty() ? nullptr : m_entries.front().get();
    }

    /* The document's entry becomes current; made at the end when it has none. */
    void makeCurrent(AcApDocument* document) {
        if (document == nullptr)
            return;
        for (std::unique_ptr<DocumentEntry>& entry : m_entries) {
            if (entry->document == document) {
                m_current = entry.get();
                return;
            }
        }
        m_entries.push_back(std::unique_ptr<DocumentEntry>(new DocumentEntry{document, nullptr}));
        m_current = m_entries.back().get();
    }
    DocumentEntry* current() const { return m_current; }

private:
    std::vector<std::unique_ptr<DocumentEntry>> m_entries;
    DocumentEntry* m_current = nullptr;
};

std::unique_ptr<Ov_CustDocReactor> manager;

} // namespace

void ov_CustUi_createDocumentManager() {
    manager.reset(new (std::nothrow) Ov_CustDocReactor());
    if (manager != nullptr)
        manager->makeCurrent(curDoc());
}

void ov_CustUi_destroyDocumentManager() {
    manager.reset();
}

void ov_CustUi_addDatabaseReactor() {
    if (manager == nullptr || manager->current() == nullptr ||
        manager->current()->databaseReactor != nullptr)
        return;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr)
        return;
    DocumentEntry* entry = manager->current();
    entry->databaseReactor.reset(new Ov_CustDbReactor());
    database->addReactor(entry->databaseReactor.get());
}
