/* caducs.cpp - the user coordinate system through the host's UCS command, the UCS
 * transform and zooming to extents (ov_cadprops.h). */
#include <cstdio>

#include "AcGeMatrix3d.h"
#include "db_database.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "gs_view.h"
#include "ov_cadprops.h"
#include "ov_cadservice.h"
#include "ov_point.h"
#include "ov_vector.h"

namespace {

// Smallest thickness a zoom box gets on each axis; a flat box from (0,0,5) to (10,10,5) is widened
// to a top z of 5.00001.
const double kFlatBox = 0.00001;
// Together with kLargestFactor, the open range a factor must lie in before the relative zoom step
// runs; factors outside it leave the window zoom alone.
const double kSmallestFactor = 1e-10;
const double kLargestFactor = 1e9;
// Characters of the scale text passed to the zoom command, terminator included.
const int kFactorSize = 64;
/* Coordinate systems of acedTrans. */
const short kWorld = 0;
// Code 1 makes acedTrans read or write current UCS coordinates, and code 0 world coordinates.
const short kUcs = 1;

// Origin and axes of a UCS as plain arrays; z is always derived as x cross y, never read from the
// drawing.
struct Ucs {
    double origin[3];
    double x[3];
    double y[3];
    double z[3];
};

/* The working drawing's UCS; false without a drawing. */
bool currentUcs(Ucs& ucs) {
    // The UCS comes from the working database's UCS system variables, so it reflects the drawing's
    // saved UCS.
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr)
        return false;
    AcGePoint3d origin = database->ucsorg();
    AcGeVector3d x = database->ucsxdir(), y = database->ucsydir();
    double o[3] = {origin.x, origin.y, origin.z}, xs[3] = {x.x, x.y, x.z}, ys[3] = {y.x, y.y, y.z};
    ov_Point_copy(ucs.origin, o);
    ov_Point_copy(ucs.x, xs);
    ov_Point_copy(ucs.y, ys);
    // Not normalised here; ov_CAD_getUCS normalises after rounding.
    ov_Vector_crossProduct(ucs.z, ucs.x, ucs.y);
    return true;
}

// Runs the host's UCS command with one option and returns its status, RTNORM on success.
int ucsCommand(const TCHAR* option) {
    return acedCommand(RTSTR, _T("_.ucs"), RTSTR, option, RTNONE);
}

// A one-item result buffer with rbnext null, used as the from or to argument of acedTrans.
resbuf coordinateSystem(short code) {
    resbuf item;
    item.restype = RTSHORT;
    item.resval.rint = code;
    item.rbnext = nullptr;
    return item;
}

} // namespace

// Returns 0 when both outputs are null or no drawing is open. Each component is rounded to
// tolerance first, and z is computed again from the rounded x and y so the third column matches
// the first two. x, y and z go into columns 0, 1 and 2 of the rotation.
int ov_CAD_getUCS(double* origin, ov_RotMatrix* rotation) {
    Ucs ucs;
    if ((origin == nullptr && rotation == nullptr) || !currentUcs(ucs))
        return 0;
    ov_Point_setToTolerance(ucs.origin);
    ov_Point_setToTolerance(ucs.x);
    ov_Point_setToTolerance(ucs.y);
    ov_Vector_crossProduct(ucs.z, ucs.x, ucs.y);
    ov_Vector_normalize(ucs.z);
    if (origin != nullptr)
        ov_Point_copy(origin, ucs.origin);
    if (rotation != nullptr) {
        ov_RotMatrix_setColumn(rotation, 0, ucs.x);
        ov_RotMatrix_setColumn(rotation, 1, ucs.y);
        ov_RotMatrix_setColumn(rotation, 2, ucs.z);
    }
    return 1;
}

// Starts from the current UCS and replaces only the origin or the axes that are given. It builds
// origin, origin+x and origin+y and runs UCS World and then UCS 3point with them, returning 1 only
// when both commands give RTNORM.
int ov_CAD_setUCS(const double* origin, const ov_RotMatrix* rotation, int keepLocal) {
    Ucs ucs;
    if ((origin == nullptr && rotation == nullptr) || !currentUcs(ucs))
        return 0;
    // With keepLocal set, the current UCS values are handed to ov_CoordSys_fromVectorsXY before
    // anything changes.
    if (keepLocal)
        ov_CoordSys_fromVectorsXY(ucs.origin, ucs.x, ucs.y);
    if (origin != nullptr)
        ov_Point_copy(ucs.origin, origin);
    if (rotation != nullptr) {
        ov_RotMatrix_getColumn(ucs.x, rotation, 0);
        ov_RotMatrix_getColumn(ucs.y, rotation, 1);
        ov_RotMatrix_getColumn(ucs.z, rotation, 2);
    }
    // The 3point option takes the origin, a point on the positive X axis and a point in the XY
    // plane. For example, origin (1,2,0) with x (1,0,0) gives p1 (2,2,0).
    double p1[3], p2[3];
    ov_Vector_add(p1, ucs.origin, ucs.x);
    ov_Vector_add(p2, ucs.origin, ucs.y);
    // Switching to World first makes the points, which hold world values, be read as world
    // coordinates by the 3point option.
    int status = ucsCommand(_T("_world"));
    if (status == RTNORM)
        status = acedCommand(RTSTR, _T("_.ucs"), RTSTR, _T("_3point"), RT3DPOINT, ucs.origin,
                             RT3DPOINT, p1, RT3DPOINT, p2, RTNONE);
    // Runs whatever the command status was.
    if (keepLocal) {
        ov_CoordSys_world();
        ov_CoordSys_fromVectorsXY(origin, p1, p2);
    }
    return status == RTNORM ? 1 : 0;
}

