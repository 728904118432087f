/* grid.cpp - Ov_Grid: its locations, filing, drawing, listing, grips, snaps and
 * transformation. */
#include "ov_grid.h"

#include <cmath>

#include "cust_list.h"
#include "cust_settings.h"
#include "db_database.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "ed_api.h"
#include "ed_units.h"
#include "gi_draw.h"
#include "gi_geometry.h"
#include "gi_traits.h"

OV_CUST_DEFINE_MEMBERS(Ov_Grid, "AcDbEntity", 21)

namespace {

// DXF subclass marker written with the filed fields and expected back when reading.
const TCHAR* const kGridSubclass = _T("Ov_Grid");
// Largest signed 16-bit value. Both the filed index count and each filed index are written as
// Int16, so both are held at or below it.
const int kMaxFiledCoords = 32767;

/* How many locations an axis of the given length holds at the given spacing; -1 when the
 * spacing is not positive or either is not finite. */
double locationsAlong(double length, double spacing) {
    if (!std::isfinite(length) || !std::isfinite(spacing) || spacing <= 0.0)
        return -1.0;
    // Counts both ends of the axis: length 10 at spacing 3 gives floor(3.33)+1 = 4 locations, at
    // 0, 3, 6 and 9.
    return std::floor(length / spacing) + 1.0;
}

} // namespace

Ov_Grid::Ov_Grid() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {
    // The location list is built at construction so drawing, snapping and selection can index into
    // it.
    getGridVertexList(mGridVertexList);
}

Ov_Grid::Ov_Grid(const AcGePoint3d& origin, const AcGeVector3d& xVector,
                 const AcGeVector3d& yVector, const AcGeVector3d& zVector, double xSpacing,
                 double ySpacing, double zSpacing, double symbolSize, short drawStyle)
    : mOrigin(origin), mXVector(xVector), mYVector(yVector), mZVector(zVector), mXSpacing(xSpacing),
      mYSpacing(ySpacing), mZSpacing(zSpacing), mSymbolSize(symbolSize), mDrawStyle(drawStyle) {
    getGridVertexList(mGridVertexList);
}

bool Ov_Grid::sizeIsSound() const {
    // Counts per axis: lengths 10, 4 and 0 at spacings 5, 2 and 1 give 3, 3 and 1 locations, for a
    // total of 9.
    const double counts[3] = {locationsAlong(mXVector.length(), mXSpacing),
                              locationsAlong(mYVector.length(), mYSpacing),
                              locationsAlong(mZVector.length(), mZSpacing)};
    double total = 1.0;
    for (double count : counts) {
        // A non-positive spacing or a non-finite length or spacing fails at once, before any
        // product is formed.
        if (count < 0.0)
            return false;
        total *= count;
    }
    // The product is formed in double, so a large count does not wrap before it is compared with
    // the limit.
    return total <= kMaxLocations;
}

int Ov_Grid::getGridVertexList(AcGePoint3dArray& list) const {
    list.setLogicalLength(0);
    // An unsound size leaves the list empty. The result is 1 either way, so callers cannot tell
    // the two cases apart from it.
    if (!sizeIsSound())
        return 1;
    const double lx = mXVector.length(), ly = mYVector.length(), lz = mZVector.length();
    const AcGeVector3d dx = mXVector.normal() * mXSpacing;
    const AcGeVector3d dy = mYVector.normal() * mYSpacing;
    const AcGeVector3d dz = mZVector.normal() * mZSpacing;
    AcGePoint3d level = mOrigin;
    // Z is the outer loop and X the inner one, so a location's index is a + nx*(b + ny*c). With 3
    // by 3 by 1 locations, the point two X steps and one Y step out is index 5.
    for (double c = 0.0; c <= lz; c += mZSpacing, level += dz) {
        AcGePoint3d row = level;
        for (double b = 0.0; b <= ly; b += mYSpacing, row += dy) {
            AcGePoint3d point = row;
            for (double a = 0.0; a <= lx; a += mXSpacing, point += dx)
                list.append(point);
        }
    }
    return 1;
}

// Returns 1 after appending every found index, or 0 after appending none.
int Ov_Grid::addGridLocationsToCoordsArray(const AcGePoint3dArray& points) {
    assertWriteEnabled();
    AcDbIntArray numbers;
    for (int i = 0; i < points.length(); ++i) {
        int found = -1;
        for (int j = 0; j < mGridVertexList.length() && found < 0; ++j) {
            // Uses exact coordinate equality, so a point that differs from a location only by
            // rounding is not found.
            if (points[i] == mGridVertexList[j])
                found = j;
        }
        // Rejects the whole batch for a point that is not a location, an index above the 16-bit
        // limit, or a repeat within the batch. Repeats of indices already stored are not checked.
        if (found < 0 || found > kMaxFiledCoords || numbers.contains(found))
            return 0;
        numbers.append(found);
    }
    // Also all-or-nothing on the stored total, which keeps the filed count within Int16.
    if (mCoordsArray.length() + numbers.length() > kMaxFiledCoords)
        return 0;
    for (int i = 0; i < numbers.length(); ++i)
        mCoordsArray.append(numbers[i]);
    return 1;
}

