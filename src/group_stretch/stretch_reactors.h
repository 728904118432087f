/* stretch_reactors.h - private: the editor reactor that runs a STRETCH's temporary points
 * from the command's start to its end, and the watcher of window inputs. */
#pragma once

#include "ed_editor.h"
#include "ed_select.h"

class AcApDocument;

namespace ovstretch {

/* Tells the state that the current selection batch comes from a window or polygon: at the
 * end of every corner input, and of a point input answered by the keyword "CPolygon" or
 * "WPolygon". */
class Ov_InputContextReactor : public AcEdInputContextReactor {
public:
    void endGetPoint(Acad::PromptStatus status, const AcGePoint3d& point,
                     const TCHAR*& keyword) override;
    void endGetCorner(Acad::PromptStatus status, AcGePoint3d& point,
                      const TCHAR*& keyword) override;
};

/* Watches STRETCH (its global name, exactly): at the start the window watcher goes on and
 * the state is reset; at the end the points are written back (when there are records); at
 * the end, on cancel and on failure the watcher goes off and the state is reset, so no
 * temporary point outlives the command. */
class OvEdReactor : public AcEditorReactor {
public:
    void commandWillStart(const TCHAR* command) override;
    void commandEnded(const TCHAR* command) override;
    void commandCancelled(const TCHAR* command) override;
    void commandFailed(const TCHAR* command) override;
};

/* Adds the window watcher to the current document's input (once), or removes it from the
 * document it was added to (nothing when it is not added). */
void addWindowWatcher();
void removeWindowWatcher();
/* Removes the window watcher when it watches this document (which is going). */
void forgetWatchedDocument(AcApDocument* document);

} // namespace ovstretch
