/* revolved.cpp - Ov_Revolved: construction, copies, the curve list's ownership, DWG and DXF
 * filing (with the legacy one-polyline layout) and the listing. */
#include <cmath>

#include "cust_draw.h"
#include "cust_settings.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "ov_profilecurves.h"
#include "ov_revolved.h"

// Defines Ov_Revolved's runtime class members with AcDbEntity as its parent class.
OV_CUST_DEFINE_MEMBERS(Ov_Revolved, "AcDbEntity", 21)

namespace {

// The subclass marker written ahead of this class's DXF fields; dxfInFields reads none of them
// unless the filer is at this marker.
const TCHAR* const kRevolvedSubclass = _T("Ov_Revolved");
/* The density the legacy layout's single polyline is given. */
const int kLegacyDensity = 2;
/* The fewest bytes one filed curve takes: its Int16 density, its Int8 type code and the
 * shortest body (a polyline's Int16 count), each item with its one-byte tag. */
const size_t kFewestCurveBytes = 3 + 2 + 3;
/* A filed point item: a one-byte tag and three doubles. */
const size_t kPointBytes = 25;

// Every coordinate must be neither NaN nor infinite; used for the axis ends and the legacy
// layout's points.
bool finite(const AcGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

/* The indices of the curves that have a record (null curves and other kinds have none). */
AcArray<int> filedCurves(const AcArray<AcGeCurve3d*>& curves) {
    // Positions are returned instead of curves so that each density is looked up at the same index
    // through densityAt; for example {polyline, null, arc} gives {0, 2}, and a count of 2 is
    // filed.
    AcArray<int> indices;
    for (int i = 0; i < curves.length(); ++i) {
        if (getCurveTypeCode(curves[i]) != 0)
            indices.append(i);
    }
    return indices;
}

} // namespace

// Only the draw style is set here, from the module's default; every other member takes its
// in-class initial value.
Ov_Revolved::Ov_Revolved() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

// The curve pointers are taken as they are: the entity then owns them and its destructor deletes
// them, so the caller must not delete them or hand the same pointers to another entity.
Ov_Revolved::Ov_Revolved(const AcArray<AcGeCurve3d*>& curves, const AcArray<int>& meshDensities,
                         const AcGeLineSeg3d& axis, double sweep, short meshDensity,
                         short drawStyle, short drawPersistant)
    : mCurves(curves), mDensities(meshDensities), mAxis(axis), mSweep(sweep),
      mMeshDensity(meshDensity), mDrawStyle(drawStyle), mDrawPersistant(drawPersistant) {}

// mCurves is left out of the initialiser list and filled by ov_Cust_copyCurves, so the copy holds
// its own curves and does not share pointers that the other entity's destructor deletes.
Ov_Revolved::Ov_Revolved(const Ov_Revolved& other)
    : AcDbEntity(other), mVersion(other.mVersion), mDensities(other.mDensities), mAxis(other.mAxis),
      mSweep(other.mSweep), mMeshDensity(other.mMeshDensity), mDrawStyle(other.mDrawStyle),
      mDrawPersistant(other.mDrawPersistant), mLastRegenType(other.mLastRegenType) {
    ov_Cust_copyCurves(mCurves, other.mCurves);
}

Ov_Revolved& Ov_Revolved::operator=(const Ov_Revolved& other) {
    // The self-assignment test keeps the curve list from being copied onto itself.
    if (this != &other) {
        AcDbEntity::operator=(other);
        mVersion = other.mVersion;
        ov_Cust_copyCurves(mCurves, other.mCurves);
        mDensities = other.mDensities;
        mAxis = other.mAxis;
        mSweep = other.mSweep;
        mMeshDensity = other.mMeshDensity;
        mDrawStyle = other.mDrawStyle;
        mDrawPersistant = other.mDrawPersistant;
        mLastRegenType = other.mLastRegenType;
    }
    return *this;
}

Ov_Revolved::~Ov_Revolved() {
    ov_Cust_deleteCurves(mCurves);
}

// Deletes only the old curves that are missing from the new array, so a caller may pass back a
// list that keeps some current curves without them being freed; the entity then owns every curve
// in the new array.
void Ov_Revolved::setCurveArray(const AcArray<AcGeCurve3d*>& curves) {
    assertWriteEnabled();
    for (int i = 0; i < mCurves.length(); ++i) {
        if (!curves.contains(mCurves[i]))
            delete mCurves[i];
    }
    mCurves = curves;
}

// An index outside the density list gives 0, so with three curves and two densities the third
// curve files a density of 0.
int Ov_Revolved::densityAt(int index) const {
    return index >= 0 && index < mDensities.length() ? mDensities[index] : 0;
}

// DWG layout after the base fields: UInt8 version, UInt32 curve count, all densities, then for
// each curve an Int8 type code and its body, then both axis ends, sweep, mesh density, draw style
// and persistence; dwgInFields reads them in this same order.
Acad::ErrorStatus Ov_Revolved::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // Curves with no record are left out together with their densities, so the count, the
    // densities and the curve records always describe the same curves.
    const AcArray<int> filed = filedCurves(mCurves);
    filer->writeUInt8(static_cast<Adesk::UInt8>(mVersion));
    filer->writeUInt32(static_cast<Adesk::UInt32>(filed.length()));
    for (int i = 0; i < filed.length(); ++i)
        filer->writeInt16(static_cast<Adesk::Int16>(densityAt(filed[i])));
    for (int i = 0; i < filed.length(); ++i) {
        const AcGeCurve3d* curve = mCurves[filed[i]];
        filer->writeInt8(static_cast<Adesk::Int8>(getCurveTypeCode(curve)));
        // A polyline refused for having too many points shows only in the filer status returned at
        // the end.
        dwgOutCurve(filer, curve);
    }
    filer->writePoint3d(mAxis.startPoint());
    filer->writePoint3d(mAxis.endPoint());
    filer->writeDouble(mSweep);
    filer->writeInt16(mMeshDensity);
    filer->writeInt16(mDrawStyle);
    filer->writeInt16(mDrawPersistant);
    return filer->filerStatus();
}

