/* test_db_entity_filing.cpp - filing of the host's curve and text entities and of geometry
 * curves: round trips through both filers, cut and spoiled records, and the DXF groups
 * judged by ezdxf. */

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "db_arc.h"
#include "db_circle.h"
#include "db_dxffiler.h"
#include "db_ellipse.h"
#include "db_files.h"
#include "db_filer.h"
#include "db_geio.h"
#include "db_point.h"
#include "db_polyline2d.h"
#include "db_polyline3d.h"
#include "db_spline.h"
#include "db_test_angles.h"
#include "db_test_util.h"
#include "dxf_test_util.h"
#include "db_text.h"

namespace {

/* A class of the kind a module derives from the host's circle: its own drawing, the
 * circle's data and filing. */
class MarkedCircle : public AcDbCircle {
public:
    // Tests of filing for the host's curve and text entities and for the geometry curves. kSamples
    // makes one entity of each class with values away from the defaults. The tests file each
    // sample through both filers and require the copy to file to the original's bytes, refuse
    // binary records cut at every length, and refuse DXF records with one group spoiled while
    // leaving the entity unchanged. Others write DXF for the ezdxf script, compare its printed
    // summary with kSamplesByEzdxf, and read back the groups that the script writes. MarkedCircle
    // stands for a derived class that keeps the circle's filing, and the DXF file tests leave it
    // out.
    MarkedCircle() = default;
    // The values go straight to the circle, so the derived object files as a circle with them.
    MarkedCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
        : AcDbCircle(center, normal, radius) {}
    // Only drawing is overridden, so filing stays the circle's.
    bool worldDraw(AcGiWorldDraw*) override { return true; }
};

// name goes to SCOPED_TRACE; make returns a new entity that the caller owns.
struct Sample {
    const char* name;
    std::function<AcDbEntity*()> make;
};

/* One entity of each class, with values away from the defaults. */
const Sample kSamples[] = {
    // A normal along an axis: DXF gives the centre in the coordinates of the normal's plane,
    // which a tilted plane cannot give back to the last bit.
    {"circle",
     [] {
         auto* circle = new AcDbCircle(AcGePoint3d(1, 2, 3), AcGeVector3d(0, -1, 0), 2.5);
         // A thickness of 0.5 gives that group a value to check as well.
         circle->setThickness(0.5);
         return circle;
     }},
    {"derived circle",
     [] { return new MarkedCircle(AcGePoint3d(4, 4, 0), AcGeVector3d::kZAxis, 1.0); }},
    {"arc", [] { return new AcDbArc(AcGePoint3d(5, 0, 0), 3.0, kPi / 6, 1.5 * kPi); }},
    {"ellipse",
     [] {
         // Centre (0,5,0), major axis (0,4,0), radius ratio 0.25 and parameters 0.5 to 2.5; the
         // reading test later checks the end parameter 2.5.
         return new AcDbEllipse(AcGePoint3d(0, 5, 0), AcGeVector3d::kZAxis, AcGeVector3d(0, 4, 0),
                                0.25, 0.5, 2.5);
     }},
    {"point",
     [] {
         auto* point = new AcDbPoint(AcGePoint3d(7, 8, 9));
         point->setEcsRotation(0.3);
         return point;
     }},
    {"text",
     [] {
         // Height 2 and a quarter-turn rotation, which ezdxf prints as rot=90; centre and top
         // alignment come out as halign=1 and valign=3, and the alignment point differs from the
         // position.
         auto* text = new AcDbText(AcGePoint3d(1, 1, 0), _T("P-101"), 2.0, kPi / 2);
         text->setHorizontalMode(AcDb::kTextCenter);
         text->setVerticalMode(AcDb::kTextTop);
         text->setAlignmentPoint(AcGePoint3d(2, 1, 0));
         text->setWidthFactor(0.75);
         return text;
     }},
    {"2D polyline",
     [] {
         // One bulge for three vertices: ezdxf reports bulges 0.5,0,0, so the vertices without one
         // get 0. The 2.0 is the elevation, and true makes the polyline closed.
         AcGeDoubleArray bulges;
         bulges.append(0.5);
         return new AcDb2dPolyline(AcDb::k2dSimplePoly, pointsOf({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}),
                                   2.0, true, 0.0, 0.0, &bulges);
     }},
    {"3D polyline",
     [] {
         // Four points of an open quadratic spline-fit polyline, which ezdxf reports with
         // closed=False.
         auto* polyline = new AcDb3dPolyline(
             AcDb::k3dQuadSplinePoly, pointsOf({{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 7, 7}}));
         return polyline;
     }},
    {"spline",
     [] {
         // Four fit points, order 4 and fit tolerance 0; ezdxf finds degree 3, 10 knots and 6
         // control points.
         return new AcDbSpline(pointsOf({{0, 0, 0}, {2, 3, 0}, {5, 3, 1}, {8, 0, 0}}), 4, 0.0);
     }},
};

/* An object's filed state in its drawing, ids as handles (equal for equal objects of two
 * drawings). */
std::vector<unsigned char> filedBytes(AcDbObjectId id) {
    // The object is open only while it is filed. If opening fails, the test is marked failed and
    // the empty filer's bytes come back.
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForRead), Acad::eOk);
    AcDbDwgFiler filer(AcDb::kFileFiler, id.database());
    if (object != nullptr) {
        EXPECT_EQ(ovdb_dwgOutObject(&filer, object), Acad::eOk);
        object->close();
    }
    return filer.bytes();
}