// Each ov_CAD_setUCS issues two UCS commands (World, then 3point), so stepping back over one takes
// two _prev steps. The local history is likewise stepped back twice here, and a third time to
// decide the result. The first failing local step ends the call before any command runs. Only the
// second _prev status is checked.
int ov_CAD_setPrevUCS(void) {
    if (ov_CoordSys_previous() != 1 || ov_CoordSys_previous() != 1)
        return 0;
    ucsCommand(_T("_prev"));
    if (ucsCommand(_T("_prev")) != RTNORM)
        return 0;
    return ov_CoordSys_previous() == 1 ? 1 : 0;
}

// Maps the world origin as a point (flag 0) and the three world unit axes as displacements (flag
// 1) into UCS coordinates. Those images become the matrix's coordinate system, so the matrix takes
// world coordinates to UCS coordinates. Returns 0 on a null matrix or on any failed translation.
int ov_AcCAD_getUcsTransform(AcGeMatrix3d* matrix) {
    if (matrix == nullptr)
        return 0;
    resbuf world = coordinateSystem(kWorld), ucs = coordinateSystem(kUcs);
    ads_point origin = {0.0, 0.0, 0.0},
              axes[3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    // to[0] receives the origin, and to[1] through to[3] receive the images of the x, y and z
    // axes.
    ads_point to[4];
    if (acedTrans(origin, &world, &ucs, 0, to[0]) != RTNORM)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (acedTrans(axes[i], &world, &ucs, 1, to[i + 1]) != RTNORM)
            return 0;
    matrix->setCoordSystem(
        AcGePoint3d(to[0][0], to[0][1], to[0][2]), AcGeVector3d(to[1][0], to[1][1], to[1][2]),
        AcGeVector3d(to[2][0], to[2][1], to[2][2]), AcGeVector3d(to[3][0], to[3][1], to[3][2]));
    return 1;
}

// Works on a copy, so the caller's extents stay as they are. When the UCS transform fails, the box
// silently stays in world coordinates. The result is 1 when the last command run returns RTNORM.
int ov_AcCAD_zoom(const AcDbExtents* extents, double factor, int inUcs) {
    if (extents == nullptr)
        return 0;
    AcDbExtents box = *extents;
    AcGeMatrix3d toUcs;
    if (inUcs && ov_AcCAD_getUcsTransform(&toUcs) == 1)
        box.transformBy(toUcs);
    AcGePoint3d low = box.minPoint(), high = box.maxPoint();
    // Widening keeps a box of zero thickness on any axis from reaching the zoom command
    // degenerate.
    for (int axis = 0; axis < 3; ++axis)
        if (high[axis] - low[axis] < kFlatBox)
            high[axis] = low[axis] + kFlatBox;
    ads_point min = {low.x, low.y, low.z}, max = {high.x, high.y, high.z};
    int status;
    // Exactly 0.0 selects a centre zoom on the box; any other value zooms to the window first.
    if (factor != 0.0) {
        status = acedCommand(RTSTR, _T("._zoom"), RTSTR, _T("_w"), RT3DPOINT, min, RT3DPOINT, max,
                             RTNONE);
        // A factor of 1 keeps the window zoom as it is, and a negative factor fails the lower
        // bound. A factor of 2, for example, zooms the window and then scales the view by 2
        // relative to it.
        if (status == RTNORM && factor != 1.0 && factor > kSmallestFactor &&
            factor < kLargestFactor) {
            TCHAR scale[kFactorSize];
            // Factor 2 gives the text "2.000000x"; the x suffix makes the zoom relative to the
            // current view.
            _sntprintf(scale, kFactorSize, _T("%lf%s"), factor, _T("x"));
            status = acedCommand(RTSTR, _T("._zoom"), RTSTR, scale, RTNONE);
        }
    } else {
        ads_point centre = {(min[0] + max[0]) / 2.0, (min[1] + max[1]) / 2.0,
                            (min[2] + max[2]) / 2.0};
        // The empty string answers the magnification or height prompt with its default.
        status = acedCommand(RTSTR, _T("._zoom"), RTSTR, _T("_c"), RT3DPOINT, centre, RTSTR, _T(""),
                             RTNONE);
    }
    return status == RTNORM ? 1 : 0;
}

// The argument 0 is passed through, and the host's true or false result becomes 1 or 0.
int ov_AcCAD_removeAnonymousGraphics(void) {
    return acgsRemoveAnonymousGraphics(0) ? 1 : 0;
}
