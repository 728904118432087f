/* ed_undo.h - private: undoable operations. A command, or a Lisp expression run at the
 * command prompt, is one operation; what runs inside it belongs to it. */
#pragma once

namespace hosted {

void beginOperation();
void endOperation();

} // namespace hosted
