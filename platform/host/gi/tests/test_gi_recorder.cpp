/* test_gi_recorder.cpp - entities drawn through the recording contexts: the host's drawing
 * protocol, traits taken from the entity and set while drawing, nesting, abort and the
 * context's queries. */
#include "../../db/tests/db_test_util.h"
#include "gi_displaylist.h"

namespace {

/* A flange seen as a circle with a bolt line in world drawing, and in each viewport a filled
 * square facing the viewer and a short eye-coordinate line. */
class Flange : public AcDbEntity {
public:
    // Records a circle and then a three-point bolt line with base marker 10, both under selection
    // marker 1. It answers true only when the regen type is kAcGiSaveWorldDrawForProxy. The table
    // test shows that this answer leaves out the viewport primitives: 2 are recorded instead of 4.
    bool worldDraw(AcGiWorldDraw* mode) override {
        mode->subEntityTraits().setSelectionMarker(1);
        mode->geometry().circle(AcGePoint3d(0, 0, 0), 2.0, AcGeVector3d::kZAxis);
        const AcGePoint3d bolts[3] = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
        // A null normal is passed here, so the recorded primitive reports hasNormal false. The
        // base marker 10 is kept on the primitive.
        mode->geometry().polyline(3, bolts, nullptr, 10);
        return mode->regenType() == kAcGiSaveWorldDrawForProxy;
    }
    void viewportDraw(AcGiViewportDraw* mode) override {
        AcGeMatrix3d eyeToModel;
        // The square is laid out in eye coordinates and moved into model coordinates with this
        // transform, so it always faces the viewer whatever the view.
        mode->viewport().getEyeToModelTransform(eyeToModel);
        AcGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (AcGePoint3d& corner : square)
            corner.transformBy(eyeToModel);
        // The colour and fill are set only in the viewport draw, so the world primitives keep
        // colour 3 and kAcGiFillNever.
        mode->subEntityTraits().setColor(1);
        mode->subEntityTraits().setFillType(kAcGiFillAlways);
        mode->geometry().polygon(4, square);
        const AcGePoint3d eyeLine[2] = {{0, 0, 0}, {0, 0, 5}};
        // Points are given in eye coordinates; the recorder stores them in world coordinates and
        // flags the primitive fromEye. Eye (0,0,5) becomes (0,-5,0) when viewing from -y.
        mode->geometry().polylineEye(2, eyeLine);
    }
};

/* Draws its part (when it has one) between two of its own lines, or itself again. */
class Assembly : public AcDbEntity {
public:
    // The part is not owned: the tests delete the assembly and its part separately.
    AcDbEntity* part = nullptr;
    bool worldDraw(AcGiWorldDraw* mode) override {
        const AcGePoint3d line[2] = {{0, 0, 0}, {0, 0, 1}};
        mode->geometry().polyline(2, line);
        // The pushed transform is not popped in this method, so the part and the second line are
        // both shifted by (5,0,0). The recorder brings back the outer transform after the draw, as
        // the nesting test checks.
        mode->geometry().pushModelTransform(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0)));
        // With no part the assembly draws itself. Each level records its first line before
        // recursing and its second after, until the recorder's nesting limit stops the descent.
        mode->geometry().draw(part != nullptr ? part->drawable() : drawable());
        mode->geometry().polyline(2, line);
        return true;
    }
};

// gtest builds a new fixture for every test, so each test starts with an empty list and default
// settings. The table test reuses them across its cases, so it clears the list itself.
class GiRecorderTest : public DbTest {
protected:
    /* A flange on layer 0 with the continuous linetype, colour 3. */
    Flange* newFlange() {
        auto* flange = new Flange;
        // The flange takes its layer and linetype from the database defaults (clayer and celtype),
        // which the first test checks on the recorded traits.
        flange->setDatabaseDefaults(db);
        flange->setColorIndex(3);
        return flange;
    }
    ovgi::DisplayList list;
    ovgi::DrawSettings settings;
};

} // namespace

