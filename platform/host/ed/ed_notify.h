/* ed_notify.h - private: the editor's own notifications of its reactors. */
#pragma once

#include "ed_editor.h"

namespace hosted {

enum class CommandEvent { kWillStart, kEnded, kCancelled, kFailed, kUnknown };
void notifyCommand(CommandEvent event, const TCHAR* command);
enum class LispEvent { kWillStart, kEnded, kCancelled };
void notifyLisp(LispEvent event, const TCHAR* expression);
void notifySysVarWillChange(const TCHAR* name);
void notifySysVarChanged(const TCHAR* name, bool success);

} // namespace hosted
