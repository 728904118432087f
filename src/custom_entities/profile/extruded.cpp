/* extruded.cpp - Ov_Extruded: construction, ownership of the curves, DWG and DXF filing with
 * the conversion of the older layouts, the listing and the factories. */
#include <cmath>
#include <new>

#include "cust_list.h"
#include "cust_settings.h"
#include "ov_extruded.h"
#include "rx_dictionary.h"

// Stores a swept entity as two sides, a profile and a path, each an owned array of geometry curves
// with a parallel array of integer densities, plus a version byte, a taper and a draw style.
// Copying goes through ov_Cust_copyCurves, the destructor deletes both curve arrays, and the
// setters take over the incoming pointers. DWG and DXF input build each side in a local CurveList
// and hand it to the members only after the whole record has read, so a failed read leaves the
// arrays as they were. The legacy DWG layout is read as one polyline per side, and legacy or
// kNewVersion records are stored as kConvertedVersion.
OV_CUST_DEFINE_MEMBERS(Ov_Extruded, "AcDbEntity", 21)

namespace {

// Written before the entity's own DXF items, and dxfInFields looks for it with atSubclassData
// before reading them.
const TCHAR* const kExtrudedSubclass = _T("Ov_Extruded");
/* The smallest DWG record of one curve with its density: the type code item, a polyline's
 * count item and the density item. */
const size_t kSmallestCurveRecord = 8;
/* A point item of the DWG filer: its tag and three doubles. */
const size_t kPointItem = 25;

/* One side of the object (profile or path) while it is read: its curves, owned until they
 * are handed over, and their densities. */
struct CurveList {
    // The list owns these until handTo empties it, so an early return from any reader frees the
    // curves read so far through the destructor.
    AcArray<AcGeCurve3d*> curves;
    AcArray<int> densities;

    ~CurveList() { ov_Cust_deleteCurves(curves); }
    /* Hands the curves to the object's arrays, whose old curves are deleted. */
    void handTo(AcArray<AcGeCurve3d*>& ownCurves, AcArray<int>& ownDensities) {
        // The object's previous curves are freed before their pointers are overwritten; the
        // densities are plain values and are simply replaced.
        ov_Cust_deleteCurves(ownCurves);
        ownCurves = curves;
        ownDensities = densities;
        // Emptying without deleting keeps the destructor from freeing curves that the object now
        // owns.
        curves.setLogicalLength(0);
    }
};

/* The polyline of the legacy layout: a UInt32 count and that many points. */
Acad::ErrorStatus readLegacyPolyline(AcDbDwgFiler* filer, CurveList& list) {
    // The count is passed to hasRoomFor with the size of one point item before any point is read,
    // and failure of either step returns the filer's status.
    Adesk::UInt32 count = 0;
    if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, kPointItem))
        return filer->filerStatus();
    AcGePoint3dArray points;
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        AcGePoint3d point;
        if (filer->readPoint3d(&point) != Acad::eOk)
            return filer->filerStatus();
        // A NaN or infinite coordinate marks the record as corrupt instead of entering the
        // geometry.
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
            filer->setFilerStatus(Acad::eDwgCorrupt);
            return filer->filerStatus();
        }
        points.append(point);
    }
    // With nothrow new, an allocation failure becomes eOutOfMemory on the filer rather than an
    // exception.
    auto* polyline = new (std::nothrow) AcGePolyline3d(points);
    if (polyline == nullptr) {
        filer->setFilerStatus(Acad::eOutOfMemory);
        return filer->filerStatus();
    }
    list.curves.append(polyline);
    // The legacy layout files no density, so each legacy polyline gets density 2.
    list.densities.append(2);
    return Acad::eOk;
}

/* A UInt32 count, then per curve its code and body, then per curve its Int16 density. */
Acad::ErrorStatus readCurrentList(AcDbDwgFiler* filer, CurveList& list) {
    Adesk::UInt32 count = 0;
    if (filer->readUInt32(&count) != Acad::eOk || !filer->hasRoomFor(count, kSmallestCurveRecord))
        return filer->filerStatus();
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        Adesk::Int8 code = 0;
        if (filer->readInt8(&code) != Acad::eOk)
            return filer->filerStatus();
        // The type code selects how dwgInCurve reads the body.
        AcGeCurve3d* curve = dwgInCurve(filer, static_cast<char>(code));
        if (curve == nullptr) {
            // A code of no kind, a body that does not read or no memory.
            filer->setFilerStatus(Acad::eDwgCorrupt);
            return filer->filerStatus();
        }
        list.curves.append(curve);
    }
    // The densities follow all the curve bodies as one run, the order writeDwgList uses: two
    // curves are filed as count, code1, body1, code2, body2, d1, d2.
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        Adesk::Int16 density = 0;
        if (filer->readInt16(&density) != Acad::eOk)
            return filer->filerStatus();
        list.densities.append(density);
    }
    return Acad::eOk;
}

