/* test_render_png.cpp - plots written as PNG and read back: the zoom to extents, the view
 * direction's axes, colours, fills, arcs, meshes and shells with their hidden and silhouette
 * edges, text, and degenerate input. */
#include <cmath>
#include <functional>

#include "render_fixture.h"

using render_test::Image;
using render_test::InkBox;
using render_test::Pixel;
using render_test::polyline;
using render_test::square;

namespace {

const double kPi = 3.14159265358979323846;

/* The hue of a palette colour drawn over white, whatever part of the pixel it covers. */
enum class Hue { kRed, kGreen, kBlue, kOther };

Hue hueOf(const Pixel& pixel) {
    auto pure = [](int full, int a, int b) {
        return full == 255 && a < 255 && std::abs(a - b) <= 1;
    };
    if (pure(pixel.red, pixel.green, pixel.blue))
        return Hue::kRed;
    if (pure(pixel.green, pixel.red, pixel.blue))
        return Hue::kGreen;
    if (pure(pixel.blue, pixel.red, pixel.green))
        return Hue::kBlue;
    return Hue::kOther;
}

InkBox hueBox(const Image& image, Hue hue) {
    InkBox box{image.width(), image.height(), -1, -1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (hueOf(image.at(x, y)) == hue) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

/* A cube of side 2 about the origin as a shell of six square faces, each edge with the
 * visibility given. */
ovgi::Primitive cube(Adesk::UInt8 edgeVisibility, int colorIndex) {
    ovgi::Primitive shell;
    shell.kind = ovgi::PrimitiveKind::kShell;
    for (int i = 0; i < 8; ++i)
        shell.points.emplace_back(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    shell.faceList = {4, 0, 2, 3, 1, 4, 4, 5, 7, 6, 4, 0, 1, 5, 4,
                      4, 2, 6, 7, 3, 4, 0, 4, 6, 2, 4, 1, 3, 7, 5};
    shell.edgeVisibility.assign(24, edgeVisibility);
    shell.traits.color.setColorIndex((Adesk::Int16)colorIndex);
    return shell;
}

} // namespace

TEST_F(RenderTest, LinesFillTheImageInsideTheMarginInTheirColours) {
    size = {200, 100};
    list.primitives.push_back(polyline({{0, 0, 0}, {10, 0, 0}}, 1));
    list.primitives.push_back(polyline({{10, 0, 0}, {10, 5, 0}}, 3));
    const Image image = plotImage();
    ASSERT_EQ(image.width(), 200);
    ASSERT_EQ(image.height(), 100);

    /* 10 x 5 units into 190 x 90 pixels: 18 pixels a unit, centred: x 10..190, y 5..95. */
    const InkBox ink = image.ink();
    EXPECT_NEAR(ink.left, 10, 1.5);
    EXPECT_NEAR(ink.right, 190, 1.5);
    EXPECT_NEAR(ink.top, 5, 1.5);
    EXPECT_NEAR(ink.bottom, 95, 1.5);
    for (int x = 20; x <= 180; ++x) {
        int inked = 0;
        for (int y = 93; y <= 97; ++y)
            if (!image.at(x, y).white()) {
                ++inked;
                EXPECT_EQ(hueOf(image.at(x, y)), Hue::kRed) << x << "," << y;
            }
        EXPECT_GT(inked, 0) << x;
    }
    for (int y = 15; y <= 85; ++y)
        for (int x = 187; x <= 192; ++x) {
            if (!image.at(x, y).white()) {
                EXPECT_EQ(hueOf(image.at(x, y)), Hue::kGreen) << x << "," << y;
            }
        }
    EXPECT_TRUE(image.at(100, 50).white());
    EXPECT_TRUE(image.at(5, 5).white());
}

/* Axes of 10 units along world x (red), y (green) and z (blue), seen along each direction:
 * the view plane's x axis is the arbitrary-axis x axis of the direction. */
TEST_F(RenderTest, ViewDirectionPutsTheWorldAxesWhereTheArbitraryAxisRuleSays) {
    struct Case {
        AcGeVector3d direction;
        Hue across;     // the axis that runs across the image
        bool rightward; // from the origin to the right
        Hue upright;    // the axis that runs up or down
    };
    const Case cases[] = {
        {{0, 0, 1}, Hue::kRed, true, Hue::kGreen},
        {{0, -1, 0}, Hue::kRed, true, Hue::kBlue},
        {{0, 1, 0}, Hue::kRed, false, Hue::kBlue},
        {{1, 0, 0}, Hue::kGreen, true, Hue::kBlue},
        {{-1, 0, 0}, Hue::kGreen, false, Hue::kBlue},
        // Within 1/64 of the z axis the x axis comes from world y, beyond it from world z.
        {{0.01, 0, 1}, Hue::kRed, true, Hue::kGreen},
        {{0, 0, 1e300}, Hue::kRed, true, Hue::kGreen}, // its length overflows a double
        {{0.02, 0, 1}, Hue::kGreen, true, Hue::kRed},
    };
    size = {200, 200};
    list.primitives.push_back(polyline({{0, 0, 0}, {10, 0, 0}}, 1));
    list.primitives.push_back(polyline({{0, 0, 0}, {0, 10, 0}}, 3));
    list.primitives.push_back(polyline({{0, 0, 0}, {0, 0, 10}}, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.direction.x << "," << c.direction.y << "," << c.direction.z);
        view.direction = c.direction;
        const Image image = plotImage();
        const InkBox across = hueBox(image, c.across), upright = hueBox(image, c.upright);
        EXPECT_GT(across.right - across.left, 150);
        EXPECT_LE(across.bottom - across.top, 4);
        EXPECT_GT(upright.bottom - upright.top, 150);
        EXPECT_LE(upright.right - upright.left, 4);
        EXPECT_EQ(across.left + across.right > upright.left + upright.right, c.rightward);
    }
}

TEST_F(RenderTest, ColoursComeFromThePaletteTrueColoursAndLayers) {
    struct Case {
        const char* name;
        std::function<void(ovgi::Primitive&, AcDbObjectId pipes)> set;
        bool withDatabase;
        bool drawn;
        Pixel expected;
    };
    auto layerSwitch = [](AcDbObjectId id, bool off, bool frozen) {
        AcDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(acdbOpenObject(layer, id, AcDb::kForWrite), Acad::eOk);
        layer->setIsOff(off);
        layer->setIsFrozen(frozen);
        layer->close();
    };
    const Case cases[] = {
        {"palette red",
         [](ovgi::Primitive& p, AcDbObjectId) { p.traits.color.setColorIndex(1); },
         false,
         true,
         {255, 0, 0}},
        {"palette 7 is drawn black",
         [](ovgi::Primitive& p, AcDbObjectId) { p.traits.color.setColorIndex(7); },
         false,
         true,
         {0, 0, 0}},
        {"true colour",
         [](ovgi::Primitive& p, AcDbObjectId) { p.traits.color.setRGB(10, 20, 200); },
         false,
         true,
         {10, 20, 200}},
        {"by layer through the database",
         [](ovgi::Primitive& p, AcDbObjectId pipes) {
             p.traits.color.setColorIndex(256);
             p.traits.layerId = pipes;
         },
         true,
         true,
         {0, 255, 0}},
        {"by layer without a database",
         [](ovgi::Primitive& p, AcDbObjectId pipes) {
             p.traits.color.setColorIndex(256);
             p.traits.layerId = pipes;
         },
         false,
         true,
         {0, 0, 0}},
        {"by block",
         [](ovgi::Primitive& p, AcDbObjectId) { p.traits.color.setColorIndex(0); },
         false,
         true,
         {0, 0, 0}},
        {"on a layer that is off",
         [&](ovgi::Primitive& p, AcDbObjectId pipes) {
             p.traits.layerId = pipes;
             layerSwitch(pipes, true, false);
         },
         true,
         false,
         {}},
        {"on a frozen layer",
         [&](ovgi::Primitive& p, AcDbObjectId pipes) {
             p.traits.layerId = pipes;
             layerSwitch(pipes, false, true);
         },
         true,
         false,
         {}},
    };
    size = {100, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layerSwitch(pipesLayer, false, false);
        ovgi::Primitive drawn = square({0, 0, 0}, 1, 1, true);
        c.set(drawn, pipesLayer);
        list.primitives = {drawn};
        view.database = c.withDatabase ? db : nullptr;
        const Image image = plotImage();
        const Pixel centre = image.at(50, 50);
        EXPECT_EQ(image.ink().empty(), !c.drawn);
        EXPECT_EQ(centre.red, c.expected.red);
        EXPECT_EQ(centre.green, c.expected.green);
        EXPECT_EQ(centre.blue, c.expected.blue);
    }
}

/* Polygons and closed arcs are filled only when their fill type says so; an arc runs
 * counter-clockwise about its normal for a positive sweep; a sector adds its radii. */
TEST_F(RenderTest, FillsAndArcsFollowTheirTypes) {
    struct Case {
        const char* name;
        ovgi::Primitive primitive;
        std::vector<std::pair<int, int>> inked, white;
    };
    auto arc = [](ovgi::PrimitiveKind kind, double sweep, AcGiArcType type, AcGiFillType fill) {
        ovgi::Primitive p;
        p.kind = kind;
        p.center = AcGePoint3d(0, 0, 0);
        p.radius = 5;
        p.normal = AcGeVector3d::kZAxis;
        p.hasNormal = true;
        p.startVector = AcGeVector3d::kXAxis;
        p.sweepAngle = sweep;
        p.arcType = type;
        p.traits.fillType = fill;
        p.traits.color.setColorIndex(5);
        return p;
    };
    const auto circle = ovgi::PrimitiveKind::kCircle;
    const auto circular = ovgi::PrimitiveKind::kCircularArc;
    /* 200 x 200 pixels, margin 10: a circle's centre lands at (100, 100); a quarter arc
     * spans the whole box, its centre in a corner, its middle 37 pixels off the box centre. */
    const Case cases[] = {
        {"open square", square({0, 0, 0}, 1, 5, false), {{10, 100}}, {{100, 100}}},
        {"filled square", square({0, 0, 0}, 1, 5, true), {{10, 100}, {100, 100}}, {}},
        {"circle", arc(circle, 0, kAcGiArcSimple, kAcGiFillNever), {{10, 100}}, {{100, 100}}},
        {"filled circle", arc(circle, 0, kAcGiArcSimple, kAcGiFillAlways), {{100, 100}}, {}},
        {"arc counter-clockwise",
         arc(circular, kPi / 2, kAcGiArcSimple, kAcGiFillNever),
         {{137, 63}},
         {{10, 190}, {63, 137}}},
        {"arc clockwise",
         arc(circular, -kPi / 2, kAcGiArcSimple, kAcGiFillNever),
         {{137, 137}},
         {{10, 10}, {63, 63}}},
        {"sector",
         arc(circular, kPi / 2, kAcGiArcSector, kAcGiFillNever),
         {{137, 63}, {10, 190}, {10, 100}},
         {{63, 137}}},
        {"filled chord",
         arc(circular, kPi / 2, kAcGiArcChord, kAcGiFillAlways),
         {{137, 63}, {120, 80}},
         {{10, 190}, {63, 137}}},
    };
    size = {200, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.primitives = {c.primitive};
        const Image image = plotImage();
        for (const auto& at : c.inked) {
            bool near = false; // within a pixel: the line is one pixel wide
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || hueOf(image.at(at.first + dx, at.second + dy)) == Hue::kBlue;
            EXPECT_TRUE(near) << at.first << "," << at.second;
        }
        for (const auto& at : c.white)
            EXPECT_TRUE(image.at(at.first, at.second).white()) << at.first << "," << at.second;
    }
}

/* A cube seen from a corner: its near and far corners fall on the image centre. Visible
 * edges are all drawn; silhouette edges only on the outline (the hexagon), which leaves the
 * centre empty; invisible edges not at all. Shaded, the faces are filled, lit by their
 * angle to the view. */
TEST_F(RenderTest, ShellEdgesFollowTheirVisibilityAndShadedFacesAreLit) {
    struct Case {
        const char* name;
        Adesk::UInt8 visibility;
        bool shaded;
        bool anyInk, centreInked;
    };
    const Case cases[] = {
        {"visible edges", kAcGiVisible, false, true, true},
        {"silhouette edges", kAcGiSilhouette, false, true, false},
        {"invisible edges", kAcGiInvisible, false, false, false},
        {"shaded", kAcGiInvisible, true, true, true},
    };
    size = {200, 200};
    view.direction = AcGeVector3d(1, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.shaded = c.shaded;
        list.primitives = {cube(c.visibility, 1)};
        const Image image = plotImage();
        EXPECT_EQ(image.ink().empty(), !c.anyInk);
        int inkedNearCentre = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                inkedNearCentre += image.at(100 + dx, 100 + dy).white() ? 0 : 1;
        EXPECT_EQ(inkedNearCentre > 0, c.centreInked);
        if (c.shaded) {
            /* Every face makes 1/sqrt(3) with the view: 0.35 + 0.65 * 0.577 of full red. */
            const Pixel lit = image.at(110, 100);
            EXPECT_NEAR(lit.red, 185, 2);
            EXPECT_EQ(lit.green, 0);
            EXPECT_EQ(lit.blue, 0);
        }
    }
}

/* A closed mesh of 2 rows by 25 columns round a turn of 24 sides, its last column its first
 * again: each point where place(row, angle) puts it, in the colour. */
template <class Place> ovgi::Primitive closedMesh(Place place, int colorIndex) {
    ovgi::Primitive mesh;
    mesh.kind = ovgi::PrimitiveKind::kMesh;
    mesh.rows = 2;
    mesh.columns = 25;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 25; ++column)
            mesh.points.push_back(place(row, column * 2 * kPi / 24));
    mesh.traits.color.setColorIndex((Adesk::Int16)colorIndex);
    return mesh;
}

/* A closed cylinder mesh repeats its first column as its last; seen from the side, the seam
 * between them faces the viewer and is no outline, so its silhouette edge is not drawn. */
TEST_F(RenderTest, TheSeamOfAClosedMeshIsNoSilhouette) {
    ovgi::Primitive mesh = closedMesh(
        [](int row, double angle) {
            return AcGePoint3d(std::cos(angle), std::sin(angle), row * 4.0);
        },
        5);
    mesh.edgeVisibility.assign(2 * 24, kAcGiVisible);         // the two rings
    mesh.edgeVisibility.resize(2 * 24 + 25, kAcGiSilhouette); // along the side
    list.primitives = {mesh};
    view.direction = AcGeVector3d::kXAxis; // the seam at angle 0 in the middle
    size = {100, 100};
    const Image image = plotImage();
    EXPECT_TRUE(image.at(50, 50).white());
    EXPECT_FALSE(image.at(28, 50).white() && image.at(27, 50).white()); // the outline
}

/* A pipe of radius 1 and length 8 about its centre as a closed mesh of 24 sides along the
 * axis (x or y), its centre at height z, in the colour. */
ovgi::Primitive pipe(bool alongX, double z, int colorIndex) {
    return closedMesh(
        [alongX, z](int row, double angle) {
            const double along = row * 8.0 - 4.0, across = std::cos(angle);
            return AcGePoint3d(alongX ? along : across, alongX ? across : along,
                               z + std::sin(angle));
        },
        colorIndex);
}

/* Two pipes crossing, one above the other, plotted shaded from above: the nearer hides the
 * one behind where they cross, whichever was made first, and the two plots are the same
 * pixel for pixel. */
TEST_F(RenderTest, AShadedPlotHidesWhatLiesBehindWhicheverWasMadeFirst) {
    const ovgi::Primitive above = pipe(true, 2.0, 1), below = pipe(false, -2.0, 5);
    view.direction = AcGeVector3d::kZAxis;
    view.shaded = true;
    size = {160, 160};
    list.primitives = {above, below};
    const Image aboveFirst = plotImage("above_first.png");
    list.primitives = {below, above};
    const Image belowFirst = plotImage("below_first.png");
    // Lit red (the upper pipe), no blue, where they cross.
    for (const Image* image : {&aboveFirst, &belowFirst}) {
        const Pixel crossing = image->at(80, 80);
        EXPECT_GT(crossing.red, 128);
        EXPECT_EQ(crossing.blue, 0);
    }
    ASSERT_EQ(aboveFirst.width(), belowFirst.width());
    ASSERT_EQ(aboveFirst.height(), belowFirst.height());
    int differing = 0;
    for (int y = 0; y < aboveFirst.height(); ++y)
        for (int x = 0; x < aboveFirst.width(); ++x) {
            const Pixel a = aboveFirst.at(x, y), b = belowFirst.at(x, y);
            differing += a.red != b.red || a.green != b.green || a.blue != b.blue ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
}

/* A mesh of 3 rows by 2 columns: edges along the rows are numbered 0 to 2, then those
 * along the columns 3 to 6; faces 0 and 1. */
TEST_F(RenderTest, MeshEdgesAndFacesAreNumberedRowsFirst) {
    ovgi::Primitive mesh;
    mesh.kind = ovgi::PrimitiveKind::kMesh;
    mesh.rows = 3;
    mesh.columns = 2;
    mesh.points = {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}, {4, 2, 0}, {0, 4, 0}, {4, 4, 0}};
    mesh.traits.color.setColorIndex(5);
    size = {100, 100};

    mesh.edgeVisibility = {1, 1, 1, 1, 1, 1, 1};
    list.primitives = {mesh};
    EXPECT_FALSE(plotImage().at(50, 50).white()); // the middle row's edge
    mesh.edgeVisibility[1] = kAcGiInvisible;
    list.primitives = {mesh};
    Image image = plotImage();
    EXPECT_TRUE(image.at(50, 50).white());
    EXPECT_FALSE(image.at(50, 5).white());

    mesh.traits.fillType = kAcGiFillAlways;
    mesh.faceColors = {3, 1};
    mesh.faceVisibility = {kAcGiInvisible, kAcGiVisible};
    list.primitives = {mesh};
    image = plotImage();
    EXPECT_TRUE(image.at(50, 70).white()); // face 0, the lower row, hidden
    EXPECT_EQ(image.at(50, 30).red, 255);  // face 1 in its own colour
    EXPECT_EQ(image.at(50, 30).green, 0);
}

TEST_F(RenderTest, TextIsDrawnInsideTheImageAndEdgeOnTextIsNot) {
    ovgi::Primitive text;
    text.kind = ovgi::PrimitiveKind::kText;
    text.center = AcGePoint3d(0, 0, 0);
    text.normal = AcGeVector3d::kZAxis;
    text.hasNormal = true;
    text.direction = AcGeVector3d::kXAxis;
    text.height = 1.0;
    text.text = _T("PLANT");
    text.traits.color.setColorIndex(1);
    size = {300, 100};
    list.primitives = {text};
    const InkBox ink = plotImage().ink();
    ASSERT_FALSE(ink.empty());
    /* Zoomed to the text: it spans the width inside the 5-pixel margin. */
    EXPECT_NEAR(ink.left, 5, 2);
    EXPECT_NEAR(ink.right, 295, 2);
    EXPECT_GE(ink.top, 4);
    EXPECT_LE(ink.bottom, 96);

    view.direction = AcGeVector3d::kYAxis; // the text's plane seen edge-on
    EXPECT_TRUE(plotImage().ink().empty());
}

TEST_F(RenderTest, DegenerateInputGivesAnErrorOrAnEmptyImage) {
    list.primitives.push_back(polyline({{0, 0, 0}, {1, 1, 0}}, 1));
    struct Case {
        const char* name;
        AcGeVector3d direction;
        ovrender::PlotSize size;
        bool nullPath;
    };
    const Case refused[] = {
        {"zero direction", AcGeVector3d(0, 0, 0), {100, 100}, false},
        {"direction not a number", AcGeVector3d(NAN, 0, 1), {100, 100}, false},
        {"zero width", AcGeVector3d::kZAxis, {0, 100}, false},
        {"too high", AcGeVector3d::kZAxis, {100, ovrender::kMaxPlotSide + 1}, false},
        {"no path", AcGeVector3d::kZAxis, {100, 100}, true},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        view.direction = c.direction;
        const ov::os::tstring path = freshPath("refused.png");
        const TCHAR* name = c.nullPath ? nullptr : path.c_str();
        EXPECT_EQ(ovrender::plotPng(list, view, c.size, name), ovrender::PlotStatus::kInvalidInput);
        EXPECT_EQ(ovrender::plotSvg(list, view, c.size, name), ovrender::PlotStatus::kInvalidInput);
        EXPECT_FALSE(std::filesystem::exists(native(path)));
    }

    view.direction = AcGeVector3d::kZAxis;
    size = {64, 48};
    list.primitives.clear();
    Image image = plotImage();
    EXPECT_EQ(image.width(), 64);
    EXPECT_EQ(image.height(), 48);
    EXPECT_TRUE(image.ink().empty());

    /* Malformed meshes and shells and non-finite points draw nothing; a single point is
     * centred. */
    ovgi::Primitive shortMesh;
    shortMesh.kind = ovgi::PrimitiveKind::kMesh;
    shortMesh.rows = shortMesh.columns = 3;
    shortMesh.points = {{0, 0, 0}, {1, 0, 0}};
    ovgi::Primitive badShell = cube(kAcGiVisible, 1);
    badShell.faceList = {4, 0, 1, 2, 99};
    ovgi::Primitive runaway = cube(kAcGiVisible, 1);
    runaway.faceList = {-3, 0, 1, 2, 9, 0};
    list.primitives = {shortMesh, badShell, runaway, polyline({{0, 0, 0}, {INFINITY, 0, 0}}, 1)};
    EXPECT_TRUE(plotImage().ink().empty());
    list.primitives.push_back(polyline({{5, 5, 5}, {5, 5, 5}}, 1));
    const InkBox dot = plotImage().ink();
    ASSERT_FALSE(dot.empty());
    EXPECT_NEAR(dot.left, 32, 2);
    EXPECT_NEAR(dot.top, 24, 2);
    EXPECT_LE(dot.right - dot.left, 2);
}

TEST_F(RenderTest, AFailedWriteLeavesNoFileAndKeepsTheOldOne) {
    list.primitives.push_back(polyline({{0, 0, 0}, {1, 1, 0}}, 1));
    const ov::os::tstring missing = freshPath("no such folder/plot.png");
    EXPECT_EQ(ovrender::plotPng(list, view, size, missing.c_str()),
              ovrender::PlotStatus::kWriteFailed);
    EXPECT_EQ(ovrender::plotSvg(list, view, size, missing.c_str()),
              ovrender::PlotStatus::kWriteFailed);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "no such folder"));

