/* cylinder_values.h - the module values of the round pipe's drawing: what the pipe drawn last
 * left for the shells, conversions and clipped ends that follow it (one copy per process,
 * main thread only), and the segment count of a pipe's rings. */
#pragma once

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcArray.h"
#include "rx_status.h"

#include <vector>

struct OvPipeDrawValues {
    int lastViewportWindowId = 0;
    /* Camera location minus target of the viewport last drawn, in the pipe's coordinates. */
    AcGeVector3d lastViewDirection;
    /* End minus start of the pipe being drawn. */
    AcGeVector3d currentPipeAxis;
    bool pipeBothEndsBroken = false;
    /* Work array of the curved break outline, emptied at every viewport drawing. */
    AcArray<AcGePoint3d> breakOutlinePoints;
    /* The front and back clipping of the viewport being drawn, set before its clipped ends
     * are drawn. */
    bool frontClipOn = false;
    bool backClipOn = false;
};

/* The module's values; never null. */
OvPipeDrawValues& ov_Cust_pipeDrawValues();

/* The number of segments round a pipe's rings for its nDensity: at least 3, so that a
 * density read from a file can never make an empty or inside-out ring, and at most 1024. */
int ov_Cust_pipeSegments(int nDensity);

/* The faces of a half shell over points that hold two half rims of the same count: two
 * triangles between neighbouring samples, and, for a rim that is on, a fan about its centre
 * (the centre is appended to points). faces gets four integers per face (3 and three 0-based
 * indices), visibility three bytes per face: the rim edges visible unless the rim is
 * invisible, the first and last axial edges visible, the other strip edges as inner says,
 * the fan edges invisible. Answers the size of the face list. */
int ov_Cust_makeHalfShellFaces(AcGePoint3dArray& points, bool startRimOn, bool startRimInvisible,
                               bool endRimOn, bool endRimInvisible, const AcGePoint3d& start,
                               const AcGePoint3d& end, std::vector<Adesk::Int32>& faces,
                               std::vector<Adesk::UInt8>& visibility, bool inner);

/* The same strip without rim fans and without appending points: 2m faces, where m is one less
 * than half the points. Answers the size of the face list. */
int ov_Cust_makeHalfShellStripFaces(const AcGePoint3dArray& points, bool startRimInvisible,
                                    bool endRimInvisible, std::vector<Adesk::Int32>& faces,
                                    std::vector<Adesk::UInt8>& visibility, bool inner);

class AcDbObjectId;
/* A polyface mesh of one face (3 or 4 points; the edge from point i to the next visible when
 * edges[i]) in model space: its id, or the null id when it could not be added. */
AcDbObjectId ov_Cust_makeFacePolyFaceMesh(const AcGePoint3dArray& points, const bool edges[4]);
/* A closed outline cut into quadrilaterals from both ends; after the first one, each becomes
 * a one-face mesh with its edges visible or not, and its id is appended. With distinctOnly,
 * quadrilaterals whose corners are not four distinct points (within 0.0001) are passed over
 * and do not count as the first. */
void ov_Cust_quadStripAsPolyFaceMeshes(const AcGePoint3dArray& points, AcArray<AcDbObjectId>& ids,
                                       bool edgesVisible, bool distinctOnly);
/* One triangle mesh per pair of consecutive points with the centre; ids appended. */
void ov_Cust_triangleFanAsPolyFaceMeshes(const AcGePoint3d& center, const AcGePoint3dArray& points,
                                         AcArray<AcDbObjectId>& ids, bool edgesVisible);

class AcDbEntity;
class AcGeMatrix3d;
/* The transform of the external reference the entity lives in (the block reference's
 * transform, nested references multiplied outer on the right), written into xform, which the
 * caller presets to the identity. An entity of the working drawing answers status 5 and
 * leaves xform; a failed open answers that status. */
Acad::ErrorStatus ov_Cust_getXrefBlockTransform(AcGeMatrix3d* xform, const AcDbEntity* entity);
/* The transform of the block reference, times the transform of the reference of the drawing
 * it lies in when that drawing is itself an external reference. */
Acad::ErrorStatus ov_Cust_getBlockReferenceTransform(AcGeMatrix3d* xform,
                                                     const AcDbObjectId* blockReferenceId);