std::array<OvCustField, 10> Ov_Grid::filedFields() const {
    // The const_cast lets one table serve both writing, which is const, and reading, which stores
    // through the pointers.
    auto* self = const_cast<Ov_Grid*>(this);
    // Each entry holds a group code, a field kind and an address, and the entries' order is the
    // filing order.
    return {{{280, OvCustField::kUInt8, &self->mVersion},
             {10, OvCustField::kPoint, &self->mOrigin},
             {11, OvCustField::kVector, &self->mXVector},
             {12, OvCustField::kVector, &self->mYVector},
             {13, OvCustField::kVector, &self->mZVector},
             {140, OvCustField::kDouble, &self->mXSpacing},
             {141, OvCustField::kDouble, &self->mYSpacing},
             {142, OvCustField::kDouble, &self->mZSpacing},
             {143, OvCustField::kDouble, &self->mSymbolSize},
             {172, OvCustField::kInt16, &self->mDrawStyle}}};
}

Acad::ErrorStatus Ov_Grid::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    const auto fields = filedFields();
    Acad::ErrorStatus status = ov_Cust_dwgOutFields(this, filer, fields.data(), fields.size());
    if (status != Acad::eOk)
        return status;
    // The selected indices follow the shared fields, with their count first.
    filer->writeInt16(static_cast<Adesk::Int16>(mCoordsArray.length()));
    for (int i = 0; i < mCoordsArray.length(); ++i)
        filer->writeInt16(static_cast<Adesk::Int16>(mCoordsArray[i]));
    return filer->filerStatus();
}

Acad::ErrorStatus Ov_Grid::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    const auto fields = filedFields();
    Acad::ErrorStatus status = ov_Cust_dwgInFields(this, filer, fields.data(), fields.size());
    // Each read runs only if every earlier read succeeded.
    Adesk::Int16 count = 0;
    if (status == Acad::eOk)
        status = filer->readInt16(&count);
    AcDbIntArray numbers;
    for (int i = 0; i < count && status == Acad::eOk; ++i) {
        Adesk::Int16 number = 0;
        status = filer->readInt16(&number);
        numbers.append(number);
    }
    // The size is checked after reading, so a file with bad spacing or too many locations is
    // reported as corrupt.
    if (status == Acad::eOk && !sizeIsSound()) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        status = Acad::eDwgCorrupt;
    }
    // The selected indices are committed only on full success. Otherwise the previous selection is
    // kept.
    if (status == Acad::eOk)
        mCoordsArray = numbers;
    // Rebuilt even on failure, so the list matches whatever the fields now hold. An unsound size
    // gives an empty list.
    getGridVertexList(mGridVertexList);
    return status;
}

Acad::ErrorStatus Ov_Grid::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    const auto fields = filedFields();
    return ov_Cust_dxfOutFields(this, filer, kGridSubclass, fields.data(), fields.size());
}

Acad::ErrorStatus Ov_Grid::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    const auto fields = filedFields();
    Acad::ErrorStatus status =
        ov_Cust_dxfInFields(this, filer, kGridSubclass, fields.data(), fields.size());
    // DXF carries no selection indices, so only the shared fields are checked here.
    if (status == Acad::eOk && !sizeIsSound()) {
        filer->setError(Acad::eBadDxfSequence,
                        _T("Ov_Grid: spacing not positive or too many locations"));
        status = Acad::eBadDxfSequence;
    }
    getGridVertexList(mGridVertexList);
    return status;
}

bool Ov_Grid::worldDraw(AcGiWorldDraw* mode) {
    // An aborted regeneration reports that drawing is done, so no viewport draw follows.
    if (mode->regenAbort())
        return true;
    assertReadEnabled();
    AcDbEntity::worldDraw(mode);
    // Returning false requests viewportDraw, where all of the grid's geometry is drawn.
    return false;
}

void Ov_Grid::viewportDraw(AcGiViewportDraw* mode) {
    assertReadEnabled();
    // Lines and points can both be drawn. Labels for the selected locations take precedence over
    // labels at every location.
    if (linesAreOn())
        drawLines(mode);
    if (pointsAreOn())
        drawPoints(mode);
    if (selectCoordsAreOn())
        drawSelectCoords(mode);
    else if (coordsAreOn())
        drawCoords(mode);
}

