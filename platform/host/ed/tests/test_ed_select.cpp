/* Tests of selection sets: acedSSGet's modes and filters over hand-placed entities, the set
 * functions, wildcard matching, interactive selection with selection filters and
 * input-context reactors, and the Lisp face. */
#include <gtest/gtest.h>

#include "ed_test_print.h"
#include "db_circle.h"
#include "db_line.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "ed_api.h"
#include "ed_commands.h"
#include "ed_host.h"
#include "ed_select.h"
#include "lisp_interp.h"
#include "os_text.h"
#include "rx_host.h"

namespace {

// An entity known only by its box.
class Crate : public AcDbEntity {
public:
    Crate(AcGePoint3d low, AcGePoint3d high) : m_low(low), m_high(high) {}
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override {
        return extents.set(m_low, m_high);
    }

private:
    AcGePoint3d m_low, m_high;
};

struct Selecting : ::testing::Test {
    // The database is made the working one before anything is added, because add opens model space
    // through db, and entity names and selections refer to the working database.
    void SetUp() override {
        ovrx_setPrinter(quiet);
        hosted::resetSystemVariables();
        hosted::clearInput();
        hosted::resetSelectionSets();
        db = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(db);
        // The layers must exist before the entities are placed on them, since add checks
        // setLayer's result.
        for (const TCHAR* name : {_T("PIPE-1"), _T("PIPE-2"), _T("STEEL")})
            addLayer(name);
        inside = add(new AcDbLine({1, 1, 0}, {5, 5, 0}), _T("PIPE-1"), 1);
        crossing = add(new AcDbLine({4, 0, 0}, {14, 0, 0}), _T("0"), 256);
        crate = add(new Crate({20, 0, 0}, {24, 4, 0}), _T("STEEL"), 3);
        diagonal = add(new AcDbLine({30, 0, 0}, {40, 10, 0}), _T("PIPE-2"), 5);
    }
    // Selection sets are freed before the database is deleted, and the printer, input and system
    // variables are reset as SetUp set them, so no state carries into the next test.
    void TearDown() override {
        hosted::resetSelectionSets();
        delete db;
        ovrx_setPrinter(nullptr);
        hosted::clearInput();
        hosted::resetSystemVariables();
    }
    // A failed ASSERT returns from this helper only; the test goes on without the layer and fails
    // later on setLayer.
    void addLayer(const TCHAR* name) {
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbLayerTableRecord;
        record->setName(name);
        ASSERT_EQ(table->add(record), Acad::eOk);
        record->close();
        table->close();
    }
    // The entity is still open for write after the append, so its layer and colour can be set
    // before both objects are closed. Colour 256 is the value the by-layer filter case matches.
    // The returned id stays null if the append fails.
    AcDbObjectId add(AcDbEntity* entity, const TCHAR* layer, int colour) {
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        EXPECT_EQ(entity->setLayer(layer), Acad::eOk);
        EXPECT_EQ(entity->setColorIndex(Adesk::UInt16(colour)), Acad::eOk);
        space->close();
        entity->close();
        return id;
    }
    // The members of a set (empty when the selection failed), the set freed.
    std::vector<AcDbObjectId> members(int status, ads_name set) {
        std::vector<AcDbObjectId> ids;
        // Failed selections and empty results both come back as an empty vector, so the expected
        // lists below cannot tell them apart; the status is checked separately where that matters.
        if (status != RTNORM)
            return ids;
        Adesk::Int32 length = 0;
        EXPECT_EQ(acedSSLength(set, &length), RTNORM);
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name name;
            AcDbObjectId id;
            EXPECT_EQ(acedSSName(set, i, name), RTNORM);
            EXPECT_EQ(acdbGetObjectId(id, name), Acad::eOk);
            ids.push_back(id);
        }
        EXPECT_EQ(acedSSFree(set), RTNORM);
        return ids;
    }
    // The meaning of a and b depends on the mode: two corner points for windows, a point resbuf
    // chain in a for polygons and fences, and nothing for X, L and P.
    std::vector<AcDbObjectId> select(const TCHAR* mode, const void* a = nullptr,
                                     const void* b = nullptr, const resbuf* filter = nullptr) {
        ads_name set;
        return members(acedSSGet(mode, a, b, filter, set), set);
    }
    AcDbDatabase* db = nullptr;
    AcDbObjectId inside, crossing, crate, diagonal;
};

