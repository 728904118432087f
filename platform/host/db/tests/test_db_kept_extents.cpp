/* test_db_kept_extents.cpp - the drawing's extents take in the entity records kept as they are
 * (types the host has no class for), by the points their groups give in their type's form. */
#include <cmath>
#include <string>

#include "db_files.h"
#include "db_test_util.h"
#include "dxf_test_util.h"

namespace {

class KeptRecordExtents : public DbTest {};

TEST_F(KeptRecordExtents, TheDrawingsExtentsTakeInEveryKeptRecord) {
    const struct {
        const char* name;
        std::string record;
        AcGePoint3d min, max;
    } cases[] = {
        // Corners in the world.
        {"3DFACE",
         "  0\n3DFACE\n100\nAcDbEntity\n  8\n0\n100\nAcDbFace\n 10\n0\n 20\n0\n 30\n0\n"
         " 11\n10\n 21\n0\n 31\n1\n 12\n10\n 22\n5\n 32\n2\n 13\n0\n 23\n5\n 33\n3\n",
         {0, 0, 0},
         {10, 5, 3}},
        // Vertices in the plane of its normal (0, 0, -1), whose x axis is the world's -x, at
        // its elevation.
        {"LWPOLYLINE",
         "  0\nLWPOLYLINE\n100\nAcDbEntity\n  8\n0\n100\nAcDbPolyline\n 90\n2\n 70\n0\n 38\n4\n"
         " 10\n1\n 20\n2\n 10\n5\n 20\n-3\n210\n0\n220\n0\n230\n-1\n",
         {-5, -3, -4},
         {-1, 2, -4}},
        // A closed polyline's vertices and the arcs of its bulges: from (0, 0) one of 0.5
        // reaching down to y = -2.5, and on the closing segment from (10, 10) a half circle
        // about (5, 5).
        {"bulged LWPOLYLINE",
         "  0\nLWPOLYLINE\n100\nAcDbEntity\n  8\n0\n100\nAcDbPolyline\n 90\n3\n 70\n1\n"
         " 10\n0\n 20\n0\n 42\n0.5\n 10\n10\n 20\n0\n 10\n10\n 20\n10\n 42\n1\n",
         {5 - std::sqrt(50.0), -2.5, 0},
         {10, 5 + std::sqrt(50.0), 0}},
        // Its laid-out size (8 x 4) about its corner at the middle centre (attachment 5).
        {"MTEXT",
         "  0\nMTEXT\n100\nAcDbEntity\n  8\n0\n100\nAcDbMText\n 10\n10\n 20\n20\n 30\n0\n"
         " 40\n1\n 41\n6\n 71\n5\n 11\n1\n 21\n0\n 31\n0\n 42\n8\n 43\n4\n  1\nwords\n",
         {6, 18, 0},
         {14, 22, 0}},
        // 100 x 40 pixels of 0.5 x 0.25 from its corner.
        {"IMAGE",
         "  0\nIMAGE\n100\nAcDbEntity\n  8\n0\n100\nAcDbRasterImage\n 90\n0\n"
         " 10\n1\n 20\n1\n 30\n0\n 11\n0.5\n 21\n0\n 31\n0\n 12\n0\n 22\n0.25\n 32\n0\n"
         " 13\n100\n 23\n40\n",
         {1, 1, 0},
         {51, 11, 0}},
        // A type of no one's: its points of group 10.
        {"another program's",
         "  0\nOV_MARKER\n100\nAcDbEntity\n  8\n0\n100\nOvMarker\n 10\n7\n 20\n8\n 30\n9\n"
         " 11\n100\n 21\n100\n 31\n100\n 10\n-7\n 20\n-8\n 30\n-9\n",
         {-7, -8, -9},
         {7, 8, 9}},
        // An infinite line reaches out of every box: none.
        {"XLINE",
         "  0\nXLINE\n100\nAcDbEntity\n  8\n0\n100\nAcDbXline\n 10\n100\n 20\n100\n 30\n0\n"
         " 11\n1\n 21\n0\n 31\n0\n",
         {1e20, 1e20, 1e20},
         {-1e20, -1e20, -1e20}},
        // A coordinate that is no finite number is passed over.
        {"not finite",
         "  0\nOV_MARKER\n100\nAcDbEntity\n  8\n0\n100\nOvMarker\n 10\ninf\n 20\n8\n 30\n9\n"
         " 10\n1\n 20\n2\n 30\n3\n",
         {1, 2, 3},
         {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("kept.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n  0\nENDSEC\n"
                              "  0\nSECTION\n  2\nENTITIES\n" +
                                  c.record + "  0\nENDSEC\n  0\nEOF\n");
        AcDbDatabase db(false);
        ASSERT_EQ(db.dxfIn(_T("kept.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
        ASSERT_EQ(db.updateExt(true), Acad::eOk);
        EXPECT_TRUE(db.extmin().isEqualTo(c.min))
            << db.extmin().x << " " << db.extmin().y << " " << db.extmin().z;
        EXPECT_TRUE(db.extmax().isEqualTo(c.max))
            << db.extmax().x << " " << db.extmax().y << " " << db.extmax().z;
    }
}

} // namespace
