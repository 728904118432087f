/* custui_module.h - what the parts of the user-interface module share: localised texts, the
 * module settings, the viewport of the current window, the pipe-break keys and the
 * broken-pipe entries. Not exported. Main thread only. */
#pragma once

#include <functional>
#include <string>

#include "db_database.h"
#include "db_dictionary.h"
#include "db_entity.h"
#include "db_idmapping.h"
#include "db_xref.h"
#include "os_registry.h"
#include "ov_custui.h"
#include "ov_lnklist.h"

using CustUiText = std::basic_string<TCHAR>;

/* ---- text buffers ---- */

/* The sizes of the buffers the module's sources fill: a handle in hexadecimal, a command's
 * answer, a number, a drawing's name and a symbol's name. */
inline constexpr size_t kHandleSize = 17;
inline constexpr size_t kAnswerSize = 132;
inline constexpr size_t kNumberSize = 64;
inline constexpr size_t kDrawingNameSize = 520;
inline constexpr size_t kNameSize = 256;
/* Numbers are written in decimal units; the paper-space viewport is window number 1. */
inline constexpr int kDecimalUnits = 2;
inline constexpr int kPaperWindow = 1;

/* ---- texts (custui_text.cpp) ---- */

/* The module's own text, or ov_Msg(defaultText, key, format) while the start-up application's
 * service OV_START is registered. Valid until the next call. */
const TCHAR* ov_CustUi_text(const TCHAR* own, const char* defaultText, const char* key, int format);

/* ---- module settings (custui_settings.cpp) ---- */

/* Break style written into new breaks: 0 curved, 1 straight, 2 invisible (0 at load). */
int ov_CustUi_getBreakStyle();
void ov_CustUi_setBreakStyle(int style);
/* Whether BREAKCYLINDER asks for the style (off at load). */
bool ov_CustUi_getPromptForBreakStyle();
void ov_CustUi_setPromptForBreakStyle(bool on);
/* Makes the name (cut to 255 characters) the centre-line linetype without loading it into
 * the drawing. */
void ov_CustUi_storeCenterLineType(const TCHAR* name);
/* Maintenance flags of the drawing's preferences (bit 1: broken-pipe keys brought up to
 * date). */
int ov_CustUi_getMaintenanceFlags();
void ov_CustUi_setMaintenanceFlags(int flags);
/* The view direction of an architectural section being generated (zero: none). */
void ov_CustUi_setSectionViewDir(const AcGeVector3d& direction);

/* ---- registry (custui_registry.cpp) ---- */

/* Reads the text value (REG_SZ) of the key into a buffer of size bytes as the registry counts
 * them (a longer value is not read) and answers it in *text; false, *text untouched, when the
 * key, the value or its type is not there. */
bool ov_CustUi_readRegistryText(HKEY root, const TCHAR* key, const TCHAR* value, size_t size,
                                CustUiText* text);

/* ---- viewports (custui_viewport.cpp) ---- */

/* The value of a short host variable, or the fallback when it cannot be read as one. */
int ov_CustUi_shortVariable(const TCHAR* name, int fallback);
/* Sets a short host variable; true when the host took the value. */
bool ov_CustUi_setShortVariable(const TCHAR* name, int number);
/* The window number given, else CVPORT (0 when it cannot be read). */
int ov_CustUi_windowNumber(const int* window);
/* The object id of the current viewport entity (the floating viewport of paper space whose
 * number is CVPORT); the null id in model space or when none matches. */
AcDbObjectId ov_CustUi_currentViewportId();
/* The last viewport entity of paper space with the window number; the null id when none. */
AcDbObjectId ov_CustUi_paperViewportId(int window);

/* ---- keys (custui_keys.cpp) ---- */

/* The object's handle in hexadecimal. */
CustUiText ov_CustUi_handleText(AcDbObjectId id);

/* The viewport part of the keys for the window number (CVPORT when null): "M" and the
 * viewport's lower-left corner in model space, "P" and the viewport entity's handle in
 * paper space. Not cut. */
CustUiText ov_CustUi_viewportPart(const int* window);
/* The drawing part of the entity's keys: its drawing's file name (the current drawing's
 * name when its database has none) without the folder, written backwards, with "\", ":",
 * "." and blank as "_". Empty when no name can be had. */
CustUiText ov_CustUi_drawingPart(const AcDbEntity* entity);
/* The drawing part of a drawing file's keys (as above, from the file's name). */
CustUiText ov_CustUi_fileDrawingPart(const CustUiText& fileName);
/* A pipe-break key from its parts: handle "$" viewport part "$" drawing part, the drawing
 * part's "\", ":", "." and blank as "_", the whole cut to OV_CUST_KEY_LENGTH characters -
 * the one form the entity module reads. */