/* The curves that can be filed (those with a type code) and their densities. */
void fileableCurves(const AcArray<AcGeCurve3d*>& curves, const AcArray<int>& densities,
                    AcArray<const AcGeCurve3d*>& filed, AcArray<Adesk::Int16>& filedDensities) {
    // A curve whose type code is 0 is skipped together with its density, which keeps curves and
    // densities paired, and a curve beyond the end of the densities gets 0. Example: curves A, B
    // (code 0) and C with densities 5, 6 are filed as A with 5 and C with 0.
    for (int i = 0; i < curves.length(); ++i) {
        if (getCurveTypeCode(curves[i]) == 0)
            continue;
        filed.append(curves[i]);
        filedDensities.append(static_cast<Adesk::Int16>(i < densities.length() ? densities[i] : 0));
    }
}

Acad::ErrorStatus writeDwgList(AcDbDwgFiler* filer, const AcArray<AcGeCurve3d*>& curves,
                               const AcArray<int>& densities) {
    AcArray<const AcGeCurve3d*> filed;
    AcArray<Adesk::Int16> filedDensities;
    fileableCurves(curves, densities, filed, filedDensities);
    // The count is that of the fileable curves, so a reader meets exactly that many codes and
    // densities.
    filer->writeUInt32(static_cast<Adesk::UInt32>(filed.length()));
    for (int i = 0; i < filed.length(); ++i) {
        filer->writeInt8(static_cast<Adesk::Int8>(getCurveTypeCode(filed[i])));
        dwgOutCurve(filer, filed[i]);
    }
    for (int i = 0; i < filedDensities.length(); ++i)
        filer->writeInt16(filedDensities[i]);
    return filer->filerStatus();
}

Acad::ErrorStatus writeDxfList(AcDbDxfFiler* filer, const AcArray<AcGeCurve3d*>& curves,
                               const AcArray<int>& densities) {
    AcArray<const AcGeCurve3d*> filed;
    AcArray<Adesk::Int16> filedDensities;
    fileableCurves(curves, densities, filed, filedDensities);
    // Groups 90 for the count, 280 for each code and 70 for each density; readDxfList reads these
    // items back by position and does not check their group codes.
    filer->writeUInt32(90, static_cast<Adesk::UInt32>(filed.length()));
    for (int i = 0; i < filed.length(); ++i) {
        filer->writeInt8(280, static_cast<Adesk::Int8>(getCurveTypeCode(filed[i])));
        dxfOutCurve(filer, filed[i]);
    }
    for (int i = 0; i < filedDensities.length(); ++i)
        filer->writeInt16(70, filedDensities[i]);
    return filer->filerStatus();
}

/* The integer value of the next DXF item, whatever its group; false when it cannot be read
 * or holds no integer. */
bool nextInteger(AcDbDxfFiler* filer, Adesk::Int64& value) {
    resbuf item;
    if (filer->readResBuf(&item) != Acad::eOk)
        return false;
    // acutGroupCodeType maps the group code to its value type, so short, long and 64-bit items all
    // yield an integer; any other type returns false after the item has been read.
    switch (acutGroupCodeType(item.restype)) {
    case RTSHORT:
        value = item.resval.rint;
        return true;
    case RTLONG:
        value = item.resval.rlong;
        return true;
    case RTINT64:
        value = item.resval.mnInt64;
        return true;
    default:
        return false;
    }
}

/* A count, then per curve its code item and body, then per curve a density item. Densities
 * whose items do not read keep the value at their index (0 for new entries). */
