/* stretch_reactors.cpp - the editor reactor around STRETCH. */
#include "stretch_reactors.h"
#include "stretch_state.h"

namespace ovstretch {

namespace {

const TCHAR kStretch[] = _T("STRETCH");

// Only the exact global name matches; a null name never does.
bool isStretch(const TCHAR* command) {
    return command != nullptr && _tcscmp(command, kStretch) == 0;
}

} // namespace

void OvEdReactor::commandWillStart(const TCHAR* command) {
    // Resetting at the start erases points left by an earlier STRETCH before this selection starts
    // adding records.
    if (isStretch(command))
        resetStretchState();
}

void OvEdReactor::commandEnded(const TCHAR* command) {
    if (!isStretch(command))
        return;
    // The positions are written before the reset, because the reset erases the points whose
    // positions applyStretchPoints reads.
    if (!state().records.empty())
        applyStretchPoints();
    resetStretchState();
}

void OvEdReactor::commandCancelled(const TCHAR* command) {
    if (isStretch(command))
        resetStretchState();
}

void OvEdReactor::commandFailed(const TCHAR* command) {
    if (isStretch(command))
        resetStretchState();
}

} // namespace ovstretch
