/* custui_solids.cpp - the solids of the conversion commands, made at unit size for entities
 * far from usual sizes, and checked where the kernel meets its limits. The modeling kernel's
 * tolerances, and some of the entity classes' own, are distances of their own: an entity a
 * million times smaller or larger than usual would meet them in another proportion, and its
 * solid would fail or come out wrong. So an entity far from the usual sizes is converted as a
 * copy moved to the origin and scaled by a power of two (exact in floating point) to about unit
 * size, and the results are carried back; one of usual size far from the origin, or far out
 * for its size, as a copy moved to the origin alone (classes that build at their own coordinates
 * would meet the last bits of site coordinates: at 1e8 out a duct's faces came out turned), its
 * solid placed back, which the host keeps as a placement; one of usual size and place converts as
 * it is, its classes' sizes in drawing units (an open duct's wall) kept. A class whose sizes a
 * scale leaves as they are (a schematic run's drawn radius) always converts at its own size. A
 * solid of an entity far from usual sizes or from the origin is checked before it is kept: one of
 * no volume, or whose body the drawing file or the DXF file would not give back, is no conversion
 * (the kernel meets its limits at sizes no scale brings to unit size, such as a schematic run far
 * from usual sizes, or far from the origin). One of usual size and place costs no more than
 * the class's solid: the kernel made it closed and facing outward. */
#include <cmath>
#include <functional>

#include "custui_module.h"
#include "db_3dsolid.h"
#include "db_entity.h"
#include "ed_api.h"