Acad::ErrorStatus readDxfList(AcDbDxfFiler* filer, const AcArray<int>& oldDensities,
                              CurveList& list) {
    Adesk::Int64 value = 0;
    // The count is tested after narrowing to Int16, the width it is used at on the next line.
    if (!nextInteger(filer, value) || static_cast<Adesk::Int16>(value) < 0) {
        filer->setError(Acad::eBadDxfSequence, _T("Ov_Extruded: curve count missing or negative"));
        return filer->filerStatus();
    }
    const int count = static_cast<Adesk::Int16>(value);
    for (int i = 0; i < count; ++i) {
        AcGeCurve3d* curve = nullptr;
        if (nextInteger(filer, value))
            curve = dxfInCurve(filer, static_cast<char>(value & 0xff));
        if (curve == nullptr) {
            filer->setError(Acad::eBadDxfSequence, _T("Ov_Extruded: curve %d cannot be read"), i);
            return filer->filerStatus();
        }
        list.curves.append(curve);
    }
    for (int i = 0; i < count; ++i) {
        // Example: with old densities 3, 4 and three curves, non-integer density items keep 3 at
        // index 0 and give 0 at index 2.
        int density = i < oldDensities.length() ? oldDensities[i] : 0;
        if (nextInteger(filer, value))
            density = static_cast<Adesk::Int16>(value);
        list.densities.append(density);
    }
    return filer->filerStatus();
}

/* count points of three doubles each as a new polyline and its densities (1 per segment). */
void pointsAsPolyline(short count, const double* xyz, AcArray<AcGeCurve3d*>& curves,
                      AcArray<int>& densities) {
    AcGePoint3dArray points;
    for (int i = 0; i < count; ++i)
        points.append(AcGePoint3d(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]));
    // Plain new can throw std::bad_alloc, which ov_Extruded_new catches. Example: count 3 gives
    // one polyline of three points and densities 1, 1.
    curves.append(new AcGePolyline3d(points));
    for (int i = 0; i + 1 < count; ++i)
        densities.append(1);
}

/* Takes the curves of incoming, deleting those of owned that it does not hold. */
void replaceCurves(AcArray<AcGeCurve3d*>& owned, const AcArray<AcGeCurve3d*>& incoming) {
    // A pointer present in both arrays is kept, so passing the current array back deletes nothing;
    // the object then owns every incoming pointer.
    for (int i = 0; i < owned.length(); ++i) {
        if (!incoming.contains(owned[i]))
            delete owned[i];
    }
    owned = incoming;
}

} // namespace

Ov_Extruded::Ov_Extruded() : mDrawStyle(ov_Cust_getDefaultDrawStyle()) {}

// The pointers are taken as given, so the entity owns these curves and deletes them in its
// destructor.
Ov_Extruded::Ov_Extruded(const AcArray<AcGeCurve3d*>& curves, const AcArray<int>& meshDensities,
                         const AcArray<AcGeCurve3d*>& pathCurves, const AcArray<int>& pathDensities,
                         double taper, short drawStyle)
    : mCurves(curves), mMeshDensities(meshDensities), mPathCurves(pathCurves),
      mPathDensities(pathDensities), mTaper(taper), mDrawStyle(drawStyle) {}

Ov_Extruded::Ov_Extruded(const Ov_Extruded& other)
    : AcDbEntity(other), mVersion(other.mVersion), mMeshDensities(other.mMeshDensities),
      mPathDensities(other.mPathDensities), mTaper(other.mTaper), mDrawStyle(other.mDrawStyle) {
    // The curves go through ov_Cust_copyCurves instead of the initialiser list, because each
    // object deletes its own arrays in the destructor.
    ov_Cust_copyCurves(mCurves, other.mCurves);
    ov_Cust_copyCurves(mPathCurves, other.mPathCurves);
}

Ov_Extruded& Ov_Extruded::operator=(const Ov_Extruded& other) {
    // The self-check stops ov_Cust_copyCurves from working on the arrays it reads from.
    if (this != &other) {
        AcDbEntity::operator=(other);
        mVersion = other.mVersion;
        ov_Cust_copyCurves(mCurves, other.mCurves);
        mMeshDensities = other.mMeshDensities;
        ov_Cust_copyCurves(mPathCurves, other.mPathCurves);
        mPathDensities = other.mPathDensities;
        mTaper = other.mTaper;
        mDrawStyle = other.mDrawStyle;
    }
    return *this;
}

