/* Tests of the plant items of drawings: group names and loose entity handles by layer
 * filter, for one drawing and for a drawing with the drawings attached to it. */
#include <string>
#include <vector>

#include "group_test_util.h"
#include "host_script.h"
#include "ov_groupitem.h"

namespace {

using cadtest::readFile;
using cadtest::shown;

struct ItemsFixture : cadtest::GroupFixture {
    static std::string texts(ov_StrList* list) {
        if (list == nullptr)
            return "-";
        std::string out;
        for (int n = 0; n < ov_LnkList_length(list); ++n)
            out += (n ? " " : "") +
                   cadtest::narrow(static_cast<ov_StrListNode*>(ov_LnkList_getNth(list, n))->text);
        return out;
    }
};

struct FilterCase {
    const char* name;
    std::vector<ov_GroupItemFilterNode> nodes;
    int answer;
    const char* groups;
    const char* handles; /* labels of the loose entities, "-" for no list */
};

TEST_F(ItemsFixture, GroupsAndLooseEntitiesFollowTheLayerFilter) {
    ads_name master, member, looseA, looseB;
    ov_Group_destroyId(makeGroup(_T("OV_IT_1"), nullptr, master, {&member}));
    drawing.addLine(looseA);
    drawing.addLine(looseB);
    onLayer(master, _T("A"));
    onLayer(member, _T("B"));
    onLayer(looseA, _T("A"));
    onLayer(looseB, _T("B"));
    const std::string a = cadtest::narrow(ov_Ename_toHandle(looseA));
    const std::string b = cadtest::narrow(ov_Ename_toHandle(looseB));
    TCHAR layer[] = _T("LAYER"), color[] = _T("COLOR"), nameA[] = _T("a"), nameB[] = _T("B"),
          wild[] = _T("X*"), spare[] = _T("ANY");
    const std::vector<FilterCase> cases = {
        {"no filter", {}, 1, "OV_IT_1", "a b"},
        {"on A", {{layer, 17, nameA}, {spare, 13, spare}}, 1, "OV_IT_1", "a"},
        {"not on B", {{layer, 20, nameB}}, 1, "-", "a"},
        {"on nothing", {{layer, 17, wild}}, 0, "-", "-"},
        {"other key", {{color, 17, nameA}}, 0, "-", "-"},
    };
    for (const FilterCase& c : cases) {
        ov_LnkList* filter = ov_LnkList_create(nullptr);
        std::vector<ov_GroupItemFilterNode> nodes = c.nodes;
        for (ov_GroupItemFilterNode& node : nodes)
            ov_LnkList_insEnd(filter, &node);
        ov_StrList *groups = nullptr, *handles = nullptr;
        EXPECT_EQ(ov_GroupItemList_getFromDwgId(&groups, &handles, nullptr,
                                                c.nodes.empty() ? nullptr : filter, nullptr,
                                                nullptr),
                  c.answer)
            << c.name;
        EXPECT_EQ(texts(groups), c.groups) << c.name;
        // The loose entities by label: a on layer A, b on layer B.
        std::string want = c.handles;
        for (const auto& [label, handle] : {std::pair{"a", a}, std::pair{"b", b}})
            if (want.find(label) != std::string::npos)
                want.replace(want.find(label), 1, handle);
        EXPECT_EQ(texts(handles), want) << c.name;
        ov_StrList_destroy(groups);
        ov_StrList_destroy(handles);
        ov_LnkList_destroy(filter, nullptr);
    }
}

TEST(GroupItemsConsoleHost, ADrawingAndItsAttachedDrawingEachGetANode) {
    ASSERT_EQ(cadtest::runCadScript("group/tests/group_items.scr", "i.log",
                                    {"g_it_part.dwg", "g_it_host.dwg"}, 1),
              0)
        << readFile("i.log");
    const std::string log = readFile("i.log");
    const std::string loose = shown(log, "loose");
    ASSERT_EQ(loose.size(), 4u) << log;
    // The host's loose entities are its line and the reference of the attached drawing (1C,
    // after the attached drawing's block and that block's BLOCK and ENDBLK records); the
    // part's group holds two of its lines, the third is loose.
    EXPECT_EQ(shown(log, "items"), "(\"g_it_host.dwg: OV_IH_1 / " + loose.substr(1, 2) +
                                       " 1C\" \"g_it_part.dwg: OV_IP_1 / 19\")");
    EXPECT_EQ(shown(log, "unknown"), "nil");
}

} // namespace