// Builds an RT3DPOINT chain from x,y pairs for the polygon and fence modes. The destructor
// releases the whole chain, so one object owns it.
struct PointList {
    explicit PointList(std::initializer_list<std::array<double, 2>> points) {
        // tail always points at the link still to be filled (first head, then each rbnext), so
        // points are appended in order with no special case for the first.
        resbuf** tail = &head;
        for (const auto& p : points) {
            *tail = acutNewRb(RT3DPOINT);
            (*tail)->resval.rpoint[0] = p[0];
            (*tail)->resval.rpoint[1] = p[1];
            tail = &(*tail)->rbnext;
        }
    }
    ~PointList() { acutRelRb(head); }
    resbuf* head = nullptr;
};

} // namespace

TEST_F(Selecting, ModesSelectByShape) {
    ads_point low = {0, -1, 0}, high = {10, 10, 0}, far = {100, 100, 0};
    typedef std::vector<AcDbObjectId> Ids;
    // The window 0,-1 to 10,10 holds inside (1,1 to 5,5) whole. The crossing line runs on to x=14,
    // so only a crossing window catches it.
    EXPECT_EQ(select(_T("_W"), low, high), Ids{inside});
    EXPECT_EQ(select(_T("_C"), low, high), (Ids{inside, crossing}));
    EXPECT_EQ(select(_T("_W"), high, low), Ids{inside}); // corners in either order
    // A window reaching to 100,100 touches all four entities, and they come back in the order they
    // were appended.
    EXPECT_EQ(select(_T("_C"), low, far), (Ids{inside, crossing, crate, diagonal}));
    // A crossing window inside the crate's box catches it; a window must hold it whole.
    ads_point c1 = {21, 1, 0}, c2 = {22, 2, 0}, c3 = {19, -1, 0}, c4 = {25, 5, 0};
    // The corners 21,1 and 22,2 lie inside the crate's box 20..24 by 0..4, so a crossing window
    // catches it while a plain window holds none of it.
    EXPECT_EQ(select(_T("c"), c1, c2), Ids{crate});
    EXPECT_EQ(select(_T("w"), c1, c2), Ids());
    EXPECT_EQ(select(_T("w"), c3, c4), Ids{crate});
    // A crossing window in the empty corner of the diagonal's box does not catch the line.
    ads_point d1 = {31, 8, 0}, d2 = {33, 9, 0};
    // The window covers x 31..33 and y 8..9, but the diagonal (y = x - 30) is at y 1..3 there. It
    // lies inside the line's bounding box without touching the line, so the line's own geometry
    // decides.
    EXPECT_EQ(select(_T("_C"), d1, d2), Ids());
    PointList triangle({{28, -1}, {50, -1}, {50, 30}});
    PointList cut({{28, -1}, {45, -1}, {45, 5}, {28, 5}});
    PointList fence({{0, 3}, {50, 3}});
    // The triangle's slanted side runs from 28,-1 to 50,30. At x=30 it is at about y=1.8 and at
    // x=40 at about 15.9, so both ends of the diagonal lie below it and inside the triangle.
    EXPECT_EQ(select(_T("_WP"), triangle.head), Ids{diagonal});
    // The rectangle 28..45 by -1..5 is cut by the diagonal at 35,5, so a window polygon rejects it
    // and a crossing polygon takes it.
    EXPECT_EQ(select(_T("_WP"), cut.head), Ids());
    EXPECT_EQ(select(_T("_CP"), cut.head), Ids{diagonal});
    // The fence y=3 meets inside at 3,3, runs through the crate's box, and meets the diagonal at
    // 33,3. The crossing line at y=0 is missed.
    EXPECT_EQ(select(_T("_F"), fence.head), (Ids{inside, crate, diagonal}));
    EXPECT_EQ(select(_T("X")), (Ids{inside, crossing, crate, diagonal}));
    EXPECT_EQ(select(_T("_L")), Ids{diagonal});
    // The fence runs again just before P, because each successful selection becomes the previous
    // one and _L above would otherwise be what P returns.
    EXPECT_EQ(select(_T("_F"), fence.head), (Ids{inside, crate, diagonal}));
    EXPECT_EQ(select(_T("_P")), (Ids{inside, crate, diagonal})); // the previous selection
    // Failures: nothing selected, missing points, a short polygon, an unknown mode.
    ads_name set;
    ads_point empty1 = {60, 60, 0}, empty2 = {70, 70, 0};
    // A window with nothing in it fails with RTERROR rather than giving an empty set.
    EXPECT_EQ(acedSSGet(_T("_W"), empty1, empty2, nullptr, set), RTERROR);
    EXPECT_EQ(acedSSGet(_T("_W"), low, nullptr, nullptr, set), RTERROR);
    PointList two({{0, 0}, {1, 1}});
    // Two points do not make a polygon, so the selection is refused.
    EXPECT_EQ(acedSSGet(_T("_WP"), two.head, nullptr, nullptr, set), RTERROR);
    EXPECT_EQ(acedSSGet(_T("_Q"), nullptr, nullptr, nullptr, set), RTERROR);
    // Erased entities are not selected.
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, diagonal, AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->close();
    // The erased diagonal is left out of both X and P. P here returns the set that X just made.
    EXPECT_EQ(select(_T("X")), (Ids{inside, crossing, crate}));
    EXPECT_EQ(select(_T("P")), (Ids{inside, crossing, crate}));
}