// Reads both the legacy layout (version 0) and the current one. On any failure the curves and
// densities are cleared and the status returned, so no partial profile is kept; the axis is set
// only on success.
Acad::ErrorStatus Ov_Revolved::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    // The old curves are freed first so that curves read from the file never mix with earlier
    // ones.
    ov_Cust_deleteCurves(mCurves);
    mDensities.setLogicalLength(0);
    Adesk::UInt8 version = 0;
    Adesk::UInt32 count = 0;
    filer->readUInt8(&version);
    filer->readUInt32(&count);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    mVersion = static_cast<char>(version);
    if (version == 0) {
        // The legacy layout: the whole profile as one point list.
        mVersion = '1';
        AcGePoint3dArray points;
        // With 25 bytes per point, a count larger than the remaining data allows reads no points
        // at all; the length check below then marks the record corrupt, unless hasRoomFor has
        // already set a status.
        if (filer->hasRoomFor(count, kPointBytes)) {
            for (Adesk::UInt32 i = 0; i < count; ++i) {
                AcGePoint3d point;
                if (filer->readPoint3d(&point) != Acad::eOk || !finite(point))
                    break;
                points.append(point);
            }
        }
        // A failed read or a non-finite point ends the loop early; for example a count of 4 with a
        // NaN third point keeps 2 points, and the record is marked corrupt.
        if (filer->filerStatus() == Acad::eOk && points.length() != static_cast<int>(count))
            filer->setFilerStatus(Acad::eDwgCorrupt);
        if (filer->filerStatus() == Acad::eOk) {
            auto* polyline = new (std::nothrow) AcGePolyline3d(points);
            if (polyline == nullptr)
                filer->setFilerStatus(Acad::eOutOfMemory);
            else {
                mCurves.append(polyline);
                mDensities.append(kLegacyDensity);
            }
        }
    } else if (filer->hasRoomFor(count, kFewestCurveBytes)) {
        // At least 8 bytes per curve were required before this loop, so 1000 curves need 8000
        // remaining bytes. The loop ends as soon as a read fails, which leaves the densities
        // short.
        for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
            Adesk::Int16 density = 0;
            if (filer->readInt16(&density) == Acad::eOk)
                mDensities.append(density);
        }
        for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
            Adesk::Int8 code = 0;
            if (filer->readInt8(&code) != Acad::eOk)
                break;
            // A code of no kind (also the older form of owned host entities, 0 and 2) has no
            // known length: the record cannot be read on.
            if (code != '1' && code != '3' && code != '4' && code != '5') {
                filer->setFilerStatus(Acad::eDwgCorrupt);
                break;
            }
            AcGeCurve3d* curve = dwgInCurve(filer, static_cast<char>(code));
            if (curve == nullptr) {
                // dwgInCurve returns null with the status still eOk only when allocation failed,
                // so that case is reported as out of memory.
                if (filer->filerStatus() == Acad::eOk)
                    filer->setFilerStatus(Acad::eOutOfMemory);
                break;
            }
            mCurves.append(curve);
        }
    }
    // The axis is read into locals and assigned only after every check passes, so a failed read
    // leaves mAxis as it was.
    AcGePoint3d start, end;
    filer->readPoint3d(&start);
    filer->readPoint3d(&end);
    filer->readDouble(&mSweep);
    // The legacy layout holds one more Int16 before the mesh density; it is read and dropped so
    // that the remaining fields line up.
    if (version == 0) {
        Adesk::Int16 discarded = 0;
        filer->readInt16(&discarded);
    }
    filer->readInt16(&mMeshDensity);
    filer->readInt16(&mDrawStyle);
    filer->readInt16(&mDrawPersistant);
    // Finiteness is checked only after successful reads, so an earlier read error keeps its own
    // status.
    if (filer->filerStatus() == Acad::eOk &&
        (!finite(start) || !finite(end) || !std::isfinite(mSweep)))
        filer->setFilerStatus(Acad::eDwgCorrupt);
    if (filer->filerStatus() != Acad::eOk) {
        ov_Cust_deleteCurves(mCurves);
        mDensities.setLogicalLength(0);
        return filer->filerStatus();
    }
    mAxis.set(start, end);
    return Acad::eOk;
}

