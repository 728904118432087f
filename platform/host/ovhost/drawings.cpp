/* drawings.cpp - the console host's drawing commands: NEW opens a new drawing as a document
 * of its own, CLOSE closes the current one, QUIT ends the session; CLOSE and QUIT first ask
 * whether to save a drawing's unsaved changes. */
#include <memory>
#include <vector>

#include "ap_host.h"
#include "ed_host.h"
#include "lisp_interp.h"
#include "ovhost.h"
#include "rx_host.h"

namespace ovhost {

namespace {

bool quit = false;
bool stopped = false; // a question nobody answered stopped the run

int newCommand() {
    return openNewDrawing() ? RTNORM : RTCAN;
}

std::vector<AcApDocument*> openDocuments() {
    std::vector<AcApDocument*> documents;
    std::unique_ptr<AcApDocumentIterator> each(acDocManager->newAcApDocumentIterator());
    for (; !each->done(); each->step())
        documents.push_back(each->document());
    return documents;
}

int closeCommand() {
    AcApDocument* document = curDoc();
    if (!document || !settleChanges(document))
        return RTCAN;
    // A Lisp expression of the drawing that runs CLOSE stops once it returns: what follows
    // would work in another drawing. (OPEN replaces the drawing in place: its expression goes
    // on in the drawing opened.)
    hostlisp::markClosing(document);
    hostap::closeDocument(document);
    if (!curDoc()) // the host always has a drawing to work in
        openNewDrawing();
    return RTNORM;
}

int quitCommand() {
    for (AcApDocument* document : openDocuments())
        if (!settleChanges(document))
            return RTCAN;
    quit = true;
    hosted::clearInput();
    return RTNORM;
}

} // namespace

void addDrawingCommands() {
    hosted::addHostCommand(_T("NEW"), newCommand);
    hosted::addHostCommand(_T("CLOSE"), closeCommand);
    hosted::addHostCommand(_T("QUIT"), quitCommand);
}

bool openNewDrawing() {
    return hostap::openDocument(std::make_unique<AcDbDatabase>(), nullptr) != nullptr;
}

bool quitting() {
    return quit;
}

void stopRun() {
    stopped = true;
}

bool runStopped() {
    return stopped;
}

bool unsavedChanges() {
    for (AcApDocument* document : openDocuments())
        if (document->database() && document->database()->modificationCount() != 0)
            return true;
    return false;
}

} // namespace ovhost
