/* entity_curves.cpp - geometry curves of the host's line, arc, circle, ellipse and polyline
 * entities. */
#include "entity_curves.h"

#include "AcGeCircArc3d.h"
#include "AcGeEllipArc3d.h"
#include "AcGeLinearEnt3d.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_ellipse.h"
#include "db_line.h"
#include "db_polyline2d.h"
#include "db_polyline3d.h"

namespace {

/* The lines and arcs a polyline explodes into, as geometry; the pieces are deleted. */
bool appendPieces(const AcDbEntity* polyline, entity_curves::Curves& curves) {
    AcDbVoidPtrArray pieces;
    // An explode that fails or yields no pieces counts as failure.
    bool good = polyline->explode(pieces) == Acad::eOk && !pieces.isEmpty();
    // Pieces are gathered apart so that curves stays as it was when any piece fails.
    entity_curves::Curves found;
    for (int i = 0; i < pieces.length(); ++i) {
        auto* piece = static_cast<AcDbEntity*>(pieces[i]);
        // Only lines and arcs are taken. Once good is false, && skips appendCurves, but the loop
        // still runs to delete every exploded piece.
        good = good && (AcDbLine::cast(piece) != nullptr || AcDbArc::cast(piece) != nullptr) &&
               entity_curves::appendCurves(piece, found);
        delete piece;
    }
    // On failure, found and its curves are dropped and nothing is appended.
    if (!good)
        return false;
    for (auto& curve : found)
        curves.push_back(std::move(curve));
    return true;
}

} // namespace

bool entity_curves::appendCurves(const AcDbEntity* entity, Curves& curves) {
    if (auto* line = AcDbLine::cast(entity)) {
        curves.push_back(std::make_unique<AcGeLineSeg3d>(line->startPoint(), line->endPoint()));
    } else if (auto* arc = AcDbArc::cast(entity)) {
        curves.push_back(std::make_unique<AcGeCircArc3d>(arc->arc()));
    } else if (auto* circle = AcDbCircle::cast(entity)) {
        // A circle becomes a full circular arc built from its centre, normal and radius.
        curves.push_back(
            std::make_unique<AcGeCircArc3d>(circle->center(), circle->normal(), circle->radius()));
    } else if (auto* ellipse = AcDbEllipse::cast(entity)) {
        curves.push_back(std::make_unique<AcGeEllipArc3d>(ellipse->ellipArc()));
    } else if (AcDb2dPolyline::cast(entity) != nullptr || AcDb3dPolyline::cast(entity) != nullptr) {
        // Polylines are not read segment by segment: they are exploded, so bulged segments come
        // back as arcs.
        return appendPieces(entity, curves);
    } else {
        return false;
    }
    return true;
}

// The pointers borrow from curves and stay valid only while that list keeps its elements.
std::vector<const AcGeCurve3d*> entity_curves::pointersOf(const Curves& curves) {
    std::vector<const AcGeCurve3d*> pointers;
    for (const auto& curve : curves)
        pointers.push_back(curve.get());
    return pointers;
}
