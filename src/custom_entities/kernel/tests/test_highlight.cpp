/* Tests of highlight mode through the drawing gate: what the recorded display lists hold for
 * entities in and outside the set in each render mode, the dimmed colours, the switches, and
 * the drawing's materials. */
#include <cmath>

#include "cust_highlight.h"
#include "cust_startup.h"
#include "cust_test_util.h"
#include "db_material.h"

namespace {

// The order matters: int() of a value indexes the materials array of the render-mode test, where
// slot 0 is the null id, slot 1 the highlight material and slot 2 the dimmed one.
enum class Material { kNone, kHighlight, kDimmed };

// What the first recorded primitive carried; color and material are filled in only when drawn is
// true, that is when the display list was not empty.
struct Drawn {
    bool drawn = false;
    AcCmEntityColor color;
    AcDbObjectId material;
};

/* The material of the database by name; factor and opacity read into the arguments. */
bool readMaterial(AcDbDatabase* db, const TCHAR* name, double& factor, double& opacity) {
    // Each failure returns false before factor or opacity is written, so callers must not read
    // them after false: no material dictionary, no entry of that name, or an entry that does not
    // open as a material. The dictionary is closed on both paths before the material is opened.
    AcDbDictionary* dictionary = nullptr;
    if (db->getMaterialDictionary(dictionary, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbObjectId id;
    bool found = dictionary->getAt(name, id) == Acad::eOk;
    dictionary->close();
    AcDbMaterial* material = nullptr;
    if (!found || acdbOpenObject(material, id, AcDb::kForRead) != Acad::eOk)
        return false;
    AcGiMaterialColor color;
    AcGiMaterialMap map;
    material->diffuse(color, map);
    factor = color.factor();
    material->opacity(opacity, map);
    material->close();
    return true;
}

// Every test starts with two red (index 1) entities, only chosen in the highlight set, and the
// mode on. TearDown puts back the mode, the no-display switch, the set, luminance 0.25 and
// transparency 0.5, which are the values the range test expects to find untouched.
class Highlight : public CustDrawTest {
protected:
    void SetUp() override {
        CustDrawTest::SetUp();
        // Emptied before the entities are added, so the set holds chosen alone whatever an earlier
        // test left.
        ov_Cust_resetHighlightState();
        chosen = addEntity(1);
        other = addEntity(1);
        ov_Cust_HighlightArrayAppend(chosen);
        ov_Cust_HighlightModeOn();
    }
    void TearDown() override {
        ov_Cust_HighlightModeOff();
        ov_Cust_Set_HighlightNoDisplayNonSelected(0);
        ov_Cust_resetHighlightState();
        double luminance = 0.25, transparency = 0.5;
        ov_Cust_setLuminance(&luminance);
        ov_Cust_setTransparency(&transparency);
        CustDrawTest::TearDown();
    }
    // Draws the entity through the recorder with the current settings and render mode; an empty
    // display list counts as not drawn.
    Drawn drawOne(AcDbObjectId id) {
        ovgi::DisplayList list = draw(id);
        Drawn result;
        result.drawn = !list.primitives.empty();
        if (result.drawn) {
            result.color = list.primitives[0].traits.color;
            result.material = list.primitives[0].traits.materialId;
        }
        return result;
    }
    AcDbObjectId chosen, other;
};

} // namespace

TEST_F(Highlight, EachRenderModeDrawsTheSetAndTheRestAsItShould) {
    const AcCmEntityColor red = [] {
        AcCmEntityColor color;
        color.setColorIndex(1);
        return color;
    }();
    // Default luminance 0.25 on the black background: 0 + 0.25 × (255 − 0) = 63.75, expected as
    // 63.
    const AcCmEntityColor dimmedRed(63, 0, 0); // a quarter of the way from black
    // One row per render mode 0 to 7: whether the entity outside the set is dimmed, and which
    // material each side gets. Mode 0 dims but uses no material, mode 1 uses the highlight
    // material without dimming, and modes 4 to 7 add the dimmed material outside.
    struct Case {
        int mode;
        bool dimmed;
        Material outside;
        Material inside;
    } cases[] = {
        {0, true, Material::kNone, Material::kNone},
        {1, false, Material::kNone, Material::kHighlight},
        {2, true, Material::kNone, Material::kHighlight},
        {3, true, Material::kNone, Material::kHighlight},
        {4, true, Material::kDimmed, Material::kHighlight},
        {5, true, Material::kDimmed, Material::kHighlight},
        {6, true, Material::kDimmed, Material::kHighlight},
        {7, true, Material::kDimmed, Material::kHighlight},
    };
    for (const Case& c : cases) {
        showInWindow(static_cast<AcGsView::RenderMode>(c.mode));
        // Read again after the first draw, because the materials may be made only by a filtered
        // drawing; the asserts then require both, even in mode 0, which uses neither.
        AcDbObjectId materials[] = {AcDbObjectId::kNull, ov_Cust_getHighlightMaterial(),
                                    ov_Cust_getDimmedMaterial()};
        Drawn inside = drawOne(chosen);
        materials[1] = ov_Cust_getHighlightMaterial();
        materials[2] = ov_Cust_getDimmedMaterial();
        ASSERT_FALSE(materials[1].isNull());
        ASSERT_FALSE(materials[2].isNull());
        EXPECT_TRUE(inside.drawn);
        EXPECT_EQ(inside.color, red) << c.mode;
        // The enum value picks the slot: kNone the null id, kHighlight and kDimmed the ids just
        // read.
        EXPECT_EQ(inside.material, materials[int(c.inside)]) << c.mode;
        Drawn outside = drawOne(other);
        EXPECT_TRUE(outside.drawn);
        EXPECT_EQ(outside.color, c.dimmed ? dimmedRed : red) << c.mode;
        EXPECT_EQ(outside.material, materials[int(c.outside)]) << c.mode;

        /* A hide drawing gives the set no material; with no display the rest is not drawn. */
        settings.regenType = kAcGiHideOrShadeCommand;
        EXPECT_TRUE(drawOne(chosen).material.isNull()) << c.mode;
        // The standard display is restored before the no-display switch is turned on, so the
        // checks that follow test the switch alone.
        settings.regenType = kAcGiStandardDisplay;
        // With the switch on, the entity outside the set yields an empty list while chosen still
        // draws; the switch is turned off again so the next mode sees other drawn.
        ov_Cust_Set_HighlightNoDisplayNonSelected(1);
        EXPECT_FALSE(drawOne(other).drawn) << c.mode;
        EXPECT_TRUE(drawOne(chosen).drawn) << c.mode;
        ov_Cust_Set_HighlightNoDisplayNonSelected(0);
    }
}

// The no-display switch stays on throughout, so other being drawn shows that the switch has no
// effect while the mode is off or the set is empty.
TEST_F(Highlight, OffOrAnEmptySetDrawsEverythingNormally) {
    ov_Cust_Set_HighlightNoDisplayNonSelected(1);
    ov_Cust_HighlightModeOff();
    EXPECT_EQ(ov_Cust_HighlightModeIsOff(), 1);
    EXPECT_TRUE(drawOne(other).drawn);
    ov_Cust_HighlightModeOn();
    EXPECT_EQ(ov_Cust_HighlightModeIsOn(), 1);
    ov_Cust_HighlightArrayRemove(chosen);
    Drawn drawn = drawOne(other);
    EXPECT_TRUE(drawn.drawn);
    // Colour index 1 survives rather than the dimmed RGB colour, and because nothing was filtered,
    // no dimmed material exists yet.
    EXPECT_EQ(drawn.color.colorIndex(), 1);
    EXPECT_TRUE(ov_Cust_getDimmedMaterial().isNull()) << "no materials made";
}

// Dimmed channels follow background + luminance × (colour − background) with the fraction dropped.
// White entity on the black background: 0.25 × 255 = 63.75, so 63 in each channel.
TEST_F(Highlight, DimmedColoursBlendTowardsTheBackground) {
    AcDbObjectId white = addEntity(7);
    EXPECT_EQ(drawOne(white).color, AcCmEntityColor(63, 63, 63)) << "black background";

    // Fetched by name from the test user-interface module; the ASSERT stops the test when that
    // export is absent.
    auto setBackground = custUi<void (*)(Adesk::UInt32)>("ovtestCustUi_setBackground");
    ASSERT_NE(setBackground, nullptr);
    setBackground(0xFFFFFF);
    // On white, colour 7 is drawn black first: 255 + 0.25 × (0 − 255) = 191.25, so 191; red keeps
    // 255 in its own channel.
    EXPECT_EQ(drawOne(white).color, AcCmEntityColor(191, 191, 191)) << "7 turns black on white";
    EXPECT_EQ(drawOne(other).color, AcCmEntityColor(255, 191, 191));

    /* A colour equal to the background is made darker first: 0.8 of 255 is 204. */
    setBackground(0xFF0000);
    // 255 + 0.25 × (204 − 255) = 242.25, so 242.
    EXPECT_EQ(drawOne(other).color, AcCmEntityColor(242, 0, 0));

    /* By layer: the layer's colour 7 counts as white. */
    setBackground(0x000000);
    double half = 0.5;
    ov_Cust_setLuminance(&half);
    AcDbObjectId byLayer = addEntity(256);
    // 0 + 0.5 × 255 = 127.5, expected as 127, so the fraction is dropped rather than rounded.
    EXPECT_EQ(drawOne(byLayer).color, AcCmEntityColor(127, 127, 127));
}

TEST_F(Highlight, TheSetKeepsEachIdOnceAndSettingItTurnsTheModeOn) {
    // Appending an id already present and removing one that was never added both leave the set as
    // SetUp made it.
    ov_Cust_HighlightArrayAppend(chosen);
    ov_Cust_HighlightArrayRemove(other);
    AcDbObjectIdArray ids;
    ov_Cust_getHighlightArray(ids);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], chosen);

