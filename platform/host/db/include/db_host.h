/* db_host.h - hooks of the database layer for the host's own services (undo), the class
 * look-up by DXF name that the drawing reader and entmake share, and the polylines and meshes
 * that entmake builds from their records. */
#pragma once

#include "db_object.h"

class AcDbEntity;

/* Called when a database object is first made writable in an open session
 * (assertWriteEnabled with autoUndo), before it changes, so that undo can record its state.
 * Null removes the hook. */
typedef void (*OvDbWriteHook)(AcDbObject* object);
OV_HOST_API void ovdb_setWriteHook(OvDbWriteHook hook);

/* Called when two objects of a database swapped their identities (swapIdWith), after the swap,
 * with the ids they swapped and what went with them, so that undo can swap them back: the
 * same swap again gives each object its own identity. Null removes the hook. */
typedef void (*OvDbSwapHook)(AcDbObjectId first, AcDbObjectId second, bool swapXdata,
                             bool swapExtDict);
OV_HOST_API void ovdb_setSwapHook(OvDbSwapHook hook);

/* Opens a database object for write to build what stored data holds (a drawing read, the
 * state undo or redo files back, an object undo erases): as acdbOpenAcDbObject for write,
 * with the same results, but the class's refusal of write access (eOnLockedLayer for an
 * entity on a locked layer) does not apply: it guards a user's edits alone. */
OV_HOST_API Acad::ErrorStatus ovdb_openToBuild(AcDbObject*& object, AcDbObjectId id,
                                               bool openErased);

/* Sets the seed of new handles back to the given one, for an undo that gives back the handles
 * its operation took (a redo moves it up again with setHandseed): new objects then take the
 * first handles from it that no object holds, erased ones an undo keeps for a redo included.
 * A seed above the database's own leaves it as it is. */
OV_HOST_API void ovdb_setHandseedBack(AcDbDatabase* database, const AcDbHandle& seed);

/* The header variables of a database kept aside, for undo (not the seed of new handles,
 * which undo sets back apart, nor the extents), with the DXF sections it keeps as read (as one
 * variable). ovdb_saveHeaderState answers them (null for a null database); free the state with
 * ovdb_freeHeaderState. ovdb_restoreHeaderState counts the variables whose value differs now
 * from the state's and, when setBack is true, sets them to it. */
struct OvDbHeaderState;
OV_HOST_API OvDbHeaderState* ovdb_saveHeaderState(AcDbDatabase* database);
OV_HOST_API int ovdb_restoreHeaderState(AcDbDatabase* database, const OvDbHeaderState* state,
                                        bool setBack);
OV_HOST_API void ovdb_freeHeaderState(OvDbHeaderState* state);

/* The registered class of objects whose DXF name is the given one (case-blind): derived from
 * AcDbObject, neither a proxy nor a symbol table. Null when there is none. */
OV_HOST_API AcRxClass* ovdb_classByDxfName(const TCHAR* dxfName);

/* Reads a record as entmake and entmod take it into a new copy of the object (in no
 * database; the caller owns it and copies it over the object). Groups -1, 0, 5 and 330 and
 * the -3 marker are passed over (in a record with subclass markers only those before the
 * first marker), and so are the paper-space flag 67 and the layout name 410 of the entity part
 * (the block the entity is in gives its space: see ovdb_paperSpaceFlag and
 * ovdb_recordLayoutName); extended data (1001 on) replaces that of its
 * applications. The host's own entities also take records without subclass markers, groups in any
 * order: each group replaces the object's groups of its code, groups left out keep the object's
 * values; with complete (a new entity) the groups its classes always write must be given (a line's
 * two points) but the normal (210, +Z when left out), the optional ones keep their defaults. Null
 * (nothing read) when the object's reader refuses the record or leaves groups unread, or a required
 * group is missing. */
OV_HOST_API AcDbObject* ovdb_readUserRecord(const AcDbObject* object, const resbuf* list,
                                            bool complete);

/* The paper-space flag (67) of a record as entmake and entmod take it, in its entity part:
 * true with 0 or 1 in flag (-1 when the record has none), false for any other value. */
OV_HOST_API bool ovdb_paperSpaceFlag(const resbuf* list, int& flag);
/* The layout name (410) of a record as entmake and entmod take it, in its entity part; null
 * when the record has none. */
OV_HOST_API const TCHAR* ovdb_recordLayoutName(const resbuf* list);

/* The class of the entity a POLYLINE record names by its flags (70): a polyface mesh (64), a
 * polygon mesh (16), a 3D polyline (8), else a 2D polyline. */
OV_HOST_API AcRxClass* ovdb_polylineClass(int flags);
/* The class of a VERTEX record that follows the owner's POLYLINE record: the owner's kind of
 * vertex; for a polyface mesh a face record when the flags (70) mark a face (128) and no
 * mesh vertex (64). Null for an owner that has no vertices. */
OV_HOST_API AcRxClass* ovdb_vertexClass(const AcDbEntity* owner, int flags);
/* Hands a vertex (or face record) to its polyline or mesh, open for write or not yet in a
 * database: eOk and the owner keeps it; else eBadDxfSequence for a vertex of another kind,
 * or the owner's refusal, and the caller keeps the vertex. */
OV_HOST_API Acad::ErrorStatus ovdb_appendVertexRecord(AcDbEntity* owner, AcDbEntity* vertex);
