/* xref_internal.h - what the binding and the graph of external references share with their
 * reading (not installed for modules). */
#pragma once

#include <vector>

#include "db_idmapping.h"
#include "db_internal.h"
#include "db_symtab.h"

namespace ovdb {

/* One resolution of references (an opening's, an attachment's, a reload's, a bind's) while
 * it lives, those made inside it joining it: the drawing files read for its references,
 * nested ones too, are held to a bound of bytes together; a reference whose file would pass
 * it is left unresolved, and the first one cut is told on the command line (with how many
 * more) as the outermost ends. */
class XrefResolution {
public:
    XrefResolution();
    ~XrefResolution();
    XrefResolution(const XrefResolution&) = delete;
    XrefResolution& operator=(const XrefResolution&) = delete;
};

/* The external-reference blocks of a database that are not erased, in table order. */
std::vector<AcDbBlockTableRecord*> xrefBlocksOf(const AcDbDatabase* database);
/* Reads a reference block's drawing (again) as seen from the drawing that holds the block,
 * and gives it to the block; a file that cannot be read leaves it unresolved. Within the
 * resolution under way, else one of its own. */
void loadXref(AcDbBlockTableRecord* block, const AcDbDatabase* home);
/* Whether a reference path is relative: not empty, no drive, no root. */
bool isRelativeXrefPath(const tstring& path);
/* The full Windows name of the file a reference path names, seen from the drawing that
 * attaches it, spelt as the path and the drawing's name spell it (symbolic links kept): the
 * file it finds, else the place it puts the drawing (a relative path beside that drawing's
 * file, or as the current folder takes it). */
tstring xrefFileNamed(const AcDbDatabase* home, const tstring& path);
/* The folder a drawing's relative reference paths start from, as a full Windows name ending
 * in a separator: its file's, or the current folder for a drawing without a file. */
tstring xrefHomeFolder(const AcDbDatabase* home);
/* The path that names, from the folder (a full Windows name ending in a separator), the file a
 * reference path held by home names: a path that is not relative as it stands; else the
 * relative path from the folder as spelt (folders whose names differ only in case told apart
 * where both are there) when it reaches that file from the folder's real place too, else the
 * file's full name (xrefFileNamed); the empty text when no relative path reaches it (another
 * drive or network share). */
tstring xrefPathFrom(const AcDbDatabase* home, const tstring& path, const tstring& folder);

/* Files the source out and into its clone (not in a database yet) with the ids translated by
 * the mapping. */
Acad::ErrorStatus fillClone(AcDbObjectId sourceId, AcDbObject* clone, const AcDbIdMapping& mapping);

/* The object that stands in the mapping's destination drawing for the object of the handle in
 * its origin drawing (its clone, or the object it was merged with); a null id when the handle
 * names nothing there or the mapping holds no live object for it. */
AcDbObjectId cloneOf(AcDbHandle handle, const AcDbIdMapping& mapping);

} // namespace ovdb
