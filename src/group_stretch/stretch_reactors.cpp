/* stretch_reactors.cpp - the editor reactor around STRETCH and the window-input watcher. */
#include "ap_docman.h"
#include "stretch_reactors.h"
#include "stretch_state.h"

namespace ovstretch {

namespace {

const TCHAR kStretch[] = _T("STRETCH");

bool isStretch(const TCHAR* command) {
    return command != nullptr && _tcscmp(command, kStretch) == 0;
}

bool isPolygonKeyword(const TCHAR* keyword) {
    return keyword != nullptr &&
           (_tcscmp(keyword, _T("CPolygon")) == 0 || _tcscmp(keyword, _T("WPolygon")) == 0);
}

Ov_InputContextReactor& windowWatcher() {
    static Ov_InputContextReactor watcher;
    return watcher;
}

// The document the watcher was added to (null when it is not added).
AcApDocument*& watchedDocument() {
    static AcApDocument* document = nullptr;
    return document;
}

// The command stopped without ending normally: nothing is written back.
void stopped() {
    removeWindowWatcher();
    resetStretchState();
}

} // namespace

void Ov_InputContextReactor::endGetPoint(Acad::PromptStatus status, const AcGePoint3d&,
                                         const TCHAR*& keyword) {
    if (status == Acad::eKeyword && isPolygonKeyword(keyword))
        state().windowFlag = true;
}

void Ov_InputContextReactor::endGetCorner(Acad::PromptStatus, AcGePoint3d&, const TCHAR*&) {
    state().windowFlag = true;
}

void addWindowWatcher() {
    AcApDocument* document = curDoc();
    if (document == nullptr || watchedDocument() != nullptr)
        return;
    if (document->inputPointManager()->addInputContextReactor(&windowWatcher()) == Acad::eOk)
        watchedDocument() = document;
}

void removeWindowWatcher() {
    AcApDocument*& document = watchedDocument();
    if (document == nullptr)
        return;
    document->inputPointManager()->removeInputContextReactor(&windowWatcher());
    document = nullptr;
}

void forgetWatchedDocument(AcApDocument* document) {
    if (document != nullptr && watchedDocument() == document)
        removeWindowWatcher();
}

void OvEdReactor::commandWillStart(const TCHAR* command) {
    if (!isStretch(command))
        return;
    addWindowWatcher();
    resetStretchState();
}

void OvEdReactor::commandEnded(const TCHAR* command) {
    if (!isStretch(command))
        return;
    if (!state().records.empty())
        applyStretchPoints();
    stopped();
}

void OvEdReactor::commandCancelled(const TCHAR* command) {
    if (isStretch(command))
        stopped();
}

void OvEdReactor::commandFailed(const TCHAR* command) {
    if (isStretch(command))
        stopped();
}

} // namespace ovstretch
