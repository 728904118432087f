/* test_acis_bodies.cpp - the host's own solids and regions saved in DXF as release 2013 writes
 * them: each body in the ACIS save format's binary form in the ACDSDATA section, which ezdxf's
 * ACIS loader loads and the judge of ACIS bodies (acis_judge.py) finds whole: its vertices and
 * edges on its curves and surfaces, a polyhedron's faces enclosing its volume.
 */
#include "solid_test_util.h"

#include "AcGeCircArc3d.h"
#include "AcGeEllipArc3d.h"
#include "AcGePolyline3d.h"
#include "db_3dsolid.h"
#include "db_arc.h"
#include "db_database.h"
#include "db_symtab.h"
#include "db_region.h"
#include "ovhost_run.h"
#include "os_text.h"
#include "rx_host.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kJudge[] = "platform/host/db/tests/acis_judge.py";

/* A solid of the case, made into solid. */
struct SolidCase {
    const char* name;
    std::function<void(AcDb3dSolid&)> make;
    double volume; // > 0: the body is a polyhedron whose faces the judge measures
};

/* The region of the ellipse of semi-axes 1 and 0.5 about (3, 0, 0) in the xz plane. */
std::unique_ptr<AcDbRegion> ellipseRegion() {
    const AcGeEllipArc3d ellipse(P(3, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1), 1.0,
                                 0.5);
    return regionOfCurves({&ellipse});
}

std::string printed;
void keepPrinted(const TCHAR* text) {
    printed += ov::os::toDisk(text);
}

class AcisBodies : public SolidDrawingTest {
protected:
    static std::string handleOf(AcDbObjectId id) {
        TCHAR text[20] = {};
        id.handle().getIntoAsciiBuffer(text, 20);
        return ov::os::toDisk(text);
    }
    /* Saves the drawing as DXF: its text and what the save printed. */
    std::string saved(const std::string& name, std::string& notes) {
        printed.clear();
        ovrx_setPrinter(keepPrinted);
        EXPECT_EQ(db->dxfOut(ov::os::fromDisk(name).c_str()), Acad::eOk);
        ovrx_setPrinter(nullptr);
        notes = printed;
        return ovtest::readFile(name);
    }
};

