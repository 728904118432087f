/* Tests of the plant groups of copies in one process: a member copied without its group's
 * master belongs to no plant group, so its copy loses the group and sub-group records it
 * brought along, while the member and its group keep theirs. (Copies of a whole group
 * becoming a group of their own are tested with the plant example.) */
#include <gtest/gtest.h>

#include "custui_module.h"
#include "db_database.h"
#include "db_dictionary.h"
#include "db_line.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "os_text.h"
#include "ov_group.h"
#include "rx_host.h"

/* A drawing with the group applications registered. */
struct GroupCopies : ::testing::Test {
    void SetUp() override {
        database = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(database);
        acdbRegApp(OV_GROUP_APP);
        acdbRegApp(OV_SUBGROUP_APP);
    }
    void TearDown() override {
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        delete database;
    }
    AcDbObjectId line(double y) {
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        auto* made = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(10, y, 0));
        EXPECT_EQ(space->appendAcDbEntity(id, made), Acad::eOk);
        made->close();
        space->close();
        return id;
    }
    static ov::os::tstring handle(AcDbObjectId id) {
        TCHAR text[17] = {0};
        id.handle().getIntoAsciiBuffer(text, 17);
        return text;
    }
    /* Sets the object's extended data to the list (released here). */
    static void setData(AcDbObjectId id, resbuf* data) {
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(object->setXData(data), Acad::eOk);
        object->close();
        acutRelRb(data);
    }
    /* True when the object carries data of the application. */
    static bool carries(AcDbObjectId id, const TCHAR* app) {
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenObject(object, id, AcDb::kForRead), Acad::eOk);
        resbuf* data = object->xData(app);
        object->close();
        bool found = data != nullptr && data->rbnext != nullptr;
        acutRelRb(data);
        return found;
    }
    AcDbDatabase* database = nullptr;
};

namespace {

/* A field of the record: '{', name, value, '}'. */
resbuf* field(const TCHAR* name, int code, const TCHAR* value, resbuf* next) {
    resbuf* open = acutBuildList(1002, _T("{"), 1000, name, code, value, 1002, _T("}"), 0);
    resbuf* last = open;
    while (last->rbnext)
        last = last->rbnext;
    last->rbnext = next;
    return open;
}

} // namespace

TEST_F(GroupCopies, AMemberCopiedWithoutItsMasterLeavesTheGroupRecords) {
    const AcDbObjectId master = line(0), member = line(5);
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(database->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    auto* group = new AcDbGroup(_T("PIPE"), true);
    AcDbObjectId groupId;
    ASSERT_EQ(groups->setAt(_T("OV_X"), group, groupId), Acad::eOk);
    group->append(master);
    group->append(member);
    group->close();
    groups->close();
    const ov::os::tstring text = handle(master);
    resbuf* head = acutBuildList(1001, OV_GROUP_APP, 0);
    head->rbnext = field(_T("GN"), 1000, _T("OV_X"), field(_T("MN"), 1000, text.c_str(), nullptr));
    setData(groupId, head);
    head = acutBuildList(1001, OV_GROUP_APP, 0);
    head->rbnext = field(_T("MT"), 1000, _T("MS"), field(_T("GN"), 1000, _T("OV_X"), nullptr));
    setData(master, head);
    head = acutBuildList(1001, OV_GROUP_APP, 0);
    head->rbnext = field(_T("MT"), 1000, _T("MM"), field(_T("MN"), 1005, text.c_str(), nullptr));
    setData(member, head);
    setData(member, acutBuildList(1001, OV_SUBGROUP_APP, 1002, _T("{"), 1000, _T("PARTS"), 1000,
                                  _T(""), 1002, _T("}"), 0));
    // The member copied alone, as COPY makes it.
    AcDbEntity* source = nullptr;
    ASSERT_EQ(acdbOpenObject(source, member, AcDb::kForRead), Acad::eOk);
    auto* made = AcDbEntity::cast(source->clone());
    source->close();
    ASSERT_NE(made, nullptr);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId copy;
    ASSERT_EQ(space->appendAcDbEntity(copy, made), Acad::eOk);
    made->close();
    space->close();
    AcDbIdMapping mapping(AcDb::kDcCopy, database, database);
    mapping.assign(AcDbIdPair(member, copy, true));
    ASSERT_TRUE(carries(copy, OV_GROUP_APP));

    ov_CustUi_regroupCopies(mapping);
    EXPECT_FALSE(carries(copy, OV_GROUP_APP));
    EXPECT_FALSE(carries(copy, OV_SUBGROUP_APP));
    EXPECT_TRUE(carries(member, OV_GROUP_APP));
    EXPECT_TRUE(carries(member, OV_SUBGROUP_APP));
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, copy), Acad::eOk);
    EXPECT_EQ(ov_Group_getFromEntityName(name, 0), nullptr);
    ASSERT_EQ(acdbGetAdsName(name, member), Acad::eOk);
    ov_GroupId* found = ov_Group_getFromEntityName(name, 0);
    AcDbObjectId foundId;
    EXPECT_TRUE(found && ov_Group_getAcDbObjectId(&foundId, found) && foundId == groupId);
    ov_Group_destroyId(found);
}