/* Lines along X at every Y step and Z level, then lines along Y at every X step and Z
 * level; none along Z. */
void Ov_Grid::drawLines(AcGiViewportDraw* mode) const {
    // Draws no lines for an unsound size, matching the empty location list.
    if (!sizeIsSound())
        return;
    mode->subEntityTraits().setSelectionMarker(1);
    const AcGeVector3d dx = mXVector.normal() * mXSpacing;
    const AcGeVector3d dy = mYVector.normal() * mYSpacing;
    const AcGeVector3d dz = mZVector.normal() * mZSpacing;
    const double lx = mXVector.length(), ly = mYVector.length(), lz = mZVector.length();
    struct Family {
        AcGeVector3d along, step;
        double length, spacing;
    };
    // The first family is lines along X, stepped by dy over the Y length. The second is lines
    // along Y, stepped by dx over the X length. For lengths 10 by 10 at spacing 5 on one Z level,
    // that gives 3 plus 3 segments.
    const Family families[2] = {{mXVector, dy, ly, mYSpacing}, {mYVector, dx, lx, mXSpacing}};
    for (const Family& family : families) {
        AcGePoint3d segment[2] = {mOrigin, mOrigin + family.along};
        for (double b = 0.0; b <= family.length; b += family.spacing) {
            AcGeVector3d lift;
            // lift starts at zero for each line and climbs one Z step per level, so the segment is
            // repeated at every level.
            for (double c = 0.0; c <= lz; c += mZSpacing, lift += dz) {
                const AcGePoint3d shifted[2] = {segment[0] + lift, segment[1] + lift};
                mode->geometry().polyline(2, shifted);
            }
            segment[0] += family.step;
            segment[1] += family.step;
        }
    }
}

void Ov_Grid::drawPoints(AcGiViewportDraw* mode) const {
    for (int i = 0; i < mGridVertexList.length(); ++i) {
        // Marker i+1 ties each circle to location i. Markers start at 1, so marker 0 gets no snaps
        // in getOsnapPoints.
        mode->subEntityTraits().setSelectionMarker(i + 1);
        // Each circle has a diameter equal to the symbol size and lies in the plane normal to the
        // Z axis.
        mode->geometry().circle(mGridVertexList[i], mSymbolSize / 2.0, mZVector);
    }
}

/* Three lines beside the location, one above the other along the Y direction: its X, Y and
 * Z coordinates in the drawing's linear units and precision. */
void Ov_Grid::drawLabel(AcGiViewportDraw* mode, const AcGePoint3d& location) const {
    const AcGeVector3d offset =
        (mXVector.normal() + mYVector.normal()).normal() * (mSymbolSize * 0.5);
    // Successive lines are 1.5 symbol sizes apart along Y, and the text height equals the symbol
    // size.
    const AcGeVector3d step = mYVector.normal() * (mSymbolSize * 1.5);
    // Fallback units and precision, used when the entity is not in a database.
    int units = 2, precision = 4;
    if (const AcDbDatabase* db = database()) {
        units = db->lunits();
        precision = db->luprec();
    }
    const TCHAR* const names[3] = {_T("X"), _T("Y"), _T("Z")};
    const double values[3] = {location.x, location.y, location.z};
    for (int line = 0; line < 3; ++line) {
        TCHAR number[64] = _T("");
        acdbRToS(values[line], units, precision, number, 64);
        TCHAR text[80];
        // The text is cut to 80 characters and terminated by hand, because _sntprintf may leave no
        // terminator when it truncates.
        _sntprintf(text, 80, _T("%s=%s"), names[line], number);
        text[79] = _T('\0');
        mode->geometry().text(location + offset + step * line, mZVector.normal(), mXVector.normal(),
                              mSymbolSize, 1.0, 0.0, text);
    }
}

void Ov_Grid::drawCoords(AcGiViewportDraw* mode) const {
    // All labels share marker 1.
    mode->subEntityTraits().setSelectionMarker(1);
    for (int i = 0; i < mGridVertexList.length(); ++i)
        drawLabel(mode, mGridVertexList[i]);
}

void Ov_Grid::drawSelectCoords(AcGiViewportDraw* mode) const {
    mode->subEntityTraits().setSelectionMarker(1);
    for (int i = 0; i < mCoordsArray.length(); ++i) {
        const int number = mCoordsArray[i];
        // Indices outside the current list are skipped, for example after a transform or grip edit
        // leaves fewer locations.
        if (number >= 0 && number < mGridVertexList.length())
            drawLabel(mode, mGridVertexList[number]);
    }
}

