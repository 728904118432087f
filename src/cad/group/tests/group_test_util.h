/* group_test_util.h - a drawing with plant groups laid out as creation leaves them, for the
 * tests of the group engine. */
#pragma once

#include <initializer_list>
#include <string>

#include "cad_test_util.h"
#include "db_database.h"
#include "ov_error.h"
#include "ov_group.h"
#include "ov_xdata.h"

namespace cadtest {

/* A drawing with plant groups laid out as creation leaves them. */
struct GroupFixture : cadtest::LispFixture {
    // Holds every entity the helpers add; its database supplies the group dictionary and the layer
    // table.
    cadtest::Drawing drawing;
    void SetUp() override {
        cadtest::LispFixture::SetUp();
        // Starts each test with an empty error queue, so errors() reports only what the test
        // itself caused.
        ov_Error_clearAll();
        // Both application names are registered before any xdata under them is written.
        acdbRegApp(OV_GROUP_APP);
        acdbRegApp(OV_SUBGROUP_APP);
    }
    void TearDown() override {
        // Drops errors a test left unread, so none reaches the next test.
        ov_Error_clearAll();
        cadtest::LispFixture::TearDown();
    }
    /* A group of the master and members, with the record of a new group; the caller
     * destroys the identifier. */
    ov_GroupId* makeGroup(const TCHAR* name, const TCHAR* type, ads_name master,
                          std::initializer_list<ads_name*> members = {}) {
        drawing.addLine(master);
        AcDbObjectIdArray ids;
        AcDbObjectId id;
        // The master's id goes first, so it leads the group's entity list ahead of the members in
        // their given order.
        acdbGetObjectId(id, master);
        ids.append(id);
        for (ads_name* member : members) {
            drawing.addLine(*member);
            acdbGetObjectId(id, *member);
            ids.append(id);
        }
        AcDbDictionary* dict = nullptr;
        EXPECT_EQ(drawing.db->getGroupDictionary(dict, AcDb::kForWrite), Acad::eOk);
        // A null type falls back to OV_GROUP_NO_TYPE, here and in the group's xdata below.
        auto* group = new AcDbGroup(type ? type : OV_GROUP_NO_TYPE);
        AcDbObjectId groupId;
        // The group enters the dictionary and gets its id before the entities are appended; that
        // id becomes the returned identifier.
        EXPECT_EQ(dict->setAt(name, group, groupId), Acad::eOk);
        dict->close();
        EXPECT_EQ(group->append(ids), Acad::eOk);
        group->close();
        ov_GroupId* result = ov_GroupId_fromAcDbObjectId(groupId);
        // The master's handle goes into the group's xdata and into every member's master field, so
        // the members point back at the master.
        std::basic_string<TCHAR> handle = ov_Ename_toHandle(master);
        EXPECT_EQ(
            ov_Group_setXdata(result, 1, name, type ? type : OV_GROUP_NO_TYPE, handle.c_str()), 1);
        // The master carries its role and the group name, and each member carries its role and the
        // master's handle.
        ov_Ename_setCharFieldReference(master, OV_GROUP_FLD_ROLE, OV_GROUP_ROLE_MASTER, 0,
                                       OV_GROUP_APP);
        ov_Ename_setCharFieldReference(master, OV_GROUP_FLD_NAME, name, 0, OV_GROUP_APP);
        for (ads_name* member : members) {
            ov_Ename_setCharFieldReference(*member, OV_GROUP_FLD_ROLE, OV_GROUP_ROLE_MEMBER, 0,
                                           OV_GROUP_APP);
            ov_Ename_setCharFieldReference(*member, OV_GROUP_FLD_MASTER, handle.c_str(), 1,
                                           OV_GROUP_APP);
        }
        return result;
    }
    /* Puts the entity on the layer, made when missing. */
    void onLayer(const ads_name ent, const TCHAR* layer) {
        AcDbLayerTable* layers = nullptr;
        ASSERT_EQ(drawing.db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
        // An existing layer is reused; only a missing name gets a new record.
        if (!layers->has(layer)) {
            auto* record = new AcDbLayerTableRecord;
            record->setName(layer);
            ASSERT_EQ(layers->add(record), Acad::eOk);
            record->close();
        }
        // The table is closed before the entity is opened and given the layer by name.
        layers->close();
        AcDbObjectId id;
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbGetObjectId(id, ent), Acad::eOk);
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
        entity->setLayer(layer);
        entity->close();
    }
    // Describes the entity's field list under app, or gives "-" when it has none, so a test can
    // check that a record is gone.
    static std::string record(const ads_name ent, const TCHAR* app = OV_GROUP_APP) {
        ov_FldList* list = ov_XData_getFldListAlways(ent, nullptr, app);
        std::string text = list ? cadtest::describe(list) : "-";
        ov_FldList_destroy(list);
        return text;
    }
    static void erase(const ads_name ent) {
        AcDbObjectId id;
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbGetObjectId(id, ent), Acad::eOk);
        // Opened for write, since erasing needs write access; the object is closed right after.
        ASSERT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForWrite), Acad::eOk);
        object->erase();
        object->close();
    }
    /* The texts of the queued errors, newest first. */
    static std::string errors() {
        std::string out;
        // The printed buffer is emptied first so only this output is returned, and the queue is
        // cleared afterwards, so a second call answers an empty string.
        cadtest::printed().clear();
        ov_Error_outputAll(OV_ERROR_OUT_CMDLINE);
        out = cadtest::printed();
        ov_Error_clearAll();
        return out;
    }
};

} // namespace cadtest