std::vector<unsigned char> dwgBytes(const AcDbEntity* entity, AcDbDatabase* db) {
    // A copy filer keeps the bytes in memory, so whole entities can be compared as byte vectors.
    AcDbDwgFiler filer(AcDb::kCopyFiler, db);
    EXPECT_EQ(entity->dwgOutFields(&filer), Acad::eOk);
    return filer.bytes();
}

/* A fresh entity of the same class. */
AcDbEntity* blankOf(const AcDbEntity* entity) {
    // The caller owns the new entity.
    return static_cast<AcDbEntity*>(entity->isA()->create());
}

} // namespace

// Each sample gets the database defaults and colour 5, then is filed to bytes. It is read back
// into a blank once through the binary filer and once through the DXF filer, and each copy must
// file to the same bytes as the original.
TEST_F(DbTest, EntitiesRoundTripThroughBothFilers) {
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        std::unique_ptr<AcDbEntity> entity(sample.make());
        entity->setDatabaseDefaults(db);
        entity->setColorIndex(5);
        const std::vector<unsigned char> original = dwgBytes(entity.get(), db);

        // The filer reads the original bytes from their start.
        AcDbDwgFiler dwg(original, AcDb::kCopyFiler, db);
        // The derived class reads the circle's record as the circle does.
        std::unique_ptr<AcDbEntity> fromDwg(dynamic_cast<MarkedCircle*>(entity.get()) != nullptr
                                                ? new MarkedCircle
                                                : blankOf(entity.get()));
        ASSERT_EQ(fromDwg->dwgInFields(&dwg), Acad::eOk);
        EXPECT_EQ(dwgBytes(fromDwg.get(), db), original);

        AcDbDxfFiler dxf(AcDb::kFileFiler, db);
        ASSERT_EQ(entity->dxfOutFields(&dxf), Acad::eOk);
        std::unique_ptr<AcDbEntity> fromDxf(blankOf(fromDwg.get()));
        ASSERT_EQ(fromDxf->dxfInFields(&dxf), Acad::eOk);
        // Every group must be used up; groups that the reader left behind would fail this check.
        EXPECT_TRUE(dxf.atEOF());
        // Vertices travel as records of their own in a DXF file.
        auto copyVertices = [&](auto* from, auto* to) {
            for (int i = 0; i < from->numVerts(); ++i) {
                AcDbDxfFiler vertexFiler(AcDb::kFileFiler, db);
                ASSERT_EQ(from->vertexAt(i)->dxfOutFields(&vertexFiler), Acad::eOk);
                // The vertex type is taken from vertexAt's pointer type with its const and pointer
                // removed, so one lambda serves both kinds of polyline.
                auto* vertex = static_cast<
                    std::remove_const_t<std::remove_pointer_t<decltype(from->vertexAt(i))>>*>(
                    from->vertexAt(i)->isA()->create());
                ASSERT_EQ(vertex->dxfInFields(&vertexFiler), Acad::eOk);
                // Appending the vertices read back, in order, rebuilds the copy so that its bytes
                // can match.
                ASSERT_EQ(to->appendVertex(vertex), Acad::eOk);
            }
        };
        if (auto* polyline = AcDb2dPolyline::cast(entity.get()))
            copyVertices(polyline, AcDb2dPolyline::cast(fromDxf.get()));
        if (auto* polyline = AcDb3dPolyline::cast(entity.get()))
            copyVertices(polyline, AcDb3dPolyline::cast(fromDxf.get()));
        EXPECT_EQ(dwgBytes(fromDxf.get(), db), original);
    }
}

