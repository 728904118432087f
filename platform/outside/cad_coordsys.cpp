/* cad_coordsys.cpp - the product's local coordinate system and the conversions between it
 * and the host's current user coordinate system (see cad_coordsys.h). Points are three
 * doubles (an ov_Point, or the host's point). */
#include "cad_coordsys.h"

#include <vector>

#include "AcGeVector3d.h"
#include "db_database.h"
#include "ed_api.h"
#include "rx_resbuf.h"
#include "service_export.h"
#include "system_lists.h"

namespace ov::outside::cad {

namespace {

/* Systems kept for ov_CoordSys_previous; a deeper stack refuses new systems. */
constexpr size_t kMaxSystems = 256;

std::vector<AcGeMatrix3d>& systems() {
    static std::vector<AcGeMatrix3d> stack(1);
    return stack;
}

int push(const AcGeMatrix3d& system) {
    if (systems().size() >= kMaxSystems)
        return 0;
    systems().push_back(system);
    return 1;
}

/* From the working drawing's user coordinate system to the world. */
AcGeMatrix3d ucsToWorld() {
    AcGeMatrix3d matrix;
    acdbUcsMatrix(matrix);
    return matrix;
}

AcGePoint3d pointOf(const double* xyz) {
    return AcGePoint3d(xyz[0], xyz[1], xyz[2]);
}

void store(double* out, double x, double y, double z) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

} // namespace

const AcGeMatrix3d& localToWorld() {
    return systems().back();
}

void resetCoordSys() {
    systems().assign(1, AcGeMatrix3d());
}

} // namespace ov::outside::cad

using namespace ov::outside::cad;

/* Local point -> host (user system) point; 1, or 0 for a null argument. */
OV_SERVICE_API int ov_CoordSys_transPointLocaltoUCS(double* ucsPoint, const double* localPoint) {
    if (ucsPoint == nullptr || localPoint == nullptr)
        return 0;
    AcGePoint3d p = ucsToWorld().inverse() * (localToWorld() * pointOf(localPoint));
    store(ucsPoint, p.x, p.y, p.z);
    return 1;
}

/* Host (user system) point -> local point; 1, or 0 for a null argument. */
OV_SERVICE_API int ov_CoordSys_transPointUCStoLocal(double* localPoint, const double* ucsPoint) {
    if (ucsPoint == nullptr || localPoint == nullptr)
        return 0;
    AcGePoint3d p = localToWorld().inverse() * (ucsToWorld() * pointOf(ucsPoint));
    store(localPoint, p.x, p.y, p.z);
    return 1;
}

/* Host (user system) direction -> local direction; 1, or 0 for a null argument. */
OV_SERVICE_API int ov_CoordSys_rotateVectorUCStoLocal(double* localVector,
                                                      const double* ucsVector) {
    if (ucsVector == nullptr || localVector == nullptr)
        return 0;
    AcGeVector3d v = localToWorld().inverse() *
                     (ucsToWorld() * AcGeVector3d(ucsVector[0], ucsVector[1], ucsVector[2]));
    store(localVector, v.x, v.y, v.z);
    return 1;
}

/* A new result-buffer list of host points (RT3DPOINT, user system) of the local points of
 * an ov_PointList, in order; the caller releases it. Null for a null or empty list or when
 * memory runs out. */
OV_SERVICE_API resbuf* ov_CoordSys_transPointListLocaltoUCS(ov_LnkList* pointList) {
    std::vector<AcGePoint3d> points;
    if (!ov::outside::pointListPoints(pointList, points) || points.empty())
        return nullptr;
    AcGeMatrix3d toUcs = ucsToWorld().inverse() * localToWorld();
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (const AcGePoint3d& local : points) {
        resbuf* item = acutNewRb(RT3DPOINT);
        if (item == nullptr) {
            acutRelRb(head);
            return nullptr;
        }
        AcGePoint3d p = toUcs * local;
        store(item->resval.rpoint, p.x, p.y, p.z);
        (tail != nullptr ? tail->rbnext : head) = item;
        tail = item;
    }
    return head;
}

/* Local point -> world point; 1, or 0 for a null argument. */
OV_SERVICE_API int ov_CoordSys_transformPointWorld(double* worldPoint, const double* localPoint) {
    if (worldPoint == nullptr || localPoint == nullptr)
        return 0;
    AcGePoint3d p = localToWorld() * pointOf(localPoint);
    store(worldPoint, p.x, p.y, p.z);
    return 1;
}

/* Makes the view system at the local point the local system: origin at the point, z axis
 * toward the viewer (VIEWDIR), x and y by the arbitrary-axis rule. 1, or 0 for a null
 * point or a full stack. */
OV_SERVICE_API int ov_CoordSys_fromView(const double* localPoint) {
    if (localPoint == nullptr)
        return 0;
    AcGeVector3d direction = AcGeVector3d::kZAxis;
    resbuf value;
    if (acedGetVar(_T("VIEWDIR"), &value) == RTNORM && value.restype == RT3DPOINT)
        direction = ucsToWorld() * AcGeVector3d(value.resval.rpoint[0], value.resval.rpoint[1],
                                                value.resval.rpoint[2]);
    AcGeMatrix3d system = AcGeMatrix3d::planeToWorld(direction);
    system.setTranslation(localToWorld() * pointOf(localPoint) - AcGePoint3d::kOrigin);
    return push(system);
}

/* Restores the system before the last one set; 1, or 0 when only the world is left. */
OV_SERVICE_API int ov_CoordSys_previous(void) {
    if (systems().size() <= 1)
        return 0;
    systems().pop_back();
    return 1;
}

/* Makes the world the local system; 1, or 0 for a full stack. */
OV_SERVICE_API int ov_CoordSys_world(void) {
    return push(AcGeMatrix3d());
}

/* Makes the system of the world origin and axes the local system (the y axis made
 * perpendicular to x in their plane). 1, or 0 for a null argument, a zero or parallel axis
 * or a full stack. */
OV_SERVICE_API int ov_CoordSys_fromVectorsXY(const double* origin, const double* xAxis,
                                             const double* yAxis) {
    if (origin == nullptr || xAxis == nullptr || yAxis == nullptr)
        return 0;
    AcGeVector3d x(xAxis[0], xAxis[1], xAxis[2]), y(yAxis[0], yAxis[1], yAxis[2]);
    AcGeVector3d z = x.crossProduct(y);
    if (x.isZeroLength() || z.isZeroLength())
        return 0;
    x.normalize();
    z.normalize();
    AcGeMatrix3d system;
    system.setCoordSystem(pointOf(origin), x, z.crossProduct(x), z);
    return push(system);
}
