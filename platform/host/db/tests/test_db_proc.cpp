/* test_db_proc.cpp - entity names, handles, entity data lists and stepping through the
 * drawing. */
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "db_files.h"
#include "db_line.h"
#include "db_test_util.h"
#include "dxf_test_util.h"
#include "gs_view.h"

// An entity's id turns into an ads_name and back into the same id. A name whose second element was
// changed maps to no object and is refused with eInvalidInput. A null id gives eNullObjectId and
// no name.
TEST_F(DbTest, EntityNamesAndHandles) {
    AcDbObjectId id = addToModelSpace(new TestEntity);
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
    AcDbObjectId back;
    ASSERT_EQ(acdbGetObjectId(back, name), Acad::eOk);
    EXPECT_EQ(back, id);
    ads_name forged = {name[0], name[1] + 1};
    EXPECT_EQ(acdbGetObjectId(back, forged), Acad::eInvalidInput);
    EXPECT_EQ(acdbGetAdsName(name, AcDbObjectId()), Acad::eNullObjectId);

    // Seventeen TCHARs hold the sixteen hex digits a 64-bit handle can take, plus the terminator.
    TCHAR handle[17];
    id.handle().getIntoAsciiBuffer(handle);
    ads_name byHandle;
    ASSERT_EQ(acdbHandEnt(handle, byHandle), RTNORM);
    // The name is fetched again because the failed call with the null id may have written into it.
    // Comparing against it shows that acdbHandEnt gives the same name acdbGetAdsName gives.
    ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
    EXPECT_TRUE(acdbNameEqual(byHandle, name));
    // "FFFFF" is valid hex that no entity in this drawing holds, and "zz" is not hex at all. Both
    // fail with RTERROR, and the result is left nil.
    EXPECT_EQ(acdbHandEnt(_T("FFFFF"), byHandle), RTERROR);
    EXPECT_EQ(acdbHandEnt(_T("zz"), byHandle), RTERROR);
    EXPECT_TRUE(acdbNameNil(byHandle));
}

TEST_F(DbTest, EntityDataLists) {
    ASSERT_EQ(acdbRegApp(_T("OV_APP")), RTNORM);
    auto* entity = new TestEntity;
    entity->setColorIndex(1);
    AcDbObjectId id = addToModelSpace(entity);
    AcDbEntity* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    // Group 1001 opens OV_APP's xdata and 1070 carries the 16-bit integer 9. The trailing 0 ends
    // acutBuildList's arguments.
    resbuf* xdata = acutBuildList(1001, _T("OV_APP"), 1070, 9, 0);
    ASSERT_EQ(open->setXData(xdata), Acad::eOk);
    acutRelRb(xdata);
    open->close();

    ads_name name;
    acdbGetAdsName(name, id);
    TCHAR handle[17];
    id.handle().getIntoAsciiBuffer(handle);
    ads_name owner;
    acdbGetAdsName(owner, db->modelSpaceId());
    // Without an application list, acdbEntGet leaves the xdata out. The expected list therefore
    // ends with colour group 62, set to 1 by setColorIndex.
    resbuf* list = acdbEntGet(name);
    // A model-space entity lists its layout, "Model", after the entity part's marker.
    resbuf* expected = acutBuildList(-1, name, RTDXF0, _T("AcDbEntity"), 5, handle, 330, owner, 100,
                                     _T("AcDbEntity"), 410, _T("Model"), 8, _T("0"), 62, 1, 0);
    EXPECT_TRUE(acutRbListsEqual(list, expected));
    acutRelRb(list);
    // The application is asked for in lower case and its xdata still comes back, so application
    // names match without regard to case.
    resbuf* apps = acutBuildList(RTSTR, _T("ov_app"), 0);
    list = acdbEntGetX(name, apps);
    acutRelRb(apps);
    // The xdata part is linked onto the end of the expected list: the -3 marker, then OV_APP's
    // groups as they were set.
    resbuf* last = expected;
    while (last->rbnext != nullptr)
        last = last->rbnext;
    last->rbnext = acutBuildList(-3, _T(""), 1001, _T("OV_APP"), 1070, 9, 0);
    EXPECT_TRUE(acutRbListsEqual(list, expected));
    acutRelRb(list);
    // Releasing expected also frees the linked xdata tail, since acutRelRb follows the whole
    // chain.
    acutRelRb(expected);

    open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    open->erase();
    open->close();
    EXPECT_EQ(acdbEntGet(name), nullptr);
}

