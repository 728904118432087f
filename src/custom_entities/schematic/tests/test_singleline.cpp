/* Tests of the single-line straight run: its place in the module's classes, its filing with
 * embedded entities, edits, snaps, extents, the solid, and what it draws with and without
 * breaks in the viewport. */
#include <algorithm>
#include <cmath>

#include "cust_embedded.h"
#include "cust_startup.h"
#include "cust_test_util.h"
#include "db_arc.h"
#include "db_circle.h"
#include "db_meshvertex.h"
#include "db_polyfacemesh.h"
#include "db_line.h"
#include "entity_test_util.h"
#include "ov_bolt.h"
#include "ov_portcircle.h"
#include "ov_singlearc.h"
#include "ov_singleline.h"
#include "singleline_shell.h"

namespace {

using ovgi::PrimitiveKind;

struct SingleLineTest : ZeroDrawModeTest<Ov_SingleLine> {
    void SetUp() override {
        ZeroDrawModeTest<Ov_SingleLine>::SetUp();
        AcDbLine::desc();
        AcDbCircle::desc();
    }
    /* The run from the origin to (10, 0, 0): physical radius 1, line radius 0.1, hide radius
     * 0.2, pipe radii 0.5 and 0.75; in model space, its id. */
    AcDbObjectId addRun(short drawStyle) {
        auto* run = new Ov_SingleLine(sample(drawStyle));
        run->setDatabaseDefaults(db);
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, run), Acad::eOk);
        space->close();
        run->close();
        return id;
    }
    static Ov_SingleLine sample(short drawStyle = 0) {
        return Ov_SingleLine(AcGePoint3d(0, 0, 0), 0.5, AcGePoint3d(10, 0, 0), 0.75, 0.1, 0.2, 1.0,
                             drawStyle);
    }
};

/* The x positions of the break symbols (three arcs each, near the run) and of the tube meshes'
 * ends, rounded to tenths. */
std::vector<double> symbolPositions(const ovgi::DisplayList& list) {
    std::vector<double> xs;
    const auto arcs = ofKind(list, PrimitiveKind::kCircularArc);
    EXPECT_EQ(arcs.size() % 3, 0u);
    for (size_t i = 0; i + 2 < arcs.size(); i += 3)
        xs.push_back(std::round(arcs[i]->center.x * 10.0) / 10.0);
    return xs;
}

std::vector<std::pair<double, double>> meshSpans(const ovgi::DisplayList& list) {
    std::vector<std::pair<double, double>> spans;
    for (const ovgi::Primitive* mesh : ofKind(list, PrimitiveKind::kMesh))
        spans.emplace_back(std::round(mesh->points.front().x * 10.0) / 10.0,
                           std::round(mesh->points.back().x * 10.0) / 10.0);
    return spans;
}

TEST_F(SingleLineTest, RegisteredAfterTheBoltThenTheBendBeforeThePortCircle) {
    ASSERT_NE(Ov_SingleLine::desc(), nullptr);
    EXPECT_STREQ(Ov_SingleLine::desc()->dxfName(), _T("OV_SINGLELINE"));
    EXPECT_STREQ(Ov_SingleLine::desc()->myParent()->name(), _T("AcDbEntity"));
    const auto& classes = ov_Cust_entityClasses();
    const auto at = [&classes](AcRxClass* (*desc)()) {
        return std::find_if(classes.begin(), classes.end(),
                            [desc](const CustEntityClass& c) { return c.desc == desc; });
    };
    ASSERT_NE(at(&Ov_SingleLine::desc), classes.end());
    EXPECT_EQ(at(&Ov_Bolt::desc) + 1, at(&Ov_SingleLine::desc));
    EXPECT_EQ(at(&Ov_SingleLine::desc) + 1, at(&Ov_SingleArc::desc));
    EXPECT_EQ(at(&Ov_SingleArc::desc) + 1, at(&Ov_PortCircle::desc));
    EXPECT_TRUE(at(&Ov_SingleLine::desc)->dimensionAssociative);
    EXPECT_TRUE(at(&Ov_SingleArc::desc)->dimensionAssociative);
    const auto& removed = ov_Cust_classesToUnregister();
    const auto run = std::find(removed.begin(), removed.end(), &Ov_SingleLine::desc);
    ASSERT_NE(run, removed.end());
    EXPECT_EQ(*(run - 1), &Ov_Bolt::desc);
    EXPECT_EQ(*(run + 1), &Ov_SingleArc::desc);
    EXPECT_EQ(*(run + 2), &Ov_PortCircle::desc);

    const double start[3] = {1, 2, 3}, end[3] = {1, 2, 8};
    Ov_SingleLine* made = ov_SingleLine_new(start, 0.5, end, 0.5, 0.1, 0.2, 1.0, 0x8);
    ASSERT_NE(made, nullptr);
    EXPECT_POINT_NEAR(made->dirVec(), 0, 0, 5);
    EXPECT_DOUBLE_EQ(made->length(), 5.0);
    EXPECT_TRUE(made->startIsBroken());
    EXPECT_EQ(made->setEndIsBroken(true), 0x8);
    EXPECT_EQ(made->drawStyle(), 0x18);
    delete made;
    EXPECT_EQ(ov_SingleLine_new(nullptr, 0, end, 0, 0, 0, 0, 0), nullptr);
    const Ov_SingleLine plain;
    EXPECT_POINT_NEAR(plain.dirVec(), 0, 1, 0);
    EXPECT_EQ(plain.length(), 0.0);
    EXPECT_EQ(plain.physRadius(), 0.0);
}

