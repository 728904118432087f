/* cad_drawings.h - the drawings the CAD service knows and its drawing identifiers.
 *
 * The service knows the drawings open in the editor (and the working drawing), the drawings
 * attached to the working drawing as external references, and the drawings it opened
 * itself. A drawing identifier is a record the service owns (cad_dwgid.h); it is found again
 * only through the service's own table, so a destroyed or made-up identifier is refused. */
#pragma once

#include <optional>

#include "cad_dwgid.h"
#include "AcGeMatrix3d.h"
#include "AcGeMatrix3d.h"
#include "db_ids.h"

namespace ov::outside::cad {

/* A drawing the service knows. */
struct KnownDrawing {
    AcDbDatabase* database = nullptr;
    ov::os::tstring path;   /* full path; empty for a drawing never saved */
    ov::os::tstring name;   /* the path, or the document title of an unsaved drawing */
    bool inEditor = false;  /* open as a document, or the working drawing */
    bool attached = false;  /* an external reference of the working drawing */
    AcGeMatrix3d placement; /* an attached drawing: its transform into the working drawing */
};

/* The drawing of a live identifier whose drawing still exists, else null. */
std::optional<KnownDrawing> knownDrawingOf(const void* drawingId);
/* The database of a live identifier whose drawing still exists, else null. */
AcDbDatabase* databaseOf(const void* drawingId);

/* Destroys every identifier and list and closes the drawings the service opened. */
void destroyAllDrawings();
/* Forgets the drawing of a document that closes: identifiers naming it (or its attached
 * drawings) keep living with a null database. */
void forgetDocumentDrawings(AcDbDatabase* database);

} // namespace ov::outside::cad
