/* ap_host.h - what the host program does to documents: opening a drawing as a new document,
 * recording a save, closing, and telling the applications about drawings. */
#pragma once

#include "ap_docman.h"
#include "rx_linker.h"

namespace hostap {

/* The full name a drawing read from or saved to the file typed is known by: the platform's
 * full Windows name (relative names from the current folder, "." and ".." removed); the name
 * as typed when it has none. */
HOST_AP_API std::basic_string<TCHAR> drawingFileName(const TCHAR* typed);
/* Opens a drawing already read (or a new one) as a document with the file name ("" or null
 * for a new drawing), makes it current and sends every loaded application the drawing-load
 * message for it; the drawing then starts as setUpDone leaves it. Null for a null database. */
HOST_AP_API AcApDocument* openDocument(std::unique_ptr<AcDbDatabase> database,
                                       const TCHAR* fileName);
/* The document's drawing starts here, with nothing to undo and unchanged (DBMOD 0): what the
 * applications set up in it as it opened or as they loaded (their records, preferences, the
 * drawing's identity) is no step and no change of the user's. */
HOST_AP_API void setUpDone(AcApDocument* document);
/* After a save as: the document's file name and title follow the file. */
HOST_AP_API void setDocumentFile(AcApDocument* document, const TCHAR* fileName);
/* Sends the applications the drawing-unload message, tells the reactors and deletes the
 * document with its drawing; another open document becomes current. False for a document
 * that is not open. */
HOST_AP_API bool closeDocument(AcApDocument* document);
/* Sends every loaded application a message about the current document (kSaveMsg before a
 * save, kEndMsg at the end), each with its own Lisp functions current. */
HOST_AP_API void sendToApplications(AcRx::AppMsgCode message);
/* Closes every document (host exit and tests). */
HOST_AP_API void closeAllDocuments();

} // namespace hostap
