/* ap_docman.h - documents and the document manager: the open drawings, the current one, and
 * the reactors told when documents are made, switched and destroyed.
 *
 * Each document holds its drawing database and its input (input-point manager). Making a
 * document current makes its database the working database and its Lisp namespace the
 * current one. */
#pragma once

#include <memory>

#include "ap_export.h"
#include "db_database.h"
#include "ed_select.h"

namespace AcAp {
/* Lock modes, accepted for the host's signatures; this host runs one command at a time and
 * locks nothing. */
enum DocLockMode {
    kNone = 0x00,
    kAutoWrite = 0x01,
    kNotLocked = 0x02,
    kWrite = 0x04,
    kProtectedAutoWrite = 0x14,
    kRead = 0x20,
    kXWrite = 0x40,
};
} // namespace AcAp

/* A document's transaction manager, as far as its graphics go: changed objects' graphics are
 * queued and flushed to the screen. */
class HOST_AP_API AcTransactionManager {
public:
    /* Queues the graphics of the objects changed so far for the next flush. */
    void queueForGraphicsFlush() { m_queued = true; }
    /* Draws what was queued again: the drawing's graphics model is invalidated
     * (gs_view.h) when something was queued since the last flush. */
    void flushGraphics();

private:
    bool m_queued = false;
};

class HOST_AP_API AcApDocument : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcApDocument);
    ~AcApDocument() override;
    AcApDocument(const AcApDocument&) = delete;
    AcApDocument& operator=(const AcApDocument&) = delete;

    /* The drawing; the document owns it. Never null. */
    AcDbDatabase* database() const { return m_database.get(); }
    /* The full name of the file the drawing was read from or saved to; for a new drawing its
     * title in the folder that was current when it was made (its database has no file). */
    const TCHAR* fileName() const { return m_fileName.c_str(); }
    /* The file's name without its folder, or "DrawingN.dwg" for a new drawing. */
    const TCHAR* docTitle() const { return m_title.c_str(); }
    AcEdInputPointManager* inputPointManager() { return &m_input; }
    AcTransactionManager* transactionManager() { return &m_transactions; }

    struct Access;

private:
    AcApDocument(std::unique_ptr<AcDbDatabase> database, const TCHAR* fileName, int number);
    std::unique_ptr<AcDbDatabase> m_database;
    std::basic_string<TCHAR> m_fileName, m_title;
    AcEdInputPointManager m_input;
    AcTransactionManager m_transactions;
};

/* Told about documents. The defaults do nothing. */
class HOST_AP_API AcApDocManagerReactor : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcApDocManagerReactor);
    /* A document is being made: before its applications hear of it, and when it is made. */
    virtual void documentCreateStarted(AcApDocument* document);
    virtual void documentCreated(AcApDocument* document);
    /* A document is closing (still usable), and the file name of one that is gone. */
    virtual void documentToBeDestroyed(AcApDocument* document);
    virtual void documentDestroyed(const TCHAR* fileName);
    /* The current document changes: the one left, then the one taken. */
    virtual void documentToBeDeactivated(AcApDocument* document);
    virtual void documentToBeActivated(AcApDocument* document);
    virtual void documentBecameCurrent(AcApDocument* document);
    virtual void documentActivated(AcApDocument* document);
};

/* Walks the open documents in the order they were opened. */
class HOST_AP_API AcApDocumentIterator {
public:
    bool done() const;
    void step();
    AcApDocument* document() const;

private:
    friend class AcApDocManager;
    size_t m_index = 0;
};

class HOST_AP_API AcApDocManager : public AcRxObject {
public:
    OV_RX_DECLARE_MEMBERS(AcApDocManager);
    /* The current document (null when none is open). The active one is the same here. */
    AcApDocument* curDocument() const;
    AcApDocument* mdiActiveDocument() const;
    int documentCount() const;
    /* A new iterator over the open documents (the caller deletes it). */
    AcApDocumentIterator* newAcApDocumentIterator() const;
    /* Makes an open document current (and active). eOk, or eInvalidInput for a document that
     * is not open. */
    Acad::ErrorStatus setCurDocument(AcApDocument* document, AcAp::DocLockMode mode = AcAp::kNone,
                                     bool activate = false);
    Acad::ErrorStatus activateDocument(AcApDocument* document, bool passThrough = false);
    /* Runs the text as if typed at the document's command line (commands with their answers,
     * Lisp expressions; a line end or blank ends an answer) as soon as the command line is
     * free: at once when no command runs, else when the running command and Lisp have
     * ended. The document is made current for it (the switches are accepted for the host's
     * signature). eOk, or eInvalidInput for a null text or a document that is not open. */
    Acad::ErrorStatus sendStringToExecute(AcApDocument* document, const TCHAR* text,
                                          bool activate = true, bool wrapUpInactiveDoc = false,
                                          bool echoString = true);
    /* Reactors (not owned; once only). */
    void addReactor(AcApDocManagerReactor* reactor);
    void removeReactor(AcApDocManagerReactor* reactor);
};

/* The document manager; never null. */
HOST_AP_API AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()
/* The current document (null when none is open). */
HOST_AP_API AcApDocument* curDoc();
