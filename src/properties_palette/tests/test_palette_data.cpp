/* The palette's reading of component data: field values and their texts, the brace layout
 * of the blocks, and the fields that several components have in common. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "data_manager.h"
#include "os_answer.h"
#include "property_value.h"
#include "xdata_blocks.h"

using namespace ovprops;

/* The program's allocations go through these, so that a test can make the n-th allocation
 * from now fail as it would when memory runs out. Every non-aligned form is replaced, so
 * that each block is released by the form that matches its allocation. */
namespace {

int& allocationsBeforeFailure() {
    static int remaining = 0;
    return remaining;
}

void* allocateOrFail(std::size_t size) {
    int& remaining = allocationsBeforeFailure();
    if (remaining > 0 && --remaining == 0)
        return nullptr;
    return std::malloc(size != 0 ? size : 1);
}

void* allocateOrThrow(std::size_t size) {
    if (void* block = allocateOrFail(size))
        return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrFail(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrFail(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace {

/* Releases a built list at the end of a test. */
struct List {
    explicit List(resbuf* items) : head(items) {}
    ~List() { acutRelRb(head); }
    resbuf* head;
};

} // namespace

TEST(PaletteValues, EachGroupCodeShowsAsThePaletteFormatsIt) {
    const double point[3] = {1.5, -2.25, 3};
    char bytes[] = {1, 2};
    ads_binary chunk = {2, bytes};
    List items(acutBuildList(1000, _T("pump"), 1005, _T("2A"), 1004, &chunk, 1010, point, 1040, 1.5,
                             1041, 1.0 / 3, 1070, -7, 1071, 70000, 0));
    ASSERT_NE(items.head, nullptr);
    const TCHAR* expected[] = {_T("pump"), _T("2A"), _T("INVALID VALUE"),
                               // Point coordinates are reals, shown with their fractions.
                               _T("x = 1.500000 : y = -2.250000 : z : 3.000000"), _T("1.500000"),
                               // Reals are kept in single precision.
                               _T("0.333333"), _T("-7"), _T("70000")};
    const resbuf* item = items.head;
    for (const TCHAR* text : expected) {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(valueOf(item).display(), text) << item->restype;
        item = item->rbnext;
    }
}

TEST(PaletteValues, FieldsAreReadAtTheFirstBraceLevelOnly) {
    List data(acutBuildList(-3, _T(""), 1001, _T("OV_EQP"),                                 //
                            1002, _T("{"), 1000, _T("TAG"), 1000, _T("P-1"), 1002, _T("}"), //
                            1002, _T("{"), 1000, _T("CH"), 1000, _T("A"), 1000, _T("B"),    //
                            1002, _T("}"),                                                  //
                            1002, _T("{"), 1002, _T("{"), 1000, _T("DEEP"), 1070, 1,        //
                            1002, _T("}"), 1002, _T("}"),                                   //
                            1002, _T("{"), 1000, _T("EMPTY"), 1002, _T("}"),                //
                            1001, _T("OV_SPEC"), 1002, _T("{"), 1000, _T("SIZE"), 1040, 4.0, 1002,
                            _T("}"), 0));
    ASSERT_NE(data.head, nullptr);
    AppXdataList blocks(acutCopyRbList(data.head));
    ASSERT_EQ(blocks.blocks().size(), 2u);
    const AppXdata* equipment = blocks.find(_T("ov_eqp"));
    ASSERT_NE(equipment, nullptr);
    std::vector<tstring> names;
    for (const XdataField& field : equipment->fields())
        names.push_back(field.name);
    // A second value is no field; nested and empty fields are none either.
    EXPECT_EQ(names, (std::vector<tstring>{_T("TAG"), _T("CH")}));
    ASSERT_NE(equipment->field(_T("CH")), nullptr);
    EXPECT_EQ(valueOf(equipment->field(_T("CH"))).display(), _T("A"));
    EXPECT_EQ(equipment->field(_T("SIZE")), nullptr); // the next block's field
    EXPECT_EQ(equipment->field(_T("tag")), nullptr);  // names are exact
    const AppXdata* spec = blocks.find(_T("OV_SPEC"));
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(valueOf(spec->field(_T("SIZE"))).display(), _T("4.000000"));
    EXPECT_EQ(blocks.find(_T("OV_COMP")), nullptr);
}

// Every allocation of making a block's values fails in turn: each time the block's values are
// all left out, the values made before stay, and the user is told in the box the palette has
// always shown; once nothing fails, every value is made.
TEST(PaletteValues, AValueThatCannotBeAllocatedShowsTheOutOfMemoryBox) {
    List data(acutBuildList(1001, _T("OV_EQP"), 1002, _T("{"), 1000, _T("TAG"), 1000, _T("P-1"),
                            1000, _T("SIZE"), 1040, 4.0, 1000, _T("RATING"), 1070, 150, 1002,
                            _T("}"), 0));
    ASSERT_NE(data.head, nullptr);
    AppXdataList blocks(acutCopyRbList(data.head));
    ASSERT_EQ(blocks.blocks().size(), 1u);
    int failures = 0;
    for (int n = 1;; ++n) {
        ov::os::resetAnswerer();
        CategoryTable categories;
        PropertyValueList values(1);
        values[0].displayName = _T("KEPT");
        allocationsBeforeFailure() = n;
        const bool made = appendBlockValues(blocks.blocks()[0], AcDbObjectId(), categories, values);
        const bool failed = allocationsBeforeFailure() == 0;
        allocationsBeforeFailure() = 0;
        const std::vector<ov::os::TranscriptEntry> shown = ov::os::transcript();
        if (!failed) {
            EXPECT_TRUE(made);
            ASSERT_EQ(values.size(), 4u);
            EXPECT_EQ(values[3].displayName, _T("RATING"));
            EXPECT_EQ(values[3].value.display(), _T("150"));
            EXPECT_EQ(values[3].category->name, _T("OV_EQP"));
            EXPECT_TRUE(shown.empty());
            break;
        }
        ++failures;
        EXPECT_FALSE(made) << n;
        ASSERT_EQ(values.size(), 1u) << n;
        EXPECT_EQ(values[0].displayName, _T("KEPT")) << n;
        ASSERT_EQ(shown.size(), 1u) << n;
        EXPECT_EQ(shown[0].question.kind, _T("message"));
        EXPECT_EQ(shown[0].question.caption, _T("Error"));
        EXPECT_EQ(shown[0].question.text, _T("out of memorry"));
    }
    EXPECT_GT(failures, 3);
    ov::os::resetAnswerer();
}

namespace {

/* A record of a type with (application, field, text value) triples. */
MainRecord record(CategoryTable& categories, int type,
                  std::vector<std::tuple<const TCHAR*, const TCHAR*, const TCHAR*>> fields) {
    MainRecord r;
    r.type = type;
    for (const auto& [app, name, text] : fields) {
        PropertyValue value;
        value.appName = app;
        value.displayName = name;
        value.value.text = text;
        value.category = categories.categoryOf(app);
        r.values.push_back(value);
    }
    return r;
}

/* Each common property as "APP/NAME=text|text...". */
std::vector<tstring> shown(std::vector<MainRecord> records) {
    std::vector<tstring> out;
    for (const PropertyValueList& values : commonProperties(records)) {
        tstring line =
            values.front().category->name + _T("/") + values.front().displayName + _T("=");
        for (const PropertyValue& v : values)
            line += v.value.display() + (&v == &values.back() ? _T("") : _T("|"));
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST(PaletteCommonFields, ComponentsShareTheFieldsOfTheSameNameAndApplication) {
    CategoryTable c;
    const TCHAR* eqp = _T("OV_EQP");
    const TCHAR* spec = _T("OV_SPEC");
    const TCHAR* proj = _T("OV_PROJCOMP");
    struct Case {
        const char* what;
        std::vector<MainRecord> records;
        std::vector<tstring> expected;
    } cases[] = {
        {"two components: every shared field, one value each",
         {record(c, 1, {{eqp, _T("TAG"), _T("P-1")}, {spec, _T("SIZE"), _T("4")}}),
          record(c, 2, {{spec, _T("SIZE"), _T("6")}, {eqp, _T("TAG"), _T("P-2")}})},
         {_T("OV_EQP/TAG=P-1|P-2"), _T("OV_SPEC/SIZE=4|6")}},
        {"equipment and a component: only fields of both under the same application",
         {record(c, 4, {{eqp, _T("TAG"), _T("E-1")}, {eqp, _T("W"), _T("3")}}),
          record(c, 1, {{eqp, _T("TAG"), _T("P-1")}, {spec, _T("W"), _T("3")}})},
         {_T("OV_EQP/TAG=E-1|P-1")}},
        {"a later component of a type already represented does not narrow the fields",
         {record(c, 1, {{eqp, _T("TAG"), _T("P-1")}, {proj, _T("LINE"), _T("L1")}}),
          record(c, 3, {{eqp, _T("TAG"), _T("P-2")}})},
         {_T("OV_EQP/TAG=P-1|P-2"), _T("OV_PROJCOMP/LINE=L1")}},
        {"no field in common",
         {record(c, 5, {{eqp, _T("A"), _T("1")}}), record(c, 4, {{eqp, _T("B"), _T("1")}})},
         {}},
    };
    for (Case& test : cases)
        EXPECT_EQ(shown(test.records), test.expected) << test.what;
}
