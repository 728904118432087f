/* Tests of the plant group record: field references on entities and groups, bounded reads,
 * name, type and selectability, the references between groups, sub-groups, the erased
 * tests, the purges, and the record as an outside DXF reader sees it. */
#include <string>

#include "group_test_util.h"
#include "host_script.h"

namespace {

using cadtest::GroupFixture;
using cadtest::narrow;

// A second add of "OV_K3_2" still answers 1 but leaves a single CH field. The group object carries
// GN, GT and the master's handle in a text MN field. The master carries MT "MS", GN and the same
// child fields.
TEST_F(GroupFixture, ChildReferencesAreAddedOnceAndRemovedByValue) {
    ads_name master;
    ov_GroupId* group = makeGroup(_T("OV_K3_1"), _T("PIPE"), master);
    EXPECT_EQ(ov_Group_addChildGroupReference(group, _T("OV_K3_2"), 1), 1);
    EXPECT_EQ(ov_Group_addChildGroupReference(group, _T("OV_K3_2"), 1), 1);
    EXPECT_EQ(record(group->entityName), "GN:C(OV_K3_1) GT:C(PIPE) MN:C(" +
                                             narrow(ov_Ename_toHandle(master)) + ") CH:C(OV_K3_2)");
    EXPECT_EQ(ov_Group_addChildGroupReference(group, _T("OV_K3_3"), 1), 1);
    // With two children, CH becomes a V list holding one CH field per child.
    EXPECT_EQ(record(master), "MT:C(MS) GN:C(OV_K3_1) CH:V[CH:C(OV_K3_2) CH:C(OV_K3_3)]");
    // The returned field list belongs to the caller, who destroys it.
    ov_FldList* children = ov_Group_getXDataFld(group, 0, OV_GROUP_FLD_CHILDREN);
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(cadtest::describe(children), "CH:C(OV_K3_2) CH:C(OV_K3_3)");
    ov_FldList_destroy(children);
    // Removing one of two children turns the V list back into a single CH field. Removing a name
    // that is not present answers 0.
    EXPECT_EQ(ov_Group_removeChildGroupReference(group, _T("OV_K3_2")), 1);
    EXPECT_EQ(record(master), "MT:C(MS) GN:C(OV_K3_1) CH:C(OV_K3_3)");
    EXPECT_EQ(ov_Group_removeChildGroupReference(group, _T("OV_K3_9")), 0);
    // Deleting the CH field as a whole takes every child reference at once.
    EXPECT_EQ(ov_Group_delCharFieldReference(group, 0, 1, OV_GROUP_FLD_CHILDREN, nullptr, 0), 1);
    EXPECT_EQ(record(master), "MT:C(MS) GN:C(OV_K3_1)");
    // Parent and container replace; removing them leaves the rest.
    EXPECT_EQ(ov_Group_setParentGroupReference(group, _T("OV_K3_0"), 1), 1);
    EXPECT_EQ(ov_Group_setContainerGroupReference(group, _T("OV_CN_K3_7"), 1), 1);
    // A second container replaces the first, so only "OV_CN_K3_8" remains.
    EXPECT_EQ(ov_Group_setContainerGroupReference(group, _T("OV_CN_K3_8"), 1), 1);
    EXPECT_EQ(record(master), "MT:C(MS) GN:C(OV_K3_1) PR:C(OV_K3_0) CN:C(OV_CN_K3_8)");
    EXPECT_EQ(ov_Group_removeParentGroupReference(group), 1);
    EXPECT_EQ(ov_Group_removeContainerGroupReference(group), 1);
    EXPECT_EQ(record(master), "MT:C(MS) GN:C(OV_K3_1)");
    ov_Group_destroyId(group);
}

TEST_F(GroupFixture, WritesRefuseNullAndErasedGroups) {
    ads_name master, member;
    ov_GroupId* group = makeGroup(_T("OV_K3_1"), nullptr, master, {&member});
    std::string before = record(group->entityName);
    // A null group, an empty field name or a null value is refused with 0.
    EXPECT_EQ(ov_Group_addCharFieldReference(nullptr, 0, 1, _T("CH"), _T("X"), 0), 0);
    EXPECT_EQ(ov_Group_addCharFieldReference(group, 0, 1, _T(""), _T("X"), 0), 0);
    EXPECT_EQ(ov_Ename_addCharFieldReference(master, _T("CH"), nullptr, 0), 0);
    erase(master);
    // Once only the master entity is erased, the check answers 0 when its second argument is 0,
    // and 1 when it is 1.
    EXPECT_EQ(ov_AcGroup_isErased(group, 0), 0);
    EXPECT_EQ(ov_AcGroup_isErased(group, 1), 1);
    // Writing to a group that reads as erased answers 0 and leaves the group object's record as it
    // was.
    EXPECT_EQ(ov_Group_addChildGroupReference(group, _T("OV_K3_2"), 1), 0);
    EXPECT_EQ(record(group->entityName), before);
    // A null group counts as erased.
    EXPECT_EQ(ov_AcGroup_isErased(nullptr, 1), 1);
    ov_Group_destroyId(group);
}

TEST_F(GroupFixture, ReadsAreBoundedByTheBuffer) {
    ads_name master, member;
    ov_GroupId* group = makeGroup(_T("OV_K3_1A"), nullptr, master, {&member});
    TCHAR buffer[64];
    EXPECT_EQ(ov_AcGroup_getName(buffer, 64, group), 1);
    EXPECT_EQ(narrow(buffer), "OV_K3_1A");
    TCHAR small[5] = {'x', 'x', 'x', 'x', 'x'};
    // The size counts the terminator. A size of 4 gives three characters, and small[4] keeps its
    // 'x'.
    EXPECT_EQ(ov_AcGroup_getName(small, 4, group), 1);
    EXPECT_EQ(narrow(small), "OV_");
    EXPECT_EQ(small[4], 'x');
    EXPECT_EQ(ov_AcGroup_getType(buffer, 64, group), 1);
    // A group made with a null type reads as "*". isTypeOf with a null type matches it, while
    // "PIPE" does not.
    EXPECT_EQ(narrow(buffer), "*");
    EXPECT_EQ(ov_Group_isTypeOf(group, nullptr), 1);
    EXPECT_EQ(ov_Group_isTypeOf(group, _T("PIPE")), 0);
    EXPECT_EQ(ov_Group_getNameFromDict(buffer, 64, group), 1);
    EXPECT_EQ(narrow(buffer), "OV_K3_1A");
    // Old name: none until set.
    EXPECT_EQ(ov_AcGroup_getOldName(buffer, 64, group), 0);
    EXPECT_EQ(narrow(buffer), "");
    EXPECT_EQ(ov_AcGroup_setOldName(group, _T("OV_K3_0")), 1);
    EXPECT_EQ(ov_AcGroup_getOldName(buffer, 64, group), 1);
    EXPECT_EQ(narrow(buffer), "OV_K3_0");
    // The member's MN is a handle field, the group object's a text field; same handle.
    std::string handle = narrow(ov_Ename_toHandle(master));
    EXPECT_EQ(record(member), "MT:C(MM) MN:H(" + handle + ")");
    EXPECT_EQ(ov_Group_getMasterHandle(buffer, 64, group), 1);
    EXPECT_EQ(narrow(buffer), handle);
    // Here a size of 2 gives the first two characters of the handle. A field the entity lacks
    // answers -2.
    EXPECT_EQ(ov_AcGroup_getCharFieldValFromEname(buffer, 2, _T("MN"), member), 1);
    EXPECT_EQ(narrow(buffer), handle.substr(0, 2));
    EXPECT_EQ(ov_AcGroup_getCharFieldValFromEname(buffer, 8, _T("XX"), member), -2);
    // The master's MT is "MS", while the member's own record gives "MM".
    EXPECT_EQ(ov_Group_getCharFieldValFromMaster(buffer, 8, _T("MT"), group), 1);
    EXPECT_EQ(narrow(buffer), "MS");
    // The xdata chain read from the member has to be released after use.
    resbuf* chain = ov_Xdata_getFromEnt(member, OV_GROUP_APP);
    EXPECT_EQ(ov_AcGroup_getCharFieldValFromXdataFlds(buffer, 8, _T("MT"), chain), 1);
    EXPECT_EQ(narrow(buffer), "MM");
    ov_ResBuf_release(chain);
    // A null group queues code 3 and answers an empty buffer.
    EXPECT_EQ(ov_AcGroup_getName(buffer, 64, nullptr), 0);
    EXPECT_EQ(narrow(buffer), "");
    // errors() gathers the messages the failing calls queued.
    EXPECT_NE(errors().find("No group id specified"), std::string::npos);
    ov_Group_destroyId(group);
}

TEST_F(GroupFixture, MasterIsFoundFromTheGroupAndFromItsMembers) {
    ads_name master, member, loose;
    ov_GroupId* group = makeGroup(_T("OV_K3_1"), nullptr, master, {&member});
    drawing.addLine(loose);
    ov_CADObjId memberId = {{member[0], member[1]}, nullptr, OV_CADOBJID_FROM_NAME};
    ov_CADObjId looseId = {{loose[0], loose[1]}, nullptr, OV_CADOBJID_FROM_NAME};
    // Both the 0 and the 1 setting of the second argument lead to the same master entity.
    for (int useMasterField : {0, 1}) {
        ov_CADObjId* found = ov_AcGroup_getMasterObjectX(group, useMasterField);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found->entityName[0] == master[0] && found->entityName[1] == master[1]);
        ov_CADObjId_destroy(found);
    }
    ov_CADObjId* fromMember = ov_AcGroup_getMasterFromMember(&memberId);
    ASSERT_NE(fromMember, nullptr);
    EXPECT_TRUE(fromMember->entityName[0] == master[0]);
    ov_CADObjId_destroy(fromMember);
    // A line in no group has no master.
    EXPECT_EQ(ov_AcGroup_getMasterFromMember(&looseId), nullptr);
    // MN naming no entity: no master, general code 9.
    ov_Group_setXdata(group, 1, nullptr, nullptr, _T("FFFF"));
    EXPECT_EQ(ov_AcGroup_getMasterObject(group), nullptr);
    EXPECT_NE(errors().find("Invalid entity name"), std::string::npos);
    ov_Group_destroyId(group);
}

