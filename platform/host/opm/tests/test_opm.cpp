/* Tests of the property manager and the Properties palette: properties of a class and its
 * parents, the values a selection shares, categories, edits and the extensions' life. */
#include <gtest/gtest.h>

#include "db_circle.h"
#include "db_line.h"
#include "db_test_util.h"
#include "ed_host.h"
#include "opm_extension.h"
#include "opm_palette.h"
#include "test_property.h"

namespace {

using ovopm::Palette;
using ovopm::SetStatus;

// Fixture for the palette tests: each test starts from reset system variables with two lines and a
// circle in model space, and registers its properties through add so that TearDown can take them
// off again.
class PaletteTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        hosted::resetSystemVariables();
        line1 = addToModelSpace(new AcDbLine);
        line2 = addToModelSpace(new AcDbLine);
        circle = addToModelSpace(new AcDbCircle);
    }
    void TearDown() override {
        // RemoveProperty runs while the test's own reference still keeps each property alive; the
        // Release loop after it is expected to drop the last reference.
        for (auto& added : registered)
            added.first->RemoveProperty(added.second);
        for (auto& added : registered)
            added.second->Release();
        DbTest::TearDown();
        // Checked after the base teardown, so a property that any manager or palette still holds
        // shows up here as a nonzero count.
        EXPECT_EQ(TestProperty::alive, 0);
    }
    /* Adds a property to a class's manager; the test keeps one reference until its end. */
    TestProperty* add(AcRxClass* aClass, TestProperty* property) {
        IPropertyManager* manager = GET_OPMPROPERTY_MANAGER(aClass);
        EXPECT_NE(manager, nullptr);
        EXPECT_EQ(manager->AddProperty(static_cast<IDynamicProperty*>(property)), S_OK);
        registered.push_back({manager, static_cast<IDynamicProperty*>(property)});
        return property;
    }
    std::vector<std::pair<IPropertyManager*, IDynamicProperty*>> registered;
    AcDbObjectId line1, line2, circle;
};

// Geometry (id 2) names Plant (id 1) as its parent, and Plant names 0 as its parent, so a property
// mapped to Geometry is shown nested inside [Plant].
const TestProperty::Category kGeometry{2, L"Geometry", 1};
const TestProperty::Category kPlant{1, L"Plant", 0};

TEST_F(PaletteTest, ShowsWhatEverySelectedObjectHasGroupedByCategory) {
    TestProperty* length =
        add(AcDbLine::desc(), new TestProperty(L"Length", VT_R8, {kGeometry, kPlant}));
    TestProperty* tag = add(AcDbEntity::desc(), new TestProperty(L"Tag", VT_I4, {kPlant}));
    // Note has no categories, so it does not answer IAcPiCategorizeProperties and the palette
    // lists it under [Misc].
    TestProperty* note = add(AcDbEntity::desc(), new TestProperty(L"Note", VT_R8));
    length->values = {{line1.asOldId(), 2.5}, {line2.asOldId(), 3.0}};
    // Both lines share Tag 7, while the circle has 8, so Tag varies only in a selection that mixes
    // the circle with a line.
    tag->values = {{line1.asOldId(), 7}, {line2.asOldId(), 7}, {circle.asOldId(), 8}};
    note->values = {{line1.asOldId(), 1.0}}; // the second line's getter fails

    // Two lines: the line's property (from its own class) and the entity's ones.
    EXPECT_EQ(Palette({line1, line2}).text(), _T("Properties of 2 objects (AcDbLine):\n")
                                              _T("[Plant]\n")
                                              _T("  Tag = 7\n")
                                              _T("  [Geometry]\n")
                                              _T("    Length = *VARIES*\n")
                                              _T("[Misc]\n")
                                              _T("  Note = *VARIES*\n"));
    // With a circle only the entity's properties are common; an unreadable value is empty.
    EXPECT_EQ(Palette({circle, line1}).text(),
              _T("Properties of 2 objects (AcDbCircle, AcDbLine):\n")
              _T("[Plant]\n")
              _T("  Tag = *VARIES*\n")
              _T("[Misc]\n")
              _T("  Note = *VARIES*\n"));
    // With a single line, Length is shown to four decimals as 3.0000, and Note, whose getter fails
    // for line2, is shown with an empty value.
    EXPECT_EQ(Palette({line2}).text(), _T("Properties of 1 object (AcDbLine):\n")
                                       _T("[Plant]\n")
                                       _T("  Tag = 7\n")
                                       _T("  [Geometry]\n")
                                       _T("    Length = 3.0000\n")
                                       _T("[Misc]\n")
                                       _T("  Note = \n"));
    EXPECT_EQ(Palette({}).text(), _T("No selection.\n"));
}

// Category 5 names itself as its parent, so walking up the chain must stop after [Round] is shown
// once; Loop has no values, so its value is empty.
TEST_F(PaletteTest, ACategoryThatIsItsOwnParentEnds) {
    add(AcDbEntity::desc(), new TestProperty(L"Loop", VT_I4, {{5, L"Round", 5}}));
    EXPECT_EQ(Palette({line1}).text(),
              _T("Properties of 1 object (AcDbLine):\n[Round]\n  Loop = \n"));
}

