/* Tests of the stretch filter's state in one process: writing temporary points back into
 * the 1011 items of members moved whole, stretched in part or left, and the host releases it
 * loads into. */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "db_database.h"
#include "db_line.h"
#include "db_point.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "stretch_release.h"
#include "stretch_state.h"

namespace {

using ovstretch::state;
using ovstretch::StretchRecord;

const TCHAR kApp[] = _T("OV_TEST");

/* A drawing made the working one, with entities appended to its model space. */
struct StretchDrawing : ::testing::Test {
    std::unique_ptr<AcDbDatabase> db{new AcDbDatabase};
    void SetUp() override {
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
        acdbRegApp(kApp);
        state() = ovstretch::StretchState();
    }
    void TearDown() override {
        ovstretch::resetStretchState();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    AcDbObjectId append(AcDbEntity* entity) {
        AcDbBlockTableRecord* space = nullptr;
        AcDbObjectId id;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        space->close();
        entity->close();
        return id;
    }
    /* A line whose extended data holds the positions as 1011 items. */
    AcDbObjectId memberWith(const std::vector<AcGePoint3d>& positions) {
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        resbuf* xdata = acutBuildList(1001, kApp, 0);
        resbuf* last = xdata;
        for (const AcGePoint3d& p : positions) {
            last = last->rbnext = acutNewRb(1011);
            last->resval.rpoint[0] = p.x;
            last->resval.rpoint[1] = p.y;
            last->resval.rpoint[2] = p.z;
        }
        EXPECT_EQ(line->setXData(xdata), Acad::eOk);
        acutRelRb(xdata);
        return append(line);
    }
    /* The 1011 items of the entity, in order. */
    static std::vector<AcGePoint3d> positionsOf(AcDbObjectId id) {
        AcDbEntity* entity = nullptr;
        std::vector<AcGePoint3d> positions;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            return positions;
        resbuf* xdata = entity->xData(kApp);
        entity->close();
        for (const resbuf* item = xdata; item; item = item->rbnext)
            if (item->restype == 1011)
                positions.emplace_back(item->resval.rpoint[0], item->resval.rpoint[1],
                                       item->resval.rpoint[2]);
        acutRelRb(xdata);
        return positions;
    }
    static bool erased(AcDbObjectId id) {
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, id, AcDb::kForRead, true) != Acad::eOk)
            return false;
        bool gone = object->isErased();
        object->close();
        return gone;
    }
    /* The line's place as the filter notes it: its stretch points (its ends), then the
     * corners of its extents. */
    static std::vector<AcGePoint3d> placeOfLine(const AcGePoint3d& start, const AcGePoint3d& end) {
        AcDbExtents extents(start, start);
        extents.addPoint(end);
        return {start, end, extents.minPoint(), extents.maxPoint()};
    }
    static void setEnds(AcDbObjectId line, const AcGePoint3d& start, const AcGePoint3d& end) {
        AcDbLine* opened = nullptr;
        ASSERT_EQ(acdbOpenObject(opened, line, AcDb::kForWrite), Acad::eOk);
        opened->setStartPoint(start);
        opened->setEndPoint(end);
        opened->close();
    }
};

// The member was stretched in part (one end moved) and the point for the middle item could not
// be made: the items on either side take their own points' positions and the middle one keeps
// its value.
TEST_F(StretchDrawing, EachItemTakesItsOwnPointAfterOneFailed) {
    AcDbObjectId member =
        memberWith({AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0), AcGePoint3d(3, 0, 0)});
    AcDbObjectId first = append(new AcDbPoint(AcGePoint3d(1, 5, 0)));
    AcDbObjectId third = append(new AcDbPoint(AcGePoint3d(3, 5, 0)));
    StretchRecord record;
    record.member = member;
    record.place = placeOfLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    record.points = {{0, AcGePoint3d(1, 0, 0), first},
                     {1, AcGePoint3d(2, 0, 0), AcDbObjectId()},
                     {2, AcGePoint3d(3, 0, 0), third}};
    state().records.push_back(record);
    setEnds(member, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 5, 0));
    ovstretch::applyStretchPoints();
    const std::vector<AcGePoint3d> positions = positionsOf(member);
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions[0], AcGePoint3d(1, 5, 0));
    EXPECT_EQ(positions[1], AcGePoint3d(2, 0, 0));
    EXPECT_EQ(positions[2], AcGePoint3d(3, 5, 0));
    ovstretch::resetStretchState();
    EXPECT_TRUE(erased(first));
    EXPECT_TRUE(erased(third));
    EXPECT_TRUE(state().records.empty());
}

// A member moved whole carries its items by its own displacement, and a member left in place
// keeps them, wherever their points went (a point a crossing took moves though its member
// did not, and one the command left stays though its member moved).
TEST_F(StretchDrawing, ItemsFollowTheirMemberMovedWholeOrLeft) {
    const struct {
        AcGePoint3d start, end; // of the member after the command (before: (0,0)-(1,0))
        AcGePoint3d item;       // the item after it (before: (4,0))
    } cases[] = {{{2, 1, 0}, {3, 1, 0}, {6, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}};
    for (const auto& c : cases) {
        AcDbObjectId member = memberWith({AcGePoint3d(4, 0, 0)});
        AcDbObjectId point = append(new AcDbPoint(AcGePoint3d(9, 9, 0)));
        StretchRecord record;
        record.member = member;
        record.place = placeOfLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        record.points = {{0, AcGePoint3d(4, 0, 0), point}};
        state().records = {record};
        setEnds(member, c.start, c.end);
        ovstretch::applyStretchPoints();
        ASSERT_EQ(positionsOf(member).size(), 1u);
        EXPECT_EQ(positionsOf(member)[0], c.item);
    }
}

TEST(StretchRelease, LoadsFromRelease16Point2Except54Point10) {
    struct Case {
        int major, minor;
        const TCHAR* vernum;
        bool accepted;
    } cases[] = {{15, 6, nullptr, false},       {16, 1, _T("H.16.0"), false},
                 {16, 2, _T("Z.54.10"), false}, {16, 2, _T("Z.54.11"), true},
                 {16, 3, _T("Z.54.10"), true},  {17, 0, _T("H.17.0"), true},
                 {18, 0, nullptr, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ovstretch::acceptsRelease(c.major, c.minor, c.vernum), c.accepted)
            << c.major << "." << c.minor;
}

} // namespace