// Every prefix of the record, from empty to one byte short, must be refused; at each length the
// reader runs out of bytes somewhere and has to fail.
TEST_F(DbTest, CutBinaryRecordsAreRefusedAtEveryLength) {
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        std::unique_ptr<AcDbEntity> entity(sample.make());
        const std::vector<unsigned char> bytes = dwgBytes(entity.get(), db);
        for (size_t length = 0; length < bytes.size(); ++length) {
            // A fresh filer over only the first length bytes of the record.
            AcDbDwgFiler cut(std::vector<unsigned char>(bytes.begin(), bytes.begin() + length),
                             AcDb::kCopyFiler, db);
            std::unique_ptr<AcDbEntity> read(blankOf(entity.get()));
            ASSERT_NE(read->dwgInFields(&cut), Acad::eOk) << "length " << length;
        }
    }
}

// Each case files a sample out as DXF items and changes the first group with the case's code. The
// changed list is then read into a blank, which must answer eBadDxfSequence with a message and
// still file exactly as it did before.
TEST_F(DbTest, SpoiledDxfRecordsAreRefused) {
    struct Case {
        const char* name;
        // Index into kSamples: 0 is the circle, 2 the arc, 3 the ellipse, 5 the text and 8 the
        // spline.
        int sample;
        int code;
        std::function<void(resbuf*)> spoil;
    };
    const Case cases[] = {
        {"circle with a negative radius", 0, 40, [](resbuf* item) { item->resval.rreal = -1; }},
        {"circle with a zero normal", 0, 210,
         [](resbuf* item) {
             item->resval.rpoint[0] = item->resval.rpoint[1] = item->resval.rpoint[2] = 0;
         }},
        {"arc without its second marker", 2, 100,
         [](resbuf* item) {
             // The arc record holds more than one 100 marker, so only the one naming AcDbArc is
             // turned into a 999 comment group.
             if (_tcscmp(item->resval.rstring, _T("AcDbArc")) == 0)
                 item->restype = 999;
         }},
        {"arc with an endless angle", 2, 51, [](resbuf* item) { item->resval.rreal = INFINITY; }},
        {"ellipse with a ratio above 1", 3, 40, [](resbuf* item) { item->resval.rreal = 2.0; }},
        {"ellipse with its axis along the normal", 3, 11,
         [](resbuf* item) { item->resval.rpoint[1] = 0, item->resval.rpoint[2] = 4; }},
        {"text of width 0", 5, 41, [](resbuf* item) { item->resval.rreal = 0.0; }},
        {"text with an unknown alignment", 5, 72, [](resbuf* item) { item->resval.rint = 9; }},
        {"spline with a wrong knot count", 8, 72, [](resbuf* item) { item->resval.rint = 3; }},
        {"spline with decreasing knots", 8, 40,
         [](resbuf* item) { item->rbnext->rbnext->rbnext->rbnext->resval.rreal = -5.0; }},
        {"rational spline with one weight for its control points", 8, 70,
         [](resbuf* item) {
             // Flag 4 makes the spline rational without adding weights; the first 42 group is then
             // relabelled 41, leaving one weight for all the control points.
             item->resval.rint = 4;
             while (item->restype != 42)
                 item = item->rbnext;
             item->restype = 41;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AcDbEntity> entity(kSamples[c.sample].make());
        AcDbDxfFiler out(AcDb::kFileFiler, db);
        ASSERT_EQ(entity->dxfOutFields(&out), Acad::eOk);
        // The filer's items are copied, so the spoiling works on a list that this test owns and
        // frees.
        resbuf* items = acutCopyRbList(out.items());
        bool spoiled = false;
        // Only the first matching group is spoiled; for code 100 the match must be the marker
        // naming AcDbArc, the same test that the arc case's spoiler makes.
        for (resbuf* item = items; item != nullptr && !spoiled; item = item->rbnext) {
            if (item->restype == c.code &&
                (c.code != 100 || _tcscmp(item->resval.rstring, _T("AcDbArc")) == 0)) {
                c.spoil(item);
                spoiled = true;
            }
        }
        ASSERT_TRUE(spoiled);
        AcDbDxfFiler in(AcDb::kFileFiler, db);
        ASSERT_EQ(in.setItems(items), Acad::eOk);
        // The list is freed before the read, so setItems must have taken what it needs.
        acutRelRb(items);
        std::unique_ptr<AcDbEntity> read(blankOf(entity.get()));
        // The blank's bytes are taken before the read, so a reader that set some fields before
        // refusing would show in the last check.
        read->setDatabaseDefaults(db);
        const std::vector<unsigned char> blank = dwgBytes(read.get(), db);
        EXPECT_EQ(read->dxfInFields(&in), Acad::eBadDxfSequence);
        EXPECT_NE(in.errorMessage(), nullptr);
        EXPECT_EQ(dwgBytes(read.get(), db), blank); // unchanged
    }
}

// Three geometry curves are written one after another through each filer, followed by the marker
// 77 (group 170 in DXF). Reading them back in the same order must stop exactly at the marker,
// which shows that each reader took all of its own fields and none of the next.
TEST_F(DbTest, GeometryCurvesFileInAFixedOrder) {
    const AcGeLineSeg3d segment(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
    const AcGeCircArc3d arc(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 1, 1), AcGeVector3d(1, 0, 0), 2.0,
                            0.5, 2.0);
    const AcGeEllipArc3d ellipse(AcGePoint3d(0, 0, 1), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0),
                                 3.0, 1.0, 0.0, kPi);

    AcDbDwgFiler dwg(AcDb::kCopyFiler, db);
    AcGeDwgIO::outFields(&dwg, segment);
    AcGeDwgIO::outFields(&dwg, arc);
    AcGeDwgIO::outFields(&dwg, ellipse);
    dwg.writeInt16(77);
    AcDbDxfFiler dxf(AcDb::kFileFiler, db);
    AcGeDxfIO::outFields(&dxf, segment);
    AcGeDxfIO::outFields(&dxf, arc);
    AcGeDxfIO::outFields(&dxf, ellipse);
    dxf.writeItem(170, (Adesk::Int16)77);

    dwg.seek(0);
    AcGeLineSeg3d segments[2];
    AcGeCircArc3d arcs[2];
    AcGeEllipArc3d ellipses[2];
    ASSERT_EQ(AcGeDwgIO::inFields(&dwg, segments[0]), Acad::eOk);
    ASSERT_EQ(AcGeDwgIO::inFields(&dwg, arcs[0]), Acad::eOk);
    ASSERT_EQ(AcGeDwgIO::inFields(&dwg, ellipses[0]), Acad::eOk);
    Adesk::Int16 after = 0;
    dwg.readInt16(&after);
    EXPECT_EQ(after, 77);
    ASSERT_EQ(AcGeDxfIO::inFields(&dxf, segments[1]), Acad::eOk);
    ASSERT_EQ(AcGeDxfIO::inFields(&dxf, arcs[1]), Acad::eOk);
    ASSERT_EQ(AcGeDxfIO::inFields(&dxf, ellipses[1]), Acad::eOk);
    resbuf next;
    ASSERT_EQ(dxf.readItem(&next), Acad::eOk);
    EXPECT_EQ(next.restype, 170);
    // Index 0 came through the binary filer and 1 through DXF; both must give the original's
    // points.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        AcGePoint3d end;
        segments[i].hasEndPoint(end);
        EXPECT_EQ(end, AcGePoint3d(4, 5, 6));
        EXPECT_EQ(arcs[i].startPoint(), arc.startPoint());
        EXPECT_EQ(arcs[i].endPoint(), arc.endPoint());
        EXPECT_EQ(arcs[i].normal(), arc.normal());
        EXPECT_EQ(ellipses[i].evalPoint(1.0), ellipse.evalPoint(1.0));
    }

    // An arc record cut short, out of order, or with a zero normal leaves the arc as it was.
    const std::function<void(resbuf*)> spoilers[] = {
        [](resbuf* items) {
            // Keeps the first five items and frees the rest, cutting the record short.
            resbuf* fifth = items->rbnext->rbnext->rbnext->rbnext;
            acutRelRb(fifth->rbnext);
            fifth->rbnext = nullptr;
        },
        [](resbuf* items) { items->rbnext->restype = 11; },
        [](resbuf* items) {
            // The second item becomes a zero vector.
            items->rbnext->resval.rpoint[0] = items->rbnext->resval.rpoint[1] =
                items->rbnext->resval.rpoint[2] = 0;
        },
    };
    for (const auto& spoil : spoilers) {
        AcDbDxfFiler out(AcDb::kFileFiler, db);
        AcGeDxfIO::outFields(&out, arc);
        resbuf* items = acutCopyRbList(out.items());
        spoil(items);
        AcDbDxfFiler in(AcDb::kFileFiler, db);
        ASSERT_EQ(in.setItems(items), Acad::eOk);
        acutRelRb(items);
        AcGeCircArc3d read;
        EXPECT_EQ(AcGeDxfIO::inFields(&in, read), Acad::eBadDxfSequence);
        // A refused read must leave the arc at radius 1, the radius it had when it was made.
        EXPECT_EQ(read.radius(), 1.0);
    }

    // A segment end that is no finite point leaves the segment as it was, in both filers.
    const AcGeLineSeg3d spoilt(AcGePoint3d(1, 2, 3), AcGePoint3d(std::nan(""), 5, 6));
    // The end's x is NaN, so the segment can be written but must not read back.
    AcDbDwgFiler spoiltDwg(AcDb::kCopyFiler, db);
    AcGeDwgIO::outFields(&spoiltDwg, spoilt);
    spoiltDwg.seek(0);
    AcDbDxfFiler spoiltDxf(AcDb::kFileFiler, db);
    AcGeDxfIO::outFields(&spoiltDxf, spoilt);
    AcGeLineSeg3d kept[2];
    EXPECT_EQ(AcGeDwgIO::inFields(&spoiltDwg, kept[0]), Acad::eDwgCorrupt);
    EXPECT_EQ(AcGeDxfIO::inFields(&spoiltDxf, kept[1]), Acad::eBadDxfSequence);
    for (const AcGeLineSeg3d& segment : kept)
        EXPECT_EQ(segment.endPoint(), AcGePoint3d(1, 0, 0));
}