TEST_F(GiRecorderTest, EntityDrawsWorldThenViewportPrimitivesWithItsTraits) {
    // With the target at the origin, as the expected points imply, the view direction is -y, the
    // eye x axis is up × viewDir = (1,0,0) and eye y is +z.
    settings.view.camera = AcGePoint3d(0, -10, 0);
    settings.view.up = AcGeVector3d::kZAxis;
    Flange* flange = newFlange();
    ovgi::Recorder recorder(list, settings);
    // A plain, unaborted draw is expected to return false; the abort test expects true.
    EXPECT_FALSE(recorder.draw(flange->drawable()));

    // Four primitives: the circle and bolts from the world draw, then the square and eye line from
    // the viewport draw.
    ASSERT_EQ(list.primitives.size(), 4u);
    const ovgi::Primitive& circle = list.primitives[0];
    EXPECT_EQ(circle.kind, ovgi::PrimitiveKind::kCircle);
    EXPECT_DOUBLE_EQ(circle.radius, 2.0);
    EXPECT_EQ(circle.normal, AcGeVector3d::kZAxis);
    EXPECT_FALSE(circle.inViewportDraw);
    EXPECT_EQ(circle.traits.color.colorIndex(), 3);
    EXPECT_EQ(circle.traits.layerId, db->clayer());
    EXPECT_EQ(circle.traits.linetypeId, db->celtype());
    EXPECT_EQ(circle.traits.selectionMarker, 1);
    // The fill type is not set in the world draw, so it stays at its default kAcGiFillNever.
    EXPECT_EQ(circle.traits.fillType, kAcGiFillNever);
    const ovgi::Primitive& bolts = list.primitives[1];
    EXPECT_EQ(bolts.kind, ovgi::PrimitiveKind::kPolyline);
    EXPECT_EQ(bolts.points.size(), 3u);
    EXPECT_EQ(bolts.baseMarker, 10);
    EXPECT_FALSE(bolts.hasNormal);

    // The square was built in eye coordinates: in the world it stands upright, facing -y.
    const ovgi::Primitive& square = list.primitives[2];
    EXPECT_EQ(square.kind, ovgi::PrimitiveKind::kPolygon);
    EXPECT_TRUE(square.inViewportDraw);
    EXPECT_EQ(square.traits.color.colorIndex(), 1);
    EXPECT_EQ(square.traits.fillType, kAcGiFillAlways);
    EXPECT_EQ(square.traits.selectionMarker, 1); // still the world drawing's marker
    // Tracing eye corner (1,1,0): target + 1·(1,0,0) + 1·(0,0,1) + 0·(0,-1,0) gives (1,0,1).
    EXPECT_EQ(square.points[2], AcGePoint3d(1, 0, 1));
    const ovgi::Primitive& eyeLine = list.primitives[3];
    EXPECT_TRUE(eyeLine.fromEye);
    EXPECT_EQ(eyeLine.points[1], AcGePoint3d(0, -5, 0));
    delete flange;
}