Ov_Extruded::~Ov_Extruded() {
    ov_Cust_deleteCurves(mCurves);
    ov_Cust_deleteCurves(mPathCurves);
}

void Ov_Extruded::setCurveArray(const AcArray<AcGeCurve3d*>& curves) {
    assertWriteEnabled();
    replaceCurves(mCurves, curves);
}

void Ov_Extruded::setCurvePathArray(const AcArray<AcGeCurve3d*>& curves) {
    assertWriteEnabled();
    replaceCurves(mPathCurves, curves);
}

int Ov_Extruded::densityAt(const AcArray<int>& densities, int index) {
    // Example: index 3 of a two-entry array gives 0, which getPathPoints takes as a request to
    // choose its own step count.
    return index < densities.length() ? densities[index] : 0;
}

Acad::ErrorStatus Ov_Extruded::dwgOutFields(AcDbDwgFiler* filer) const {
    assertReadEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dwgOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // Order: version byte, profile list, path list, taper, draw style; dwgInFields reads this
    // order for any version other than kLegacyVersion.
    filer->writeUInt8(static_cast<Adesk::UInt8>(mVersion));
    writeDwgList(filer, mCurves, mMeshDensities);
    writeDwgList(filer, mPathCurves, mPathDensities);
    filer->writeDouble(mTaper);
    filer->writeInt16(mDrawStyle);
    return filer->filerStatus();
}

Acad::ErrorStatus Ov_Extruded::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dwgInFields(filer);
    if (status != Acad::eOk)
        return status;
    Adesk::UInt8 version = 0;
    CurveList profile, path;
    double taper = 0.0;
    Adesk::Int16 drawStyle = 0;
    if (filer->readUInt8(&version) != Acad::eOk)
        return filer->filerStatus();
    // The legacy layout holds one point list per side, then the taper and four Int16 words, of
    // which only the third is used, as the draw style.
    if (version == kLegacyVersion) {
        Adesk::Int16 words[4] = {0, 0, 0, 0};
        if (readLegacyPolyline(filer, profile) != Acad::eOk ||
            readLegacyPolyline(filer, path) != Acad::eOk)
            return filer->filerStatus();
        // These reads are not checked one at a time; the status test after the branch catches a
        // failure in any of them.
        filer->readDouble(&taper);
        for (Adesk::Int16& word : words)
            filer->readInt16(&word);
        drawStyle = words[2];
    } else {
        if (readCurrentList(filer, profile) != Acad::eOk ||
            readCurrentList(filer, path) != Acad::eOk)
            return filer->filerStatus();
        filer->readDouble(&taper);
        filer->readInt16(&drawStyle);
    }
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    if (!std::isfinite(taper)) {
        filer->setFilerStatus(Acad::eDwgCorrupt);
        return filer->filerStatus();
    }
    // No step below can fail, so members change only after the whole record has read.
    mVersion = static_cast<char>(version);
    profile.handTo(mCurves, mMeshDensities);
    path.handTo(mPathCurves, mPathDensities);
    mTaper = taper;
    mDrawStyle = drawStyle;
    // Both older layouts are stored as kConvertedVersion, and a taper of 0 from them becomes 1.0,
    // the value that asAcDb3dSolid and createExtrudeFromRegion require for a plain sweep.
    if (version == kLegacyVersion || version == kNewVersion) {
        mVersion = kConvertedVersion;
        if (mTaper == 0.0)
            mTaper = 1.0;
    }
    return Acad::eOk;
}

Acad::ErrorStatus Ov_Extruded::dxfOutFields(AcDbDxfFiler* filer) const {
    assertReadEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
    if (status != Acad::eOk)
        return status;
    // Order: subclass marker, version (280), profile list, path list, taper (40), draw style
    // (170).
    filer->writeString(100, kExtrudedSubclass);
    filer->writeUInt8(280, static_cast<Adesk::UInt8>(mVersion));
    writeDxfList(filer, mCurves, mMeshDensities);
    writeDxfList(filer, mPathCurves, mPathDensities);
    filer->writeDouble(40, mTaper);
    filer->writeInt16(170, mDrawStyle);
    return filer->filerStatus();
}