// Layer patterns in filters match regardless of case ("pipe-*" finds PIPE-1 and PIPE-2), unlike
// acutWcMatch below. Worked cases: XOR of PIPE* and colour 5 keeps inside (only the layer holds)
// and drops diagonal (both hold). The relational pair >=3 and <256 keeps colours 3 and 5. Nested
// AND/OR keeps lines of colour 1 or on layer 0. Block names, unbalanced or unknown groups, NOT
// with two operands and ordering on text are all refused.
TEST_F(Selecting, FiltersOnTypeLayerColourAndLogicalGroups) {
    typedef std::vector<AcDbObjectId> Ids;
    struct Case {
        const char* what;
        resbuf* filter;
        Ids expected;
        int status;
    } cases[] = {
        {"type", acutBuildList(RTDXF0, _T("LINE"), 0), {inside, crossing, diagonal}, RTNORM},
        {"layer wildcard", acutBuildList(8, _T("pipe-*"), 0), {inside, diagonal}, RTNORM},
        {"layer list", acutBuildList(8, _T("STEEL,0"), 0), {crossing, crate}, RTNORM},
        {"colour", acutBuildList(62, 3, 0), {crate}, RTNORM},
        {"by layer", acutBuildList(62, 256, 0), {crossing}, RTNORM},
        {"type and layer",
         acutBuildList(RTDXF0, _T("LINE"), 8, _T("~PIPE*"), 0),
         {crossing},
         RTNORM},
        {"or",
         acutBuildList(-4, _T("<OR"), 62, 1, 62, 3, -4, _T("OR>"), 0),
         {inside, crate},
         RTNORM},
        {"not",
         acutBuildList(-4, _T("<NOT"), 8, _T("PIPE*"), -4, _T("NOT>"), 0),
         {crossing, crate},
         RTNORM},
        {"xor",
         acutBuildList(-4, _T("<XOR"), 8, _T("PIPE*"), 62, 5, -4, _T("XOR>"), 0),
         {inside},
         RTNORM},
        {"relational",
         acutBuildList(-4, _T(">="), 62, 3, -4, _T("<"), 62, 256, 0),
         {crate, diagonal},
         RTNORM},
        {"nested",
         acutBuildList(-4, _T("<AND"), RTDXF0, _T("LINE"), -4, _T("<OR"), 62, 1, 8, _T("0"), -4,
                       _T("OR>"), -4, _T("AND>"), 0),
         {inside, crossing},
         RTNORM},
        {"no block name", acutBuildList(2, _T("*"), 0), {}, RTERROR},
        {"unbalanced", acutBuildList(-4, _T("<OR"), 62, 1, 0), {}, RTERROR},
        {"not with two",
         acutBuildList(-4, _T("<NOT"), 62, 1, 62, 2, -4, _T("NOT>"), 0),
         {},
         RTERROR},
        {"unknown operator",
         acutBuildList(-4, _T("<MAYBE"), 62, 1, -4, _T("MAYBE>"), 0),
         {},
         RTERROR},
        {"ordering a text", acutBuildList(-4, _T("<"), 8, _T("A"), 0), {}, RTERROR},
    };
    // Each filter is released after its case, whatever the outcome, because the case list owns the
    // chains built above.
    for (Case& c : cases) {
        ads_name set;
        int status = acedSSGet(_T("_X"), nullptr, nullptr, c.filter, set);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(members(status, set), c.expected) << c.what;
        acutRelRb(c.filter);
    }
    // A window with a filter keeps what both choose.
    ads_point low = {0, -1, 0}, high = {100, 100, 0};
    resbuf* layer = acutBuildList(8, _T("PIPE*"), 0);
    // The crossing window takes all four entities, and the PIPE* layer filter then leaves inside
    // and diagonal.
    EXPECT_EQ(select(_T("_C"), low, high, layer), (Ids{inside, diagonal}));
    acutRelRb(layer);
}

