/* cylinder_breaks.cpp - the round pipe's breaks: the record of a pipe in one viewport read
 * from the broken-pipe dictionary, the order of its parameters, the flags of the pieces a
 * broken pipe is cut into, and the module values that the pipe drawn last leaves. */
#include <algorithm>
#include <cmath>

#include "cust_dict.h"
#include "cylinder_values.h"
#include "ov_cylinder.h"

OvPipeDrawValues& ov_Cust_pipeDrawValues() {
    static OvPipeDrawValues values;
    return values;
}

int ov_Cust_pipeSegments(int nDensity) {
    return std::clamp(nDensity, 3, 1024);
}

void ov_Cust_sortBreakParameters(AcArray<double>& params) {
    for (int k = params.length() - 1; k > 0; --k) {
        bool exchanged = false;
        for (int i = 0; i < k; ++i) {
            if (params[i + 1] < params[i]) {
                std::swap(params[i], params[i + 1]);
                exchanged = true;
            }
        }
        if (!exchanged)
            break;
    }
}

/* The record comes from the drawing: only its pairs are read (the break command writes two
 * values per break, so an unpaired last value is damage and is dropped), non-finite values
 * are refused, and every value is held to the pipe, 0 to 1. */
int ov_Cust_getBreakParameters(const AcDbEntity* entity, const int* windowId,
                               AcArray<double>* params, int& style) {
    style = 0;
    resbuf* chain = nullptr;
    if (entity == nullptr ||
        !ov_Cust_getBrokenPipeXrecord(OV_CUST_BROKENPIPE_DICT, entity, windowId, &chain))
        return 0;
    AcArray<double> values;
    for (const resbuf* item = chain; item != nullptr; item = item->rbnext) {
        if (item->restype == 40 && std::isfinite(item->resval.rreal))
            values.append(std::clamp(item->resval.rreal, 0.0, 1.0));
        else if (item->restype == 70)
            style = item->resval.rint;
    }
    acutRelRb(chain);
    if (values.length() % 2 != 0)
        values.removeLast();
    ov_Cust_sortBreakParameters(values);
    if (params != nullptr)
        params->append(values);
    return 1;
}

int Ov_Cylinder::getBrokenPipeInfo(const Ov_Cylinder* entity, const int* windowId,
                                   AcArray<double>* params, int& style) const {
    return ov_Cust_getBreakParameters(entity, windowId, params, style);
}

void Ov_Cylinder::setTmpCylBreakVals(int i, Ov_Cylinder& piece, int style, int n) const {
    if (i == 0) {
        piece.setStartRimInvisible((mDrawStyle & kStartRimInvisible) != 0);
        piece.setStartIsBroken((mDrawStyle & kStartIsBroken) != 0);
    } else {
        piece.setStartIsBroken(true);
        if (style == 2) {
            piece.setStartRimInvisible(true);
            piece.setBreaksStraight(true);
        } else {
            piece.setStartRimInvisible(false);
        }
    }
    if (i < n - 2) {
        piece.setEndIsBroken(true);
        if (style == 2) {
            piece.setEndRimInvisible(true);
            piece.setBreaksStraight(true);
        } else {
            piece.setEndRimInvisible(false);
        }
    } else {
        piece.setEndIsBroken((mDrawStyle & kEndIsBroken) != 0);
        piece.setEndRimInvisible((mDrawStyle & kEndRimInvisible) != 0);
    }
}

bool Ov_Cylinder::hasBreaksIn(int windowId) const {
    AcArray<double> params;
    int style = 0;
    return getBrokenPipeInfo(this, &windowId, &params, style) != 0 && !params.isEmpty();
}