TEST_F(DbTest, SteppingThroughEntities) {
    ads_name name, next;
    // A null name asks for the first entity. In a drawing with no entities that fails, and so does
    // acdbEntLast.
    EXPECT_EQ(acdbEntNext(nullptr, next), RTERROR); // an empty drawing
    EXPECT_EQ(acdbEntLast(name), RTERROR);
    AcDbObjectId first = addToModelSpace(new TestEntity);
    AcDbObjectId second = addToModelSpace(new TestEntity);
    AcDbObjectId third = addToModelSpace(new TestEntity);
    AcDbEntity* entity = nullptr;
    // The middle one of three entities is erased, so the walk has to step over it.
    ASSERT_EQ(acdbOpenObject(entity, second, AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->close();
    AcDbObjectId seen;
    ASSERT_EQ(acdbEntNext(nullptr, next), RTNORM);
    acdbGetObjectId(seen, next);
    EXPECT_EQ(seen, first);
    // acdbNameSet copies next into name, so the following call steps on from the entity just seen.
    acdbNameSet(next, name);
    ASSERT_EQ(acdbEntNext(name, next), RTNORM);
    acdbGetObjectId(seen, next);
    EXPECT_EQ(seen, third); // the erased one is passed over
    acdbNameSet(next, name);
    EXPECT_EQ(acdbEntNext(name, next), RTERROR);
    ASSERT_EQ(acdbEntLast(name), RTNORM);
    acdbGetObjectId(seen, name);
    EXPECT_EQ(seen, third);
}

// Each step is looked up on its own: across gaps in the handles (within a run of handles and
// far beyond), past an erased entity, and on to an entity made during the walk.
TEST_F(DbTest, SteppingCrossesHandleGapsAndReachesEntitiesMadeOnTheWay) {
    // The handle seed is moved 100000 past the first entity's handle, so the next entity is given
    // a handle far beyond it, leaving a wide gap.
    const AcDbObjectId first = addToModelSpace(new TestEntity);
    db->setHandseed(AcDbHandle(first.handle().value() + 100000));
    const AcDbObjectId far = addToModelSpace(new TestEntity);
    const AcDbObjectId erased = addToModelSpace(new TestEntity);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, erased, AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->close();
    // A second, small gap: the next handle is 7 past the erased entity's, so the third is adjacent
    // to neither the erased one nor the far one.
    db->setHandseed(AcDbHandle(erased.handle().value() + 7));
    const AcDbObjectId third = addToModelSpace(new TestEntity);
    std::vector<AcDbObjectId> walked;
    ads_name name, next;
    // The loop starts from a null name and stops at the first status other than RTNORM. It leaves
    // name on the last entity walked.
    for (int status = acdbEntNext(nullptr, next); status == RTNORM;
         status = acdbEntNext(name, next)) {
        AcDbObjectId seen;
        acdbGetObjectId(seen, next);
        walked.push_back(seen);
        acdbNameSet(next, name);
    }
    EXPECT_EQ(walked, (std::vector<AcDbObjectId>{first, far, third}));
    // An entity made after the walk has ended is found by stepping again from the third, and it
    // becomes what acdbEntLast gives.
    const AcDbObjectId made = addToModelSpace(new TestEntity);
    ASSERT_EQ(acdbEntNext(name, next), RTNORM); // name is still the third's
    AcDbObjectId seen;
    acdbGetObjectId(seen, next);
    EXPECT_EQ(seen, made);
    ASSERT_EQ(acdbEntLast(name), RTNORM);
    acdbGetObjectId(seen, name);
    EXPECT_EQ(seen, made);
    // From the erased entity's name the walk goes on after it.
    acdbGetAdsName(name, erased);
    ASSERT_EQ(acdbEntNext(name, next), RTNORM);
    acdbGetObjectId(seen, next);
    EXPECT_EQ(seen, third);
}

// A drawing file may hold its handles in any order: the walk follows the handles' order.
TEST_F(DbTest, SteppingFollowsHandlesReadOutOfOrder) {
    // Taken as hex, the file holds 0xA000, 0x5000, 0x800 in that order. The walk is expected in
    // ascending order: 0x800, 0x5000, 0xA000.
    const char* const handles[] = {"A000", "5000", "800"}; // as the file holds them
    std::string entities;
    for (const char* handle : handles)
        entities += std::string("0 LINE 5 ") + handle + " 8 0 10 0 20 0 30 0 11 1 21 0 31 0 ";
    { std::ofstream("unordered_handles.dxf") << release2000File("", entities); }
    // The fixture's database is replaced by one read from the file alone. It is then made the
    // working database so that the ads-name calls act on it.
    delete db;
    db = new AcDbDatabase(false);
    ASSERT_EQ(db->dxfIn(_T("unordered_handles.dxf")), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(db);
    std::vector<std::string> walked;
    ads_name name, next;
    for (int status = acdbEntNext(nullptr, next); status == RTNORM;
         status = acdbEntNext(name, next)) {
        AcDbObjectId seen;
        acdbGetObjectId(seen, next);
        TCHAR text[17];
        seen.handle().getIntoAsciiBuffer(text);
        walked.push_back(ov::os::toDisk(text));
        acdbNameSet(next, name);
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"800", "5000", "A000"}));
    ASSERT_EQ(acdbEntLast(name), RTNORM);
    AcDbObjectId last;
    acdbGetObjectId(last, name);
    // acdbEntLast gives the highest handle, 0xA000, even though the file held it first.
    EXPECT_EQ(last.handle().value(), 0xA000u);
}

TEST_F(DbTest, SteppingEntersSubEntitiesButLastTakesMainOnes) {
    AcDbObjectId main = addToModelSpace(new TestEntity);
    auto* vertex = new TestEntity; // owned by the main entity, as a polyline owns vertices
    AcDbObjectId vertexId;
    // The vertex is added to the database but to no block, then given the main entity as owner.
    // Only that ownership ties it into the drawing.
    ASSERT_EQ(db->addAcDbObject(vertexId, vertex), Acad::eOk);
    vertex->setOwnerId(main);
    vertex->close();
    ads_name name, next;
    acdbGetAdsName(name, main);
    // Stepping from the main entity goes into its owned vertex. acdbEntLast still reports the main
    // entity, not the vertex made after it.
    ASSERT_EQ(acdbEntNext(name, next), RTNORM);
    AcDbObjectId seen;
    acdbGetObjectId(seen, next);
    EXPECT_EQ(seen, vertexId);
    ASSERT_EQ(acdbEntLast(name), RTNORM);
    acdbGetObjectId(seen, name);
    EXPECT_EQ(seen, main);
    // A name of another database is refused.
    AcDbDatabase other;
    ads_name foreign;
    // The name is of a record in a second database, so stepping from it fails.
    acdbGetAdsName(foreign, other.modelSpaceId());
    EXPECT_EQ(acdbEntNext(foreign, next), RTERROR);
}

TEST_F(DbTest, GraphicsRecordedModifiedAreRedrawnWhenClosed) {
    ovgs_resetViews();
    AcDbObjectId id = addToModelSpace(new TestEntity);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    // While the entity is open, the call only sets its flag. The database model lists the id once
    // the entity closes.
    entity->recordGraphicsModified();
    EXPECT_TRUE(entity->isModifiedGraphics());
    EXPECT_TRUE(acgsGetGsManager()->getDBModel()->graphicsModified().empty());
    entity->close();
    EXPECT_EQ(acgsGetGsManager()->getDBModel()->graphicsModified(),
              std::vector<std::intptr_t>{id.asOldId()});
    // Taken back before closing: nothing is redrawn.
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    entity->recordGraphicsModified();
    // recordGraphicsModified(false) clears the flag again, so this close adds nothing and the list
    // still holds the single id from before.
    entity->recordGraphicsModified(false);
    entity->close();
    EXPECT_EQ(acgsGetGsManager()->getDBModel()->graphicsModified().size(), 1u);
}

TEST_F(DbTest, SaveAs2000WritesADrawingThatReadsBack) {
    addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 3)));
    // Any earlier file is removed first, so the read below can only find what this save wrote.
    std::remove("saveas2000.dwg");
    EXPECT_EQ(acdbSaveAs2000(db, _T("saveas2000.dwg")), Acad::eOk);
    EXPECT_EQ(acdbSaveAs2000(nullptr, _T("saveas2000.dwg")), Acad::eInvalidInput);
    AcDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(_T("saveas2000.dwg")), Acad::eOk);
    AcDbObjectIdArray ids;
    read.getAllObjectIds(ids);
    int lines = 0;
    // Every object id in the read drawing is checked by class; exactly one, the line added before
    // saving, is an AcDbLine.
    for (int i = 0; i < ids.length(); ++i)
        lines += ids[i].objectClass() == AcDbLine::desc() ? 1 : 0;
    EXPECT_EQ(lines, 1);
}
