/* render_plot.h - plots: a display list drawn into a PNG image or an SVG drawing, seen along a
 * view direction and zoomed to its extents, and the recording of a drawing's model space into
 * a display list for such a plot.
 *
 * The view plane's x axis is the arbitrary-axis x axis of the view direction (as
 * AcGeMatrix3d::setToPlaneToWorld builds it), its y axis points up in the image. The image
 * is white; palette colour 7 (white on screen) is drawn black, as are primitives whose
 * colour is by block, or by layer without a database to resolve it. */
#pragma once

#include <vector>

#include "AcGeVector2d.h"
#include "db_database.h"
#include "gi_displaylist.h"
#include "render_export.h"

namespace ovrender {

struct PlotView {
    /* From the target toward the viewer. */
    AcGeVector3d direction = AcGeVector3d::kZAxis;
    /* Faces of meshes and shells filled and lit from the viewer, drawn back to front (else
     * they are filled only when their fill type asks for it, unlit). */
    bool shaded = false;
    /* Resolves by-layer colours through the layers of this database, and leaves out
     * primitives on its layers that are off or frozen. Null: by-layer is the default colour.
     * Not owned. */
    AcDbDatabase* database = nullptr;
    /* The viewport window the entities are drawn for: they read their per-viewport data
     * (draw modes, pipe breaks) for it. */
    Adesk::UInt16 windowId = 1;
};

/* The image size: pixels for PNG, user units of the SVG view box. 1 to kMaxPlotSide. */
struct PlotSize {
    int width = 800;
    int height = 600;
};

const int kMaxPlotSide = 16384;

enum class PlotStatus {
    kOk,
    kInvalidInput, // a zero or non-finite view direction, a size out of range, no path
    kWriteFailed,  // the file could not be written (errno tells why; the file at path is
                   // left as it was)
    kDrawFailed,   // the drawing library failed (out of memory)
};

/* Draws the list into a PNG file at path (a Windows or native name, as platform/os resolves
 * it), replacing the file. Primitives with a coordinate that is not a finite number are left
 * out. An empty list (or one with nothing to draw) gives a blank image and kOk; extents of
 * zero size are centred. On failure the file at path is left as it was. */
OV_RENDER_API PlotStatus plotPng(const ovgi::DisplayList& list, const PlotView& view,
                                 const PlotSize& size, const TCHAR* path);
/* As plotPng, into an SVG file whose view box is the size: one path element for each
 * polyline, outline, filled area (with its outline), text, and run of a mesh's or shell's
 * edges in one colour. */
OV_RENDER_API PlotStatus plotSvg(const ovgi::DisplayList& list, const PlotView& view,
                                 const PlotSize& size, const TCHAR* path);

/* The lines a plot of the list strokes (polylines, outlines of areas, visible edges of meshes
 * and shells), each as its points on the view plane, a closed one ending at its first point
 * again; texts are left out. For measuring a plot against drawing the same lines directly. */
OV_RENDER_API std::vector<std::vector<AcGePoint2d>> plotLines(const ovgi::DisplayList& list,
                                                              const PlotView& view);

/* Appends the drawing of every entity of the database's model space, in the order they were
 * appended, to the list: drawn through ovgi::Recorder for a viewport looking along the
 * view's direction (regeneration type shaded display when the view is shaded, else standard
 * display). Entities that cannot be opened are passed over. kInvalidInput for a null
 * database, one without model space, or a zero or non-finite direction. */
OV_RENDER_API PlotStatus recordModelSpace(AcDbDatabase* database, const PlotView& view,
                                          ovgi::DisplayList& list);

} // namespace ovrender
