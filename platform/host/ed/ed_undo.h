/* ed_undo.h - private: undoable operations. A command, or a Lisp expression run at the
 * command prompt, is one operation; what runs inside it belongs to it. U, UNDO and REDO name
 * an operation by the name it began with (a command's, or "GROUP"). */
#pragma once

#include "ed_host.h"

namespace hosted {

/* The name of an operation that is no command: a Lisp expression typed at the command prompt,
 * an UNDO group, a change made outside commands. */
inline constexpr const TCHAR* kGroupOperation = _T("GROUP");

void beginOperation(const tstring& name);
void endOperation();

} // namespace hosted
