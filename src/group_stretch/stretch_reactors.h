/* stretch_reactors.h - private: the editor reactor that runs a STRETCH's temporary points
 * from the command's start to its end. */
#pragma once

#include "ed_editor.h"

namespace ovstretch {

/* Watches STRETCH (its global name, exactly): at the start the state is reset; at the end the
 * positions are written back (when there are records); at the end, on cancel and on failure
 * the state is reset, so no temporary point outlives the command. */
class OvEdReactor : public AcEditorReactor {
public:
    void commandWillStart(const TCHAR* command) override;
    void commandEnded(const TCHAR* command) override;
    void commandCancelled(const TCHAR* command) override;
    void commandFailed(const TCHAR* command) override;
};

} // namespace ovstretch