// Pattern rules shown by the cases: # is a digit, @ a letter, . a character that is neither, and ?
// any single character. A comma separates alternatives and an empty alternative does no harm. A
// leading ~ negates the match, [] is a character class that ~ can negate, and a backquote makes
// the next character literal. Matching is case-sensitive, and * can match nothing.
TEST(WildcardMatch, Patterns) {
    struct Case {
        const TCHAR* text;
        const TCHAR* pattern;
        bool matches;
    } cases[] = {
        {_T("PIPE-1"), _T("PIPE*"), true},
        {_T("PIPE-1"), _T("pipe*"), false},
        {_T("PIPE-1"), _T("PIPE-#"), true},
        {_T("PIPE-A"), _T("PIPE-#"), false},
        {_T("PIPE-A"), _T("PIPE-@"), true},
        {_T("PIPE-1"), _T("PIPE.1"), true},
        {_T("PIPEX1"), _T("PIPE.1"), false},
        {_T("AB"), _T("A?"), true},
        {_T("A"), _T("A?"), false},
        {_T("STEEL"), _T("PIPE*,ST*"), true},
        {_T("STEEL"), _T("~PIPE*"), true},
        {_T("PIPE"), _T("~PIPE*"), false},
        {_T("B2"), _T("[ABC]#"), true},
        {_T("D2"), _T("[A-C]#"), false},
        {_T("D2"), _T("[~A-C]#"), true},
        {_T("A*B"), _T("A`*B"), true},
        {_T("AXB"), _T("A`*B"), false},
        {_T("A,B"), _T("A`,B"), true},
        {_T(""), _T("*"), true},
        {_T("ABC"), _T("*C"), true},
        {_T("ABC"), _T("*B"), false},
        {_T("X"), _T("A,,X"), true},
    };
    // acutWcMatch reports a match as RTNORM, so its result is turned into a bool and compared with
    // matches.
    for (const Case& c : cases)
        EXPECT_EQ(acutWcMatch(c.text, c.pattern) == RTNORM, c.matches)
            << ov::os::toDisk(c.text) << " " << ov::os::toDisk(c.pattern);
    // A null text is refused rather than matched.
    EXPECT_EQ(acutWcMatch(nullptr, _T("*")), RTERROR);
}

