/* Tests of the selection service: components of plant groups picked by the user or by
 * constraints, handed back as component-id lists. */
#include "db_dictionary.h"
#include "services_fixture.h"

namespace {

/* The groups of a component-id list as "name@x,y,z" with the transform's origin. */
std::vector<std::string> componentsOf(void* list) {
    // Tests the selection service module loaded into the service fixture, calling its functions by
    // name through sel and reading the component-id lists it returns as StubList items of
    // StubComponent records. SetUp saves a working drawing and adds three groups to its group
    // dictionary. select creates a selection from selection data, turns its list into
    // "group@x,y,z" strings, then destroys the list, its items and the selection. Constraints pick
    // groups by drawing path and name pattern without asking anyone, while a selection left
    // interactive takes its answer from the answerer.
    std::vector<std::string> components;
    // A null list gives an empty vector, which is what the tests expect when nothing is picked.
    if (list == nullptr)
        return components;
    for (void* item : static_cast<StubList*>(list)->items) {
        auto* component = static_cast<StubComponent*>(item);
        char origin[64];
        // Elements 3, 7 and 11 of transform are taken as the origin's x, y and z; every group here
        // sits at 0,0,0.
        snprintf(origin, sizeof origin, "@%g,%g,%g", component->transform[3],
                 component->transform[7], component->transform[11]);
        components.push_back(ov::os::toDisk(component->group) + origin);
    }
    return components;
}

} // namespace

class SelectionTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        ASSERT_TRUE(load(OV_SELECT_MODULE));
        path = saveWorking("plant.dwg");
        AcDbDictionary* groups = nullptr;
        ASSERT_EQ(database->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
        // OV_ANNOT1 does not match the OV_P1_* pattern used below, so it shows whether the pattern
        // filters.
        for (const TCHAR* name : {_T("OV_P1_A"), _T("OV_P1_B"), _T("OV_ANNOT1")}) {
            AcDbObjectId id;
            auto* group = new AcDbGroup(_T(""), true);
            // Each group is closed after setAt adds it under its name, and the dictionary is
            // closed after the loop.
            ASSERT_EQ(groups->setAt(name, group, id), Acad::eOk);
            group->close();
        }
        groups->close();
    }
    template <typename Function> Function sel(const char* name) {
        return symbol<Function>(OV_SELECT_NAME, name);
    }
    /* Makes a selection of the data and answers its components. */
    std::vector<std::string> select(void* data) {
        void* selection = sel<void* (*)(void*)>("ov_Selection_create")(data);
        EXPECT_NE(selection, nullptr);
        void* list = sel<void* (*)(void*)>("ov_Selection_getComponentIDList")(selection);
        std::vector<std::string> components = componentsOf(list);
        // The list is destroyed through ov_LnkList_destroy from the first stub module, with a
        // callback that frees each item's transform and group and then the item itself with free.
        if (list != nullptr)
            reinterpret_cast<int (*)(ov_LnkList*, void (*)(void*))>(GetProcAddress(
                stubs[0], "ov_LnkList_destroy"))(static_cast<ov_LnkList*>(list), [](void* item) {
                auto* component = static_cast<StubComponent*>(item);
                free(component->transform);
                free(component->group);
                free(component);
            });
        // The selection is destroyed only after its list has been read and destroyed.
        sel<void (*)(void*)>("ov_Selection_destroy")(selection);
        return components;
    }
    ov::os::tstring path;
};

TEST_F(SelectionTest, ConstraintsPickTheGroupsOfTheirDrawings) {
    void* data = sel<void* (*)(int)>("ov_SelectionData_create")(0);
    ASSERT_NE(data, nullptr);
    // With interactive off nobody is asked, which the transcript check below confirms.
    EXPECT_EQ(sel<int (*)(void*, int)>("ov_SelectionData_setInteractive")(data, 0), 1);
    StubList types;
    TCHAR piping[] = _T("PIPING");
    types.items = {piping};
    EXPECT_EQ(sel<int (*)(void*, void*)>("ov_SelectionData_setTableTypes")(data, &types), 1);
    auto addConstraint =
        sel<int (*)(void*, const TCHAR*, const TCHAR*)>("ov_SelectionData_addDocumentConstraints");
    EXPECT_EQ(addConstraint(data, _T("X:\\elsewhere.dwg"), _T("*")), 1); /* no such drawing */
    // A constraint on a drawing that does not exist picks nothing.
    EXPECT_EQ(select(data), std::vector<std::string>());
    // The pattern picks the two P1 groups of the saved drawing, in the order they were created,
    // and leaves OV_ANNOT1 out.
    EXPECT_EQ(addConstraint(data, path.c_str(), _T("OV_P1_*")), 1);
    EXPECT_EQ(select(data), std::vector<std::string>({"OV_P1_A@0,0,0", "OV_P1_B@0,0,0"}));
    EXPECT_TRUE(ov::os::transcript().empty()); /* nobody was asked */
    sel<void (*)(void*)>("ov_SelectionData_destroy")(data);
    /* gone data makes nothing */
    EXPECT_EQ(sel<void* (*)(void*)>("ov_Selection_create")(data), nullptr);
    // Setting a domain on destroyed data also answers 0.
    EXPECT_EQ(sel<int (*)(void*, int)>("ov_SelectionData_setDomain")(data, 1), 0);
}

TEST_F(SelectionTest, TheUserPicksThroughTheAnswerer) {
    void* data = sel<void* (*)(int)>("ov_SelectionData_create")(0);
    sel<int (*)(void*, const TCHAR*)>("ov_SelectionData_setCaption")(
        data, _T("Component Update Selection"));
    // The queued answer names the group the user picks.
    ov::os::addAnswer(_T("OV_P1_B"));
    EXPECT_EQ(select(data), std::vector<std::string>({"OV_P1_B@0,0,0"}));
    ov::os::addAnswer(_T("")); /* the user picks nothing */
    EXPECT_EQ(select(data), std::vector<std::string>());
    // Two questions were recorded, one for each select call.
    ASSERT_EQ(ov::os::transcript().size(), 2u);
    EXPECT_EQ(ov::os::transcript()[0].question.kind, _T("selection"));
    EXPECT_EQ(ov::os::transcript()[0].question.caption, _T("Component Update Selection"));
    sel<void (*)(void*)>("ov_SelectionData_destroy")(data);
}