// Unlike the DWG order, each curve's type code (281) comes right before its body, and all
// densities (172) follow the curves; dxfInFields matches items by group code, so only each body's
// internal order is fixed.
Acad::ErrorStatus Ov_Revolved::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    const AcArray<int> filed = filedCurves(mCurves);
    filer->writeItem(AcDb::kDxfSubclass, kRevolvedSubclass);
    filer->writeUInt8(280, static_cast<Adesk::UInt8>(mVersion));
    filer->writeUInt32(170, static_cast<Adesk::UInt32>(filed.length()));
    for (int i = 0; i < filed.length(); ++i) {
        const AcGeCurve3d* curve = mCurves[filed[i]];
        filer->writeInt8(281, static_cast<Adesk::Int8>(getCurveTypeCode(curve)));
        // The polyline count is filed under 171 and every arc and ellipse real under 140.
        dxfOutCurve(filer, curve, 171, 140);
    }
    for (int i = 0; i < filed.length(); ++i)
        filer->writeInt16(172, static_cast<Adesk::Int16>(densityAt(filed[i])));
    filer->writePoint3d(11, mAxis.startPoint());
    filer->writePoint3d(12, mAxis.endPoint());
    filer->writeDouble(141, mSweep);
    filer->writeInt16(173, mMeshDensity);
    filer->writeInt16(174, mDrawStyle);
    filer->writeInt16(175, mDrawPersistant);
    return filer->filerStatus();
}

