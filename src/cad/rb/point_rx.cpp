/* point_rx.cpp - the tools library's points, vectors, transforms and point lists to and from
 * the host's forms (see ov_point_rx.h). */
#include "ov_point_rx.h"

#include "ed_api.h"
#include "ov_diag.h"
#include "ov_point.h"
#include "ov_rb.h"

/* The transform's rows and columns. */
static const int kMatrixSize = 4;

/* Copies three doubles; 0 when either side is null. */
static int copyTriple(double* to, const double* from) {
    // Both sides are checked before any write, so a null pointer leaves the other side untouched;
    // the point and vector copies below all answer through this.
    if (!to || !from)
        return 0;
    for (int i = 0; i < 3; ++i)
        to[i] = from[i];
    return 1;
}

int ov_Point_fromADSPoint(double* point, const ads_point adsPoint) {
    OV_TRACE_LEAVING(OV_DIAG_POINT, "ov_Point_fromADSPoint");
    return copyTriple(point, adsPoint);
}

int ov_Point_toADSPoint(ads_point adsPoint, const double* point) {
    OV_TRACE_LEAVING(OV_DIAG_POINT, "ov_Point_toADSPoint");
    return copyTriple(adsPoint, point);
}

int ov_Vector_fromADSPoint(double* vector, const ads_point adsPoint) {
    return copyTriple(vector, adsPoint);
}

int ov_Vector_toADSPoint(ads_point adsPoint, const double* vector) {
    return copyTriple(adsPoint, vector);
}

// The point is answered so the call can be used as an argument; a null point answers null without
// writing.
double* ov_ADSPoint_set(ads_point adsPoint, double x, double y, double z) {
    if (!adsPoint)
        return nullptr;
    adsPoint[0] = x;
    adsPoint[1] = y;
    adsPoint[2] = z;
    return adsPoint;
}

/* The host's transform of a position between the world (0) and the current UCS (1). */
static int transform(const double* from, int fromSystem, int toSystem, double* to) {
    if (!from || !to)
        return 0;
    // acedTrans takes each system as a short in a result buffer, 0 for the world and 1 for the
    // current UCS; the value-initialised buffers have a null rbnext, so each is a single item.
    resbuf source{};
    source.restype = RTSHORT;
    source.resval.rint = short(fromSystem);
    resbuf target{};
    target.restype = RTSHORT;
    target.resval.rint = short(toSystem);
    ads_point result;
    // The host writes into a local point, so on a failing call to is never touched and 0 is
    // answered.
    if (acedTrans(from, &source, &target, 0, result) != RTNORM)
        return 0;
    return copyTriple(to, result);
}

int ov_Point_transUCStoWorld(double* world, const ads_point ucsPoint) {
    return transform(ucsPoint, 1, 0, world);
}

int ov_Point_transWorldtoUCS(ads_point ucsPoint, const double* world) {
    return transform(world, 0, 1, ucsPoint);
}

int ov_TMatrix_toADSMatrix(ads_matrix adsMatrix, const ov_TMatrix* matrix) {
    OV_TRACE_LEAVING(OV_DIAG_MATRIX, "ov_TMatrix_toADSMatrix");
    if (!adsMatrix || !matrix)
        return 0;
    // All 16 elements are copied row by row; the first getter that does not answer 1 stops the
    // copy with 0, and elements already written stay in adsMatrix.
    for (int row = 0; row < kMatrixSize; ++row)
        for (int column = 0; column < kMatrixSize; ++column)
            if (ov_Matrix_getElement(&adsMatrix[row][column], matrix, row, column) != 1)
                return 0;
    return 1;
}

int ov_TMatrix_fromADSMatrix(ov_TMatrix* matrix, const ads_matrix adsMatrix) {
    if (!adsMatrix || !matrix)
        return 0;
    for (int row = 0; row < kMatrixSize; ++row) {
        for (int column = 0; column < kMatrixSize; ++column) {
            int answer = ov_Matrix_setElement(matrix, row, column, adsMatrix[row][column]);
            // The setter's own answer is passed back, and the elements set before it stay set.
            if (answer != 1)
                return answer;
        }
    }
    return 1;
}

resbuf* ov_PointList_toRb(ov_PointList* list) {
    resbuf* chain = nullptr;
    // Each element is appended as an RT3DPOINT buffer; a null or empty list gives a null chain,
    // and a failed append releases what was built. ov_Rb_insEnd walks the chain each time, so n
    // points take about n*n/2 steps.
    for (const ov_LnkNode* node = list ? list->first : nullptr; node; node = node->next) {
        if (!ov_Rb_insEnd(&chain, RT3DPOINT, node->element)) {
            ov_ResBuf_release(chain);
            return nullptr;
        }
    }
    return chain;
}

ov_PointList* ov_PointList_fromRb(resbuf** cursor) {
    if (!cursor)
        return nullptr;
    resbuf* node = *cursor;
    // One leading RTLB is skipped; reading then stops at the first RTLE or the chain's end, and
    // buffers not classed as points are passed over.
    if (node && node->restype == RTLB)
        node = node->rbnext;
    ov_PointList* list = nullptr;
    for (; node && node->restype != RTLE; node = node->rbnext) {
        if (ov_Rb_type(node->restype) != OV_RB_POINT)
            continue;
        if (!list)
            list = ov_PointList_create(nullptr);
        if (list)
            ov_PointList_insEnd(list, node->resval.rpoint);
    }
    *cursor = node ? node->rbnext : nullptr;
    // The cursor has been moved past the RTLE, or to null when none was met; a list made but left
    // empty is destroyed so that no points answers null.
    if (list && ov_PointList_length(list) == 0) {
        ov_PointList_destroy(list);
        return nullptr;
    }
    return list;
}

AcGePoint3d* ov_Point_asAcGePoint3d(AcGePoint3d* out, const double* point) {
    if (!out || !point)
        return nullptr;
    out->set(point[0], point[1], point[2]);
    return out;
}

/* The one copy behind the host point and vector conversions. */
template <typename Triple> static double* coordinatesOf(double* out, const Triple* from) {
    if (!out || !from)
        return nullptr;
    out[0] = from->x;
    out[1] = from->y;
    out[2] = from->z;
    return out;
}

double* ov_Point_asOv_Point(double* out, const AcGePoint3d* point) {
    return coordinatesOf(out, point);
}

double* ov_Vector_asOv_Vector(double* out, const AcGeVector3d* vector) {
    return coordinatesOf(out, vector);
}