    auto log = custUi<const char* (*)()>("ovtestCustUi_log");
    ASSERT_NE(log, nullptr);
    AcDbObjectIdArray both;
    both.append(chosen);
    both.append(other);
    // Setting the whole set replaces it and asks the user interface to turn the mode on, which
    // that module records in its log.
    ov_Cust_setHighlightArray(both);
    EXPECT_TRUE(ov_Cust_isInHighlightSet(other));
    EXPECT_STREQ(log(), "turnHighlightModeOn");
}

TEST_F(Highlight, LuminanceAndTransparencyTakeOnlyValuesFromZeroToOne) {
    // Both setters ignore values above one, values below zero and NaN, and luminance also ignores
    // a null pointer, so the TearDown defaults remain; 1.0 and 0.0 show that both ends of the
    // range are accepted.
    const double refused[] = {1.5, -0.1, std::nan("")};
    for (double value : refused) {
        ov_Cust_setLuminance(&value);
        ov_Cust_setTransparency(&value);
    }
    ov_Cust_setLuminance(nullptr);
    EXPECT_EQ(ov_Cust_getLuminance(), 0.25);
    EXPECT_EQ(ov_Cust_getTransparency(), 0.5);
    double one = 1.0, zero = 0.0;
    ov_Cust_setLuminance(&one);
    ov_Cust_setTransparency(&zero);
    EXPECT_EQ(ov_Cust_getLuminance(), 1.0);
    EXPECT_EQ(ov_Cust_getTransparency(), 0.0);
}