namespace {

/* What ezdxf finds of the samples: angles in degrees, the polylines with their vertices. */
const char* const kSamplesByEzdxf =
    "CIRCLE 0 (1,2,3) r=2.5 n=(0,-1,0)\n"
    "ARC (5,0,0) r=3 30..270\n"
    "ELLIPSE (0,5,0) major=(0,4,0) ratio=0.25 1.14162..1.89374 drawn=2.939\n"
    "POINT (7,8,9)\n"
    "TEXT 'P-101' (1,1,0) h=2 rot=90 halign=1 valign=3\n"
    "POLYLINE AcDb2dPolyline closed=True elevation=2 (0,0,0) (4,0,0) (4,3,0) "
    "bulges=0.5,0,0\n"
    "POLYLINE AcDb3dPolyline closed=False elevation=0 (0,0,0) (1,2,3) (4,5,6) (7,7,7) "
    "bulges=0,0,0,0\n"
    "SPLINE degree=3 knots=10 controls=6 fits=4 end=(8,0,0) flags=0\n";

// Writes each vertex as a record of its own after the polyline's record, then the SEQEND record
// that ends the sequence.
template <class Polyline>
void writeVertices(std::ofstream& file, const Polyline* polyline, AcDbDatabase* db) {
    for (int i = 0; i < polyline->numVerts(); ++i)
        writeRecord(file, polyline->vertexAt(i), db);
    writeSequenceEnd(file, db);
}

} // namespace

