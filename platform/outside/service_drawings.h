/* service_drawings.h - what the outside services share about drawings: paths compared as
 * Windows compares them, file names of databases, and the drawings attached to a drawing. */
#pragma once

#include <vector>

#include "AcGeMatrix3d.h"
#include "db_ids.h"
#include "os_text.h"

class AcDbDatabase;

namespace ov::outside {

/* The path folded for comparison: case folded, every backslash a slash. */
ov::os::tstring comparablePath(const ov::os::tstring& path);

/* The file a database was read from or saved to; empty when none. */
ov::os::tstring fileNameOf(AcDbDatabase* database);

/* A drawing attached to another as an external reference (the reference's database is
 * loaded). */
struct AttachedDrawing {
    AcDbDatabase* database;
    ov::os::tstring path;   /* its file, else the path the reference names */
    AcDbObjectId block;     /* the reference's block in the host drawing */
    AcGeMatrix3d placement; /* the transform of the first reference to the block, else
                               the identity */
};

/* The drawings attached to the host drawing, in the order of its block table. */
std::vector<AttachedDrawing> attachedDrawings(AcDbDatabase* host);
/* The same, each followed by the drawings it attaches in turn, at any depth (each drawing
 * once); a nested drawing's placement is composed with those of the drawings around it, so
 * it maps into the host drawing. */
std::vector<AttachedDrawing> attachedDrawingsNested(AcDbDatabase* host);

} // namespace ov::outside