Acad::ErrorStatus Ov_Revolved::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    // The curves are cleared before anything is read, so even an early return leaves no old curves
    // behind.
    ov_Cust_deleteCurves(mCurves);
    mDensities.setLogicalLength(0);
    AcGePoint3d start, end;
    const Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    // Without the subclass marker nothing of this class is read, and the entity keeps an empty
    // profile.
    if (!filer->atSubclassData(kRevolvedSubclass))
        return Acad::eBadDxfSequence;
    resbuf item;
    bool reading = true;
    // Reading goes on until an error, the end of the items, or an item of another group code,
    // which is pushed back for the next reader.
    while (reading && filer->filerStatus() == Acad::eOk && filer->readItem(&item) == Acad::eOk) {
        switch (item.restype) {
        case 280:
            // Only the low byte of the integer is kept, matching the UInt8 that dxfOutFields
            // writes.
            mVersion = static_cast<char>(item.resval.rint & 0xff);
            break;
        case 170: // the count: the curves are counted as they come
            break;
        case 281: {
            const char code = static_cast<char>(item.resval.rint & 0xff);
            // An unknown code sets an error, and the loop condition then ends the reading.
            if (code != '1' && code != '3' && code != '4' && code != '5') {
                filer->setError(Acad::eBadDxfSequence, _T("%s: curve type code %d of no kind"),
                                kRevolvedSubclass, static_cast<int>(code));
                break;
            }
            // dxfInCurve consumes the body's items itself, so the next item read by this loop
            // comes after the body.
            AcGeCurve3d* curve = dxfInCurve(filer, code);
            if (curve != nullptr)
                mCurves.append(curve);
            else if (filer->filerStatus() == Acad::eOk)
                filer->setError(Acad::eOutOfMemory, _T("%s: no memory for a curve"),
                                kRevolvedSubclass);
            break;
        }
        case 172:
            // Densities are appended in the order they arrive and are matched to curves by
            // position.
            mDensities.append(static_cast<Adesk::Int16>(item.resval.rint));
            break;
        case 11:
        case 12: {
            const AcGePoint3d point(item.resval.rpoint[0], item.resval.rpoint[1],
                                    item.resval.rpoint[2]);
            (item.restype == 11 ? start : end) = point;
            if (!finite(point))
                filer->setError(Acad::eBadDxfSequence, _T("%s: axis point is not a number"),
                                kRevolvedSubclass);
            break;
        }
        case 141:
            mSweep = item.resval.rreal;
            if (!std::isfinite(mSweep))
                filer->setError(Acad::eBadDxfSequence, _T("%s: sweep is not a number"),
                                kRevolvedSubclass);
            break;
        case 173:
            mMeshDensity = static_cast<Adesk::Int16>(item.resval.rint);
            break;
        case 174:
            mDrawStyle = static_cast<Adesk::Int16>(item.resval.rint);
            break;
        case 175:
            mDrawPersistant = static_cast<Adesk::Int16>(item.resval.rint);
            break;
        default:
            filer->pushBackItem();
            reading = false;
            break;
        }
    }
    // On error, curves and densities are cleared, as in dwgInFields.
    if (filer->filerStatus() != Acad::eOk) {
        ov_Cust_deleteCurves(mCurves);
        mDensities.setLogicalLength(0);
        return filer->filerStatus();
    }
    // One density per curve: missing ones are 0 (chosen from the view), extra ones dropped.
    mDensities.setLogicalLength(mCurves.length());
    mAxis.set(start, end);
    return filer->filerStatus();
}

// Lists the version, the two axis ends, the sweep, the draw style and the persistence. The axis
// ends are copied into locals because the table holds their addresses.
void Ov_Revolved::list() const {
    const AcGePoint3d start = mAxis.startPoint();
    const AcGePoint3d end = mAxis.endPoint();
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, &mVersion},
        {"Axis Point 1     :", "CAD_954", OvCustField::kPoint, &start},
        {"Axis Point 2     :", "CAD_955", OvCustField::kPoint, &end},
        {"Sweep Angle      :", "CAD_905", OvCustField::kDouble, &mSweep},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, &mDrawStyle},
        {"Draw Persistant  :", "CAD_907", OvCustField::kInt16, &mDrawPersistant},
    };
    ov_Cust_listFields(this, lines, sizeof lines / sizeof lines[0]);
}

// A C entry point: the axis is built from six coordinates, and the draw style and persistence
// start at 0; the curve pointers in the array are handed to the new entity, which then owns them.
extern "C" Ov_Revolved* ov_Revolved_new(AcArray<AcGeCurve3d*> curves, AcArray<int> meshDensities,
                                        double startX, double startY, double startZ, double endX,
                                        double endY, double endZ, double sweep, short meshDensity) {
    const AcGeLineSeg3d axis(ov_Cust_asPoint3d(startX, startY, startZ),
                             ov_Cust_asPoint3d(endX, endY, endZ));
    return ov_Cust_newEntity<Ov_Revolved>(curves, meshDensities, axis, sweep, meshDensity,
                                          static_cast<short>(0), static_cast<short>(0));
}