    /* A folder in the way of the file: the plot fails and the folder stays. */
    const ov::os::tstring blocked = freshPath("blocked.png");
    std::filesystem::create_directory(native(blocked));
    std::filesystem::create_directory(native(blocked) + "/inside");
    EXPECT_EQ(ovrender::plotPng(list, view, size, blocked.c_str()),
              ovrender::PlotStatus::kWriteFailed);
    EXPECT_TRUE(std::filesystem::is_directory(native(blocked) + "/inside"));
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".blocked", 0), std::string::npos);
    std::filesystem::remove_all(native(blocked));
}

namespace {

/* The gaps along the row of a horizontal line: runs of white pixels between inked ones. */
int gapsAlongRow(const Image& image, int y) {
    int gaps = 0;
    bool inked = false, started = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool here =
            !image.at(x, y - 1).white() || !image.at(x, y).white() || !image.at(x, y + 1).white();
        if (here && started && !inked)
            ++gaps;
        started = started || here;
        inked = here;
    }
    return gaps;
}

/* The gaps along an arc of the image about (x, y) of the radius in pixels, from angle from to
 * angle to (counterclockwise as the plot shows it): runs of white between inked places. */
int gapsAlongArc(const Image& image, double x, double y, double radius, double from, double to) {
    int gaps = 0;
    bool inked = false, started = false;
    const int steps = int(std::ceil(std::fabs(to - from) * radius * 4.0));
    for (int i = 0; i <= steps; ++i) {
        const double angle = from + (to - from) * i / steps;
        const int px = int(std::lround(x + radius * std::cos(angle)));
        const int py = int(std::lround(y - radius * std::sin(angle)));
        bool here = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                here = here || !image.at(px + dx, py + dy).white();
        if (here && started && !inked)
            ++gaps;
        started = started || here;
        inked = here;
    }
    return gaps;
}