Acad::ErrorStatus Ov_Extruded::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    const Acad::ErrorStatus status = AcDbEntity::dxfInFields(filer);
    if (status != Acad::eOk)
        return status;
    if (!filer->atSubclassData(kExtrudedSubclass))
        return Acad::eBadDxfSequence;
    Adesk::Int64 value = 0;
    // The version, taper and draw style fall back to their current values when their items are not
    // of the expected type; the curve lists have no such fallback and fail the read instead.
    char version = mVersion;
    if (nextInteger(filer, value))
        version = static_cast<char>(value & 0xff);
    CurveList profile, path;
    // The current densities are the fallbacks for density items that do not read.
    if (readDxfList(filer, mMeshDensities, profile) != Acad::eOk ||
        readDxfList(filer, mPathDensities, path) != Acad::eOk)
        return filer->filerStatus();
    double taper = mTaper;
    resbuf item;
    if (filer->readResBuf(&item) == Acad::eOk && acutGroupCodeType(item.restype) == RTREAL)
        taper = item.resval.rreal;
    if (!std::isfinite(taper)) {
        filer->setError(Acad::eBadDxfSequence, _T("Ov_Extruded: taper is not a number"));
        return filer->filerStatus();
    }
    if (nextInteger(filer, value))
        mDrawStyle = static_cast<Adesk::Int16>(value);
    mVersion = version;
    profile.handTo(mCurves, mMeshDensities);
    path.handTo(mPathCurves, mPathDensities);
    mTaper = taper;
    return filer->filerStatus();
}

void Ov_Extruded::list() const {
    assertReadEnabled();
    AcDbEntity::list();
    // Labels are translated only when the OV_START service is registered.
    const bool translate = acrxServiceIsRegistered(_T("OV_START"));
    const OvCustListLine lines[] = {
        {"Version No       :", "CAD_900", OvCustField::kUInt8, nullptr},
        {"Taper            :", "CAD_940", OvCustField::kDouble, nullptr},
        {"Draw Style       :", "CAD_906", OvCustField::kInt16, nullptr},
    };
    TCHAR buffer[256];
    // The version is listed first as an unsigned byte, then every profile curve, every path curve,
    // the taper and the draw style.
    ov_Cust_listInt(ov_Cust_listLabel(lines[0], true, translate, buffer),
                    static_cast<unsigned char>(mVersion));
    for (int i = 0; i < mCurves.length(); ++i)
        listCurves(mCurves[i]);
    for (int i = 0; i < mPathCurves.length(); ++i)
        listCurves(mPathCurves[i]);
    ov_Cust_listReal(ov_Cust_listLabel(lines[1], false, translate, buffer), mTaper);
    ov_Cust_listInt(ov_Cust_listLabel(lines[2], false, translate, buffer), mDrawStyle);
}

// Each side is a flat array of three doubles per point; the unnamed double is ignored, and a null
// array or fewer than two points on either side gives null.
extern "C" Ov_Extruded* ov_Extruded_new(short profileCount, const double* profile, short pathCount,
                                        const double* path, double taper, double, short drawStyle) {
    if (profile == nullptr || path == nullptr || profileCount < 2 || pathCount < 2)
        return nullptr;
    AcArray<AcGeCurve3d*> curves, pathCurves;
    AcArray<int> densities, pathDensities;
    try {
        pointsAsPolyline(profileCount, profile, curves, densities);
        pointsAsPolyline(pathCount, path, pathCurves, pathDensities);
    } catch (const std::bad_alloc&) {
        ov_Cust_deleteCurves(curves);
        ov_Cust_deleteCurves(pathCurves);
        return nullptr;
    }
    Ov_Extruded* entity = ov_Cust_newEntity<Ov_Extruded>(curves, densities, pathCurves,
                                                         pathDensities, taper, drawStyle);
    // A failed construction leaves the curves with this function, which frees them; on success the
    // entity owns them.
    if (entity == nullptr) {
        ov_Cust_deleteCurves(curves);
        ov_Cust_deleteCurves(pathCurves);
    }
    return entity;
}

void* ov_Improved_Extruded_new(AcArray<AcGeCurve3d*> curves, AcArray<int> meshDensities,
                               AcArray<AcGeCurve3d*> pathCurves, AcArray<int> pathDensities,
                               double taper, short drawStyle) {
    // The arrays arrive by value, but their curve pointers pass to the new entity, which then
    // deletes them.
    return ov_Cust_newEntity<Ov_Extruded>(curves, meshDensities, pathCurves, pathDensities, taper,
                                          drawStyle);
}