TEST_F(Selecting, SetFunctionsAndTheLimit) {
    ads_name set, entity, other, result;
    // With both arguments null, acedSSAdd makes a new empty set.
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, set), RTNORM);
    Adesk::Int32 length = -1;
    EXPECT_EQ(acedSSLength(set, &length), RTNORM);
    EXPECT_EQ(length, 0);
    acdbGetAdsName(entity, inside);
    acdbGetAdsName(other, crate);
    // Adding to an existing set returns that same set's name in result.
    EXPECT_EQ(acedSSAdd(entity, set, result), RTNORM);
    EXPECT_TRUE(acdbNameEqual(result, set));
    // Adding the same entity again still succeeds, but the length of 2 below shows it was kept
    // only once.
    EXPECT_EQ(acedSSAdd(entity, set, result), RTNORM); // once only
    EXPECT_EQ(acedSSAdd(other, set, result), RTNORM);
    EXPECT_EQ(acedSSLength(set, &length), RTNORM);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(acedSSMemb(other, set), RTNORM);
    EXPECT_EQ(acedSSDel(other, set), RTNORM);
    EXPECT_EQ(acedSSMemb(other, set), RTERROR);
    EXPECT_EQ(acedSSDel(other, set), RTERROR);
    ads_name member;
    // After the delete only index 0 remains, so 1 is out of range, and so is any negative index.
    EXPECT_EQ(acedSSName(set, 1, member), RTERROR);
    EXPECT_EQ(acedSSName(set, -1, member), RTERROR);
    // A description of a member added by program: (0 entity 0).
    resbuf* description = nullptr;
    // The description is a list: RTLB, then 0 for a member added by program, then the entity name.
    ASSERT_EQ(acedSSNameX(&description, set, 0), RTNORM);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->restype, RTLB);
    EXPECT_EQ(description->rbnext->resval.rint, 0);
    EXPECT_TRUE(acdbNameEqual(description->rbnext->rbnext->resval.rlname, entity));
    acutRelRb(description);
    // A made-up name and a freed set are refused.
    ads_name forged = {set[0], set[1] + 1};
    EXPECT_EQ(acedSSLength(forged, &length), RTERROR);
    EXPECT_EQ(acedSSFree(set), RTNORM);
    EXPECT_EQ(acedSSFree(set), RTERROR);
    // Given a freed set, acedSSAdd makes a new set holding the entity and returns that set's name.
    EXPECT_EQ(acedSSAdd(entity, set, result), RTNORM); // a bad set: a new one of the entity
    EXPECT_FALSE(acdbNameEqual(result, set));
    EXPECT_EQ(acedSSFree(result), RTNORM);
    // At most 128 sets live at once; freeing one makes room again.
    std::vector<std::array<std::intptr_t, 2>> sets;
    ads_name made;
    // The 1000 bound ends the loop even if no limit is enforced; the test then expects exactly 128
    // sets.
    while (acedSSAdd(nullptr, nullptr, made) == RTNORM && sets.size() < 1000)
        sets.push_back({made[0], made[1]});
    EXPECT_EQ(sets.size(), 128u);
    ads_point low = {0, -1, 0}, high = {10, 10, 0};
    // acedSSGet needs a free slot too, so it fails while all 128 are held and works once one is
    // freed.
    EXPECT_EQ(acedSSGet(_T("_W"), low, high, nullptr, made), RTERROR);
    EXPECT_EQ(acedSSFree(sets.back().data()), RTNORM);
    EXPECT_EQ(acedSSGet(_T("_W"), low, high, nullptr, made), RTNORM);
}