TEST_F(PaletteTest, EditsSetTheValueOnEverySelectedObject) {
    TestProperty* length = add(AcDbLine::desc(), new TestProperty(L"Length", VT_R8));
    add(AcDbLine::desc(), new TestProperty(L"Fixed", VT_R8, {}, true));
    add(AcDbLine::desc(), new TestProperty(L"Twin", VT_R8));
    // Twin on the line's class and twin on the entity's class both apply to a line and differ only
    // in case, so the name "Twin" gives kAmbiguous.
    add(AcDbEntity::desc(), new TestProperty(L"twin", VT_R8));
    Palette palette({line1, line2});
    // Starting at -1 shows that setValue writes the failure count.
    int failures = -1;
    // The lower-case name still reaches Length, so names are matched without regard to case.
    EXPECT_EQ(palette.setValue(_T("length"), _T("4.25"), &failures), SetStatus::kOk);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(length->set, (std::vector<LONG_PTR>{line1.asOldId(), line2.asOldId()}));
    EXPECT_NE(palette.text().find(_T("Length = 4.2500\n")), ovopm::tstring::npos);

    struct Refused {
        const TCHAR* name;
        const TCHAR* value;
        SetStatus status;
    } refused[] = {{_T("Width"), _T("1"), SetStatus::kUnknown},
                   {_T("Twin"), _T("1"), SetStatus::kAmbiguous},
                   {_T("Fixed"), _T("1"), SetStatus::kReadOnly},
                   {_T("Length"), _T("long"), SetStatus::kBadValue}};
    for (const Refused& r : refused)
        EXPECT_EQ(palette.setValue(r.name, r.value), r.status) << r.name;
    // None of the refused edits reached an object, so only the two writes from the first edit are
    // recorded.
    EXPECT_EQ(length->set.size(), 2u);

    // An object for which the property is not enabled refuses; the others take the value.
    length->disabled = {line1.asOldId()};
    // line1 refuses because the property is disabled for it, giving kFailed with one failure, yet
    // line2 still takes the value.
    EXPECT_EQ(palette.setValue(_T("Length"), _T("1"), &failures), SetStatus::kFailed);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(length->set.back(), line2.asOldId());
}

TEST_F(PaletteTest, APropertyTellsTheConnectedPaletteOfChanges) {
    TestProperty* length = add(AcDbLine::desc(), new TestProperty(L"Length", VT_R8));
    {
        // Constructing the palette connects it to the property, so notify finds a sink;
        // takeChanged reports a pending change once and then clears it.
        Palette palette({line1});
        EXPECT_FALSE(palette.takeChanged());
        EXPECT_TRUE(length->notify());
        EXPECT_TRUE(palette.takeChanged());
        EXPECT_FALSE(palette.takeChanged());
    }
    EXPECT_FALSE(length->notify()); // the palette disconnected when it went
}

TEST_F(PaletteTest, TheManagerKeepsEachPropertyOnceAndAClassTakesItsExtensionAlong) {
    AcRxClass* pipe = newAcRxClass(_T("TestOpmPipe"), _T("AcDbEntity"));
    IPropertyManager* manager = GET_OPMPROPERTY_MANAGER(pipe);
    ASSERT_NE(manager, nullptr);
    // Asking again for the same class gives the same manager, and a null class gives no manager.
    EXPECT_EQ(GET_OPMPROPERTY_MANAGER(pipe), manager);
    EXPECT_EQ(GET_OPMPROPERTY_MANAGER(nullptr), nullptr);
    auto* property = new TestProperty(L"Bore", VT_R8);
    IDynamicProperty* dynamic = property;
    EXPECT_EQ(manager->AddProperty(dynamic), S_OK);
    // Adding the same property a second time answers S_FALSE and keeps a single entry, as the
    // count of 1 shows.
    EXPECT_EQ(manager->AddProperty(dynamic), S_FALSE);
    EXPECT_EQ(manager->AddProperty(nullptr), E_INVALIDARG);
    LONG count = 0;
    EXPECT_EQ(manager->GetDynamicPropertyCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    IDynamicProperty* got = nullptr;
    // Index 1 is out of range when only one property is held.
    EXPECT_EQ(manager->GetDynamicProperty(1, &got), E_INVALIDARG);
    ASSERT_EQ(manager->GetDynamicProperty(0, &got), S_OK);
    EXPECT_EQ(got, dynamic);
    // The property that GetDynamicProperty hands out carries its own reference, which is released
    // here.
    got->Release();
    EXPECT_EQ(manager->RemoveProperty(dynamic), S_OK);
    EXPECT_EQ(manager->RemoveProperty(dynamic), S_FALSE);
    // Deleting the class deletes its extension, which releases what it still holds.
    EXPECT_EQ(manager->AddProperty(dynamic), S_OK);
    // After this Release the manager holds the only reference, so alive stays 1 until deleting the
    // class frees the property.
    dynamic->Release();
    EXPECT_EQ(TestProperty::alive, 1);
    deleteAcRxClass(pipe);
    EXPECT_EQ(TestProperty::alive, 0);
}

} // namespace
