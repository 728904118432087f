/* ed_undo.h - private: undoable operations. A command, or a Lisp expression run at the
 * command prompt, is one operation; what runs inside it belongs to it. U, UNDO and REDO name
 * an operation by the name it began with (a command's, or "GROUP"). */
#pragma once

#include "ed_host.h"

namespace hosted {

/* The name of an operation that is no command: a Lisp expression typed at the command prompt,
 * an UNDO group, a change made outside commands. */
inline constexpr const TCHAR* kGroupOperation = _T("GROUP");

/* step: the operation is a step of undo even when it changes nothing (a command's). */
void beginOperation(const tstring& name, bool step);
void endOperation();

/* While it lives, each command runs as an operation of its own, though a command runs it:
 * a script the SCRIPT command runs is undone a command at a time, as the same script run by
 * the host. It sets aside the operation of the command that made it when that is the
 * outermost one; inside a Lisp expression or another command's operation it changes
 * nothing, and what runs belongs to that operation as before. */
class OwnOperations {
public:
    OwnOperations();
    ~OwnOperations();
    OwnOperations(const OwnOperations&) = delete;
    OwnOperations& operator=(const OwnOperations&) = delete;

private:
    bool m_setAside = false;
};

} // namespace hosted