CustUiText ov_CustUi_joinBreakKey(const CustUiText& handle, const CustUiText& viewportPart,
                                  const CustUiText& drawingPart);

/* ---- broken-pipe entries (custui_breakdata.cpp) ---- */

/* Adds the chain to the entity's entry for the current viewport in the named dictionary of
 * the named-objects dictionary (both made when missing): an existing entry keeps its pairs
 * up to its style group, then takes the chain, so a new break adds its pair and its style
 * replaces the entry's. The chain (may be null) is taken over in every case. */
void ov_CustUi_addBrokenPipeData(const TCHAR* dictionaryName, const AcDbEntity* entity,
                                 resbuf* chain);
/* Removes the entity's entry for the current viewport from "OV_BROKENPIPE"; eOk, or the
 * status of the open that failed (eKeyNotFound when there is no such entry). */
Acad::ErrorStatus ov_CustUi_removeBrokenPipeData(const AcDbEntity* entity);
/* Copies every entry of the source viewport (by handle text) to the target viewport, under
 * the key the entity module reads for it there. eOk, or the named-objects dictionary's open
 * status; nothing to do without the dictionary. */
Acad::ErrorStatus ov_CustUi_copyPipeBreaks(const TCHAR* sourceHandle, const TCHAR* targetHandle);
/* After an external reference was bound or inserted: entries of the bound drawing (the
 * mapping's source drawing, found as a node of the graph captured when XREF began) whose
 * entity the id mapping cloned are renamed to the clone's key in the working drawing. No
 * other drawing of the graph is read: those bound before are gone. */
void ov_CustUi_rekeyBrokenPipesAfterXrefBind(const AcDbXrefGraph& graph,
                                             const AcDbIdMapping& mapping);

/* ---- plant groups of copies (custui_groupcopies.cpp) ---- */

/* After entities were copied within the working drawing (the mapping of the copy): the
 * copies of each plant group whose master was copied become a new plant group of its type,
 * a child of the copy of its parent when that was copied too; a copy whose group's master
 * was not copied loses its group and sub-group data. Nothing for a mapping of another
 * drawing. */
void ov_CustUi_regroupCopies(const AcDbIdMapping& mapping);
/* After entities were copied into blocks of the working drawing (BLOCK, a drawing inserted or
 * bound; the mapping of the clone): each copy that lies inside a block, not in a space, loses
 * its group and sub-group data, so that nothing in a block claims a plant group. Nothing for
 * a mapping into another drawing. */
void ov_CustUi_ungroupCopiesInBlocks(const AcDbIdMapping& mapping);

/* ---- pipes (custui_breakcmds.cpp) ---- */

/* Marks the entity (or, with a container list, the outermost block reference) modified so
 * the host draws it again, unlocking its layer for the moment when it lies on a locked one. */
void ov_CustUi_touchForRegen(AcDbEntity* entity, const resbuf* containers);

/* ---- entity selection loop (custui_entityloop.cpp) ---- */

/* A message: the module's own text, else the translation of the default text by key and
 * format code while OV_START is registered. */
struct CustUiMessage {
    const TCHAR* own;
    const char* defaultText;
    const char* key;
    int format;
};

/* What a per-entity command shows and how it opens the members. The id failure's text takes
 * the entity name's two words and the status, the open failure's the status. */
struct CustUiSelectionLoop {
    CustUiMessage prompt;
    CustUiMessage idFailure;
    CustUiMessage openFailure;
    AcDb::OpenMode openMode;
    /* Go on with the next member after a failure (else the loop ends there). */
    bool skipFailures;
};

/* Prints the prompt, lets the user select, and hands each member in order, opened, to
 * perEntity, closing it afterwards. A selection that is not made ends the loop at once; an id
 * or open failure prints its message and ends it (or skips the member). The selection set is
 * released in every case. */
void ov_CustUi_forEachSelected(const CustUiSelectionLoop& loop,
                               const std::function<void(AcDbEntity*)>& perEntity);

/* ---- conversion (custui_convert.cpp) ---- */

/* Appends the entity to the working drawing's model space: eOk with its id, or the status of
 * the open or the append that failed (the entity then stays the caller's). */
Acad::ErrorStatus ov_CustUi_appendToModelSpace(AcDbObjectId& id, AcDbEntity* entity);

/* ---- solids of the conversions (custui_solids.cpp) ---- */

/* What convert makes of the entity, put in made: it is called with the entity, or with
 * atUnitSize, for an entity far from the sizes of usual drawings, with a copy of it moved to
 * the origin and scaled by a power of two to about unit size whose results are carried back,
 * so that a conversion meets every entity in the proportion of one of usual size (for classes
 * whose every size a scale scales; an entity with neither extents nor grip points has no size
 * and converts as it is). True with the entities in made; false, with made empty and a message
 * printed, when the copy cannot be made or moved, or convert makes no solid, a null entry or an
 * empty solid, or, for an entity far from usual sizes or from the origin, a solid without a
 * positive, finite volume (one carried back: not the volume made at unit size times the scale
 * cubed) or a solid whose body, as the drawing file and the DXF file save it, does not read
 * back into a live solid of its volume (to 1e-6 of it). */
