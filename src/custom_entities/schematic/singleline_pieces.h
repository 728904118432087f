/* singleline_pieces.h - how Ov_SingleLine walks the pieces of a run between the break
 * parameters of a viewport: a temporary run for each visible piece, with its broken bits. */
#pragma once

#include "ov_singleline.h"

/* A gap over the whole run (parameters 0 and 1) shows the run whole with both ends broken;
 * otherwise the pieces between the gaps are visited with their broken bits, and a zero-length
 * piece inside the run (two gaps that meet) is visited as a point. */
template <class Piece, class Gap>
void Ov_SingleLine::walkPieces(AcArray<double> params, Piece onPiece, Gap onGap) const {
    const AcGeVector3d d = mEnd - mStart;
    Ov_SingleLine piece;
    piece.set(mStart, mEnd, mPhysRadius, mLineRadius, mHideRadius, mStartRadius, mEndRadius);
    piece.mDrawStyle = mDrawStyle;
    piece.setPropertiesFrom(this, true);
    const bool startBroken = (!params.isEmpty() && params[0] == 0.0) || startIsBroken();
    const bool endBroken = (!params.isEmpty() && params.last() == 1.0) || endIsBroken();
    if (params.length() == 2 && params[0] == 0.0 && params[1] == 1.0) {
        piece.setStartIsBroken(true);
        piece.setEndIsBroken(true);
        onPiece(piece);
        return;
    }
    params.insertAt(0, 0.0);
    params.append(1.0);
    const int count = params.length();
    for (int i = 0; i + 1 < count; i += 2) {
        const double a = params[i], b = params[i + 1];
        if (a == b) {
            if (a != 0.0 && a != 1.0)
                onGap(mStart + d * a, d);
            continue;
        }
        piece.setStartIsBroken(i == 0 ? startBroken : true);
        piece.setEndIsBroken(i < count - 2 ? true : endBroken);
        /* Only the points change: the piece keeps the run's direction and length. */
        piece.mStart = mStart + d * a;
        piece.mEnd = piece.mStart + d * (b - a);
        onPiece(piece);
    }
}
