/* test_render_svg.cpp - plots written as SVG, read back as XML by Python's xml.etree, and
 * plots of a drawing's model space recorded through the drawing contexts. */
#include "db_line.h"
#include "ovhost_run.h"
#include "render_fixture.h"

namespace {

/* The facts svg_summary.py prints about an SVG file; the exit status of the reader. */
int summarise(const std::string& path, std::string& summary) {
    // The reader's exit status starts at -1, so if outputOf never writes it the caller's check for
    // zero fails.
    int status = -1;
    summary = ovtest::outputOf("/usr/bin/python3",
                               {render_test::testSource("svg_summary.py"), path}, &status);
    return status;
}

bool has(const std::string& text, const std::string& line) {
    // Appending the newline anchors the match at the end of a printed line, so "paths 4" does not
    // match a "paths 40" line; every fact must therefore end with a newline, the last one
    // included.
    return text.find(line + "\n") != std::string::npos;
}

} // namespace

TEST_F(RenderTest, SvgHasOneElementPerShapeFittedToTheViewBox) {
    using render_test::polyline;
    // Overrides the fixture's sheet size; the viewBox expected below follows from these pixels.
    size = {400, 300};
    list.primitives.push_back(polyline({{0, 0, 0}, {10, 0, 0}}, 1));
    list.primitives.push_back(polyline({{0, 0, 0}, {0, 8, 0}, {-3, 8, 0}}, 3));
    list.primitives.push_back(render_test::square({5, 4, 0}, 1, 5, true));
    ovgi::Primitive text;
    text.kind = ovgi::PrimitiveKind::kText;
    text.center = AcGePoint3d(1, 1, 0);
    text.direction = AcGeVector3d::kXAxis;
    text.height = 0.5;
    text.text = _T("P-101");
    list.primitives.push_back(text);
    const ov::os::tstring path = freshPath("plot.svg");
    // plotSvg writes the file itself; everything after this reads it back only through the Python
    // reader.
    ASSERT_EQ(ovrender::plotSvg(list, view, size, path.c_str()), ovrender::PlotStatus::kOk);

    std::string summary;
    // The summary is streamed into each failure message so a mismatch shows every fact the reader
    // printed.
    ASSERT_EQ(summarise(native(path), summary), 0) << summary;
    // Width and height in pixels, then the viewBox origin and extent, which match the pixel size
    // one to one.
    EXPECT_TRUE(has(summary, "size 400px 300px 0 0 400 300")) << summary;
    /* Two lines, the square's area with its outline, the text's glyphs. */
    EXPECT_TRUE(has(summary, "paths 4")) << summary;
    EXPECT_TRUE(has(summary, "stroke rgb(100%,0%,0%)")) << summary;
    EXPECT_TRUE(has(summary, "stroke rgb(0%,100%,0%)")) << summary;
    EXPECT_TRUE(has(summary, "fill rgb(0%,0%,100%)")) << summary;
    EXPECT_TRUE(has(summary, "fill rgb(0%,0%,0%)")) << summary;
    /* 13 x 8 units into 370 x 270: 28.46 a unit, x from 15 to 385, y from 36.2 to 263.8. */
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Bounds are parsed from wherever the "bounds " fact appears, so their order among the other
    // lines does not matter.
    const std::size_t at = summary.find("bounds ");
    ASSERT_NE(at, std::string::npos) << summary;
    ASSERT_EQ(
        std::sscanf(summary.c_str() + at, "bounds %lf %lf %lf %lf", &minX, &minY, &maxX, &maxY), 4);
    // Half a pixel of tolerance absorbs rounding in the 28.46 scale and in the reader's output.
    EXPECT_NEAR(minX, 15, 0.5);
    EXPECT_NEAR(maxX, 385, 0.5);
    EXPECT_NEAR(minY, 36.2, 0.5);
    EXPECT_NEAR(maxY, 263.8, 0.5);
}

TEST_F(RenderTest, SvgOfAnEmptyListIsAnEmptySheet) {
    const ov::os::tstring path = freshPath("empty.svg");
    // The fixture's list is still empty here, and its default size gives the 800 by 600 sheet
    // checked below.
    ASSERT_EQ(ovrender::plotSvg(list, view, size, path.c_str()), ovrender::PlotStatus::kOk);
    std::string summary;
    ASSERT_EQ(summarise(native(path), summary), 0) << summary;
    EXPECT_TRUE(has(summary, "size 800px 600px 0 0 800 600")) << summary;
    EXPECT_TRUE(has(summary, "paths 0")) << summary;
}

TEST_F(RenderTest, ModelSpaceIsRecordedThroughTheDrawingContextsAndPlotted) {
    auto* red = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    red->setDatabaseDefaults(db);
    // Colour index 1 is the red that the pixel check below expects.
    red->setColorIndex(1);
    addToModelSpace(red);
    // This line runs along z and takes its colour from pipesLayer, which the pixel check expects
    // to be green.
    auto* onPipes = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 10));
    onPipes->setDatabaseDefaults(db);
    onPipes->setLayer(pipesLayer);
    addToModelSpace(onPipes);
    // Erased after being added, so recording must skip it; that is why only two primitives are
    // expected.
    auto* erased = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(-10, 0, 0));
    const AcDbObjectId erasedId = addToModelSpace(erased);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, erasedId, AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->close();

    // Looking along -y puts world x across the image and world z up it, so the z line appears
    // vertical.
    view.direction = AcGeVector3d(0, -1, 0);
    view.database = db;
    ASSERT_EQ(ovrender::recordModelSpace(db, view, list), ovrender::PlotStatus::kOk);
    ASSERT_EQ(list.primitives.size(), 2u);
    // The layer line sits at index 1, after the red line, so the test relies on primitives
    // following model-space order.
    EXPECT_EQ(list.primitives[1].traits.layerId, pipesLayer);

    /* Seen from the front: the red line across, the layer's green line up from its left end. */
    size = {200, 200};
    const render_test::Image image = plotImage();
    // Image rows count downward: the z = 0 line lands near row 190 at the bottom and the x = 0
    // line near column 10 at the left.
    const render_test::Pixel across = image.at(100, 190), up = image.at(10, 100);
    EXPECT_EQ(across.red, 255);
    // A green value below 255 rules out a white background pixel, so the pixel really is pure red.
    EXPECT_LT(across.green, 255);
    EXPECT_EQ(up.green, 255);
    EXPECT_LT(up.red, 255);
    const ov::os::tstring path = freshPath("model.svg");
    ASSERT_EQ(ovrender::plotSvg(list, view, size, path.c_str()), ovrender::PlotStatus::kOk);
    std::string summary;
    ASSERT_EQ(summarise(native(path), summary), 0) << summary;
    // One path per recorded line; the erased line adds none.
    EXPECT_TRUE(has(summary, "paths 2")) << summary;

    // A separate list shows that failed calls leave their output empty.
    ovgi::DisplayList untouched;
    EXPECT_EQ(ovrender::recordModelSpace(nullptr, view, untouched),
              ovrender::PlotStatus::kInvalidInput);
    // A zero view direction is rejected just as a null database is.
    view.direction = AcGeVector3d();
    EXPECT_EQ(ovrender::recordModelSpace(db, view, untouched), ovrender::PlotStatus::kInvalidInput);
    EXPECT_TRUE(untouched.primitives.empty());
}