/* A record with the embedded entities, written field by field in the file's order. */
std::vector<unsigned char> recordWith(const AcArray<AcDbEntity*>& drawables) {
    AcDbDwgFiler filer;
    Ov_SingleLine().AcDbEntity::dwgOutFields(&filer);
    filer.writeUInt8(3);
    EXPECT_EQ(ov_Cust_dwgOutEmbedded(&filer, drawables), Acad::eOk);
    filer.writePoint3d(AcGePoint3d(1, 2, 3));
    filer.writePoint3d(AcGePoint3d(1, 2, 13));
    filer.writeDouble(0.5);
    filer.writeVector3d(AcGeVector3d(0, 0, 10));
    filer.writeDouble(10.0);
    filer.writeDouble(0.75);
    filer.writeDouble(0.1);
    filer.writeDouble(0.2);
    filer.writeDouble(1.0);
    filer.writeInt16(0x98);
    return filer.bytes();
}

TEST_F(SingleLineTest, FilesItsEmbeddedEntitiesAndReadsBackEqual) {
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    AcDbCircle circle(AcGePoint3d(2, 0, 0), AcGeVector3d(0, 0, 1), 0.5);
    AcArray<AcDbEntity*> drawables;
    drawables.append(&line);
    drawables.append(&circle);
    const std::vector<unsigned char> bytes = recordWith(drawables);
    Ov_SingleLine run;
    ASSERT_EQ(readDwg(run, bytes), Acad::eOk);
    ASSERT_EQ(run.drawables().length(), 2);
    EXPECT_NE(AcDbLine::cast(run.drawables()[0]), nullptr);
    ASSERT_NE(AcDbCircle::cast(run.drawables()[1]), nullptr);
    EXPECT_DOUBLE_EQ(AcDbCircle::cast(run.drawables()[1])->radius(), 0.5);
    EXPECT_EQ(run.version(), 3);
    EXPECT_POINT_NEAR(run.endPoint(), 1, 2, 13);
    EXPECT_DOUBLE_EQ(run.startRadius(), 0.5);
    EXPECT_DOUBLE_EQ(run.endRadius(), 0.75);
    EXPECT_DOUBLE_EQ(run.lineRadius(), 0.1);
    EXPECT_DOUBLE_EQ(run.hideRadius(), 0.2);
    EXPECT_DOUBLE_EQ(run.physRadius(), 1.0);
    EXPECT_EQ(run.drawStyle(), 0x98);
    EXPECT_EQ(dwgBytes(run), bytes);
    /* Reading again replaces the drawables; a copy starts without them. */
    ASSERT_EQ(readDwg(run, bytes), Acad::eOk);
    EXPECT_EQ(run.drawables().length(), 2);
    EXPECT_EQ(Ov_SingleLine(run).drawables().length(), 0);

    /* The drawables move with the run; a grip edit drops them. */
    AcGeMatrix3d shift;
    shift.setToTranslation(AcGeVector3d(0, 0, 1));
    ASSERT_EQ(run.transformBy(shift), Acad::eOk);
    EXPECT_POINT_NEAR(AcDbLine::cast(run.drawables()[0])->endPoint(), 1, 1, 1);
    ASSERT_EQ(run.moveGripPointsAt(indexArray({1}), AcGeVector3d(1, 0, 0)), Acad::eOk);
    EXPECT_EQ(run.drawables().length(), 0);
}