bool ov_CustUi_convertToSolids(AcDbEntity* entity, bool atUnitSize,
                               const std::function<void(AcDbEntity*, AcArray<void*>&)>& convert,
                               AcArray<void*>& made);

/* ---- draw modes (custui_drawmode.cpp) ---- */

/* Removes the named-objects dictionary's entry of that name (when there is one), erases it
 * with everything it holds, and runs "_.REGEN" so the drawing shows the change. */
void ov_CustUi_removeNamedEntryAndRegen(const TCHAR* name);
/* Erases an object just taken out of its dictionary (its owner is then null), and when it is
 * a dictionary every entry it owns, down the nesting: a removed object left standing would be
 * filed with the drawing without an owner. Objects that cannot be opened for write, and
 * entries another object owns, are left. */
void ov_CustUi_eraseRemovedObject(AcDbObjectId id);

/* ---- display preferences the drawing keeps (custui_prefs.cpp) ---- */

/* Runs a command that changes a display preference the drawing keeps, so that U gives the
 * value before back: the drawing's preference record first takes the values before where it
 * does not hold them yet (written without undo, as a save writes them), then the values after,
 * as a step of the command. */
void ov_CustUi_runSettingCommand(void (*command)());
/* After an undo or redo: the module takes the values the drawing's preference record holds
 * where they differ from its own, and the graphics are drawn anew. Nothing without a record. */
void ov_CustUi_takePrefsFromDrawing();

/* ---- regeneration (custui_regen.cpp) ---- */

/* Custom entities are the objects whose class name begins with "Ov_" (case-sensitive). */
bool ov_CustUi_isCustomEntity(const AcDbObject* object);
/* Makes the host draw every custom entity of the working drawing again: each custom entity,
 * and each block reference with the custom entities of its definition and of the definitions
 * nested in it. Entities that cannot be opened for write (on a locked layer) are left. */
void ov_CustUi_regenCustomEntities();

/* ---- display commands' shared parts ---- */

/* Runs the host command of the name ("_." and the name) in each viewport numbered from 2 to
 * MAXACTVP, then, when paper space was current, in paper space; CVPORT is given back. Nothing
 * when MAXACTVP or CVPORT cannot be read. (custui_hideshade.cpp) */
void ov_CustUi_runInAllViewports(const TCHAR* name);
/* The host's colour dialog from the module's centre-line colour: the invoke status, with the
 * colour chosen stored into *color (untouched when the dialog was cancelled); 0 when the call
 * cannot be built. (custui_centerline.cpp) */
int ov_CustUi_pickCenterLineColor(short* color);
/* The host's linetype dialog from the working drawing's current linetype, ByLayer and ByBlock
 * offered: 1 with the chosen name (at most 99 characters) copied into the buffer (100
 * places), else 0. (custui_centerline.cpp) */
int ov_CustUi_pickLinetype(TCHAR* name);

/* ---- highlight set from the selection service (custui_highlightset.cpp) ---- */

/* The component-id list (ov_LnkList of {group name, ov_TMatrix} records, the caller's,
 * destroyed with ov_LnkList_destroy and a destructor of both parts and the record) of the
 * components the constraint names in the current drawing and the drawings attached to it;
 * pipingOnly limits them to the table types PIPING and NOZZLE3D. Null when the drawing has no
 * name, the selection service is missing or nothing is found. */
ov_LnkList* ov_CustUi_resolveConstraint(const TCHAR* constraint, int pipingOnly);
/* Appends the object ids of the members (master left out, children's members included) of
 * each component's plant group; components whose group is not found add nothing. */
void ov_CustUi_componentsToObjectIds(ov_LnkList* list, AcDbObjectIdArray& ids);
/* Makes the components' members the highlight set, zooms to it when zoom is set and turns
 * highlight mode on; nothing for a null list. */
void ov_CustUi_highlightComponents(ov_LnkList* list, bool zoom);
/* Sends the current document a window zoom to the union of the entities' extents; writes
 * "\nNo entities in selection." to standard output instead when there are none. */
void ov_CustUi_zoomToObjects(const AcDbObjectIdArray& ids);

/* ---- commands (one handler each) ---- */

void ov_CustUi_highlightSetCommand();
void ov_CustUi_highlightSetWithZoomCommand();

