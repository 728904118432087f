/* ap_apps.h - private: the loaded applications, in load order, as the document manager sends
 * them drawing messages. */
#pragma once

#include "rx_linker.h"

namespace hostap {

/* Sends one application a message about the current document, with its Lisp functions
 * current while it handles it. */
void sendToApplication(AcRxEntryPointFunc entryPoint, void* appId, AcRx::AppMsgCode message);
/* Sends the loaded application of that module file name a message with packet, with its Lisp
 * functions current; false when no such application is loaded. */
bool sendToApplicationNamed(const TCHAR* fileName, AcRx::AppMsgCode message, void* packet);

} // namespace hostap
