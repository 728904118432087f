/* cylinder_pieces.h - how the conversions of Ov_Cylinder walk the pieces of a pipe between
 * the breaks of a viewport: a temporary pipe for each piece, with its rim and broken bits. */
#pragma once

#include "ov_cylinder.h"

/* The polyface meshes follow the record's break style too: straight or curved for all pieces,
 * and invisible breaks leave the inner piece ends without rims. */
template <class Visit>
void Ov_Cylinder::forEachPiece(int windowId, bool withRecordStyle, Visit visit) const {
    AcArray<double> params;
    int style = 0;
    getBrokenPipeInfo(this, &windowId, &params, style);
    params.insertAt(0, 0.0);
    params.append(1.0);
    const int n = params.length();
    Ov_Cylinder piece;
    piece.set(mStart, mEnd, mRadius);
    piece.mDrawStyle = mDrawStyle;
    if (withRecordStyle && n > 2)
        piece.setBreakStyle(style);
    const AcGeVector3d axis = mEnd - mStart;
    for (int i = 0; i + 1 < n; i += 2) {
        setTmpCylBreakVals(i, piece, withRecordStyle ? style : 0, n);
        const AcGePoint3d p0 = mStart + axis * params[i];
        piece.set(p0, p0 + axis * (params[i + 1] - params[i]), mRadius);
        if (piece.mStart.distanceTo(piece.mEnd) > 0.0)
            visit(piece);
    }
}
