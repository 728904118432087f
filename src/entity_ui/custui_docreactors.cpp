/* custui_docreactors.cpp - the document-reactor manager and the database reactor of each
 * document: new custom entities join the entity module's highlight set and erased ones leave
 * it, the graphics are invalidated when a custom entity changes, and the view direction of an
 * architectural section line being generated is kept for the entity module. One manager
 * entry per document, made when the document is created or activated. */
#include <algorithm>
#include <memory>
#include <vector>

#include "AcGeMatrix3d.h"
#include "ap_docman.h"
#include "custui_module.h"
#include "db_filer.h"
#include "ov_cust_highlight.h"

namespace {

/* The section line's class and the commands that generate or update sections. */
const TCHAR* const kSectionLineClass = _T("AecDbBdgSectionLine");
const TCHAR* const kSectionCommands[] = {
    _T("AECBLDGSECTIONLINEGENERATE"), _T("AECBLDGSECTIONUPDATE"), _T("AEC2DSECTIONRESULTREFRESH"),
    _T("AEC2DSECTIONRESULTUPDATE")};
/* The section line files its coordinate system's axes as its vectors 3, 4 and 5. */
const int kFirstAxis = 3;

/* An id filer that records what an object files out: its references by kind (null ids
 * skipped), its points and its vectors, in the order written. */
class Ov_CustReferenceFiler : public AcDbDwgFiler {
public:
    Ov_CustReferenceFiler() : AcDbDwgFiler(AcDb::kIdFiler) {}

    Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& id) override {
        return record(hardOwnership, id);
    }
    Acad::ErrorStatus writeSoftOwnershipId(const AcDbObjectId& id) override {
        return record(softOwnership, id);
    }
    Acad::ErrorStatus writeHardPointerId(const AcDbObjectId& id) override {
        return record(hardPointers, id);
    }
    Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& id) override {
        return record(softPointers, id);
    }
    Acad::ErrorStatus writePoint3d(const AcGePoint3d& value) override {
        points.push_back(value);
        return Acad::eOk;
    }
    Acad::ErrorStatus writeVector3d(const AcGeVector3d& value) override {
        vectors.push_back(value);
        return Acad::eOk;
    }

    std::vector<AcDbObjectId> hardOwnership, softOwnership, hardPointers, softPointers;
    std::vector<AcGePoint3d> points;
    std::vector<AcGeVector3d> vectors;

private:
    static Acad::ErrorStatus record(std::vector<AcDbObjectId>& ids, const AcDbObjectId& id) {
        if (!id.isNull())
            ids.push_back(id);
        return Acad::eOk;
    }
};

bool sectionCommandRuns() {
    for (const TCHAR* command : kSectionCommands) {
        if (ov_AcCustUtil_isCommandInProgress(command) != 0)
            return true;
    }
    return false;
}

/* The view direction of a section line while a section command runs; zero otherwise. */
AcGeVector3d sectionViewDirection(const AcDbObject* object) {
    if (_tcscmp(object->isA()->name(), kSectionLineClass) != 0 || !sectionCommandRuns())
        return AcGeVector3d::kIdentity;
    Ov_CustReferenceFiler filer;
    object->dwgOutFields(&filer);
    if (filer.vectors.size() < kFirstAxis + 3)
        return AcGeVector3d::kIdentity;
    AcGeMatrix3d system;
    system.setCoordSystem(AcGePoint3d::kOrigin, filer.vectors[kFirstAxis],
                          filer.vectors[kFirstAxis + 1], filer.vectors[kFirstAxis + 2]);
    return AcGeVector3d(0.0, 1.0, 0.0).transformBy(system);
}

class Ov_CustDbReactor : public AcDbDatabaseReactor {
public:
    void objectAppended(const AcDbDatabase*, const AcDbObject* object) override {
        if (ov_CustUi_isCustomEntity(object))
            ov_Cust_HighlightArrayAppend(object->objectId());
    }
    void objectOpenedForModify(const AcDbDatabase*, const AcDbObject* object) override {
        ov_CustUi_setSectionViewDir(sectionViewDirection(object));
    }
    void objectModified(const AcDbDatabase*, const AcDbObject* object) override {
        if (ov_CustUi_isCustomEntity(object))
            ov_CustUi_invalidateGraphics();
    }
    /* Also told when the entity is unerased: it does not join the set again. */
    void objectErased(const AcDbDatabase*, const AcDbObject* object, bool) override {
        if (!ov_CustUi_isCustomEntity(object))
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