/* A linetype "LONGDASH" in the database: a gap of 0.5, a dash of 2 and a gap of 0.5, so that
 * a line begins in a gap. */
AcDbObjectId addLongDash(AcDbDatabase* db) {
    AcDbLinetypeTable* linetypes = nullptr;
    EXPECT_EQ(db->getLinetypeTable(linetypes, AcDb::kForWrite), Acad::eOk);
    auto* dashed = new AcDbLinetypeTableRecord;
    dashed->setName(_T("LONGDASH"));
    dashed->setNumDashes(3);
    dashed->setDashLengthAt(0, -0.5);
    dashed->setDashLengthAt(1, 2.0);
    dashed->setDashLengthAt(2, -0.5);
    AcDbObjectId dashedId;
    EXPECT_EQ(linetypes->add(dashedId, dashed), Acad::eOk);
    dashed->close();
    linetypes->close();
    return dashedId;
}

} // namespace

/* Lines follow their linetype's dashes (by layer through the layer's linetype) at their
 * linetype scale times the drawing's LTSCALE; a pattern finer than a few pixels, or no
 * database to read the linetype from, draws them continuous. */
TEST_F(RenderTest, LinesAreDashedByTheirLinetypeAtTheirScale) {
    const AcDbObjectId dashedId = addLongDash(db);
    AcDbObjectId byLayerId;
    AcDbLinetypeTable* linetypes = nullptr;
    ASSERT_EQ(db->getLinetypeTable(linetypes, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(linetypes->getAt(_T("ByLayer"), byLayerId), Acad::eOk);
    linetypes->close();
    AcDbLayerTableRecord* pipes = nullptr;
    ASSERT_EQ(acdbOpenObject(pipes, pipesLayer, AcDb::kForWrite), Acad::eOk);
    pipes->setLinetypeObjectId(dashedId);
    pipes->close();

    enum Linetype { kNone, kOwn, kByLayer };
    const struct {
        const char* name;
        Linetype linetype;
        bool withDatabase;
        double scale, ltscale;
        int gaps; // between the dashes along 30 units
    } cases[] = {
        {"continuous", kNone, true, 1.0, 1.0, 0},
        {"its own linetype", kOwn, true, 1.0, 1.0, 9}, // gap, dash, gap ... every 3 units
        {"by layer", kByLayer, true, 1.0, 1.0, 9},
        {"linetype scale 5", kOwn, true, 5.0, 1.0, 1},
        {"LTSCALE 2.5", kOwn, true, 1.0, 2.5, 3},
        {"too fine to show", kOwn, true, 1.0, 0.01, 0},
        {"no database", kOwn, false, 1.0, 1.0, 0},
    };
    size = {320, 40};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ovgi::Primitive line = polyline({{0, 0, 0}, {30, 0, 0}}, 1);
        line.traits.layerId = pipesLayer;
        if (c.linetype != kNone)
            line.traits.linetypeId = c.linetype == kByLayer ? byLayerId : dashedId;
        line.traits.linetypeScale = c.scale;
        db->setLtscale(c.ltscale);
        list.primitives = {line};
        view.database = c.withDatabase ? db : nullptr;
        const Image image = plotImage();
        EXPECT_EQ(gapsAlongRow(image, 20), c.gaps);
    }
}

/* The pattern runs on along a curve from one chord to the next, as it does along the vertices
 * of a polyline: a half circle of radius 10 (31.4 units) drawn as an arc, or as a polyline of
 * 64 chords each shorter than the pattern's leading gap, shows the same ten gaps. */
TEST_F(RenderTest, ThePatternRunsOnAlongAnArcsChords) {
    const AcDbObjectId dashedId = addLongDash(db);
    ovgi::Primitive arc;
    arc.kind = ovgi::PrimitiveKind::kCircularArc;
    arc.radius = 10.0;
    arc.normal = AcGeVector3d::kZAxis;
    arc.hasNormal = true;
    arc.startVector = AcGeVector3d::kXAxis;
    arc.sweepAngle = kPi;
    const int kChords = 64;
    std::vector<AcGePoint3d> points;
    for (int i = 0; i <= kChords; ++i)
        points.emplace_back(10.0 * std::cos(kPi * i / kChords), 10.0 * std::sin(kPi * i / kChords),
                            0.0);
    size = {400, 240};
    /* Extents 20 by 10 fitted into 376 by 216 pixels: 18.8 pixels a unit, the circle's centre
     * 94 pixels below the image's centre. */
    const double scale = 18.8;
    for (ovgi::Primitive primitive : {arc, polyline(points, 1)}) {
        SCOPED_TRACE(primitive.kind == ovgi::PrimitiveKind::kCircularArc ? "arc" : "chords");
        primitive.traits.color.setColorIndex(1);
        primitive.traits.linetypeId = dashedId;
        list.primitives = {primitive};
        view.database = db;
        const Image image = plotImage();
        EXPECT_EQ(gapsAlongArc(image, 200.0, 120.0 + 5.0 * scale, 10.0 * scale, 0.0, kPi), 10);
    }
}
