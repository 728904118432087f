/* border_nodes.h - what the border-node files share inside the start-up application: the
 * node operations the editing dialog needs beyond the exports (ov_border.h), the markers
 * that show nodes in the drawing, and the dialog itself. Host main thread only. */
#pragma once

#include "ov_fld.h"
#include "tchar.h"

namespace ovborder {

/* The block whose inserts mark nodes. */
extern const TCHAR kMarkerBlock[];

/* ---- nodes of the current drawing ---- */

/* Deletes the node: its field, or the whole record when it is the last node. 1 when it was
 * deleted; 0 for an unknown name or when the record could not be changed. */
int deleteNode(const TCHAR* name);

/* What a rename did. */
enum class Renamed {
    kDone,      /* the node now has the new name, at the same point */
    kUnchanged, /* the new name is the old one (field names ignore case): nothing to do */
    kNameTaken, /* another node has the new name: nothing changed */
    kFailed     /* an unknown or empty name, or the record could not be changed: nothing
                   changed */
};
/* Gives the node the new name, keeping its point. A node of the new name is never
 * overwritten. */
Renamed renameNode(const TCHAR* oldName, const TCHAR* newName);

/* ---- markers (inserts of kMarkerBlock) ---- */

/* Erases the markers at the point, then inserts one there (the block is made when the
 * drawing has none). */
void showMarker(const double* point);
/* Erases every marker whose insert crosses the point. */
void hideMarkers(const double* point);
/* Erases every marker of the drawing. */
void hideAllMarkers();
/* Shows (or hides) the marker of every node of the current drawing; false when the drawing
 * has no nodes. */
bool showAllNodes(bool show);
/* The point of the node of the list, into xyz; false when the list has no such node. */
bool pointOf(ov_FldList* nodes, const TCHAR* name, double* xyz);

/* ---- the editing dialog ---- */

/* Runs the editing dialog until Done (or until it is closed without a button). PDMODE is
 * 66 meanwhile; afterwards no marker remains and PDMODE has its earlier value. */
void editNodes();

} // namespace ovborder