Acad::ErrorStatus Ov_Grid::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    // The box spans the origin and the three axis ends, and the status of the initial set is
    // returned.
    const Acad::ErrorStatus status = extents.set(mOrigin, mOrigin);
    extents.addPoint(mOrigin + mXVector);
    extents.addPoint(mOrigin + mYVector);
    extents.addPoint(mOrigin + mZVector);
    return status;
}

Acad::ErrorStatus Ov_Grid::getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                          const AcGePoint3d&, const AcGePoint3d&,
                                          const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                          AcDbIntArray&) const {
    assertReadEnabled();
    // Only node snaps on a picked sub-entity give points. They then give every location, whichever
    // one was picked.
    if (marker != 0 && mode == AcDb::kOsModeNode) {
        for (int i = 0; i < mGridVertexList.length(); ++i)
            snapPoints.append(mGridVertexList[i]);
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Grid::getGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                         AcDbIntArray&) const {
    assertReadEnabled();
    // Grip order is 0 for the origin, 1 to 3 for the axis ends, and 4 to 6 for the first location
    // along each axis. moveGripPointsAt relies on this order.
    points.append(mOrigin);
    points.append(mOrigin + mXVector);
    points.append(mOrigin + mYVector);
    points.append(mOrigin + mZVector);
    points.append(mOrigin + mXVector.normal() * mXSpacing);
    points.append(mOrigin + mYVector.normal() * mYSpacing);
    points.append(mOrigin + mZVector.normal() * mZSpacing);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Grid::moveGripPointsAt(const AcDbIntArray& indices,
                                            const AcGeVector3d& offset) {
    assertWriteEnabled();
    // Two grips dragged together move the whole grid.
    if (indices.length() == 2)
        return transformBy(AcGeMatrix3d::translation(offset));
    // An empty selection or one with more than two grips does nothing.
    if (indices.length() != 1)
        return Acad::eOk;
    AcGeVector3d* axes[3] = {&mXVector, &mYVector, &mZVector};
    double* spacings[3] = {&mXSpacing, &mYSpacing, &mZSpacing};
    const int index = indices[0];
    if (index == 0) {
        // The axes are vectors, so moving the origin shifts the whole grid.
        mOrigin += offset;
    } else if (index >= 1 && index <= 3) {
        const AcGeVector3d moved = *axes[index - 1] + offset;
        // A drag that would shrink an axis to zero length is ignored.
        if (!moved.isZeroLength())
            *axes[index - 1] = moved;
    } else if (index >= 4 && index <= 6) {
        // The new spacing is the distance from the origin to the dragged grip, in whatever
        // direction it ends up. Spacing 2 dragged by (1,0,0) along X gives 3, while a drag by
        // (0,2,0) gives about 2.83.
        const AcGePoint3d grip =
            mOrigin + axes[index - 4]->normal() * *spacings[index - 4] + offset;
        const double distance = mOrigin.distanceTo(grip);
        if (distance != 0.0)
            *spacings[index - 4] = distance;
    }
    // Locations are rebuilt after every change, and an unsound result empties the list.
    getGridVertexList(mGridVertexList);
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Grid::transformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    // Spacings are not transformed, so a scaling changes how many locations fit along each axis.
    mOrigin.transformBy(transform);
    mXVector.transformBy(transform);
    mYVector.transformBy(transform);
    mZVector.transformBy(transform);
    getGridVertexList(mGridVertexList);
    return Acad::eOk;
}

/* The axis vectors are listed as points would be (converted to user coordinates as
 * points); the symbol size and the selected coordinates are not listed. */
void Ov_Grid::list() const {
    // Each axis vector is added to the zero point so it can be listed as a point.
    const AcGePoint3d axisEnds[3] = {AcGePoint3d() + mXVector, AcGePoint3d() + mYVector,
                                     AcGePoint3d() + mZVector};
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Origin Point     :", "CAD_941", OvCustField::kPoint, &mOrigin},
        {"X Vector         :", "CAD_942", OvCustField::kPoint, &axisEnds[0]},
        {"Y Vector         :", "CAD_943", OvCustField::kPoint, &axisEnds[1]},
        {"Z Vector         :", "CAD_944", OvCustField::kPoint, &axisEnds[2]},
        {"X Spacing        :", "CAD_945", OvCustField::kDouble, &mXSpacing},
        {"Y Spacing        :", "CAD_946", OvCustField::kDouble, &mYSpacing},
        {"Z Spacing        :", "CAD_947", OvCustField::kDouble, &mZSpacing},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle}};
    ov_Cust_listFields(this, lines, sizeof(lines) / sizeof(lines[0]));
}