TEST_F(GroupFixture, GroupWithoutRecordHasNoName) {
    ads_name master;
    ov_GroupId* group = makeGroup(_T("OV_K3_1"), nullptr, master);
    ov_XData_deleteFldList(group->entityName, OV_GROUP_APP);
    TCHAR buffer[32] = _T("stale");
    // getName reads the GN field of the record, not the dictionary. With the record deleted it
    // answers 0 and clears "stale".
    EXPECT_EQ(ov_AcGroup_getName(buffer, 32, group), 0);
    EXPECT_EQ(narrow(buffer), "");
    ov_Group_destroyId(group);
}

TEST_F(GroupFixture, SelectabilityAnswersTheStateBefore) {
    ads_name master;
    ov_GroupId* group = makeGroup(_T("OV_K3_1"), nullptr, master);
    EXPECT_EQ(ov_AcGroup_isSelectable(group), 1);
    // Each set answers the state before it. The first two calls answer 1, the first of them
    // leaving the group selectable and the second making it unselectable. The third call then
    // answers 0.
    EXPECT_EQ(ov_AcGroup_setSelectable(group, 1, 0), 1);
    EXPECT_EQ(ov_AcGroup_isSelectable(group), 1);
    EXPECT_EQ(ov_AcGroup_setSelectable(group, 0, 0), 1);
    EXPECT_EQ(ov_AcGroup_isSelectable(group), 0);
    EXPECT_EQ(ov_AcGroup_setSelectable(group, 0, 1), 0);
    // A null group answers 0.
    EXPECT_EQ(ov_AcGroup_setSelectable(nullptr, 0, 1), 0);
    ov_Group_destroyId(group);
}

