/* lisp_host.h - what the rest of the host tells the Lisp layer about applications: which
 * application's messages are being handled, and which application went away. */
#pragma once

#include "lisp_export.h"
#include "rx_linker.h"

namespace hostlisp {

/* The application whose code runs now (the one receiving a message from the host); its
 * entry point identifies it. acedDefun, acedRegFunc and acedUndef act for it. Null (the
 * default) stands for the host itself. */
HOST_LISP_API void setCurrentApplication(AcRxEntryPointFunc application);
HOST_LISP_API AcRxEntryPointFunc currentApplication();

/* Removes every external function and handler of the application from every document. It
 * runs by itself just before the dynamic linker releases the application's module. */
HOST_LISP_API void forgetApplication(AcRxEntryPointFunc application);

} // namespace hostlisp
