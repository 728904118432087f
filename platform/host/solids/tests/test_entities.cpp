/* test_entities.cpp - the host's solid and region entities: a solid and a region through
 * both filers with their volume and area, damaged filed data, clones, and the host's rules
 * for operands, slices and shells. */
#include "solid_test_util.h"

#include "AcGeCircArc3d.h"
#include "AcGeEllipArc3d.h"
#include "db_3dsolid.h"
#include "db_database.h"
#include "db_dxffiler.h"
#include "db_filer.h"
#include "gi_displaylist.h"

#include <algorithm>
#include <memory>

namespace {

// Seeds the volume with NaN so that a failing getMassProp that leaves it unwritten hands back NaN
// instead of a plausible number. The failure is also reported through the EXPECT, and the value is
// returned either way.
double solidVolume(const AcDb3dSolid& solid) {
    double volume = std::nan(""), mom[3], prod[3], prin[3], radii[3];
    AcGePoint3d centroid;
    AcGeVector3d axes[3];
    AcDbExtents extents;
    EXPECT_EQ(solid.getMassProp(volume, centroid, mom, prod, prin, axes, radii, extents),
              Acad::eOk);
    return volume;
}

// A pipe of outer radius 2, inner radius 1.5, length 10.
void makePipe(AcDb3dSolid& pipe) {
    // The bore has the same length and base as the pipe, so the subtraction leaves a hollow of
    // exact formula volume. booleanOper consumes the bore and leaves it null.
    AcDb3dSolid bore;
    ASSERT_EQ(pipe.createFrustum(10, 2, 2, 2), Acad::eOk);
    ASSERT_EQ(bore.createFrustum(10, 1.5, 1.5, 1.5), Acad::eOk);
    ASSERT_EQ(pipe.booleanOper(AcDb::kBoolSubtract, &bore), Acad::eOk);
    EXPECT_TRUE(bore.isNull());
}

TEST(Entities, SolidAndRegionSurviveBothFilers) {
    AcDb3dSolid pipe;
    makePipe(pipe);
    // pi (2^2 - 1.5^2) 10 = 17.5 pi, about 54.98.
    const double volume = kPi * (4 - 2.25) * 10;
    ASSERT_TRUE(near(solidVolume(pipe), volume));

    AcDbDwgFiler dwg(AcDb::kFileFiler, nullptr);
    ASSERT_EQ(pipe.dwgOutFields(&dwg), Acad::eOk);
    // The DWG filer is rewound so that dwgInFields reads from the first field written.
    dwg.seek(0);
    AcDb3dSolid fromDwg;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
    // The filed copies are held to 1e-12 instead of the default tolerance, so filing must
    // reproduce the body almost exactly.
    EXPECT_TRUE(near(solidVolume(fromDwg), volume, 1e-12));

    AcDbDxfFiler dxf(AcDb::kFileFiler, nullptr);
    ASSERT_EQ(pipe.dxfOutFields(&dxf), Acad::eOk);
    AcDb3dSolid fromDxf;
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    EXPECT_TRUE(near(solidVolume(fromDxf), volume, 1e-12));
    // Every DXF string stays within the group length limit.
    for (const resbuf* item = dxf.items(); item != nullptr; item = item->rbnext) {
        // Both the first text group and its continuation groups are checked against the
        // 255-character limit.
        if (item->restype == AcDb::kDxfText || item->restype == AcDb::kDxfXTextString) {
            EXPECT_LE(std::char_traits<TCHAR>::length(item->resval.rstring), 255u);
        }
    }

    // Lines continued in 3 groups read back as whole lines: the same record with every
    // line cut into pieces of at most 10 characters.
    AcDbDxfFiler pieces(AcDb::kFileFiler, nullptr);
    // Rebuilds the record item by item. Every item that is not a text line is copied unchanged,
    // and each text line is split.
    for (const resbuf* item = dxf.items(); item != nullptr; item = item->rbnext) {
        if (item->restype != AcDb::kDxfText) {
            pieces.writeItem(*item);
            continue;
        }
        const std::basic_string<TCHAR> line = item->resval.rstring;
        int code = AcDb::kDxfText;
        size_t at = 0;
        // The do-while writes at least one kDxfText item even for an empty line. Only the first
        // piece carries kDxfText; later ones carry the continuation code. Example: a 25-character
        // line gives pieces at 0, 10 and 20, so one kDxfText item and two continuations.
        do {
            pieces.writeItem(code, line.substr(at, 10).c_str());
            code = AcDb::kDxfXTextString;
            at += 10;
        } while (at < line.size());
    }
    AcDb3dSolid fromPieces;
    ASSERT_EQ(fromPieces.dxfInFields(&pieces), Acad::eOk);
    EXPECT_TRUE(near(solidVolume(fromPieces), volume, 1e-12));

    // Circle of radius 2, so each copy of the region must have area 4 pi.
    const AcGeCircArc3d circle(P(0, 0, 0), AcGeVector3d::kZAxis, 2);
    auto region = regionOfCurves({&circle});
    AcDbRegion regionFromDwg, regionFromDxf;
    AcDbDwgFiler regionDwg(AcDb::kFileFiler, nullptr);
    ASSERT_EQ(region->dwgOutFields(&regionDwg), Acad::eOk);
    regionDwg.seek(0);
    ASSERT_EQ(regionFromDwg.dwgInFields(&regionDwg), Acad::eOk);
    AcDbDxfFiler regionDxf(AcDb::kFileFiler, nullptr);
    ASSERT_EQ(region->dxfOutFields(&regionDxf), Acad::eOk);
    ASSERT_EQ(regionFromDxf.dxfInFields(&regionDxf), Acad::eOk);
    for (const AcDbRegion* copy : {&regionFromDwg, &regionFromDxf}) {
        double area = 0;
        ASSERT_EQ(copy->getArea(area), Acad::eOk);
        EXPECT_TRUE(near(area, 4 * kPi));
    }

    // Empty solids file as empty solids.
    AcDb3dSolid empty, emptyBack;
    ASSERT_EQ(pipe.createSphere(1), Acad::eOk);
    AcDbDxfFiler emptyDxf(AcDb::kFileFiler, nullptr);
    // empty never receives a body, so its DXF record is that of a null solid.
    ASSERT_EQ(empty.dxfOutFields(&emptyDxf), Acad::eOk);
    ASSERT_EQ(emptyBack.dxfInFields(&emptyDxf), Acad::eOk);
    EXPECT_TRUE(emptyBack.isNull());
}

TEST(Entities, DamagedOrMismatchedFiledShapesAreRefused) {
    AcDb3dSolid pipe;
    makePipe(pipe);
    AcDbDwgFiler out(AcDb::kFileFiler, nullptr);
    ASSERT_EQ(pipe.dwgOutFields(&out), Acad::eOk);

    // Flips one bit 100 bytes before the end, which needs more than 100 filed bytes. The cut copy
    // instead drops the last 10 bytes.
    std::vector<unsigned char> damaged = out.bytes();
    damaged[damaged.size() - 100] ^= 0x20;
    std::vector<unsigned char> cut(out.bytes().begin(), out.bytes().end() - 10);
    for (const auto* bytes : {&damaged, &cut}) {
        AcDb3dSolid target;
        ASSERT_EQ(target.createBox(1, 1, 1), Acad::eOk);
        AcDbDwgFiler in(*bytes, AcDb::kFileFiler, nullptr);
        // A refused read must report failure both in the result and in the filer's status. It must
        // also leave the target's earlier unit box in place, volume 1.
        EXPECT_NE(target.dwgInFields(&in), Acad::eOk);
        EXPECT_NE(in.filerStatus(), Acad::eOk);
        EXPECT_TRUE(near(solidVolume(target), 1));
    }

    // A region's text where a solid belongs, and a record without its subclass.
    const AcGeCircArc3d circle(P(0, 0, 0), AcGeVector3d::kZAxis, 2);
    auto region = regionOfCurves({&circle});
    AcDbDxfFiler regionDxf(AcDb::kFileFiler, nullptr);
    ASSERT_EQ(region->dxfOutFields(&regionDxf), Acad::eOk);
    AcDb3dSolid target;
    // A region record read as a solid is refused as corrupt, and the target stays null.
    EXPECT_EQ(target.dxfInFields(&regionDxf), Acad::eDwgCorrupt);
    EXPECT_TRUE(target.isNull());

    AcDbDxfFiler noSubclass(AcDb::kFileFiler, nullptr);
    // The qualified call writes only the AcDbEntity base fields, bypassing the solid's override.
    // The text item that follows therefore arrives without the solid's subclass marker.
    ASSERT_EQ(static_cast<AcDbEntity&>(target).AcDbEntity::dxfOutFields(&noSubclass), Acad::eOk);
    noSubclass.writeItem(AcDb::kDxfText, _T("OVBREP 0 0"));
    EXPECT_EQ(target.dxfInFields(&noSubclass), Acad::eBadDxfSequence);
}

TEST(Entities, ClassesAndClones) {
    EXPECT_STREQ(AcDb3dSolid::desc()->dxfName(), _T("3DSOLID"));
    EXPECT_STREQ(AcDbRegion::desc()->dxfName(), _T("REGION"));
    AcDb3dSolid pipe;
    makePipe(pipe);
    // cast yields null if the clone is not a solid. The unique_ptr owns the clone.
    std::unique_ptr<AcDb3dSolid> copy(AcDb3dSolid::cast(pipe.clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(near(solidVolume(*copy), solidVolume(pipe), 1e-12));
    // The copy is a body of its own: changing it leaves the original.
    ASSERT_EQ(copy->transformBy(AcGeMatrix3d::scaling(2)), Acad::eOk);
    // Scaling by 2 multiplies the volume by 2^3 = 8, measured against the unscaled original.
    EXPECT_TRUE(near(solidVolume(*copy), 8 * solidVolume(pipe)));
}

TEST(Entities, HostRulesForOperandsSlicesAndShells) {
    AcDb3dSolid result, part;
    // A new empty solid united with a part becomes the part.
    ASSERT_EQ(part.createSphere(1), Acad::eOk);
    // result starts empty, so the union is just the sphere, 4 pi / 3.
    ASSERT_EQ(result.booleanOper(AcDb::kBoolUnite, &part), Acad::eOk);
    EXPECT_TRUE(near(solidVolume(result), 4 * kPi / 3));
    // A null operand and the solid itself as operand are both refused.
    EXPECT_EQ(result.booleanOper(AcDb::kBoolUnite, nullptr), Acad::eInvalidInput);
    EXPECT_EQ(result.booleanOper(AcDb::kBoolUnite, &result), Acad::eInvalidInput);

    // With true, getSlice hands back a newly allocated other half, which the caller then owns (see
    // owned below).
    AcDb3dSolid* negative = reinterpret_cast<AcDb3dSolid*>(&part); // must be reset
    ASSERT_EQ(result.getSlice(AcGePlane(P(0, 0, 0), AcGeVector3d::kZAxis), true, negative),
              Acad::eOk);
    ASSERT_NE(negative, nullptr);
    std::unique_ptr<AcDb3dSolid> owned(negative);
    // The plane z = 0 through the centre halves the unit sphere: 2 pi / 3 on each side.
    EXPECT_TRUE(near(solidVolume(result), 2 * kPi / 3));
    EXPECT_TRUE(near(solidVolume(*owned), 2 * kPi / 3));
    // With false no other half is made and the pointer is set to null. Cutting the hemisphere by x
    // = 0 keeps a quarter sphere, pi / 3.
    ASSERT_EQ(result.getSlice(AcGePlane(P(0, 0, 0), AcGeVector3d::kXAxis), false, negative),
              Acad::eOk);
    EXPECT_EQ(negative, nullptr);
    EXPECT_TRUE(near(solidVolume(result), kPi / 3));

    AcDb3dSolid box;
    ASSERT_EQ(box.createBox(4, 4, 4), Acad::eOk);
    AcArray<AcDbSubentId*> noFaces, someFace;
    AcDbSubentId face(AcDb::kFaceSubentType, 1);
    someFace.append(&face);
    // A non-empty face list is not implemented. A wall of 3 exceeds the 4-wide box's half width of
    // 2, so it fails. A wall of 0.5 leaves 64 - 3^3 = 37.
    EXPECT_EQ(box.shellBody(someFace, -0.5), Acad::eNotImplementedYet);
    EXPECT_EQ(box.shellBody(noFaces, -3), Acad::eGeneralModelingFailure);
    ASSERT_EQ(box.shellBody(noFaces, -0.5), Acad::eOk);
    EXPECT_TRUE(near(solidVolume(box), 64 - 27));
    // A failed create leaves the shelled body untouched.
    EXPECT_EQ(box.createSphere(0), Acad::eInvalidInput);
    EXPECT_TRUE(near(solidVolume(box), 64 - 27));
}

/* STRETCH moves a solid whose stretch points (its box's corners) all lie inside its window and
 * leaves one only partly inside: a solid is never stretched. */
TEST(Entities, ASolidStretchesByMovingWholeWhenAllItsCornersMove) {
    AcDb3dSolid box;
    AcGePoint3dArray corners;
    // A null solid has no extents and so no stretch points.
    EXPECT_EQ(box.getStretchPoints(corners), Acad::eInvalidExtents);
    // The box is centred on the origin, so its 8 distinct corners are (±1, ±2, ±3).
    ASSERT_EQ(box.createBox(2, 4, 6), Acad::eOk);
    ASSERT_EQ(box.getStretchPoints(corners), Acad::eOk);
    ASSERT_EQ(corners.length(), 8);
    AcDbIntArray all, some;
    for (int index = 0; index < corners.length(); ++index) {
        EXPECT_DOUBLE_EQ(std::fabs(corners[index].x), 1.0);
        EXPECT_DOUBLE_EQ(std::fabs(corners[index].y), 2.0);
        EXPECT_DOUBLE_EQ(std::fabs(corners[index].z), 3.0);
        for (int other = 0; other < index; ++other)
            EXPECT_NE(corners[index], corners[other]);
        all.append(index);
        // some holds the even indices, 4 of the 8 corners.
        if (index % 2 == 0)
            some.append(index);
    }
    const AcGeVector3d offset(10, 20, 30);
    AcDbExtents box0, box1;
    ASSERT_EQ(box.getGeomExtents(box0), Acad::eOk);
    // Moving only some corners leaves the box where it is. Moving all of them translates it whole,
    // keeping 2 x 4 x 6 = 48.
    EXPECT_EQ(box.moveStretchPointsAt(some, offset), Acad::eOk);
    ASSERT_EQ(box.getGeomExtents(box1), Acad::eOk);
    EXPECT_EQ(box1.minPoint(), box0.minPoint());
    EXPECT_EQ(box.moveStretchPointsAt(all, offset), Acad::eOk);
    ASSERT_EQ(box.getGeomExtents(box1), Acad::eOk);
    EXPECT_TRUE(box1.minPoint().isEqualTo(box0.minPoint() + offset));
    EXPECT_TRUE(near(solidVolume(box), 48));
    // Index 8 is past the last corner, so the move is refused.
    some.append(8);
    EXPECT_EQ(box.moveStretchPointsAt(some, offset), Acad::eInvalidInput);
}

TEST(Entities, SweepsOfRegionEntities) {
    // An elliptical footprint with semi-axes 3 along y and 2 along x, extruded by 4 along its
    // normal z: from z = 0 to 4.
    const AcGeEllipArc3d ellipse(P(0, 0, 0), AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis, 3, 2);
    auto footprint = regionOfCurves({&ellipse});
    AcDb3dSolid blank;
    ASSERT_EQ(blank.extrude(footprint.get(), 4, 0.0), Acad::eOk);
    EXPECT_TRUE(near(solidVolume(blank), kPi * 6 * 4));
    AcDbExtents extents;
    ASSERT_EQ(blank.getGeomExtents(extents), Acad::eOk);
    EXPECT_NEAR(extents.minPoint().z, 0, 1e-9);
    EXPECT_NEAR(extents.maxPoint().z, 4, 1e-9);
    EXPECT_NEAR(extents.maxPoint().y, 3, 1e-9);

    // A circle of radius 0.5 centred 3 from the z axis, turned a quarter turn. By Pappus the
    // volume is the area pi 0.25 times the centroid path 3 pi / 2.
    const AcGeCircArc3d section(P(3, 0, 0), AcGeVector3d::kYAxis, 0.5);
    auto tube = regionOfCurves({&section});
    AcDb3dSolid elbow;
    ASSERT_EQ(elbow.revolve(tube.get(), P(0, 0, 0), AcGeVector3d::kZAxis, kPi / 2), Acad::eOk);
    EXPECT_TRUE(near(solidVolume(elbow), kPi * 0.25 * 3 * kPi / 2));
    // A null region and an empty region are both refused, and the elbow keeps its volume.
    EXPECT_EQ(elbow.extrude(nullptr, 1), Acad::eInvalidInput);
    AcDbRegion empty;
    EXPECT_EQ(elbow.revolve(&empty, P(0, 0, 0), AcGeVector3d::kZAxis, 1), Acad::eInvalidInput);
    EXPECT_TRUE(near(solidVolume(elbow), kPi * 0.25 * 3 * kPi / 2));
}

// Draws the entity into a fresh display list; its one primitive.
ovgi::Primitive drawn(AcDbEntity& entity) {
    // Records the entity through a fresh recorder with default settings. It returns a default
    // Primitive when nothing was drawn, so callers never read an empty list.
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, ovgi::DrawSettings());
    recorder.draw(entity.drawable());
    EXPECT_EQ(list.primitives.size(), 1u);
    return list.primitives.empty() ? ovgi::Primitive() : list.primitives.front();
}

TEST(Entities, ShapesDrawAsShellsWithTheEdgesOfTheirFaces) {
    // The new database becomes the working database, whose facet resolution the drawing below
    // reads.
    AcDbDatabase* db = new AcDbDatabase;
    acdbHostApplicationServices()->setWorkingDatabase(db);
    AcDb3dSolid box;
    ASSERT_EQ(box.createBox(1, 2, 3), Acad::eOk);
    const ovgi::Primitive shell = drawn(box);
    EXPECT_EQ(shell.kind, ovgi::PrimitiveKind::kShell);
    // Two triangles per side: 24 vertices, 12 faces of 3, the 4 sides of each square seen
    // and its diagonal not.
    EXPECT_EQ(shell.points.size(), 24u);
    EXPECT_EQ(shell.faceList.size(), 48u);
    ASSERT_EQ(shell.edgeVisibility.size(), 36u);
    EXPECT_EQ(std::count(shell.edgeVisibility.begin(), shell.edgeVisibility.end(), kAcGiVisible),
              24);

    // The working database's facet resolution sets the fineness.
    AcDb3dSolid sphere;
    ASSERT_EQ(sphere.createSphere(1), Acad::eOk);
    // Raising the facet resolution to 5 must give more than four times the faces drawn at the
    // database's default.
    const size_t coarse = drawn(sphere).faceList.size();
    ASSERT_EQ(db->setFacetres(5.0), Acad::eOk);
    EXPECT_GT(drawn(sphere).faceList.size(), 4 * coarse);

    const AcGeCircArc3d circle(P(0, 0, 0), AcGeVector3d::kZAxis, 2);
    auto region = regionOfCurves({&circle});
    // A region draws as a shell too. The empty solid is drawn directly rather than through drawn,
    // which expects exactly one primitive.
    EXPECT_EQ(drawn(*region).kind, ovgi::PrimitiveKind::kShell);
    AcDb3dSolid empty;
    ovgi::DisplayList nothing;
    ovgi::Recorder recorder(nothing, ovgi::DrawSettings());
    recorder.draw(empty.drawable());
    EXPECT_TRUE(nothing.primitives.empty());
    delete db;
}

} // namespace