void ov_CustUi_highlightOnCommand();
void ov_CustUi_highlightOffCommand();
void ov_CustUi_highlightLuminosityCommand();
void ov_CustUi_highlightZoomToCurrentSelectionCommand();
void ov_CustUi_breakCylinderCommand();
void ov_CustUi_mendCylinderCommand();
void ov_CustUi_mendAllCylindersCommand();
void ov_CustUi_copyPipeBreaksCommand();
void ov_CustUi_copyPipeBreaksFromCommand();
void ov_CustUi_copyPipeBreaksToCommand();
void ov_CustUi_setBreakStylePromptOnCommand();
void ov_CustUi_setBreakStylePromptOffCommand();
void ov_CustUi_setBreakStyleCurvedCommand();
void ov_CustUi_setBreakStyleStraightCommand();
void ov_CustUi_setBreakStyleInvisibleCommand();
void ov_CustUi_updateBrokenPipeDictionaryCommand();
void ov_CustUi_setViewportDrawModeCommand();
void ov_CustUi_resetAllViewportDrawModesCommand();
void ov_CustUi_setCenterLineCommand();
void ov_CustUi_setWireFrameCommand();
void ov_CustUi_setCenterWireFrameCommand();
void ov_CustUi_setMeshCommand();
void ov_CustUi_hideAllCommand();
void ov_CustUi_shadeAllCommand();
void ov_CustUi_setClippedGraphicsCommand();
void ov_CustUi_setObjectRimsOnCommand();
void ov_CustUi_setObjectRimsOffCommand();
void ov_CustUi_setCenterLineColorCommand();
void ov_CustUi_setCenterLineColorNumCommand();
void ov_CustUi_setCenterLineTypeCommand();
void ov_CustUi_setCenterLineTypeNameCommand();
void ov_CustUi_setTorusCenterlineModeCommand();
void ov_CustUi_setShowCenterlineOnHideCommand();
void ov_CustUi_setClippedGraphicsTypeCommand();
void ov_CustUi_setClippedGraphicsCheckCommand();
void ov_CustUi_setBrokenGraphicsCheckCommand();
void ov_CustUi_setCircHatchFactorCommand();
void ov_CustUi_setSphereRelativeSizeCommand();
void ov_CustUi_copyAsMeshCommand();
void ov_CustUi_copyAsPolyfaceMeshCommand();
void ov_CustUi_copyAsAcisCommand();
void ov_CustUi_replaceWithAcisCommand();
void ov_CustUi_copyAs2DViewCommand();

/* Registers the command table under the group OV_VELKOIDS, and removes the group when this
 * module registered it (a copy of the module under another name leaves it alone). */
void ov_CustUi_registerCommands();
void ov_CustUi_unregisterCommands();

/* ---- start-up (custui_companions.cpp) ---- */

/* Loads the stretch filter and the Properties-palette extension (see the file). */
void ov_CustUi_loadCompanions();

/* ---- viewport reactors (custui_vpreactors.cpp) ---- */

/* Registers the classes of the two persistent viewport reactors (a class of one of their
 * names from elsewhere is a fatal mismatch) and rebuilds the class hierarchy; deletes them. */
void ov_CustUi_registerViewportReactorClasses();
void ov_CustUi_unregisterViewportReactorClasses();
/* Gives every viewport table record of the working drawing the record reactor, made under
 * "OV__VIEWPORT_TABLERECAORD_REACTOR" of the named-objects dictionary when missing; a record
 * that has it is left. Nothing without a drawing, dictionary or table. */
void ov_CustUi_attachRecordReactor();
/* The same for the viewport table itself and the table reactor under
 * "OV__VIEWPORT_TABLE_REACTOR". */
void ov_CustUi_attachTableReactor();

/* ---- editor reactor (custui_edreactor.cpp) ---- */

/* Adds the module's editor reactor to the host's editor (skipped when it cannot be made);
 * removes and deletes it. */
void ov_CustUi_addEditorReactor();
void ov_CustUi_removeEditorReactor();
/* Invalidates the viewport caches of the drawing's graphics model; nothing without the
 * graphics-system manager. */
void ov_CustUi_invalidateGraphics();
/* Keeps the caching-graphics flag (its low byte) and hands it to the entity module. */
void ov_CustDb_setCachingGraphicsFlag(int flag);
unsigned char ov_CustDb_cachingGraphicsFlag();
/* Registers and removes the watcher of the host's window messages that turns the
 * caching-graphics flag off on Escape, Enter or the command that leaves the orbit. */
void ov_CustUi_registerWindowWatcher();
void ov_CustUi_removeWindowWatcher();

/* ---- document and database reactors (custui_docreactors.cpp) ---- */

/* Makes the document-reactor manager (its reactor added to the host's document manager) with
 * the current document as its current entry; removes every reactor of it and frees it. */
void ov_CustUi_createDocumentManager();
void ov_CustUi_destroyDocumentManager();
/* Adds the module's database reactor to the working drawing when the current document's entry
 * has none yet. */
void ov_CustUi_addDatabaseReactor();