TEST_F(SingleLineTest, EditsSnapsExtentsAndListing) {
    Ov_SingleLine run(AcGePoint3d(0, 0, 0), 0.5, AcGePoint3d(0, 0, 5), 0.5, 0.1, 0.2, 1.0, 0);
    const AcGePoint3dArray grips = gripPointsOf(run);
    ASSERT_EQ(grips.length(), 2);
    EXPECT_POINT_NEAR(grips[1], 0, 0, 5);
    /* The indices (1, 0) move only the end; onto the start the run has no length but keeps
     * its direction. */
    ASSERT_EQ(run.moveGripPointsAt(indexArray({1, 0}), AcGeVector3d(0, 0, -5)), Acad::eOk);
    EXPECT_POINT_NEAR(run.startPoint(), 0, 0, 0);
    EXPECT_EQ(run.length(), 0.0);
    EXPECT_POINT_NEAR(run.dirVec(), 0, 0, 5);
    ASSERT_EQ(run.moveStretchPointsAt(indexArray({1}), AcGeVector3d(10, 0, 0)), Acad::eOk);
    EXPECT_DOUBLE_EQ(run.length(), 10.0);
    EXPECT_POINT_NEAR(run.dirVec(), 10, 0, 0);
    ASSERT_EQ(run.moveStretchPointsAt(indexArray({0, 1}), AcGeVector3d(0, 1, 0)), Acad::eOk);
    EXPECT_POINT_NEAR(run.startPoint(), 0, 1, 0);
    EXPECT_POINT_NEAR(run.endPoint(), 10, 1, 0);

    /* Scaling moves points and direction; the radii and the stored length stay. */
    AcGeMatrix3d scale;
    scale.setToScaling(2.0);
    ASSERT_EQ(run.transformBy(scale), Acad::eOk);
    EXPECT_POINT_NEAR(run.endPoint(), 20, 2, 0);
    EXPECT_POINT_NEAR(run.dirVec(), 20, 0, 0);
    EXPECT_DOUBLE_EQ(run.length(), 10.0);
    EXPECT_DOUBLE_EQ(run.physRadius(), 1.0);

    const Ov_SingleLine straight = sample();
    const AcGePoint3d pick(3, 2, 0);
    EXPECT_POINT_NEAR(snapPointsOf(straight, AcDb::kOsModeMid, 1, pick)[0], 5, 0, 0);
    EXPECT_POINT_NEAR(snapPointsOf(straight, AcDb::kOsModeNear, 1, pick)[0], 3, 0, 0);
    EXPECT_EQ(snapPointsOf(straight, AcDb::kOsModeEnd, 1, pick).length(), 2);
    EXPECT_EQ(snapPointsOf(straight, AcDb::kOsModeCen, 1, pick).length(), 0);

    AcDbExtents extents;
    ASSERT_EQ(straight.getGeomExtents(extents), Acad::eOk);
    EXPECT_POINT_NEAR(extents.minPoint(), 0, -1, -1);
    EXPECT_POINT_NEAR(extents.maxPoint(), 10, 1, 1);

    AcDbEntity* sub = straight.subentPtr(AcDbFullSubentPath());
    ASSERT_NE(AcDbLine::cast(sub), nullptr);
    EXPECT_POINT_NEAR(AcDbLine::cast(sub)->endPoint(), 10, 0, 0);
    delete sub;

    EXPECT_TRUE(listsInOrder(listingOf(straight), {"Version No       : 0"}));
}

TEST_F(SingleLineTest, SolidIsTheRoundPipeOfTheLineRadius) {
    const Ov_SingleLine run = sample();
    EXPECT_NEAR(takeSolidVolume(run.asAcDb3dSolid()), M_PI * 0.01 * 10.0, 1e-6);
    EXPECT_NEAR(takeSolidVolume(run.asAcDb3dSolid(1)), M_PI * 0.01 * 10.0, 1e-6);
}

