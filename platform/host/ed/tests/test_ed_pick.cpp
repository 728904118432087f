/* Tests of picking entities and object snaps: acedEntSel, acedOsnap and acedTrans with an
 * entity's coordinate system, over test entities in a working database. */
#include <gtest/gtest.h>

#include <cmath>

#include "ed_test_print.h"
#include "db_database.h"
#include "db_dxffiler.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "ed_host.h"
#include "ed_units.h"
#include "lisp_interp.h"
#include "os_text.h"
#include "rx_host.h"

namespace {

// A line segment that offers end, mid and near snaps.
class TestSegment : public AcDbEntity {
public:
    TestSegment(AcGePoint3d a, AcGePoint3d b) : m_a(a), m_b(b) {}
    // Resets the extents and adds both ends, so the diagonal from (0,0) to (10,10) gets the box
    // 0..10 on X and Y. That is why a pick at (2,8) falls inside the box yet misses the segment.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override {
        extents = AcDbExtents();
        extents.addPoint(m_a);
        extents.addPoint(m_b);
        return Acad::eOk;
    }
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker, const AcGePoint3d& pick,
                                     const AcGePoint3d&, const AcGeMatrix3d&,
                                     AcGePoint3dArray& points, AcDbIntArray&) const override {
        AcGeVector3d along = m_b - m_a;
        switch (mode) {
        case AcDb::kOsModeEnd:
            points.append(m_a);
            points.append(m_b);
            return Acad::eOk;
        case AcDb::kOsModeMid:
            points.append(m_a + along * 0.5);
            return Acad::eOk;
        case AcDb::kOsModeNear: {
            // Near projects the pick onto the segment and clamps t to [0,1] so the snap never
            // leaves it. For the pick (3,3.05), t = (30+30.5)/200 = 0.3025, which gives
            // (3.025,3.025) as the osnap test expects.
            double t = (pick - m_a).dotProduct(along) / along.dotProduct(along);
            points.append(m_a + along * std::max(0.0, std::min(1.0, t)));
            return Acad::eOk;
        }
        // Any other mode gives eNotApplicable and appends no points.
        default:
            return Acad::eNotApplicable;
        }
    }

private:
    AcGePoint3d m_a, m_b;
};

// An entity known only by its box.
class TestBox : public AcDbEntity {
public:
    TestBox(AcGePoint3d low, AcGePoint3d high) : m_low(low), m_high(high) {}
    // Known only by these two corners: it overrides no snap method, so an end snap at (20,0) finds
    // nothing.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override {
        return extents.set(m_low, m_high);
    }

private:
    AcGePoint3d m_low, m_high;
};

// An entity whose data carries a normal.
class TestTilted : public AcDbEntity {
public:
    // The base fields go first; the 210 normal is written only if they succeeded. The vector has
    // length 2, yet the trans test expects the result of the direction (1,0,0).
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
        Acad::ErrorStatus status = AcDbEntity::dxfOutFields(filer);
        if (status == Acad::eOk)
            status = filer->writeItem(210, AcGeVector3d(2, 0, 0));
        return status;
    }
};

struct Picking : ::testing::Test {
    // Each test gets a fresh working database holding the diagonal segment and the box in model
    // space. TearDown deletes the database and restores the printer and system variables.
    void SetUp() override {
        ovrx_setPrinter(quiet);
        hosted::resetSystemVariables();
        hosted::clearInput();
        db = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(db);
        diagonal = add(new TestSegment({0, 0, 0}, {10, 10, 0}));
        box = add(new TestBox({20, 0, 0}, {24, 4, 0}));
    }
    void TearDown() override {
        delete db;
        ovrx_setPrinter(nullptr);
        hosted::clearInput();
        hosted::resetSystemVariables();
    }
    // Closes both the space and the entity before returning, so later opens of the entity by id
    // can succeed.
    AcDbObjectId add(AcDbEntity* entity) {
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        space->close();
        entity->close();
        return id;
    }
    // Answers the pick prompt with the text given and checks the status. The name becomes an id
    // only on RTNORM; otherwise a null id comes back for the test to compare against.
    AcDbObjectId picked(const TCHAR* answer, int expected) {
        hosted::feedInput(answer);
        ads_name name = {0, 0};
        ads_point point;
        EXPECT_EQ(acedEntSel(nullptr, name, point), expected) << ov::os::toDisk(answer);
        AcDbObjectId id;
        if (expected == RTNORM) {
            EXPECT_EQ(acdbGetObjectId(id, name), Acad::eOk);
        }
        return id;
    }
    AcDbDatabase* db = nullptr;
    AcDbObjectId diagonal, box;
};

} // namespace