TEST_F(GroupFixture, SubGroupFieldsAreRebuiltFromTheMembers) {
    ads_name master, a, b, c;
    ov_GroupId* group = makeGroup(_T("OV_K3_1"), nullptr, master, {&a, &b, &c});
    ov_CADObjId masterId = {{master[0], master[1]}, nullptr, OV_CADOBJID_FROM_NAME};
    EXPECT_EQ(ov_Group_setSubGroupRef(a, _T("flange")), 1);
    EXPECT_EQ(ov_Group_setSubGroupRef(b, _T("BOLT")), 1);
    EXPECT_EQ(ov_Group_setSubGroupRef(c, _T("FLANGE")), 1);
    EXPECT_EQ(ov_SubGroup_setMemberRef(&masterId, _T("OLD"), a), 1);
    // The rebuild works from the members' own sub-group names. "flange" and "FLANGE" merge into
    // one FLANGE list of a and c. The "OLD" entry set on the master for a does not survive.
    EXPECT_EQ(ov_Group_updateSubGroupRefs(group), 1);
    std::string ha = narrow(ov_Ename_toHandle(a)), hb = narrow(ov_Ename_toHandle(b)),
                hc = narrow(ov_Ename_toHandle(c));
    EXPECT_EQ(record(master, OV_SUBGROUP_APP),
              "FLANGE:V[FLANGE:H(" + ha + ") FLANGE:H(" + hc + ")] BOLT:H(" + hb + ")");
    TCHAR name[8];
    // The 8-character buffer holds "BOLT" and its terminator.
    EXPECT_EQ(ov_Group_enameGetSubGroupName(name, 8, b), 1);
    EXPECT_EQ(narrow(name), "BOLT");
    // b leaves its sub-group: the rebuilt master has no BOLT field.
    EXPECT_EQ(ov_SubGroup_removeMemberRef(&masterId, nullptr, b), 1);
    EXPECT_EQ(ov_Group_removeSubGroupRef(b), 1);
    EXPECT_EQ(ov_Group_enameGetSubGroupName(name, 8, b), 0);
    // b's entry is gone from both the master and b itself, so the rebuilt record keeps only the
    // FLANGE list.
    EXPECT_EQ(ov_Group_updateSubGroupRefs(group), 1);
    EXPECT_EQ(record(master, OV_SUBGROUP_APP),
              "FLANGE:V[FLANGE:H(" + ha + ") FLANGE:H(" + hc + ")]");
    ov_Group_destroyId(group);
}

