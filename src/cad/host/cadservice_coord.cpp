/* cadservice_coord.cpp - the product's local coordinate system kept by the CAD service,
 * bound by name (ov_cadservice.h). */
#include "ov_cadservice.h"
#include "service_binding.h"

// Each function here forwards its arguments unchanged to the coord service function of the same
// name through OV_BOUND, with the output first and the input second. ov_CADSelSet_fromWindow
// treats an answer of 1 as success.
int ov_CoordSys_transPointLocaltoUCS(double* ucsPoint, const double* localPoint) {
    OV_BOUND(coord, ov_CoordSys_transPointLocaltoUCS)(ucsPoint, localPoint);
}

int ov_CoordSys_transPointUCStoLocal(double* localPoint, const double* ucsPoint) {
    OV_BOUND(coord, ov_CoordSys_transPointUCStoLocal)(localPoint, ucsPoint);
}

int ov_CoordSys_rotateVectorUCStoLocal(double* localVector, const double* ucsVector) {
    OV_BOUND(coord, ov_CoordSys_rotateVectorUCStoLocal)(localVector, ucsVector);
}

// ov_CADSelSet_fromPolygon and ov_CADSelSet_fromFence release the returned list with
// ov_ResBuf_release after selecting.
resbuf* ov_CoordSys_transPointListLocaltoUCS(ov_LnkList* pointList) {
    OV_BOUND(coord, ov_CoordSys_transPointListLocaltoUCS)(pointList);
}

int ov_CoordSys_transformPointWorld(double* worldPoint, const double* localPoint) {
    OV_BOUND(coord, ov_CoordSys_transformPointWorld)(worldPoint, localPoint);
}

// ov_CADSelSet_fromPoint pairs this with ov_CoordSys_previous: it lays out its square in this
// system and then restores the caller's system.
int ov_CoordSys_fromView(const double* localPoint) {
    OV_BOUND(coord, ov_CoordSys_fromView)(localPoint);
}

int ov_CoordSys_previous(void) {
    OV_BOUND(coord, ov_CoordSys_previous)();
}

int ov_CoordSys_world(void) {
    OV_BOUND(coord, ov_CoordSys_world)();
}

int ov_CoordSys_fromVectorsXY(const double* origin, const double* xAxis, const double* yAxis) {
    OV_BOUND(coord, ov_CoordSys_fromVectorsXY)(origin, xAxis, yAxis);
}