TEST_F(SingleLineTest, DrawsTheTubeTheDrawablesAndBrokenEnds) {
    /* Seen from above: the tube mesh only. */
    ovgi::DisplayList plain = draw(addRun(0));
    EXPECT_EQ(primitiveOutline(plain), "M2");
    const ovgi::Primitive& mesh = plain.primitives[0];
    for (const AcGePoint3d& point : mesh.points)
        EXPECT_NEAR(std::hypot(point.y, point.z), 0.1, 1e-9);

    /* Broken ends: three arcs at each end, of half the given radius, the loops through the
     * run's end point. */
    const ovgi::DisplayList broken = draw(addRun(0x18));
    EXPECT_EQ(symbolPositions(broken), (std::vector<double>{0.0, 10.0}));
    const auto arcs = ofKind(broken, PrimitiveKind::kCircularArc);
    for (const ovgi::Primitive* arc : arcs) {
        EXPECT_DOUBLE_EQ(arc->radius, 0.5);
        EXPECT_NEAR(arc->center.distanceTo(AcGePoint3d(std::round(arc->center.x), 0, 0)), 0.5,
                    1e-9);
    }

    /* Proxy graphics are the round pipe of the line radius. */
    Ov_SingleLine run = sample();
    const ovgi::DisplayList proxy = proxyGraphicsOf(run, 1);
    ASSERT_FALSE(proxy.primitives.empty());
    EXPECT_TRUE(proxyGraphicsOf(run, 0).primitives.empty());

    /* Embedded drawables are drawn, with their own properties, when drawStyle asks. */
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    AcArray<AcDbEntity*> drawables;
    drawables.append(&line);
    ASSERT_EQ(readDwg(run, recordWith(drawables)), Acad::eOk);
    AcDbLine::cast(run.drawables()[0])->setColorIndex(3);
    const ovgi::DisplayList withLine = drawEntity(run);
    const auto lines = ofKind(withLine, PrimitiveKind::kPolyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->traits.color.colorIndex(), 3);
    EXPECT_POINT_NEAR(lines[0]->points[1], 1, 1, 0);
    run.setDrawStyle(0);
    EXPECT_TRUE(ofKind(drawEntity(run), PrimitiveKind::kPolyline).empty());
}

/* The breaks of the viewport cut the run into pieces; symbols mark the broken piece ends and
 * the zero-length pieces between two gaps. */
