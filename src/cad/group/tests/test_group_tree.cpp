/* Tests of the plant group tree: children by type, parent and root, making children and
 * roots, and the container group that follows the tree's members. */
#include <string>

#include "group_test_util.h"
#include "ov_dwgdata.h"

namespace {

using cadtest::narrow;

// Four groups: pipe and valve each with one more member (x1, x2), and flange and bolt with their
// master alone. bolt has type VALVE, so two groups share that type. The "K3" code makes the
// container names read "OV_CN_K3_<code>".
struct TreeFixture : cadtest::GroupFixture {
    ads_name m1, m2, m3, m4, x1, x2;
    ov_GroupId *pipe = nullptr, *valve = nullptr, *flange = nullptr, *bolt = nullptr;
    void SetUp() override {
        cadtest::GroupFixture::SetUp();
        ov_DwgIdCode_set(nullptr, _T("K3"));
        pipe = makeGroup(_T("OV_K3_1"), _T("PIPE"), m1, {&x1});
        valve = makeGroup(_T("OV_K3_2"), _T("VALVE"), m2, {&x2});
        flange = makeGroup(_T("OV_K3_3"), _T("FLANGE"), m3);
        bolt = makeGroup(_T("OV_K3_4"), _T("VALVE"), m4);
    }
    void TearDown() override {
        for (ov_GroupId* group : {pipe, valve, flange, bolt})
            ov_Group_destroyId(group);
        cadtest::GroupFixture::TearDown();
    }
    // The group ids handed out by the getters are destroyed here by default. Passing false keeps
    // one that the test still needs.
    static std::string name(ov_GroupId* group, bool destroy = true) {
        TCHAR text[OV_GROUP_NAME_MAX + 1];
        std::string out = group && ov_AcGroup_getName(text, OV_GROUP_NAME_MAX + 1, group)
                              ? narrow(text)
                              : "<none>";
        if (destroy)
            ov_Group_destroyId(group);
        return out;
    }
    /* The number of the container's members, or "<none>". */
    static std::string members(ov_GroupId* container) {
        AcDbObjectId id;
        AcDbGroup* group = nullptr;
        if (!ov_Group_getAcDbObjectId(&id, container) ||
            acdbOpenObject(group, id, AcDb::kForRead) != Acad::eOk)
            return "<none>";
        AcDbObjectIdArray ids;
        group->allEntityIds(ids);
        group->close();
        return std::to_string(ids.length());
    }
};

TEST_F(TreeFixture, MakeChildBuildsTheContainerAndTheLinks) {
    // The first child makes a container, named with code 0 in this drawing. It holds m1, x1, m2
    // and x2, which is 4 members, and its own record carries only GN.
    ASSERT_EQ(ov_AcGroup_makeChild(valve, pipe, 0), 1);
    ov_GroupId* container = ov_Group_getContainerGroup(pipe);
    ASSERT_NE(container, nullptr);
    TCHAR text[OV_GROUP_TYPE_MAX + 1];
    ASSERT_EQ(ov_AcGroup_getName(text, OV_GROUP_NAME_MAX + 1, container), 1);
    EXPECT_EQ(narrow(text), "OV_CN_K3_0");
    ASSERT_EQ(ov_AcGroup_getType(text, OV_GROUP_TYPE_MAX + 1, container), 1);
    EXPECT_EQ(narrow(text), "OV_CONTAINER");
    EXPECT_EQ(ov_AcGroup_isSelectable(container), 1);
    EXPECT_EQ(members(container), "4");
    EXPECT_EQ(record(container->entityName), "GN:C(OV_CN_K3_0)");
    // The parent's master gains the container and the child, and the child's master gains the
    // parent and the same container.
    EXPECT_EQ(record(m1), "MT:C(MS) GN:C(OV_K3_1) CN:C(OV_CN_K3_0) CH:C(OV_K3_2)");
    EXPECT_EQ(record(m2), "MT:C(MS) GN:C(OV_K3_2) PR:C(OV_K3_1) CN:C(OV_CN_K3_0)");
    EXPECT_EQ(name(ov_AcGroup_getParentGroup(valve)), "OV_K3_1");
    EXPECT_EQ(ov_AcGroup_isARootGroup(valve), 0);
    EXPECT_EQ(ov_AcGroup_isARootGroup(pipe), 1);
    // To the present parent: nothing to do. Under itself: code 4.
    EXPECT_EQ(ov_AcGroup_makeChild(valve, pipe, 0), 1);
    // Making a group its own child answers 0.
    EXPECT_EQ(ov_AcGroup_makeChild(pipe, pipe, 0), 0);
    EXPECT_NE(errors().find("Parent and child groups are the same"), std::string::npos);
    // A grandchild comes into the same container; the root is found from it.
    ASSERT_EQ(ov_AcGroup_makeChild(flange, valve, 0), 1);
    // flange brings only its master m3, so the count goes from 4 to 5. The root is reached from
    // flange through valve to pipe.
    EXPECT_EQ(members(container), "5");
    EXPECT_EQ(name(ov_AcGroup_getRootGroup(flange)), "OV_K3_1");
    ov_Group_destroyId(container);
}

TEST_F(TreeFixture, ChildrenAreCountedAndTakenByType) {
    for (ov_GroupId* child : {valve, flange, bolt})
        ASSERT_EQ(ov_AcGroup_makeChild(child, pipe, 0), 1);
    // The type "valve" matches both valve and bolt, whose type is VALVE, so the match ignores
    // case.
    EXPECT_EQ(ov_AcGroup_getNumChildren(pipe, nullptr), 3);
    EXPECT_EQ(ov_AcGroup_getNumChildren(pipe, _T("*")), 3);
    EXPECT_EQ(ov_AcGroup_getNumChildren(pipe, _T("valve")), 2);
    // The index starts at 0 and follows the order the children were added: valve, flange, bolt. So
    // index 1 is flange, and index 1 among the VALVE children is bolt.
    EXPECT_EQ(name(ov_AcGroup_getNthChild(pipe, nullptr, 1)), "OV_K3_3");
    EXPECT_EQ(name(ov_AcGroup_getNthChild(pipe, _T("VALVE"), 1)), "OV_K3_4");
    EXPECT_EQ(ov_AcGroup_getNthChild(pipe, _T("VALVE"), 2), nullptr);
    EXPECT_EQ(ov_AcGroup_getNthChild(pipe, nullptr, -1), nullptr);
    // A null group has no children, reads as a root, and queues the "No group id specified"
    // message.
    EXPECT_EQ(ov_AcGroup_getNumChildren(nullptr, nullptr), 0);
    EXPECT_EQ(ov_AcGroup_isARootGroup(nullptr), 1);
    EXPECT_NE(errors().find("No group id specified"), std::string::npos);
}

TEST_F(TreeFixture, MakeChildAloneHandsTheChildrenToTheOldParent) {
    ASSERT_EQ(ov_AcGroup_makeChild(valve, pipe, 0), 1);
    ASSERT_EQ(ov_AcGroup_makeChild(flange, valve, 0), 1);
    ASSERT_EQ(ov_AcGroup_makeChild(bolt, valve, 0), 1);
    // valve moves under flange alone: its children go to pipe, flange among them.
    ov_GroupId* other = nullptr;
    ads_name m5;
    other = makeGroup(_T("OV_K3_5"), nullptr, m5);
    ASSERT_EQ(ov_AcGroup_makeChild(other, pipe, 0), 1);
    // With the third argument 1, valve moves under other without its children.
    ASSERT_EQ(ov_AcGroup_makeChild(valve, other, 1), 1);
    EXPECT_EQ(name(ov_AcGroup_getParentGroup(flange)), "OV_K3_1");
    EXPECT_EQ(name(ov_AcGroup_getParentGroup(bolt)), "OV_K3_1");
    EXPECT_EQ(name(ov_AcGroup_getParentGroup(valve)), "OV_K3_5");
    EXPECT_EQ(ov_AcGroup_getNumChildren(valve, nullptr), 0);
    // pipe now holds other, flange and bolt; valve has left it for other.
    EXPECT_EQ(ov_AcGroup_getNumChildren(pipe, nullptr), 3);
    ov_Group_destroyId(other);
}

TEST_F(TreeFixture, MakeRootTakesTheSubtreeIntoANewContainer) {
    ASSERT_EQ(ov_AcGroup_makeChild(valve, pipe, 0), 1);
    ASSERT_EQ(ov_AcGroup_makeChild(flange, valve, 0), 1);
    ASSERT_EQ(ov_AcGroup_makeChild(bolt, pipe, 0), 1);
    ov_GroupId* old = ov_Group_getContainerGroup(pipe);
    // The container holds m1, x1, m2, x2, m3 and m4.
    EXPECT_EQ(members(old), "6");
    EXPECT_EQ(ov_AcGroup_makeRootGroup(pipe, 0), 1); // already a root
    // valve takes its subtree, m2, x2 and m3, into a new container. That leaves m1, x1 and m4 in
    // the old one, and leaves pipe with bolt as its only child.
    ASSERT_EQ(ov_AcGroup_makeRootGroup(valve, 0), 1);
    EXPECT_EQ(ov_AcGroup_isARootGroup(valve), 1);
    EXPECT_EQ(members(old), "3");
    ov_GroupId* fresh = ov_Group_getContainerGroup(valve);
    EXPECT_EQ(members(fresh), "3");
    EXPECT_EQ(name(ov_Group_getContainerGroup(flange)), name(fresh, false));
    EXPECT_EQ(ov_AcGroup_getNumChildren(pipe, nullptr), 1);
    // A leaf made a root leaves the container without getting one; the last members
    // leaving a container erase it.
    ASSERT_EQ(ov_AcGroup_makeRootGroup(bolt, 0), 1);
    EXPECT_EQ(ov_Group_getContainerGroup(bolt), nullptr);
    EXPECT_EQ(members(old), "2");
    // Removing pipe takes the last members, m1 and x1, and that erases the old container.
    ASSERT_EQ(ov_Group_removeFromContainerGroup(old, pipe), 1);
    EXPECT_EQ(ov_AcGroup_isErased(old, 0), 1);
    ov_Group_destroyId(old);
    ov_Group_destroyId(fresh);
}

TEST_F(TreeFixture, CircularParentsEndTheRootWalk) {
    ov_Group_setParentGroupReference(pipe, _T("OV_K3_2"), 1);
    ov_Group_setParentGroupReference(valve, _T("OV_K3_1"), 1);
    // pipe and valve name each other as parent, so the walk gives no root instead of looping.
    EXPECT_EQ(ov_AcGroup_getRootGroup(pipe), nullptr);
    ov_Group_setParentGroupReference(flange, _T("OV_K3_9"), 1);
    // A parent name that matches no group also ends the walk with no root.
    EXPECT_EQ(ov_AcGroup_getRootGroup(flange), nullptr);
}

TEST_F(TreeFixture, CircularChildLinksAreWalkedOnce) {
    // A damaged drawing: pipe and valve name each other as child and parent.
    ASSERT_EQ(ov_AcGroup_makeChild(valve, pipe, 0), 1);
    ASSERT_EQ(ov_Group_addChildGroupReference(valve, _T("OV_K3_1"), 1), 1);
    ASSERT_EQ(ov_Group_setParentGroupReference(pipe, _T("OV_K3_2"), 1), 1);

    ov_CADObjIdList* list = ov_AcGroup_getMemberList(pipe, nullptr, nullptr, 0, 1);
    // Each entity of the circle is listed once, even though the child links lead back to pipe.
    EXPECT_EQ(ov_CADObjIdList_length(list), 4); // m1, x1, m2, x2 once each
    ov_CADObjIdList_destroy(list);
    ov_CADObjId* outside = ov_CADObjId_fromADSEname(m3);
    EXPECT_EQ(ov_AcGroup_isAMemberOf(outside, valve, 0), 0);
    ov_CADObjId_destroy(outside);
    // The walks over the circle end and find neither m3 in valve nor flange under pipe.
    EXPECT_EQ(ov_Group_isAChildOf(flange, pipe, 0), 0);

    // Deleting the tree takes each group once and leaves no group of the circle.
    ov_GroupId* doomed = ov_Group_dupId(pipe);
    EXPECT_EQ(ov_AcGroup_deleteAll(doomed, nullptr, 0, 0), 1);
    for (const TCHAR* gone : {_T("OV_K3_1"), _T("OV_K3_2")}) {
        // A name may now find no group, or find one that reads as erased. Either answer passes.
        ov_GroupId* found = ov_Group_getId(gone);
        EXPECT_TRUE(found == nullptr || ov_AcGroup_isErased(found, 0)) << narrow(gone);
        ov_Group_destroyId(found);
    }
}

} // namespace