TEST_F(Selecting, TransformMovesEveryMember) {
    ads_point low = {0, -1, 0}, high = {15, 10, 0};
    ads_name set;
    ASSERT_EQ(acedSSGet(_T("_W"), low, high, nullptr, set), RTNORM);
    // A translation by 100,50. The crossing line's end 14,0 lies in the window 0..15 and goes to
    // 114,50.
    ads_matrix move = {{1, 0, 0, 100}, {0, 1, 0, 50}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(acedXformSS(set, move), RTNORM);
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, crossing, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(line->endPoint(), AcGePoint3d(114, 50, 0));
    line->close();
    EXPECT_EQ(acedSSFree(set), RTNORM);
    // A freed set is refused, so nothing is moved again.
    EXPECT_EQ(acedXformSS(set, move), RTERROR);
}

namespace {

// Records what the selection tells; drops the crate from every batch and adds the diagonal
// whenever the inside line comes in, as a grouping filter would.
struct Watcher : AcEdSSGetFilter {
    // The log the test compares, one entry per event in the order events arrive.
    std::vector<std::string> seen;
    AcDbObjectId crate, inside, diagonal;
    void endGetCorner(Acad::PromptStatus status, AcGePoint3d&, const TCHAR*&) override {
        seen.push_back(status == Acad::eNormal ? "corner" : "corner failed");
    }
    // Only keyword answers are logged; plain points and failed prompts leave no entry.
    void endGetPoint(Acad::PromptStatus status, const AcGePoint3d&,
                     const TCHAR*& keyword) override {
        if (keyword)
            seen.push_back("keyword " + ov::os::toDisk(keyword));
    }
    // Logs each batch's size before changing it, so the log records what the selection offered.
    void ssgetAddFilter(int, AcEdSelectionSetService& service, const AcDbObjectIdArray&,
                        const AcDbObjectIdArray& batch) override {
        seen.push_back("add " + std::to_string(batch.length()));
        // Walking from the end keeps the indexes not yet visited valid when service.remove(i)
        // drops an item.
        for (int i = batch.length() - 1; i >= 0; --i)
            if (batch[i] == crate)
                service.remove(i);
        // The diagonal is added through a description read from a one-entity set made here. That
        // set is freed afterwards, so it does not count against the limit.
        if (batch.contains(inside)) {
            ads_name one, name;
            acdbGetAdsName(name, diagonal);
            acedSSAdd(name, nullptr, one);
            resbuf* description = nullptr;
            acedSSNameX(&description, one, -1);
            service.add(description);
            acutRelRb(description);
            acedSSFree(one);
        }
    }
    // Logs how many items are being removed.
    void ssgetRemoveFilter(int, AcEdSelectionSetService&, const AcDbObjectIdArray& selection,
                           const AcDbObjectIdArray& removing, AcDbIntArray& indexes,
                           AcArray<AcDbFullSubentPath>&) override {
        seen.push_back("remove " + std::to_string(removing.length()));
        // Appending the diagonal's index to indexes makes it leave the selection together with the
        // inside line.
        if (removing.contains(inside)) // the diagonal goes with it
            indexes.append(selection.find(diagonal));
    }
};

} // namespace

TEST_F(Selecting, InteractiveSelectionWithFiltersAndReactors) {
    AcApDocument* document = reinterpret_cast<AcApDocument*>(this);
    hostlisp::setCurrentDocument(document);
    Watcher watcher;
    watcher.crate = crate;
    watcher.inside = inside;
    watcher.diagonal = diagonal;
    AcEdInputPointManager manager(document);
    ASSERT_EQ(manager.addInputContextReactor(&watcher), Acad::eOk);
    ASSERT_EQ(addSSgetFilterInputContextReactor(document, &watcher), Acad::eOk);
    // The same reactor cannot be added twice; the second add reports eDuplicateKey.
    EXPECT_EQ(addSSgetFilterInputContextReactor(document, &watcher), Acad::eDuplicateKey);
    // A pick, an empty pick that opens a window, the crossing keyword, then Enter.
    hosted::feedInput(_T("9,0\n0,-1\n10,10\nC\n19,-1\n25,5\n\n"));
    ads_name set;
    typedef std::vector<AcDbObjectId> Ids;
    // Trace of the input: 9,0 picks the crossing line (add 1). The empty pick at 0,-1 and the
    // corner 10,10 make a window that holds inside (add 1), and the filter adds the diagonal. C
    // switches to crossing, and the window 19,-1 to 25,5 catches only the crate (add 1), which the
    // filter drops. Enter ends the selection.
    EXPECT_EQ(members(acedSSGet(nullptr, nullptr, nullptr, nullptr, set), set),
              (Ids{crossing, inside, diagonal}));
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"add 1", "corner", "add 1",
                                                      "keyword Crossing", "corner", "add 1"}));
    // Removing the inside line takes the diagonal with it; a filter list applies too.
    watcher.seen.clear();
    resbuf* lines = acutBuildList(RTDXF0, _T("LINE"), 0);
    hosted::feedInput(_T("ALL\nR\n3,3\n\n"));
    // ALL takes the three lines the LINE filter allows (add 3). R then removes, and the pick at
    // 3,3 lies on inside (remove 1); the filter takes the diagonal with it, leaving only crossing.
    EXPECT_EQ(members(acedSSGet(_T("_:n"), nullptr, nullptr, lines, set), set), Ids{crossing});
    EXPECT_EQ(watcher.seen,
              (std::vector<std::string>{"keyword ALL", "add 3", "keyword Remove", "remove 1"}));
    acutRelRb(lines);
    // The input running out cancels.
    hosted::feedInput(_T("9,0\n"));
    // After one pick the input runs out, and the selection is cancelled rather than returning what
    // was picked.
    EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, set), RTCAN);
    EXPECT_EQ(removeSSgetFilterInputContextReactor(document, &watcher), Acad::eOk);
    // The reactor is already gone, so the second remove reports eKeyNotFound.
    EXPECT_EQ(removeSSgetFilterInputContextReactor(document, &watcher), Acad::eKeyNotFound);
    hostlisp::setCurrentDocument(nullptr);
}