// The ENTITIES section is written by hand around each sample's record. The derived circle is left
// out, so ezdxf finds eight entities, in sample order, on layer 0.
TEST_F(DbTest, EzdxfReadsTheEntitiesGroups) {
    const char* path = "curves.dxf";
    {
        // The file closes at the end of this block, before the script reads it.
        std::ofstream file(path);
        file << "0\nSECTION\n2\nENTITIES\n";
        for (const Sample& sample : kSamples) {
            std::unique_ptr<AcDbEntity> entity(sample.make());
            if (dynamic_cast<MarkedCircle*>(entity.get()) != nullptr)
                continue;
            entity->setLayer(_T("0"));
            writeRecord(file, entity.get(), db);
            if (auto* polyline = AcDb2dPolyline::cast(entity.get()))
                writeVertices(file, polyline, db);
            if (auto* polyline = AcDb3dPolyline::cast(entity.get()))
                writeVertices(file, polyline, db);
        }
        file << "0\nENDSEC\n0\nEOF\n";
    }
    int exitCode = -1;
    const std::string output = runTestScript("ezdxf_entities.py", {path}, exitCode);
    // The script's output goes into the failure message so that its errors show.
    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_EQ(output, kSamplesByEzdxf);
}

// The samples without the derived circle, plus one arc with fine angles, go into model space. The
// drawing is saved as DXF, read into a second database, saved and read once more, and each
// object's filed bytes are compared by handle. ezdxf then audits the first file, and a copy with
// one polyline's class marker changed must still read.
TEST_F(DbTest, DrawingOfCurvesReopensEqualFromDxfAndEzdxfReadsIt) {
    std::vector<AcDbObjectId> ids;
    for (const Sample& sample : kSamples) {
        AcDbEntity* entity = sample.make();
        if (dynamic_cast<MarkedCircle*>(entity) != nullptr) {
            delete entity;
            continue;
        }
        entity->setDatabaseDefaults(db);
        entity->setLayer(_T("0"));
        ids.push_back(addToModelSpace(entity));
    }
    // Angles whose degrees, written and read back in plain double arithmetic, would come
    // back one unit in the last place off.
    auto* fine = new AcDbArc(AcGePoint3d(0, 0, 0), 1.0, 0.11, 0.22);
    fine->setDatabaseDefaults(db);
    fine->setLayer(_T("0"));
    ids.push_back(addToModelSpace(fine));
    ASSERT_EQ(db->dxfOut(_T("curves_drawing.dxf")), Acad::eOk)
        << ov::os::toDisk(ovdb_lastFileError());
    // false builds each database without a default drawing, so it holds only what the file brings.
    AcDbDatabase reopened(false), again(false);
    ASSERT_EQ(reopened.dxfIn(_T("curves_drawing.dxf")), Acad::eOk)
        << ov::os::toDisk(ovdb_lastFileError());
    ASSERT_EQ(reopened.dxfOut(_T("curves_again.dxf")), Acad::eOk);
    ASSERT_EQ(again.dxfIn(_T("curves_again.dxf")), Acad::eOk);
    for (AcDbObjectId id : ids) {
        AcDbObjectId twin, second;
        // Each original object is looked up by its own handle in both reopened drawings.
        ASSERT_EQ(reopened.getAcDbObjectId(twin, false, id.handle()), Acad::eOk);
        ASSERT_EQ(again.getAcDbObjectId(second, false, id.handle()), Acad::eOk);
        ASSERT_EQ(twin.objectClass(), id.objectClass());
        // A polyline read keeps the handles its VERTEX and SEQEND records had, which the
        // original's records did not have yet: it reads back the same from its own save.
        const bool records = id.objectClass()->isDerivedFrom(AcDb2dPolyline::desc()) ||
                             id.objectClass()->isDerivedFrom(AcDb3dPolyline::desc());
        EXPECT_EQ(filedBytes(twin), filedBytes(records ? second : id))
            << ov::os::toDisk(id.objectClass()->name());
    }
    int exitCode = -1;
    const std::string output =
        runTestScript("ezdxf_entities.py", {"--audit", "curves_drawing.dxf"}, exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    // The fine arc adds the one extra line, with 0.11 and 0.22 radians printed as degrees.
    EXPECT_EQ(output, std::string(kSamplesByEzdxf) + "ARC (0,0,0) r=1 6.30254..12.6051\n");

    // The 3D polyline's record made a 2D one: its vertices, marked as a 3D polyline's, are read
    // as the 2D polyline's (a note says the markers disagreed), and the rest of the drawing
    // reads.
    std::ifstream in("curves_drawing.dxf", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string flags = "AcDb3dPolyline\n 10\n0\n 20\n0\n 30\n0\n 70\n12\n";
    // The marker, the zero elevation point and flags 12 of the 3D polyline must be found; only
    // this first match is swapped for a 2D marker with flags 4.
    const size_t at = text.find(flags);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, flags.size(), "AcDb2dPolyline\n 10\n0\n 20\n0\n 30\n0\n 70\n4\n");
    std::ofstream("spoiled.dxf", std::ios::binary) << text;
    AcDbDatabase spoiled(false);
    ASSERT_EQ(spoiled.dxfIn(_T("spoiled.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
    // Every object must still be found under its handle, and the changed polyline must now be a 2D
    // one.
    for (AcDbObjectId id : ids) {
        AcDbObjectId twin;
        EXPECT_EQ(spoiled.getAcDbObjectId(twin, false, id.handle()), Acad::eOk);
        if (id.objectClass() == AcDb3dPolyline::desc()) {
            EXPECT_EQ(twin.objectClass(), AcDb2dPolyline::desc());
        }
    }
}

namespace {

/* The records of the ENTITIES section of a DXF file as a DXF reader hands them to the
 * entities: type and groups (points joined, angles in radians), without the handle,
 * owner and reactor groups. */
std::vector<std::pair<std::string, resbuf*>> entityRecords(const char* path) {
    // The file is read as pairs of code and value lines, with a trailing carriage return dropped
    // so that CRLF files read the same.
    std::ifstream file(path);
    std::vector<std::pair<int, std::string>> pairs;
    std::string code, value;
    while (std::getline(file, code) && std::getline(file, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        pairs.emplace_back(std::atoi(code.c_str()), value);
    }
    std::vector<std::pair<std::string, resbuf*>> records;
    bool inEntities = false;
    resbuf* tail = nullptr;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const int group = pairs[i].first;
        const std::string& text = pairs[i].second;
        // Groups before the ENTITIES section's name are skipped, and ENDSEC ends the scan.
        if (group == 2 && text == "ENTITIES")
            inEntities = true;
        if (!inEntities)
            continue;
        if (group == 0) {
            if (text == "ENDSEC")
                break;
            // A group 0 starts a record with an empty list; a null tail makes the next item its
            // head.
            records.emplace_back(text, nullptr);
            tail = nullptr;
            continue;
        }
        const int type = acutGroupCodeType(group);
        // The y and z groups were taken with their x group.
        const bool yOrZ = (group >= 20 && group <= 37) || (group >= 220 && group <= 239);
        // Groups that arrive before the first record are dropped as well.
        if (records.empty() || yOrZ || group == 5 || group == 102 || (group >= 330 && group < 370))
            continue;
        resbuf* item = acutNewRb(group);
        if (type == RTSTR) {
            item->resval.rstring = acutRbString(ov::os::fromDisk(text).c_str());
        } else if (type == RTREAL) {
            item->resval.rreal = std::atof(text.c_str());
            // Angle groups 50 to 58 are converted from degrees, so 90 becomes kPi/2.
            if (group >= 50 && group <= 58)
                item->resval.rreal *= kPi / 180.0;
        } else if (type == RT3DPOINT) {
            item->resval.rpoint[0] = std::atof(text.c_str());
            // The y and z values come from the two pairs after the x group.
            item->resval.rpoint[1] = std::atof(pairs[i + 1].second.c_str());
            item->resval.rpoint[2] = std::atof(pairs[i + 2].second.c_str());
        } else if (type == RTSHORT) {
            item->resval.rint = (short)std::atoi(text.c_str());
        } else {
            // Any other type is read as a long.
            item->resval.rlong = std::atol(text.c_str());
        }
        (tail != nullptr ? tail->rbnext : records.back().second) = item;
        tail = item;
    }
    return records;
}

/* Reads one record into a new entity of the class; null (test failure) when refused. */
AcDbEntity* readRecord(AcRxClass* type, resbuf* items, AcDbDatabase* db) {
    // A failed setItems, a refused read or leftover groups mark the test failed; only an eOk read
    // returns the entity, which the caller then owns.
    AcDbDxfFiler filer(AcDb::kFileFiler, db);
    EXPECT_EQ(filer.setItems(items), Acad::eOk);
    auto* entity = static_cast<AcDbEntity*>(type->create());
    const Acad::ErrorStatus status = entity->dxfInFields(&filer);
    EXPECT_EQ(status, Acad::eOk) << ov::os::toDisk(type->name()) << ": "
                                 << (filer.errorMessage() ? ov::os::toDisk(filer.errorMessage())
                                                          : std::string());
    EXPECT_TRUE(filer.atEOF()) << ov::os::toDisk(type->name());
    if (status != Acad::eOk) {
        delete entity;
        return nullptr;
    }
    return entity;
}

} // namespace

// The script writes its own DXF file. Each record is read into the class that its type names,
// vertices are appended to the last polyline and SEQEND records are dropped. Eight entities must
// result, in the script's order.
TEST_F(DbTest, ReadsTheGroupsEzdxfWrites) {
    int exitCode = -1;
    const std::string output =
        runTestScript("ezdxf_entities.py", {"--write", "written.dxf"}, exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    std::vector<std::unique_ptr<AcDbEntity>> read;
    AcDbCurve* polyline = nullptr;
    for (auto& record : entityRecords("written.dxf")) {
        AcRxClass* type = nullptr;
        const std::string& name = record.first;
        // A POLYLINE with bit 8 set in any of its 70 groups is read as a 3D polyline, otherwise as
        // a 2D one.
        bool flat = true;
        for (const resbuf* item = record.second; item != nullptr; item = item->rbnext)
            flat = flat && !(item->restype == 70 && (item->resval.rint & 8) != 0);
        if (name == "CIRCLE")
            type = AcDbCircle::desc();
        else if (name == "ARC")
            type = AcDbArc::desc();
        else if (name == "ELLIPSE")
            type = AcDbEllipse::desc();
        else if (name == "POINT")
            type = AcDbPoint::desc();
        else if (name == "TEXT")
            type = AcDbText::desc();
        else if (name == "SPLINE")
            type = AcDbSpline::desc();
        else if (name == "POLYLINE")
            type = flat ? AcDb2dPolyline::desc() : AcDb3dPolyline::desc();
        else if (name == "VERTEX")
            type = AcDb2dPolyline::cast(polyline) ? AcDb2dVertex::desc()
                                                  : AcDb3dPolylineVertex::desc();
        else if (name == "SEQEND")
            type = AcDbSequenceEnd::desc();
        ASSERT_NE(type, nullptr) << name;
        AcDbEntity* entity = readRecord(type, record.second, db);
        // The record's list is freed right after the read, before the null check, so a refused
        // record does not keep it.
        acutRelRb(record.second);
        ASSERT_NE(entity, nullptr);
        if (name == "VERTEX") {
            if (auto* flatPolyline = AcDb2dPolyline::cast(polyline))
                EXPECT_EQ(flatPolyline->appendVertex(AcDb2dVertex::cast(entity)), Acad::eOk);
            else
                EXPECT_EQ(AcDb3dPolyline::cast(polyline)->appendVertex(
                              AcDb3dPolylineVertex::cast(entity)),
                          Acad::eOk);
            continue;
        }
        if (name == "SEQEND") {
            // A SEQEND only ends the vertex list and is not kept.
            delete entity;
            continue;
        }
        if (name == "POLYLINE")
            polyline = AcDbCurve::cast(entity);
        read.emplace_back(entity);
    }
    ASSERT_EQ(read.size(), 8u);
    EXPECT_EQ(AcDbCircle::cast(read[0].get())->radius(), 2.5);
    AcGePoint3d point;
    AcDbArc::cast(read[1].get())->getStartPoint(point);
    // The start lies at 30 degrees on a circle of radius 3 about (5,0,0): x is 5 + 3·cos 30 = 5 +
    // 1.5·√3 and y is 3·sin 30 = 1.5.
    EXPECT_LE(point.distanceTo(AcGePoint3d(5 + 1.5 * std::sqrt(3.0), 1.5, 0)), 1e-9);
    double param = 0.0;
    ASSERT_NE(AcDbEllipse::cast(read[2].get()), nullptr);
    AcDbEllipse::cast(read[2].get())->getEndParam(param);
    EXPECT_NEAR(param, 2.5, 1e-12);
    EXPECT_EQ(AcDbPoint::cast(read[3].get())->position(), AcGePoint3d(7, 8, 9));
    EXPECT_STREQ(AcDbText::cast(read[4].get())->textStringConst(), _T("P-101"));
    EXPECT_NEAR(AcDbText::cast(read[4].get())->rotation(), kPi / 2, 1e-12);
    // The 2D polyline's half circle from (0,0) to (2,0) at elevation 1.
    ASSERT_EQ(AcDbCurve::cast(read[5].get())->getPointAtParam(0.5, point), Acad::eOk);
    // A bulge of 1 makes the first segment a half circle of radius 1, so parameter 0.5 is its
    // middle, one unit off the chord's midpoint (1,0).
    EXPECT_LE(point.distanceTo(AcGePoint3d(1, -1, 1)), 1e-9);
    EXPECT_TRUE(AcDbCurve::cast(read[6].get())->isClosed());
    EXPECT_EQ(AcDb3dPolyline::cast(read[6].get())->numVerts(), 3);
    auto* spline = AcDbSpline::cast(read[7].get());
    EXPECT_EQ(spline->numControlPoints(), 6);
    EXPECT_EQ(spline->getParamAtPoint(AcGePoint3d(5, 3, 1), param), Acad::eOk);
}

// The database's own DXF reader must attach the VERTEX records to their polylines: exactly two
// polylines, each with three vertices.
TEST_F(DbTest, PolylinesOfAnotherWriterComeWithTheirVertices) {
    int exitCode = -1;
    const std::string output =
        runTestScript("ezdxf_entities.py", {"--write", "other.dxf"}, exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    AcDbDatabase read(false);
    ASSERT_EQ(read.dxfIn(_T("other.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, read.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    int polylines = 0;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, ids[i], AcDb::kForRead), Acad::eOk);
        if (auto* flat = AcDb2dPolyline::cast(entity)) {
            ++polylines;
            ASSERT_EQ(flat->numVerts(), 3);
            EXPECT_EQ(flat->vertexAt(0)->bulge(), 1.0);
            EXPECT_EQ(flat->vertexPosition(*flat->vertexAt(2)), AcGePoint3d(2, 2, 1));
        } else if (auto* spatial = AcDb3dPolyline::cast(entity)) {
            ++polylines;
            ASSERT_EQ(spatial->numVerts(), 3);
            EXPECT_TRUE(spatial->isClosed());
            EXPECT_EQ(spatial->vertexAt(2)->position(), AcGePoint3d(4, 5, 6));
        }
        // Every entity is closed after its check, whatever its class.
        entity->close();
    }
    EXPECT_EQ(polylines, 2);
}
