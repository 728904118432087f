/* render_fixture.h - the fixture of the plot tests: a working database with a layer "PIPES"
 * (colour 3), a display list, a view and a size, and plot paths in the test's folder. */
#pragma once

#include <filesystem>

#include "render_test_util.h"
#include "os_text.h"

class RenderTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(_T("PIPES"));
        layer->setColorIndex(3);
        ASSERT_EQ(table->add(pipesLayer, layer), Acad::eOk);
        layer->close();
        table->close();
    }
    /* A native path in the test's folder, as a TCHAR path, with no file there yet. */
    ov::os::tstring freshPath(const char* name) {
        const std::filesystem::path path = std::filesystem::current_path() / name;
        std::filesystem::remove_all(path);
        return ov::os::fromDisk(path.string());
    }
    std::string native(const ov::os::tstring& path) { return ov::os::toDisk(path); }
    /* Plots the list as PNG and reads it back. */
    render_test::Image plotImage(const char* name = "plot.png") {
        const ov::os::tstring path = freshPath(name);
        render_test::Image image;
        EXPECT_EQ(ovrender::plotPng(list, view, size, path.c_str()), ovrender::PlotStatus::kOk);
        EXPECT_TRUE(image.load(native(path)));
        return image;
    }

    AcDbObjectId pipesLayer;
    ovgi::DisplayList list;
    ovrender::PlotView view;
    ovrender::PlotSize size;
};