TEST_F(Selecting, LispFunctions) {
    hostlisp::Interpreter& in = hostlisp::currentInterpreter();
    struct Case {
        const char* expression;
        const char* value;
    } cases[] = {
        {"(sslength (ssget \"_W\" '(0 -1) '(10 10)))", "1"},
        {"(sslength (ssget \"_X\" '((0 . \"LINE\") (8 . \"PIPE*\"))))", "2"},
        {"(sslength (ssget \"_CP\" '((28 -1) (45 -1) (45 5) (28 5))))", "1"},
        {"(ssget \"_X\" '((62 . 7)))", "nil"},
        {"(setq s (ssadd)) (ssadd (entlast) s)", ""},
        {"(wcmatch \"PIPE-1\" \"PIPE-#\")", "T"},
        {"(wcmatch \"STEEL\" \"PIPE*\")", "nil"},
    };
    for (const Case& c : cases) {
        hostlisp::Interpreter::Result r = in.evaluate(ov::os::fromDisk(c.expression));
        ASSERT_TRUE(r.ok) << c.expression << " " << ov::os::toDisk(r.error);
        // A case with an empty expected value only has to evaluate; its s is used below.
        if (*c.value) {
            EXPECT_EQ(ov::os::toDisk(hostlisp::toText(r.value, true)), c.value) << c.expression;
        }
    }
    // s holds one entity, entlast (the diagonal), so sslength gives 1, ssmemb finds it, and ssdel
    // returns a non-nil value.
    hostlisp::Interpreter::Result r =
        in.evaluate(_T("(list (sslength s) (ssmemb (ssname s 0) s) (ssdel (ssname s 0) s))"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(ov::os::toDisk(hostlisp::toText(r.value->car, true)), "1");
    EXPECT_NE(r.value->cdr->car, nullptr);
    // A filter group whose code is a string fails the evaluation rather than giving nil.
    EXPECT_FALSE(in.evaluate(_T("(ssget \"_X\" '((\"bad\" . 1)))")).ok);
}

TEST_F(Selecting, EntmakeMakesEntitiesOfRegisteredClassesFromTheirDataLists) {
    hostlisp::Interpreter& in = hostlisp::currentInterpreter();
    auto text = [&](const char* expression) {
        hostlisp::Interpreter::Result r = in.evaluate(ov::os::fromDisk(expression));
        return r.ok ? ov::os::toDisk(hostlisp::toText(r.value, true))
                    : "error: " + ov::os::toDisk(r.error);
    };
    const char* line = "'((0 . \"LINE\") (100 . \"AcDbEntity\") (8 . \"PIPE-2\") (100 . "
                       "\"AcDbLine\") (10 50 0 0) (11 60 0 0))";
    // The returned value is checked only for not being nil; the layer and end point are read back
    // through entget.
    ASSERT_NE(text((std::string("(entmake ") + line + ")").c_str()), "nil");
    EXPECT_EQ(text("(cdr (assoc 8 (setq made (entget (entlast)))))"), "\"PIPE-2\"");
    EXPECT_EQ(text("(cdr (assoc 11 made))"), "(60.0 0.0 0.0)");
    // Without a layer group the entity takes the current layer.
    text("(setvar \"CLAYER\" \"STEEL\")");
    // The type name in lower case is still accepted.
    text("(entmake '((0 . \"line\") (100 . \"AcDbEntity\") (100 . \"AcDbLine\") (10 0 9 0) "
         "(11 1 9 0)))");
    EXPECT_EQ(text("(cdr (assoc 8 (entget (entlast))))"), "\"STEEL\"");
    // An entity's own list makes a copy: its name, handle and owner are passed over.
    EXPECT_NE(text("(entmake made)"), "nil");
    EXPECT_NE(text("(entlast)"), text("(cdr (assoc -1 made))"));
    EXPECT_EQ(text("(cdr (assoc 10 (entget (entlast))))"), "(50.0 0.0 0.0)");
    // Four entities from the fixture plus the three made here give 7.
    EXPECT_EQ(text("(sslength (ssget \"_X\"))"), "7");
    // Lists that make nothing: no entity is added.
    for (const char* refused : {
             "'((0 . \"NOSUCH\") (100 . \"AcDbEntity\"))",
             "'((0 . \"DICTIONARY\") (100 . \"AcDbDictionary\"))",
             "'((0 . \"LINE\") (10 0 0 0) (11 1 0 0) (40 . 2.0))",
             "'((0 . \"CIRCLE\") (10 0 0 0))",
             "'((0 . \"LINE\") (100 . \"AcDbEntity\") (100 . \"AcDbLine\") (10 0 0 0) (11 1 0 "
             "0) (40 . 2.0))",
             "'((8 . \"0\") (0 . \"LINE\"))",
         }) {
        // Each refused list returns nil without adding an entity, so the count stays 7.
        EXPECT_EQ(text((std::string("(entmake ") + refused + ")").c_str()), "nil") << refused;
    }
    EXPECT_EQ(text("(sslength (ssget \"_X\"))"), "7");
    // A group that is not a dotted pair, or a nil list, is an error rather than nil.
    EXPECT_EQ(text("(entmake '((0 . 5)))"), "error: bad argument type: consp: (0 . 5)");
    EXPECT_EQ(text("(entmake nil)"), "error: bad argument type: listp: nil");
}

TEST_F(Selecting, CommandsTakeSetsAndEntityNamesAsAnswers) {
    ads_point low = {0, -1, 0}, high = {15, 10, 0};
    ads_name set, name;
    // The crossing window 0..15 catches inside and crossing, and erase takes the whole set.
    ASSERT_EQ(acedSSGet(_T("_C"), low, high, nullptr, set), RTNORM);
    EXPECT_EQ(acedCommand(RTSTR, _T("_.erase"), RTPICKS, set, RTSTR, _T(""), 0), RTNORM);
    typedef std::vector<AcDbObjectId> Ids;
    EXPECT_EQ(select(_T("X")), (Ids{crate, diagonal}));
    acdbGetAdsName(name, crate);
    EXPECT_EQ(acedCommand(RTSTR, _T("_.erase"), RTENAME, name, RTSTR, _T(""), 0), RTNORM);
    EXPECT_EQ(select(_T("X")), Ids{diagonal});
    // A freed set and a made-up name select nothing; the command still ends.
    EXPECT_EQ(acedSSFree(set), RTNORM);
    // A name whose first word is replaced with a made-up value refers to no entity.
    ads_name forged = {0x7fffffff, name[1]};
    EXPECT_EQ(acedCommand(RTSTR, _T("_.erase"), RTPICKS, set, RTENAME, forged, RTSTR, _T(""), 0),
              RTNORM);
    EXPECT_EQ(select(_T("X")), Ids{diagonal});
    hostlisp::Interpreter::Result r =
        hostlisp::currentInterpreter().evaluate(_T("(command \"_.erase\" (ssget \"_L\") \"\")"));
    ASSERT_TRUE(r.ok);
    ads_name none;
    // The Lisp erase took the diagonal, the last one left, so X finds nothing and fails.
    EXPECT_EQ(acedSSGet(_T("X"), nullptr, nullptr, nullptr, none), RTERROR);
}

TEST_F(Selecting, LispFreesTheSetsItNoLongerHolds) {
    hostlisp::Interpreter& in = hostlisp::currentInterpreter();
    // Far more selections than the host holds at once, each dropped by the next.
    hostlisp::Interpreter::Result r =
        in.evaluate(_T("(setq kept (ssget \"_X\") i 0) (repeat 300 (if (setq s (ssget \"_X\")) ")
                    _T("(setq i (1+ i))))")
                    _T("(list i (sslength kept) (eq (ssadd) (ssadd)))"));
    ASSERT_TRUE(r.ok) << ov::os::toDisk(r.error);
    EXPECT_EQ(ov::os::toDisk(hostlisp::toText(r.value, true)), "(300 4 nil)");
}

TEST_F(Selecting, ACircleIsSelectedByItsRim) {
    // A circle with centre 50,50 and radius 5, whose box is 45..55.
    AcDbObjectId circle =
        add(new AcDbCircle(AcGePoint3d(50, 50, 0), AcGeVector3d::kZAxis, 5), _T("0"), 256);
    typedef std::vector<AcDbObjectId> Ids;
    struct Case {
        const TCHAR* mode;
        ads_point a, b;
        Ids expected;
    } cases[] = {
        {_T("_C"), {47, 47, 0}, {53, 53, 0}, {}},       // inside the ring only
        {_T("_C"), {54, 49, 0}, {56, 51, 0}, {circle}}, // across the rim
        {_T("_C"), {45.5, 45.5, 0}, {46, 46, 0}, {}},   // in the box, off the rim
        {_T("_W"), {44, 44, 0}, {56, 56, 0}, {circle}}, {_T("_W"), {44, 44, 0}, {56, 54, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(select(c.mode, c.a, c.b), c.expected) << c.a[0] << "," << c.a[1];
}