TEST_F(SingleLineTest, BreaksCutTheRunIntoPiecesWithSymbols) {
    struct Case {
        std::vector<double> params;
        short drawStyle;
        std::vector<std::pair<double, double>> pieces;
        std::vector<double> symbols;
    };
    const std::vector<Case> cases = {
        {{0.4, 0.6}, 0, {{0, 4}, {6, 10}}, {4, 6}},
        {{0.0, 0.3}, 0, {{3, 10}}, {3}},
        {{0.5, 0.5}, 0, {{0, 5}, {5, 10}}, {5, 5}},
        {{0.3, 0.5, 0.5, 0.7}, 0, {{0, 3}, {7, 10}}, {5, 3, 7}},
        {{0.0, 1.0}, 0, {{0, 10}}, {0, 10}},
        /* A gap inside a run broken at both ends still shows. */
        {{0.2, 0.8}, 0x18, {{0, 2}, {8, 10}}, {0, 2, 8, 10}},
        {{}, 0x8, {{0, 10}}, {0}},
    };
    for (const Case& c : cases) {
        const AcDbObjectId id = addRun(c.drawStyle);
        putBreaks(id, c.params, 0);
        const ovgi::DisplayList list = draw(id);
        std::vector<std::pair<double, double>> spans = meshSpans(list);
        EXPECT_EQ(spans, c.pieces) << c.params.size();
        std::vector<double> symbols = symbolPositions(list);
        std::vector<double> expected = c.symbols;
        std::sort(symbols.begin(), symbols.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(symbols, expected) << c.params.size();
    }
}

TEST_F(SingleLineTest, ShadedViewsDrawTheHalfTubeShells) {
    /* A shaded host window: back shell of the hide radius, the tube mesh. */
    useRenderMode(AcGsView::kFlatShaded);
    const ovgi::DisplayList shaded = draw(addRun(0));
    EXPECT_EQ(primitiveOutline(shaded), "S2 M2");
    const ovgi::Primitive& back = shaded.primitives[0];
    for (const AcGePoint3d& point : back.points) {
        EXPECT_NEAR(std::hypot(point.y, point.z), 0.2, 1e-9);
        /* The far half, below the run seen from above. */
        EXPECT_LE(point.z, 1e-9);
    }

    /* A shaded view that is no host window: back shell, the near half tube of the line
     * radius with its outer longitudinal edges visible, and the two end circles. */
    settings.view.windowId = 0xFFFF;
    acgsGetGsView(0xFFFF, true)->setMode(AcGsView::kFlatShaded);
    const ovgi::DisplayList outside = draw(addRun(0x18));
    EXPECT_EQ(primitiveOutline(outside), "S2 S2 C2 C2");
    const ovgi::Primitive& front = outside.primitives[1];
    for (const AcGePoint3d& point : front.points)
        EXPECT_GE(point.z, -1e-9);
}

/* The radius about the x axis of every vertex of the polyface mesh, and whether its first
 * face's first edge (along a half ring) is visible. */
void expectTubeMesh(AcDbObjectId id, double radius, bool edgesVisible) {
    AcDbPolyFaceMesh* mesh = nullptr;
    ASSERT_EQ(acdbOpenObject(mesh, id, AcDb::kForRead), Acad::eOk);
    EXPECT_GT(mesh->numFaces(), 0);
    for (int i = 0; i < mesh->numVertices(); ++i) {
        const AcGePoint3d point = mesh->vertexAt(i)->position();
        EXPECT_NEAR(std::hypot(point.y, point.z), radius, 1e-9);
    }
    bool visible = !edgesVisible;
    EXPECT_EQ(mesh->faceAt(0)->isEdgeVisibleAt(0, visible), Acad::eOk);
    EXPECT_EQ(visible, edgesVisible);
    mesh->close();
}

TEST_F(SingleLineTest, HiddenLineMeshesPerPieceAndSymbolsInTheGaps) {
    const AcGeVector3d view(0, 0, 1);
    const AcDbObjectId id = addRun(0);
    putBreaks(id, {0.3, 0.5, 0.5, 0.7}, 0);
    Ov_SingleLine* run = nullptr;
    ASSERT_EQ(acdbOpenObject(run, id, AcDb::kForRead), Acad::eOk);

    /* Window 0 reads no breaks: the run whole, line-radius halves visible, the far
     * hide-radius half invisible. */
    AcArray<AcDbObjectId> ids;
    run->asAcDbPolyFaceMesh(view, 0, 16, ids);
    ASSERT_EQ(ids.length(), 3);
    expectTubeMesh(ids[0], 0.1, true);
    expectTubeMesh(ids[1], 0.1, true);
    expectTubeMesh(ids[2], 0.2, false);
    EXPECT_EQ(gShellEdgeVisibility, 0);

    /* Window 1: two pieces and a circle and an arc at 0.5 in model space. */
    ids.setLogicalLength(0);
    const size_t before = modelSpaceIds(db).size();
    run->asAcDbPolyFaceMesh(view, AcDbObjectId::kNull, 1, 16, ids);
    EXPECT_EQ(ids.length(), 6);
    const std::vector<AcDbObjectId> all = modelSpaceIds(db);
    ASSERT_EQ(all.size(), before + 8);
    AcDbCircle* circle = nullptr;
    AcDbArc* arc = nullptr;
    for (const AcDbObjectId& entityId : all) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, entityId, AcDb::kForRead), Acad::eOk);
        if (AcDbCircle::cast(entity) != nullptr) {
            EXPECT_NEAR(AcDbCircle::cast(entity)->center().x, 5.0, 1e-9);
        } else if (AcDbArc::cast(entity) != nullptr) {
            EXPECT_NEAR(AcDbArc::cast(entity)->center().x, 5.0, 1e-9);
        }
        circle = circle != nullptr ? circle : AcDbCircle::cast(entity);
        arc = arc != nullptr ? arc : AcDbArc::cast(entity);
        entity->close();
    }
    EXPECT_NE(circle, nullptr);
    EXPECT_NE(arc, nullptr);

    /* The symbols of broken piece ends and gaps as new entities: at 0.3 and 0.7 the piece
     * ends, at 0.5 the gap. */
    AcArray<void*> entities;
    run->getAcDbCenterlineForHide(view, entities);
    EXPECT_EQ(entities.length(), 0);
    run->getAcDbCenterlineForHide(1, view, entities);
    ASSERT_EQ(entities.length(), 6);
    std::vector<double> xs;
    for (int i = 0; i < entities.length(); ++i) {
        auto* curve = static_cast<AcDbEntity*>(entities[i]);
        if (AcDbCircle::cast(curve) != nullptr)
            xs.push_back(std::round(AcDbCircle::cast(curve)->center().x * 10.0) / 10.0);
        delete curve;
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<double>{3, 5, 7}));
    run->close();
}