namespace {

/* The box of the entity: its extents, or for a class that gives none the box of its grip
 * points; false when it has neither. */
bool entityBox(const AcDbEntity* entity, AcDbExtents& box) {
    if (entity->getGeomExtents(box) == Acad::eOk)
        return true;
    AcGePoint3dArray grips;
    AcDbIntArray osnapModes, geomIds;
    if (entity->getGripPoints(grips, osnapModes, geomIds) != Acad::eOk || grips.isEmpty())
        return false;
    box = AcDbExtents();
    for (int index = 0; index < grips.length(); ++index)
        box.addPoint(grips[index]);
    return true;
}

/* The sizes (powers of two of the largest side of its box) an entity converts at as it is:
 * those of usual drawings, which the kernel's tolerances and the classes' own sizes suit. Its
 * place must be usual, too: its box inside a cube of the largest usual size about the origin,
 * and not far out for its size (kFarForItsSize). */
const int kUsualSizes[2] = {-4, 14};

/* How far from the origin (a power of two of the largest side of its box) an entity of usual
 * size lies far out for its size, and converts as a copy moved to the origin, its solid placed
 * back: made where it lies, the last bits of its coordinates would come near its small sizes (a
 * flat head of size 0.1 turned off the axes 2e4 out, its plate 1.5e-6 thick, measured 2e-6 low
 * from the DXF file). The placement keeps the solid as made; its body is written near the
 * origin with the placement as its transform, so it needs no check. */
const int kFarForItsSize = 10;

/* How an entity converts: as it is, or as a copy moved by toOrigin whose results back carries
 * back, scaled by scale; and whether its solids are checked. */
struct Conversion {
    bool asCopy = false;
    bool checked = false;
    AcGeMatrix3d toOrigin, back;
    double scale = 1.0;
};

/* How the entity converts. One with a box of finite, nonzero size outside the usual sizes or
 * reaching the largest usual size from the origin is checked, where the kernel meets its
 * limits, and so is one that converts at its own size whatever its box (a schematic run a
 * billionth of usual size, its box its drawn radius); one outside the usual sizes or places
 * (far out for its size among them), when it is told to, converts as a copy whose box is
 * centred on the origin, scaled by the power of two that brings the box's largest side into
 * [1, 2) when its size is not usual. Any other converts as it is, checked when it has no such
 * box. */
Conversion conversionOf(const AcDbEntity* entity, bool atUnitSize) {
    Conversion how;
    how.checked = true;
    AcDbExtents box;
    if (!entityBox(entity, box))
        return how;
    const AcGeVector3d diagonal = box.maxPoint() - box.minPoint();
    const double size = std::fmax(diagonal.x, std::fmax(diagonal.y, diagonal.z));
    if (!(size > 0.0) || !std::isfinite(size))
        return how;
    const int exponent = std::ilogb(size);
    const bool usualSize = exponent >= kUsualSizes[0] && exponent <= kUsualSizes[1];
    const double reach = std::ldexp(1.0, kUsualSizes[1] + 1);
    double farthest = 0.0;
    for (int axis = 0; axis < 3; ++axis)
        farthest = std::fmax(
            farthest, std::fmax(std::fabs(box.minPoint()[axis]), std::fabs(box.maxPoint()[axis])));
    const bool usualPlace = farthest < reach && farthest < std::ldexp(size, kFarForItsSize);
    how.checked = !atUnitSize || !usualSize || farthest >= reach;
    if (!atUnitSize || (usualSize && usualPlace))
        return how;
    const AcGePoint3d centre = box.minPoint() + diagonal / 2.0;
    how.asCopy = true;
    how.scale = usualSize ? 1.0 : std::ldexp(1.0, exponent);
    how.toOrigin = AcGeMatrix3d::scaling(1.0 / how.scale) *
                   AcGeMatrix3d::translation(AcGePoint3d::kOrigin - centre);
    how.back =
        AcGeMatrix3d::translation(centre - AcGePoint3d::kOrigin) * AcGeMatrix3d::scaling(how.scale);
    return how;
}

/* How near two volumes of one solid are (a part of the volume): the kernel integrates them to
 * about 1e-9, and a body read back lies on the same surfaces, parametrised apart. */
const double kSameVolume = 1e-6;

bool sameVolume(double volume, double expected) {
    return std::fabs(volume - expected) <= kSameVolume * expected;
}

/* The solid's volume as the kernel integrates it; false when it has none that is positive and
 * finite. */
bool solidVolume(const AcDb3dSolid* solid, double& volume) {
    return ovsolid_volume(solid, volume) == Acad::eOk && volume > 0.0 && std::isfinite(volume);
}

/* True when the solid's body, as the drawing file and the DXF file save it, reads back into a
 * live solid of the volume. */
bool readsBack(const AcDb3dSolid* solid, double volume) {
    double drawingFile = 0.0, dxf = 0.0;
    return ovsolid_readBackVolumes(solid, drawingFile, dxf) == Acad::eOk &&
           sameVolume(drawingFile, volume) && sameVolume(dxf, volume);
}

/* Measures the solid's box as it is made, which its shape keeps and a move without turning
 * carries: the drawing's extents take the box in at the next save without measuring the solid
 * again, and a placing back needs no measure of its reach. A solid whose box the kernel cannot
 * measure keeps none, and the save finds it so. */
void measureBox(const AcDb3dSolid* solid) {
    AcDbExtents box;
    static_cast<void>(solid->getGeomExtents(box));
}

/* Runs the conversion on the entity, or on a copy at unit size (conversionOf) whose results
 * it carries back; false when the copy cannot be made or moved, or what it made holds no
 * solid, a null entry or an empty solid. A solid of an entity outside the usual sizes or
 * places is checked as well: false when it has no positive, finite volume (one carried back:
 * not the volume made at unit size times the scale cubed) or its body does not read back with
 * its volume (readsBack). */
bool convertAtSize(AcDbEntity* entity, bool atUnitSize,
                   const std::function<void(AcDbEntity*, AcArray<void*>&)>& convert,
                   AcArray<void*>& made) {
    const Conversion how = conversionOf(entity, atUnitSize);
    bool moved = true;
    if (how.asCopy) {
        AcDbEntity* copy = AcDbEntity::cast(entity->clone());
        if (copy == nullptr)
            return false;
        moved = copy->transformBy(how.toOrigin) == Acad::eOk;
        if (moved)
            convert(copy, made);
        delete copy;
    } else {
        convert(entity, made);
    }
    bool solid = false;
    for (int index = 0; index < made.length(); ++index) {
        auto* result = static_cast<AcDbEntity*>(made[index]);
        if (result == nullptr)
            return false;
        const AcDb3dSolid* body = AcDb3dSolid::cast(result);
        if (body != nullptr && body->isNull())
            return false;
        double madeVolume = 0.0;
        if (how.checked && body != nullptr && !solidVolume(body, madeVolume))
            return false;
        // Measured where it is made when it is placed back (a move), else where it lands.
        const bool scaledBack = how.asCopy && how.scale != 1.0;
        if (body != nullptr && !scaledBack)
            measureBox(body);
        if (how.asCopy && result->transformBy(how.back) != Acad::eOk)
            return false;
        if (body == nullptr)
            continue;
        if (scaledBack)
            measureBox(body);
        // A copy only moved back keeps its volume: the move is the solid's placement.
        double volume = madeVolume;
        if (how.asCopy && how.scale != 1.0 &&
            !(solidVolume(body, volume) &&
              sameVolume(volume, madeVolume * how.scale * how.scale * how.scale)))
            return false;
        if (how.checked && !readsBack(body, volume))
            return false;
        solid = true;
    }
    return moved && solid;
}

} // namespace

bool ov_CustUi_convertToSolids(AcDbEntity* entity, bool atUnitSize,
                               const std::function<void(AcDbEntity*, AcArray<void*>&)>& convert,
                               AcArray<void*>& made) {
    if (convertAtSize(entity, atUnitSize, convert, made))
        return true;
    for (int index = 0; index < made.length(); ++index)
        delete static_cast<AcDbEntity*>(made[index]);
    made.setLogicalLength(0);
    acutPrintf(_T("\n%s %s cannot be converted to a solid: nothing is made of it.\n"),
               entity->isA()->name(), ov_CustUi_handleText(entity->objectId()).c_str());
    return false;
}