TEST_F(Picking, EntSelFindsTheEntityUnderThePoint) {
    // The view is 9 units high on 600 pixels: a pick box of 3 pixels is 0.045 units.
    EXPECT_EQ(picked(_T("5.02,5\n"), RTNORM), diagonal);
    EXPECT_EQ(picked(_T("2,8\n"), RTERROR), AcDbObjectId()); // inside the diagonal's box only
    EXPECT_EQ(picked(_T("22,2\n"), RTNORM), box);            // a box entity by its extents
    EXPECT_EQ(picked(_T("30,30\n"), RTERROR), AcDbObjectId());
    // ERRNO is read right after the missed pick at (30,30).
    resbuf value{};
    acedGetVar(_T("ERRNO"), &value);
    EXPECT_EQ(value.resval.rint, 7);
    // An empty line answers RTNONE, while input that has run out answers RTCAN.
    EXPECT_EQ(picked(_T("\n"), RTNONE), AcDbObjectId());
    EXPECT_EQ(picked(_T(""), RTCAN), AcDbObjectId());
    // A larger view makes the same pixels cover more of the drawing.
    EXPECT_EQ(acedCommand(RTSTR, _T("._zoom"), RTSTR, _T("0.02x"), RTNONE), RTNORM);
    // Zooming by 0.02x turns a view size of 9 into 9 / 0.02 = 450. The 3-pixel box then spans
    // 450/600*3 = 2.25 units: (5,7) lies 2/√2 ≈ 1.41 from the diagonal and is hit, while (2,8)
    // lies 6/√2 ≈ 4.24 away and is missed.
    acedGetVar(_T("VIEWSIZE"), &value);
    EXPECT_EQ(value.resval.rreal, 450.0);
    EXPECT_EQ(picked(_T("2,8\n"), RTERROR), AcDbObjectId());
    EXPECT_EQ(picked(_T("5,7\n"), RTNORM), diagonal);
    // Keywords work as at any prompt.
    hosted::feedInput(_T("u\n"));
    ads_name name;
    ads_point point;
    // The answer "u" matches the keyword Undo, so acedEntSel returns RTKWORD rather than a pick.
    acedInitGet(0, _T("Undo"));
    EXPECT_EQ(acedEntSel(_T("Select or [Undo]: "), name, point), RTKWORD);
}