TEST_F(SingleLineTest, BreakSymbolLoopsMeetAtTheBreakPoint) {
    const Ov_SingleLine run = sample();
    const AcGePoint3d p(4, 0, 0);
    AcArray<void*> entities;
    run.drawBreakHLR(AcGeVector3d(0, 0, 1), p, AcGeVector3d(10, 0, 0), 1.0, entities);
    ASSERT_EQ(entities.length(), 2);
    auto* circle = AcDbCircle::cast(static_cast<AcDbEntity*>(entities[0]));
    auto* arc = AcDbArc::cast(static_cast<AcDbEntity*>(entities[1]));
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(arc, nullptr);
    const AcGeVector3d w = circle->center() - p;
    EXPECT_NEAR(w.length(), 0.5, 1e-9);
    EXPECT_NEAR(circle->radius(), 0.5, 1e-9);
    AcGePoint3d start, end;
    ASSERT_EQ(arc->getStartPoint(start), Acad::eOk);
    ASSERT_EQ(arc->getEndPoint(end), Acad::eOk);
    EXPECT_NEAR(start.distanceTo(p) * end.distanceTo(p), 0.0, 1e-9);
    EXPECT_NEAR(std::max(start.distanceTo(p - 2.0 * w), end.distanceTo(p - 2.0 * w)),
                2.0 * w.length(), 1e-9);
    EXPECT_NEAR(std::min(start.distanceTo(p - 2.0 * w), end.distanceTo(p - 2.0 * w)), 0.0, 1e-9);
    delete circle;
    delete arc;
}

/* Without a working drawing, as a drawing's own filers file the run. */
TEST(SingleLineFiling, BothFilersReadBackEqualAndTheDxfRecordIsReadOutside) {
    Ov_SingleLine::rxInit();
    checkBothFilers(SingleLineTest::sample(0x18), [](const Ov_SingleLine& read) {
        EXPECT_DOUBLE_EQ(read.length(), 10.0);
        EXPECT_POINT_NEAR(read.dirVec(), 10, 0, 0);
        EXPECT_EQ(read.drawStyle(), 0x18);
    });
    expectCutRecordsRefused<Ov_SingleLine>(dwgBytes(SingleLineTest::sample()));
    expectOutsideReaderFinds(
        {new Ov_SingleLine(SingleLineTest::sample())},
        {_T("OV_SINGLELINE:Ov_SingleLine:280,10,11,140,12,141,142,143,144,145,170")});
}

TEST(SingleLineShell, StripFacesAndTheirEdges) {
    AcGePoint3dArray points;
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 3; ++i)
            points.append(AcGePoint3d(i, row, 0));
    }
    std::vector<Adesk::Int32> faces;
    std::vector<Adesk::UInt8> visibility;
    ASSERT_EQ(getStripFaceData(points, faces, visibility, 1, 0, 1), 16);
    EXPECT_EQ(faces, (std::vector<Adesk::Int32>{3, 0, 1, 3, 3, 3, 1, 4, 3, 1, 2, 4, 3, 4, 2, 5}));
    EXPECT_EQ(visibility, (std::vector<Adesk::UInt8>{0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(getStripFaceData(AcGePoint3dArray(), faces, visibility), 0);
    EXPECT_TRUE(faces.empty());
}

} // namespace