TEST_F(AcisBodies, SolidsAndRegionsAreSavedAsBodiesEzdxfLoadsWhole) {
    const SolidCase cases[] = {
        {"box", [](AcDb3dSolid& s) { ASSERT_EQ(s.createBox(2, 3, 4), Acad::eOk); }, 24.0},
        {"box with a void",
         [](AcDb3dSolid& s) {
             ASSERT_EQ(s.createBox(4, 4, 4), Acad::eOk);
             ASSERT_EQ(s.shellBody(AcArray<AcDbSubentId*>(), -0.5), Acad::eOk);
         },
         64.0 - 27.0},
        {"cylinder", [](AcDb3dSolid& s) { ASSERT_EQ(s.createFrustum(4, 1, 1, 1), Acad::eOk); }, 0},
        {"cone", [](AcDb3dSolid& s) { ASSERT_EQ(s.createFrustum(4, 2, 2, 0), Acad::eOk); }, 0},
        {"frustum", [](AcDb3dSolid& s) { ASSERT_EQ(s.createFrustum(4, 2, 2, 1), Acad::eOk); }, 0},
        {"elliptic cylinder",
         [](AcDb3dSolid& s) { ASSERT_EQ(s.createFrustum(4, 2, 1, 2), Acad::eOk); }, 0},
        {"sphere", [](AcDb3dSolid& s) { ASSERT_EQ(s.createSphere(3), Acad::eOk); }, 0},
        {"torus", [](AcDb3dSolid& s) { ASSERT_EQ(s.createTorus(5, 1), Acad::eOk); }, 0},
        {"pipe",
         [](AcDb3dSolid& s) {
             AcDb3dSolid bore;
             ASSERT_EQ(s.createFrustum(10, 2, 2, 2), Acad::eOk);
             ASSERT_EQ(bore.createFrustum(10, 1.5, 1.5, 1.5), Acad::eOk);
             ASSERT_EQ(s.booleanOper(AcDb::kBoolSubtract, &bore), Acad::eOk);
         },
         0},
        {"revolved ellipse, a half turn",
         [](AcDb3dSolid& s) {
             ASSERT_EQ(s.revolve(ellipseRegion().get(), P(0, 0, 0), AcGeVector3d(0, 0, 1), kPi),
                       Acad::eOk);
         },
         0},
        {"swept along an arc",
         [](AcDb3dSolid& s) {
             const AcGeCircArc3d circle(P(3, 0, 0), AcGeVector3d(1, 0, 0), 0.5);
             AcDbArc path(P(0, 0, 0), 3, 0, kPi / 2);
             ASSERT_EQ(s.extrudeAlongPath(regionOfCurves({&circle}).get(), &path), Acad::eOk);
         },
         0},
    };
    std::vector<std::string> arguments; // the judge's: each polyhedron's volume, then the file
    std::vector<std::string> handles;
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto solid = std::make_unique<AcDb3dSolid>();
        c.make(*solid);
        const std::string handle = handleOf(add(solid.release()));
        handles.push_back(handle);
        if (c.volume > 0) {
            arguments.push_back("--volume");
            arguments.push_back(handle + "=" + std::to_string(c.volume));
        }
    }
    const P corners[] = {P(0, 0, 0), P(4, 0, 0), P(4, 2, 0), P(0, 2, 0), P(0, 0, 0)};
    const AcGePolyline3d rectangle(5, corners);
    handles.push_back(handleOf(add(regionOfCurves({&rectangle}).release())));
    const AcGeCircArc3d disc(P(9, 0, 0), AcGeVector3d(0, 0, 1), 2);
    handles.push_back(handleOf(add(regionOfCurves({&disc}).release())));

    std::string notes;
    const std::string text = saved("bodies.dxf", notes);
    EXPECT_EQ(notes, "");
    // Each entity as release 2013 writes it: no version nor text; its body under its handle.
    EXPECT_EQ(text.find("AcDbModelerGeometry\n 70\n"), std::string::npos);
    EXPECT_EQ(text.find("OVBREP"), std::string::npos);
    for (const std::string& handle : handles) {
        SCOPED_TRACE(handle);
        EXPECT_NE(text.find("320\n" + handle + "\n  2\nASM_Data\n"), std::string::npos);
    }
    arguments.push_back("bodies.dxf");
    int status = -1;
    EXPECT_EQ(ovtest::scriptOutput(kJudge, arguments, &status, ovtest::Streams::findings),
              "== bodies.dxf\n");
    EXPECT_EQ(status, 0);
}

TEST_F(AcisBodies, ASurfaceTheKernelCannotConvertExactlyIsApproximatedWithANote) {
    // An elliptic cylinder hollowed: its inner wall is the offset of an elliptic one.
    auto solid = std::make_unique<AcDb3dSolid>();
    ASSERT_EQ(solid->createFrustum(4, 2, 1, 2), Acad::eOk);
    ASSERT_EQ(solid->shellBody(AcArray<AcDbSubentId*>(), -0.1), Acad::eOk);
    const std::string handle = handleOf(add(solid.release()));
    std::string notes;
    saved("hollow.dxf", notes);
    EXPECT_EQ(notes, "3DSOLID " + handle +
                         ": a surface or curve of its body the kernel cannot convert exactly is "
                         "written as a B-spline within the kernel's tolerance.\n");
    int status = -1;
    EXPECT_EQ(ovtest::scriptOutput(kJudge, {"hollow.dxf"}, &status, ovtest::Streams::findings),
              "== hollow.dxf\n");
    EXPECT_EQ(status, 0);
}

TEST_F(AcisBodies, TheDrawingFileKeepsTheKernelsOwnForm) {
    auto solid = std::make_unique<AcDb3dSolid>();
    ASSERT_EQ(solid->createSphere(2), Acad::eOk);
    add(solid.release());
    ASSERT_EQ(db->saveAs(_T("sphere.dwg")), Acad::eOk);
    const std::string drawing = ovtest::readFile("sphere.dwg");
    EXPECT_NE(drawing.find("OVBREP"), std::string::npos);
    EXPECT_EQ(drawing.find("ACIS BinaryFile"), std::string::npos);
}

} // namespace