TEST_F(Picking, EntselInLisp) {
    // Two answers are queued: the first hits the diagonal for the setq, and the second at (30,30)
    // answers the later entsel with nothing.
    hosted::feedInput(_T("5.02,5\n30,30\n"));
    hostlisp::Interpreter& in = hostlisp::currentInterpreter();
    hostlisp::Interpreter::Result r = in.evaluate(_T("(setq picked (entsel)) (cadr picked)"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(ov::os::toDisk(hostlisp::toText(r.value, true)), "(5.02 5.0 0.0)");
    ads_name name;
    acdbGetAdsName(name, diagonal);
    // The first element of the entsel list is the entity name, and its first word is compared with
    // the diagonal's ads name.
    hostlisp::ValuePtr entity = in.symbolValue(_T("picked"))->car;
    EXPECT_EQ(entity->name[0], name[0]);
    r = in.evaluate(_T("(entsel \"Pick: \")"));
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.value); // nothing there
    hostlisp::resetDocuments();
}

TEST_F(Picking, OsnapFindsTheNearestSnapOfTheModes) {
    const struct {
        double x, y;
        const TCHAR* modes;
        int status;
        double rx, ry;
    } cases[] = {
        {0.1, 0.0, _T("end"), RTNORM, 0, 0},
        {5.1, 5.0, _T("end,mid"), RTNORM, 5, 5},
        {5.1, 5.0, _T("endpoint"), RTNORM, 10, 10}, // the nearer end of the segment hit
        {0.1, 0.0, _T("_end"), RTNORM, 0, 0},
        {5.1, 5.0, _T("_mid,_end"), RTNORM, 5, 5},
        {3.0, 3.05, _T("nea"), RTNORM, 3.025, 3.025},
        {7.0, 7.0, _T("non"), RTNORM, 7, 7},
        {0.0, 0.0, _T("bogus"), RTERROR, 0, 0},
        {20.0, 0.0, _T("end"), RTERROR, 0, 0}, // the box has no snaps
    };
    // The result is checked only on RTNORM. At (5.1,5), "end,mid" picks the midpoint (5,5) as
    // nearest, while "endpoint" alone picks (10,10), which is nearer than (0,0).
    for (const auto& c : cases) {
        ads_point at = {c.x, c.y, 0.0}, result;
        EXPECT_EQ(acedOsnap(at, c.modes, result), c.status) << ov::os::toDisk(c.modes);
        if (c.status == RTNORM) {
            EXPECT_NEAR(result[0], c.rx, 1e-9);
            EXPECT_NEAR(result[1], c.ry, 1e-9);
        }
    }
}

TEST_F(Picking, TransThroughAnEntityCoordinateSystem) {
    AcDbObjectId tilted = add(new TestTilted);
    resbuf world{}, plain{}, tiltedSystem{};
    world.restype = RTSHORT;
    world.resval.rint = 0;
    plain.restype = tiltedSystem.restype = RTENAME;
    ASSERT_EQ(acdbGetAdsName(plain.resval.rlname, diagonal), Acad::eOk);
    ASSERT_EQ(acdbGetAdsName(tiltedSystem.resval.rlname, tilted), Acad::eOk);
    ads_point in = {1, 2, 3}, out;
    // The diagonal writes no 210 group, so its system is the world's and X and Z pass through
    // unchanged.
    ASSERT_EQ(acedTrans(in, &plain, &world, 0, out), RTNORM);
    EXPECT_NEAR(out[0], 1, 1e-12); // no normal: the world's Z axis
    EXPECT_NEAR(out[2], 3, 1e-12);
    // For N=(1,0,0), the arbitrary-axis rule gives Ax = (0,0,1)×N = (0,1,0) and Ay = N×Ax =
    // (0,0,1). So (1,2,3) maps to 1·Ax + 2·Ay + 3·N = (3,1,2).
    ASSERT_EQ(acedTrans(in, &tiltedSystem, &world, 0, out), RTNORM);
    EXPECT_NEAR(out[0], 3, 1e-12); // the normal (1,0,0) by the arbitrary-axis rule
    EXPECT_NEAR(out[1], 1, 1e-12);
    EXPECT_NEAR(out[2], 2, 1e-12);
    // A name shifted off any entity makes acedTrans fail instead of assuming the world system.
    plain.resval.rlname[0] += 12345; // a forged name
    EXPECT_EQ(acedTrans(in, &plain, &world, 0, out), RTERROR);
}

TEST_F(Picking, VariablesKeptByTheWorkingDatabase) {
    resbuf value{};
    resbuf units{};
    units.restype = RTSHORT;
    units.resval.rint = 4;
    // LUNITS set through acedSetVar lands in the database, and LUPREC set on the database reads
    // back through acedGetVar.
    ASSERT_EQ(acedSetVar(_T("LUNITS"), &units), RTNORM);
    EXPECT_EQ(db->lunits(), 4);
    db->setLuprec(1);
    ASSERT_EQ(acedGetVar(_T("LUPREC"), &value), RTNORM);
    EXPECT_EQ(value.resval.rint, 1);
    TCHAR text[133];
    // Modes of -1 take LUNITS 4 and LUPREC 1 from the database: 15.5 inches is 1 foot 3.5 inches,
    // and precision 1 allows the half.
    ASSERT_EQ(acdbRToS(15.5, -1, -1, text), RTNORM); // the units follow the database
    EXPECT_STREQ(text, _T("1'-3 1/2\""));

    resbuf layer{};
    layer.restype = RTSTR;
    layer.resval.rstring = const_cast<TCHAR*>(_T("NOSUCH"));
    // A layer that does not exist is refused, and CLAYER stays "0".
    EXPECT_EQ(acedSetVar(_T("CLAYER"), &layer), RTERROR);
    ASSERT_EQ(acedGetVar(_T("CLAYER"), &value), RTNORM);
    EXPECT_STREQ(value.resval.rstring, _T("0"));
    // The string acedGetVar returns is the caller's to free.
    free(value.resval.rstring);

    const struct {
        const TCHAR* text;
        int status;
        const TCHAR* readBack;
    } colours[] = {
        {_T("1"), RTNORM, _T("1")},
        {_T("rgb:10,20,30"), RTNORM, _T("RGB:10,20,30")},
        {_T("ByBlock"), RTNORM, _T("BYBLOCK")},
        {_T("256"), RTERROR, _T("BYBLOCK")},
        {_T("RGB:1,2"), RTERROR, _T("BYBLOCK")},
        {_T("red"), RTERROR, _T("BYBLOCK")},
    };
    // A refused value leaves the previous one in place, so each failure after "ByBlock" still
    // reads BYBLOCK. An "rgb:" value reads back in upper case.
    for (const auto& c : colours) {
        resbuf colour{};
        colour.restype = RTSTR;
        colour.resval.rstring = const_cast<TCHAR*>(c.text);
        EXPECT_EQ(acedSetVar(_T("CECOLOR"), &colour), c.status) << ov::os::toDisk(c.text);
        ASSERT_EQ(acedGetVar(_T("CECOLOR"), &value), RTNORM);
        EXPECT_STREQ(value.resval.rstring, c.readBack);
        free(value.resval.rstring);
    }

    ads_point origin = {5, 6, 7};
    // A new UCS at (5,6,7) moves the database's UCS origin, and UCSORG reads that origin back.
    ASSERT_EQ(acedCommand(RTSTR, _T("_.ucs"), RTSTR, _T("_New"), RT3DPOINT, origin, RTNONE),
              RTNORM);
    EXPECT_EQ(db->ucsorg(), AcGePoint3d(5, 6, 7));
    ASSERT_EQ(acedGetVar(_T("UCSORG"), &value), RTNORM);
    EXPECT_EQ(value.resval.rpoint[1], 6.0);

    // DWGNAME takes the file part of the name and DWGPREFIX the folder with its trailing slash;
    // DWGTITLED is 1 once a name is set.
    db->setFilename(_T("/drawings/plant.dwg"));
    ASSERT_EQ(acedGetVar(_T("DWGNAME"), &value), RTNORM);
    EXPECT_STREQ(value.resval.rstring, _T("plant.dwg"));
    free(value.resval.rstring);
    ASSERT_EQ(acedGetVar(_T("DWGPREFIX"), &value), RTNORM);
    EXPECT_STREQ(value.resval.rstring, _T("/drawings/"));
    free(value.resval.rstring);
    ASSERT_EQ(acedGetVar(_T("DWGTITLED"), &value), RTNORM);
    EXPECT_EQ(value.resval.rint, 1);
    ASSERT_EQ(acedGetVar(_T("DBMOD"), &value), RTNORM);
    EXPECT_EQ(value.resval.rint, 1); // entities were added
}