TEST_F(GroupFixture, PurgesCollectFirstAndEraseAfterwards) {
    ads_name m1, m2, m3, user;
    ov_GroupId* intact = makeGroup(_T("OV_K3_1"), nullptr, m1);
    ov_GroupId* lost = makeGroup(_T("OV_K3_2"), nullptr, m2);
    ov_GroupId* lost2 = makeGroup(_T("OV_K3_3"), nullptr, m3);
    ov_GroupId* mine = makeGroup(_T("MINE"), nullptr, user);
    erase(m2);
    erase(m3);
    erase(user);
    // The purge erases the groups whose master entity was erased. "MINE" is kept even though its
    // only entity is erased too.
    EXPECT_EQ(ov_AcGroup_purge(), 1);
    EXPECT_EQ(ov_AcGroup_isErased(intact, 1), 0);
    EXPECT_EQ(ov_AcGroup_isErased(lost, 0), 1);
    EXPECT_EQ(ov_AcGroup_isErased(lost2, 0), 1);
    EXPECT_EQ(ov_AcGroup_isErased(mine, 0), 0);
    // The user's group is empty now; the empty purge takes it, not the intact one.
    EXPECT_EQ(ov_AcGroup_purgeAllEmptyGroups(), 1);
    EXPECT_EQ(ov_AcGroup_isErased(mine, 0), 1);
    EXPECT_EQ(ov_AcGroup_isErased(intact, 0), 0);
    for (ov_GroupId* group : {intact, lost, lost2, mine})
        ov_Group_destroyId(group);
}

TEST_F(GroupFixture, DxfReadersSeeTheRecordAndTheGroupDictionary) {
    ads_name master, member;
    ov_GroupId* group = makeGroup(_T("OV_K3_1"), _T("PIPE"), master, {&member});
    ov_Group_addChildGroupReference(group, _T("OV_K3_2"), 1);
    ov_Group_addChildGroupReference(group, _T("OV_K3_3"), 1);
    ov_Group_setParentGroupReference(group, _T("OV_K3_0"), 1);
    // The drawing is written to "groups.dxf" in the working directory, and the Python script reads
    // that file.
    ASSERT_EQ(drawing.db->dxfOut(_T("groups.dxf")), Acad::eOk);
    std::string out = cadtest::judged("group/tests/group_tags.py", {"groups.dxf"}, nullptr);
    // The master was made first, so its handle sorts first.
    std::string h = narrow(ov_Ename_toHandle(master)), hm = narrow(ov_Ename_toHandle(member));
    // In DXF the V list of children becomes one 1002 brace holding several 1000 values. The
    // member's handle field MN is written as 1005, whereas the group object's text MN is written
    // as 1000.
    EXPECT_EQ(out, "group OV_K3_1 PIPE selectable=1 members=" + h + "," + hm +
                       "\n"
                       "object 1002:{ 1000:GN 1000:OV_K3_1 1002:} 1002:{ 1000:GT 1000:PIPE 1002:} "
                       "1002:{ 1000:MN 1000:" +
                       h +
                       " 1002:} "
                       "1002:{ 1000:CH 1000:OV_K3_2 1000:OV_K3_3 1002:} "
                       "1002:{ 1000:PR 1000:OV_K3_0 1002:}\n" +
                       h +
                       " 1002:{ 1000:MT 1000:MS 1002:} 1002:{ 1000:GN 1000:OV_K3_1 1002:} "
                       "1002:{ 1000:CH 1000:OV_K3_2 1000:OV_K3_3 1002:} "
                       "1002:{ 1000:PR 1000:OV_K3_0 1002:}\n" +
                       hm + " 1002:{ 1000:MT 1000:MM 1002:} 1002:{ 1000:MN 1005:" + h +
                       " 1002:}\n");
    ov_Group_destroyId(group);
}

} // namespace
