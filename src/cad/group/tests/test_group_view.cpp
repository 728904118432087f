/* Tests of where plant groups are and what they are called: placements of attached
 * drawings, group extents, highlight and zoom, and the renaming of groups that carry
 * another drawing's code. */
#include <cmath>
#include <string>
#include <vector>

#include "db_blockreference.h"
#include "db_line.h"
#include "db_xref.h"
#include "group_test_util.h"
#include "host_script.h"
#include "ov_cadxref.h"
#include "ov_dwgdata.h"
#include "os_module.h"

namespace {

using cadtest::readFile;
using cadtest::shown;

// Tolerance for placed coordinates: a quarter turn built from acos(-1)/2 leaves cosine terms near
// 1e-16 rather than zero, so exact equality would fail.
const double kTolerance = 1e-9;

// Adds geometry and formatting helpers to GroupFixture; the tests also use that fixture's
// makeGroup, drawing, errors, record and onLayer.
struct ViewFixture : cadtest::GroupFixture {
    /* Gives the line entity the two points. */
    static void place(const ads_name ent, AcGePoint3d from, AcGePoint3d to) {
        // ASSERT_EQ inside a void helper only returns from the helper, so a failed open stops here
        // without touching the entity.
        AcDbObjectId id;
        AcDbLine* line = nullptr;
        ASSERT_EQ(acdbGetObjectId(id, ent), Acad::eOk);
        ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
        line->setStartPoint(from);
        line->setEndPoint(to);
        line->close();
    }
    /* Inserts a reference of the block into the model space of the drawing. */
    static void insert(AcDbDatabase* db, AcDbObjectId block, AcGePoint3d at, double rotation) {
        // The new reference belongs to model space once appendAcDbEntity succeeds; it is closed
        // after the space, and the rotation is in radians about z.
        auto* reference = new AcDbBlockReference(at, block);
        reference->setRotation(rotation);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(space->appendAcDbEntity(reference), Acad::eOk);
        space->close();
        reference->close();
    }
    // Zero-based position in the mapping's linked list; the node is cast to its real type.
    static ov_GroupNameMapNode* nth(ov_GroupNameMapping* mapping, int n) {
        return static_cast<ov_GroupNameMapNode*>(ov_LnkList_getNth(mapping, n));
    }
    // %g prints six significant digits, so 99.99999999999 prints as 100 and tiny rotation errors
    // vanish from the compared text; 160 characters leave room for six numbers.
    static std::string corners(const double* low, const double* high) {
        char text[160];
        std::snprintf(text, sizeof text, "(%g %g %g) (%g %g %g)", low[0], low[1], low[2], high[0],
                      high[1], high[2]);
        return text;
    }
};

// The group's two lines are saved to a file, attached to a fresh host drawing as XV and placed at
// (100,0,0) turned a quarter, so the group's extents must come back in host coordinates.
TEST_F(ViewFixture, ExtentsFollowTheReferenceOfAnAttachedDrawing) {
    ads_name master, member;
    // Only the names matter here; the id is dropped at once and the group is looked up again by
    // name further down.
    ov_Group_destroyId(makeGroup(_T("OV_XV"), nullptr, master, {&member}));
    place(master, AcGePoint3d(2, 1, 0), AcGePoint3d(5, 3, 4));
    place(member, AcGePoint3d(4, -1, 1), AcGePoint3d(3, 2, 2));
    // The attach below reads the part from this file, so the lines must be placed before saving.
    ASSERT_EQ(drawing.db->saveAs(_T("g_view_part.dwg")), Acad::eOk);
    cadtest::Drawing host;
    AcDbObjectId block;
    ASSERT_EQ(acdbAttachXref(host.db, _T("g_view_part.dwg"), _T("XV"), block), Acad::eOk);
    // acos(-1) is pi, so this is a quarter turn.
    const double turn = std::acos(-1.0) / 2.0;
    insert(host.db, block, AcGePoint3d(100, 0, 0), turn);

    ov_GroupId* group = ov_Group_getId(_T("OV_XV"));
    ASSERT_NE(group, nullptr);
    double low[3], high[3];
    ASSERT_EQ(ov_Group_getExtents(low, high, group, 0), 1);
    // Each end point (x, y, z) turned a quarter about z lands at (100 - y, x, z).
    const double ends[4][3] = {{2, 1, 0}, {5, 3, 4}, {4, -1, 1}, {3, 2, 2}};
    // The ±1e9 starting corners give way to the first placed point through fmin and fmax.
    double want[2][3] = {{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
    for (const auto& end : ends) {
        // Ends map (2,1,0)→(99,2,0), (5,3,4)→(97,5,4), (4,-1,1)→(101,4,1) and (3,2,2)→(98,3,2), so
        // low is (97,2,0) and high is (101,5,4).
        const double placed[3] = {100.0 - end[1], end[0], end[2]};
        for (int i = 0; i < 3; ++i) {
            want[0][i] = std::fmin(want[0][i], placed[i]);
            want[1][i] = std::fmax(want[1][i], placed[i]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(low[i], want[0][i], kTolerance) << corners(low, high);
        EXPECT_NEAR(high[i], want[1][i], kTolerance) << corners(low, high);
    }

    // A second reference: the first one's placement, with a warning.
    insert(host.db, block, AcGePoint3d(0, 50, 0), 0.0);
    // With two references named XV, the single-transform call reports the first one inserted.
    double point[3], angle = 0.0;
    ov_RotMatrix* rotation = ov_RotMatrix_create();
    EXPECT_EQ(ov_CAD_getBlockTransform(point, rotation, &angle, _T("XV")), 1);
    EXPECT_EQ(corners(point, point), "(100 0 0) (100 0 0)");
    EXPECT_NEAR(angle, turn, kTolerance);
    double xAxisY = 0.0;
    // Element at row 1, column 0 is sin(turn) = 1: under a quarter turn the x axis lands on y.
    ov_RotMatrix_getElement(&xAxisY, rotation, 1, 0);
    EXPECT_NEAR(xAxisY, 1.0, kTolerance);
    // The expected error text names the two references and warns that the answer may be ambiguous.
    EXPECT_EQ(errors(), "11, \nWarning: 2 instances of block reference, XV, found. Results "
                        "may be ambiguous.\n\n");
    // The list holds every reference, zero-based: index 1 is the second one, at (0,50,0), and
    // index 2 is past the end.
    ov_CADBlockTransformList* all = ov_CAD_getAllBlockTransforms(_T("XV"), 1);
    ASSERT_NE(all, nullptr);
    ov_CADBlockTransform* second = ov_CADBlockTransformList_getNth(all, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(corners(second->insertionPoint, second->insertionPoint), "(0 50 0) (0 50 0)");
    EXPECT_EQ(cadtest::narrow(second->refName), "XV");
    EXPECT_EQ(ov_CADBlockTransformList_getNth(all, 2), nullptr);
    ov_CADBlockTransformList_destroy(all);
    // An unknown block answers 0 and clears the point, which still held (100,0,0) from the earlier
    // call.
    EXPECT_EQ(ov_CAD_getBlockTransform(point, rotation, &angle, _T("NOSUCH")), 0);
    EXPECT_EQ(corners(point, point), "(0 0 0) (0 0 0)");
    ov_RotMatrix_destroy(rotation);
    ov_Group_destroyId(group);
}

// Two levels are needed so that OV_RELEASE expands before # turns it into text; one level would
// give the macro's name.
#define OV_VIEW_TEXT_OF(x) #x
#define OV_VIEW_RELEASE_TEXT(x) OV_VIEW_TEXT_OF(x)

TEST(VectorConversion, AModuleBindsItByNameAsItsNeighbours) {
    // The module name is built from the release number at compile time.
    HMODULE library = GetModuleHandle(_T("ov_tlc" OV_VIEW_RELEASE_TEXT(OV_RELEASE) "an"));
    ASSERT_NE(library, nullptr);
    // Its neighbour in the header, and the conversion itself, by their plain names.
    EXPECT_NE(GetProcAddress(library, "ov_CAD_getBlockTransform"), nullptr);
    // The conversion fills the vector it is given from three doubles and returns that same
    // pointer.
    typedef AcGeVector3d* (*AsVector)(AcGeVector3d*, const double*);
    auto asVector = reinterpret_cast<AsVector>(GetProcAddress(library, "ov_Vector_asAcGeVector3d"));
    ASSERT_NE(asVector, nullptr);
    const double xyz[3] = {1.5, -2, 4};
    AcGeVector3d vector;
    EXPECT_EQ(asVector(&vector, xyz), &vector);
    EXPECT_EQ(vector, AcGeVector3d(1.5, -2, 4));
}

// One group is invisible, one is placed and one has its own object erased; alone, the first and
// last must fail, and in a list the placed one must still answer.
TEST_F(ViewFixture, GroupsWithoutExtentsOrObjectsAnswerFailure) {
    ads_name hidden, shown, gone;
    ov_GroupId* dark = makeGroup(_T("OV_DARK"), nullptr, hidden);
    ov_GroupId* lit = makeGroup(_T("OV_LIT"), nullptr, shown);
    ov_GroupId* erased = makeGroup(_T("OV_GONE"), nullptr, gone);
    place(shown, AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbGetObjectId(id, hidden), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    // An invisible member gives OV_DARK no extents.
    entity->setVisibility(AcDb::kInvisible);
    entity->close();
    AcDbObjectId erasedId;
    // Erasing the group's own object leaves OV_GONE with an id that can no longer be opened.
    ASSERT_EQ(ov_Group_getAcDbObjectId(&erasedId, erased), 1);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, erasedId, AcDb::kForWrite), Acad::eOk);
    object->erase();
    object->close();

    double low[3] = {7, 7, 7}, high[3] = {7, 7, 7};
    EXPECT_EQ(ov_Group_getExtents(low, high, dark, 0), 0);
    EXPECT_EQ(ov_Group_zoom(dark, 1, 0.0), 0);
    // A list whose groups cannot be opened has no extents and says so.
    ov_GroupIdList* none = ov_GroupIdList_create(ov_Group_dupId(erased), nullptr);
    EXPECT_EQ(ov_AcGroupIdList_highlight(none, 1), 0);
    AcDbExtents extents(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1));
    EXPECT_EQ(ov_AcGroupIdList_getExtents(&extents, none, 0), 0);
    // A failed call leaves the caller's extents as they were: max x is still the preset 1.
    EXPECT_EQ(extents.maxPoint().x, 1.0);
    ov_GroupIdList_destroy(none);
    // The list level skips what it cannot open and adds up the rest.
    ov_GroupIdList* list = ov_GroupIdList_create(ov_Group_dupId(dark), ov_Group_dupId(erased),
                                                 ov_Group_dupId(lit), nullptr);
    // Of dark, erased and lit, only lit adds extents, so the result is exactly its line's corners.
    EXPECT_EQ(ov_GroupIdList_getExtents(low, high, list, 0), 1);
    EXPECT_EQ(corners(low, high), "(1 2 3) (4 5 6)");
    EXPECT_EQ(ov_GroupIdList_highlight(list, 1), 1);
    ov_GroupIdList_destroy(list);
    ov_Group_destroyId(dark);
    ov_Group_destroyId(lit);
    ov_Group_destroyId(erased);
}

TEST_F(ViewFixture, UnhighlightingRedrawsMembersOnALockedLayerAndKeepsItLocked) {
    ads_name master;
    ov_GroupId* group = makeGroup(_T("OV_LOCK"), nullptr, master);
    onLayer(master, _T("FIXED"));
    AcDbObjectId id, layerId;
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbGetObjectId(id, master), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    layerId = entity->layerId();
    entity->close();
    AcDbLayerTableRecord* layer = nullptr;
    // Locking the layer after the entity is on it checks that unhighlighting still reaches the
    // entity.
    ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForWrite), Acad::eOk);
    layer->setIsLocked(true);
    layer->close();

    // A rising modification count shows the unhighlight wrote to the drawing despite the lock; the
    // layer must be locked again afterwards.
    const Adesk::UInt32 before = drawing.db->modificationCount();
    EXPECT_EQ(ov_Group_highlight(group, 0), 1);
    EXPECT_GT(drawing.db->modificationCount(), before);
    ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(layer->isLocked());
    layer->close();
    ov_Group_destroyId(group);
}

TEST_F(ViewFixture, GroupsOfAnotherDrawingAreRenamedAndKeepTheirLinks) {
    // The drawing's own code becomes HERE and the cached group code A, so OV_AWAY_* groups carry
    // another drawing's code and OV_HERE_Z carries this one's.
    ASSERT_EQ(ov_DwgIdCode_set(nullptr, _T("HERE")), 1);
    ASSERT_EQ(ov_Group_setCachedGroupCode(nullptr, _T("A")), 1);
    ads_name m1, m2, m3;
    ov_GroupId* child = makeGroup(_T("OV_AWAY_1"), _T("PIPE"), m1);
    ov_GroupId* parent = makeGroup(_T("OV_AWAY_2"), _T("UNIT"), m2);
    ov_GroupId* own = makeGroup(_T("OV_HERE_Z"), _T("PIPE"), m3);
    ASSERT_EQ(ov_Group_makeChild(child, parent, 0), 1);
    // OV_HERE_Z already has this drawing's code and stays out of the mapping; OV_NONE_7 has no
    // group, yet it still gets a new name, with a null group.
    ov_StrList* names = ov_StrList_create(_T("OV_AWAY_1"), _T("OV_AWAY_2"), _T("OV_HERE_Z"),
                                          _T("OV_NONE_7"), nullptr);

    ov_GroupNameMapping* mapping = ov_Group_updateNames(names);
    ASSERT_NE(mapping, nullptr);
    std::string made;
    for (int n = 0; n < ov_LnkList_length(mapping); ++n) {
        ov_GroupNameMapNode* node = nth(mapping, n);
        // Each node is written as old=new, with "(none)" where the node has no group.
        made += cadtest::narrow(node->oldName) + "=" + cadtest::narrow(node->newName) +
                (node->group ? " " : "(none) ");
    }
    // The container took code A when the tree was made.
    EXPECT_EQ(made, "OV_AWAY_1=OV_HERE_B OV_AWAY_2=OV_HERE_C OV_NONE_7=OV_HERE_D(none) ");
    TCHAR text[OV_GROUP_NAME_MAX + 1];
    ASSERT_EQ(ov_Group_getNameFromDict(text, OV_GROUP_NAME_MAX + 1, child), 1);
    EXPECT_EQ(cadtest::narrow(text), "OV_HERE_B");
    // The renames reach the members' records: the child's parent link and the parent's child link
    // name the new groups.
    EXPECT_EQ(record(m1), "MT:C(MS) GN:C(OV_HERE_B) PR:C(OV_HERE_C) CN:C(OV_CN_HERE_A)");
    EXPECT_EQ(record(m2), "MT:C(MS) GN:C(OV_HERE_C) CN:C(OV_CN_HERE_A) CH:C(OV_HERE_B)");
    // The parent's stored old name is rewritten to its new name as well.
    ASSERT_EQ(ov_Group_getOldName(text, OV_GROUP_NAME_MAX + 1, parent), 1);
    EXPECT_EQ(cadtest::narrow(text), "OV_HERE_C");
    ov_GroupNameMapNode* first = nth(mapping, 0);
    ov_GroupId* copy = ov_Group_dupId(first->group);
    // Lookup by group id compares the pointer: a copy of the same group is not found, the node's
    // own pointer is.
    EXPECT_EQ(ov_GroupNameMapping_getByGroupId(mapping, copy), nullptr);
    EXPECT_EQ(ov_GroupNameMapping_getByGroupId(mapping, first->group), first);
    // Lookup by new name ignores case: lower-case ov_here_c finds the second node.
    EXPECT_EQ(ov_GroupNameMapping_getByNewName(mapping, _T("ov_here_c")), nth(mapping, 1));
    ov_Group_destroyId(copy);
    ov_GroupNameMapping_destroy(mapping);

    // A new name that is taken already leaves the group as it was.
    ads_name m4;
    ov_GroupId* stray = makeGroup(_T("OV_AWAY_9"), _T("PIPE"), m4);
    ASSERT_EQ(ov_Group_setCachedGroupCode(nullptr, _T("Z")), 1);
    ov_StrList* again = ov_StrList_create(_T("OV_AWAY_9"), nullptr);
    // The whole update is refused with a null mapping, and the checks below show neither the
    // dictionary name nor the member record changed.
    EXPECT_EQ(ov_Group_updateNames(again), nullptr);
    ASSERT_EQ(ov_Group_getNameFromDict(text, OV_GROUP_NAME_MAX + 1, stray), 1);
    EXPECT_EQ(cadtest::narrow(text), "OV_AWAY_9");
    EXPECT_EQ(record(m4), "MT:C(MS) GN:C(OV_AWAY_9)");
    ov_StrList_destroy(again);
    ov_StrList_destroy(names);
    for (ov_GroupId* group : {child, parent, own, stray})
        ov_Group_destroyId(group);
}

TEST(GroupViewConsoleHost, ZoomAndRenameAsTheUserMeetsThem) {
    // On failure the script's log is printed, so the host's own messages can be seen.
    ASSERT_EQ(cadtest::runCadScript("group/tests/group_view.scr", "v.log",
                                    {"g_view.dxf", "g_view_part.dwg"}),
              0)
        << readFile("v.log");
    const std::string log = readFile("v.log");
    // The part's line (2,1)-(6,3) seen through a reference at (100,0) turned a quarter.
    EXPECT_EQ(shown(log, "extents"), "((97.0 2.0 0.0) (99.0 6.0 0.0))");
    EXPECT_EQ(shown(log, "zoom"), "1");
    // Only the x and y of the centre, (98,4), the middle of those extents, are compared.
    EXPECT_EQ(shown(log, "centre").substr(0, 10), "(98.0 4.0 ") << log;
    EXPECT_EQ(shown(log, "zoom none"), "0");

    // The renamed groups carry the drawing's own code, which is made from the clock.
    const std::string renames = shown(log, "renames");
    // The code sits between "=OV_" and the next underscore; for a rename such as OV_AWAY_1=OV_K_2,
    // own becomes "OV_K_".
    const size_t code = renames.find("=OV_") + 4, end = renames.find('_', code);
    ASSERT_NE(end, std::string::npos) << renames;
    const std::string own = "OV_" + renames.substr(code, end - code) + "_";
    EXPECT_EQ(renames, "\"OV_AWAY_1=" + own + "2 OV_AWAY_2=" + own + "3\"");
    // The handles printed by the script are tied to the labels m0, c1 and p1 that the judging
    // script prints.
    const std::vector<std::string> arguments =
        cadtest::labelled({"g_view.dxf"}, shown(log, "handles"), {"m0", "c1", "p1"});
    ASSERT_FALSE(arguments.empty()) << log;
    int status = -1;
    std::string tree = cadtest::judged("group/tests/group_tree.py", arguments, &status);
    EXPECT_EQ(status, 0) << tree;
    // Replacing the clock-made code with OV_HERE_ makes the expected tree text fixed.
    for (size_t found = tree.find(own); found != std::string::npos; found = tree.find(own))
        tree.replace(found, own.size(), "OV_HERE_");
    EXPECT_EQ(tree, "group OV_CN OV_CONTAINER p1,c1\n"
                    "object OV_CN GN=OV_CN\n"
                    "group OV_HERE_0 * m0\n"
                    "object OV_HERE_0 GN=OV_HERE_0 GT=* MN=m0 OL=OV_HERE_0\n"
                    "group OV_HERE_2 PIPE c1\n"
                    "object OV_HERE_2 GN=OV_HERE_2 GT=PIPE MN=c1 PR=OV_HERE_3 CN=OV_CN "
                    "OL=OV_HERE_2\n"
                    "group OV_HERE_3 UNIT p1\n"
                    "object OV_HERE_3 GN=OV_HERE_3 GT=UNIT MN=p1 OL=OV_HERE_3 CN=OV_CN "
                    "CH=OV_HERE_2\n"
                    "entity c1 MT=MS GN=OV_HERE_2 PR=OV_HERE_3 CN=OV_CN / -\n"
                    "entity m0 MT=MS GN=OV_HERE_0 / -\n"
                    "entity p1 MT=MS GN=OV_HERE_3 CN=OV_CN CH=OV_HERE_2 / -\n");
}

} // namespace