// Both materials are made by the first filtered drawing: the dimmed one from the current luminance
// (diffuse factor) and transparency (opacity), the highlight one at factor 1 and fully opaque.
// Changing luminance afterwards rewrites the dimmed material at once, without another draw, while
// the drawing's Global material keeps its factor and opacity.
TEST_F(Highlight, MaterialsAreMadePerDrawingAndTheGlobalMaterialIsLeftAlone) {
    double globalFactor = 0.0, globalOpacity = 0.0;
    ASSERT_TRUE(readMaterial(db, _T("Global"), globalFactor, globalOpacity));
    showInWindow(AcGsView::kGouraudShaded);
    drawOne(other);
    double factor = 0.0, opacity = 0.0;
    ASSERT_TRUE(readMaterial(db, _T("OV_CUSTDIMMED"), factor, opacity));
    EXPECT_EQ(factor, 0.25);
    EXPECT_EQ(opacity, 0.5);
    ASSERT_TRUE(readMaterial(db, _T("OV_CUSTHIGHLIGHT"), factor, opacity));
    EXPECT_EQ(factor, 1.0);
    EXPECT_EQ(opacity, 1.0);

    double luminance = 0.6;
    ov_Cust_setLuminance(&luminance);
    ASSERT_TRUE(readMaterial(db, _T("OV_CUSTDIMMED"), factor, opacity));
    EXPECT_EQ(factor, 0.6);
    double after = 0.0, afterOpacity = 0.0;
    ASSERT_TRUE(readMaterial(db, _T("Global"), after, afterOpacity));
    EXPECT_EQ(after, globalFactor);
    EXPECT_EQ(afterOpacity, globalOpacity);
    EXPECT_FALSE(readMaterial(db, _T("_GLOBAL_"), after, afterOpacity)) << "none made either";

    /* A second drawing gets its own materials at its first filtered drawing. */
    AcDbDatabase* first = db;
    // The fixture's db and the working database are swapped so that addEntity and drawOne act on a
    // new drawing; both are restored afterwards so that TearDown runs on the first one.
    db = new AcDbDatabase;
    acdbHostApplicationServices()->setWorkingDatabase(db);
    AcDbObjectId elsewhere = addEntity(1);
    Drawn drawn = drawOne(elsewhere);
    EXPECT_EQ(drawn.material.database(), db);
    EXPECT_TRUE(readMaterial(db, _T("OV_CUSTDIMMED"), factor, opacity));
    delete db;
    db = first;
    acdbHostApplicationServices()->setWorkingDatabase(db);
}

// A drawing load empties the set and forgets both material ids but leaves the mode on; only the
// unload turns it off.
TEST_F(Highlight, ADrawingLoadEmptiesTheSetAndAnUnloadTurnsTheModeOff) {
    showInWindow(AcGsView::kGouraudShaded);
    drawOne(other);
    ASSERT_FALSE(ov_Cust_getDimmedMaterial().isNull());
    OvAppCust app;
    EXPECT_EQ(app.onLoadDwg(), AcRx::kRetOK);
    AcDbObjectIdArray ids;
    ov_Cust_getHighlightArray(ids);
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_TRUE(ov_Cust_getDimmedMaterial().isNull());
    EXPECT_TRUE(ov_Cust_getHighlightMaterial().isNull());
    EXPECT_EQ(ov_Cust_HighlightModeIsOn(), 1);
    EXPECT_EQ(app.onUnloadDwg(), AcRx::kRetOK);
    EXPECT_EQ(ov_Cust_HighlightModeIsOff(), 1);
}