TEST_F(GiRecorderTest, WhatIsDrawnDependsOnVisibilityViewportAndRegenType) {
    struct Case {
        const char* name;
        bool invisible;
        bool hasViewport;
        AcGiRegenType regenType;
        std::size_t primitives;
    };
    const Case cases[] = {
        {"standard display", false, true, kAcGiStandardDisplay, 4},
        {"invisible entity", true, true, kAcGiStandardDisplay, 0},
        {"world drawing only", false, false, kAcGiStandardDisplay, 2},
        {"proxy graphics: worldDraw answers true", false, true, kAcGiSaveWorldDrawForProxy, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flange* flange = newFlange();
        if (c.invisible)
            flange->setVisibility(AcDb::kInvisible);
        // The attribute flags differ between visible and invisible entities; only a visible one
        // answers kDrawableIsAnEntity alone.
        EXPECT_EQ(flange->setAttributes(nullptr),
                  c.invisible ? 17u : (Adesk::UInt32)AcGiDrawable::kDrawableIsAnEntity);
        // The list belongs to the fixture and is shared by every case, so it is emptied before
        // each draw.
        list.primitives.clear();
        settings.hasViewport = c.hasViewport;
        settings.regenType = c.regenType;
        ovgi::Recorder recorder(list, settings);
        recorder.draw(flange);
        EXPECT_EQ(list.primitives.size(), c.primitives);
        // Without a viewport the recorder offers no viewport context at all.
        EXPECT_EQ(recorder.viewportDraw() != nullptr, c.hasViewport);
        delete flange;
    }
}

TEST_F(GiRecorderTest, NestedDrawableHasItsOwnTraitsAndTransformAndTheOuterOnesComeBack) {
    Flange* flange = newFlange();
    auto* assembly = new Assembly;
    assembly->part = flange;
    assembly->setColorIndex(5);
    settings.hasViewport = false;
    ovgi::Recorder recorder(list, settings);
    // The marker is set on the recorder's own traits before drawing. The assembly's first line
    // shows 0, so the entity starts from fresh traits rather than inheriting 42.
    recorder.worldDraw().subEntityTraits().setSelectionMarker(42);
    recorder.draw(assembly);

    ASSERT_EQ(list.primitives.size(), 4u);
    // Order: the assembly's line (colour 5), the flange's circle (colour 3, centre moved to
    // (5,0,0)), the flange's bolts, then the assembly's second line, back to colour 5 but still
    // shifted.
    EXPECT_EQ(list.primitives[0].traits.color.colorIndex(), 5);
    EXPECT_EQ(list.primitives[0].traits.selectionMarker, 0);
    EXPECT_EQ(list.primitives[1].traits.color.colorIndex(), 3);
    EXPECT_EQ(list.primitives[1].center, AcGePoint3d(5, 0, 0));
    EXPECT_EQ(list.primitives[3].traits.color.colorIndex(), 5);
    EXPECT_EQ(list.primitives[3].points[0], AcGePoint3d(5, 0, 0));
    // After the drawing the recorder's own traits and transform are back.
    EXPECT_EQ(recorder.worldDraw().subEntityTraits().selectionMarker(), 42);
    AcGeMatrix3d toWorld;
    recorder.worldDraw().geometry().getModelToWorldTransform(toWorld);
    EXPECT_EQ(toWorld, AcGeMatrix3d::kIdentity);
    delete assembly;
    delete flange;
}

TEST_F(GiRecorderTest, DrawableThatDrawsItselfStopsAtTheNestingLimit) {
    // The assembly has no part, so it draws itself without end and only the nesting limit stops
    // it.
    Assembly loop;
    settings.hasViewport = false;
    ovgi::Recorder recorder(list, settings);
    EXPECT_FALSE(recorder.draw(&loop));
    // Each of the 64 levels records two lines, one before and one after its nested draw.
    EXPECT_EQ(list.primitives.size(), 2u * 64u);
}

TEST_F(GiRecorderTest, AbortedRegenerationRecordsNothingMore) {
    Flange* flange = newFlange();
    ovgi::Recorder recorder(list, settings);
    // Once abort is set, drawing an entity and direct geometry calls both answer true and record
    // nothing.
    recorder.setRegenAbort(true);
    EXPECT_TRUE(recorder.worldDraw().regenAbort());
    EXPECT_TRUE(recorder.draw(flange));
    const AcGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_TRUE(recorder.worldDraw().geometry().polyline(2, line));
    EXPECT_TRUE(list.primitives.empty());
    delete flange;
}

TEST_F(GiRecorderTest, ContextsAnswerTheirSettingsAndRuntimeClasses) {
    settings.dragging = true;
    settings.deviation[kAcGiMaxDevForCircle] = 0.25;
    settings.deviation[kAcGiMaxDevForFacet] = 0.5;
    for (AcGiRegenType type : {kAcGiStandardDisplay, kAcGiHideOrShadeCommand, kAcGiRenderCommand,
                               kAcGiForExplode, kAcGiSaveWorldDrawForProxy}) {
        settings.regenType = type;
        ovgi::Recorder recorder(list, settings);
        AcGiViewportDraw* viewportDraw = recorder.viewportDraw();
        ASSERT_NE(viewportDraw, nullptr);
        for (AcGiCommonDraw* context :
             std::initializer_list<AcGiCommonDraw*>{&recorder.worldDraw(), viewportDraw}) {
            EXPECT_EQ(context->regenType(), type);
            EXPECT_TRUE(context->isDragging());
            EXPECT_FALSE(context->regenAbort());
            EXPECT_EQ(context->deviation(kAcGiMaxDevForCircle, AcGePoint3d::kOrigin), 0.25);
            EXPECT_EQ(context->deviation(kAcGiMaxDevForFacet, AcGePoint3d::kOrigin), 0.5);
            // A deviation type that was never set answers 0, and so does type 9, which lies
            // outside the known types.
            EXPECT_EQ(context->deviation(kAcGiMaxDevForCurve, AcGePoint3d::kOrigin), 0.0);
            EXPECT_EQ(context->deviation((AcGiDeviationType)9, AcGePoint3d::kOrigin), 0.0);
            EXPECT_TRUE(context->isKindOf(AcGiCommonDraw::desc()));
        }
        EXPECT_EQ(AcGiViewportDraw::cast(viewportDraw), viewportDraw);
        EXPECT_EQ(AcGiViewportDraw::cast(&recorder.worldDraw()), nullptr);
        EXPECT_EQ(AcGiWorldDraw::cast(&recorder.worldDraw()), &recorder.worldDraw());
        // The world context's raw geometry is the same object as its geometry.
        EXPECT_EQ(recorder.worldDraw().rawGeometry(), &recorder.worldDraw().geometry());
    }
}

TEST_F(GiRecorderTest, ColourIndexAndTrueColourAreOneColourAndTraitsRecordTheMaterial) {
    ovgi::Recorder recorder(list, settings);
    AcGiSubEntityTraits& traits = recorder.worldDraw().subEntityTraits();
    // Pure red as a true colour reads back as colour index 1.
    traits.setTrueColor(AcCmEntityColor(255, 0, 0));
    EXPECT_EQ(traits.color(), 1);
    // An index above 256 is ignored by setColor, so the earlier true colour remains and still
    // reads as by-colour.
    traits.setColor(300);
    EXPECT_TRUE(traits.trueColor().isByColor());
    // Index 256 is ByLayer.
    traits.setColor(256);
    EXPECT_TRUE(traits.trueColor().isByLayer());
    // Any object id can serve as the material here; the layer id is used only because it exists.
    traits.setMaterial(db->clayer());
    traits.setFillType(kAcGiFillAlways);
    const AcGePoint3d triangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    recorder.worldDraw().geometry().polygon(3, triangle);
    ASSERT_EQ(list.primitives.size(), 1u);
    EXPECT_EQ(list.primitives[0].traits.materialId, db->clayer());
    EXPECT_EQ(list.primitives[0].traits.fillType, kAcGiFillAlways);
    EXPECT_TRUE(list.primitives[0].traits.color.isByLayer());
}
