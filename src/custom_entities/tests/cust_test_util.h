/* cust_test_util.h - what the kernel's drawing tests share: a working database, the
 * stand-in user-interface module loaded on demand, an entity whose viewport drawing passes
 * the drawing gate and then draws one line, so that the display list shows what the gate
 * decided, the break records of the viewport, and the check of an entity's cached section
 * drawing. */
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "cust_custui.h"
#include "cust_draw.h"
#include "cust_settings.h"
#include "db_database.h"
#include "db_dictionary.h"
#include "entity_test_util.h"
#include "gi_displaylist.h"
#include "ov_cust_dict.h"
#include "ov_cust_settings.h"
#include "rx_host.h"
#include "rx_linker.h"

/* Draws, in its viewport drawing, what the test asks; by default the gate and one line. */
class GateEntity : public AcDbEntity {
public:
    std::function<void(AcGiViewportDraw*)> probe;
    bool worldDraw(AcGiWorldDraw*) override { return false; }
    void viewportDraw(AcGiViewportDraw* mode) override {
        if (probe) {
            probe(mode);
            return;
        }
        if (!ov_Cust_prepareEntityDraw(mode, this))
            return;
        const AcGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
        mode->geometry().polyline(2, line);
    }
};

/* A fixture member that keeps the module's draw-mode word and hidden-line view flag of the
 * test's start and sets both back exactly when the fixture goes (the word's setter alone
 * would add the edge bit and raise the flag). */
class DrawModeKeeper {
public:
    DrawModeKeeper()
        : mSaved(ov_CustomDrawMode_get()), mHiddenLine(ov_CustomHiddenLineView_get()) {}
    ~DrawModeKeeper() {
        ov_CustomDrawMode_set(mSaved);
        ov_CustomEdges_set((mSaved & OV_CUSTDRAW_EDGES) != 0 ? 1 : 0);
        ov_CustomHiddenLineView_set(mHiddenLine);
    }
    DrawModeKeeper(const DrawModeKeeper&) = delete;
    DrawModeKeeper& operator=(const DrawModeKeeper&) = delete;

private:
    int mSaved;
    int mHiddenLine;
};

/* Keeps every module setting of its start (the draw-mode word and hidden-line view flag, the
 * hatch factor, centre-line colour, clip and broken-pipe checks, torus centre-line mode,
 * sphere size, caching-graphics and alternate-host flags) and sets them back when it goes. */
class ModuleSettingsKeeper {
public:
    ModuleSettingsKeeper() = default;
    ~ModuleSettingsKeeper() {
        ov_CustomDrawMode_setSphereAsFilledCircHatchFactor(mHatchFactor);
        ov_Cust_setCenterLineColor(static_cast<short>(mCenterLineColor));
        ov_Cust_setClipType(mClipType);
        ov_Cust_setClipCheck(mClipCheck);
        ov_Cust_setBrokenCheck(mBrokenCheck);
        ov_Cust_setTorusCenterlineMode(mTorusCenterlineMode);
        ov_Cust_setSphereRelativeSizePercent(mSpherePercent);
        ov_Cust_setCachingGraphicsFlag(mCaching);
        ov_Cust_setAlternateHost(mAlternateHost);
    }
    ModuleSettingsKeeper(const ModuleSettingsKeeper&) = delete;
    ModuleSettingsKeeper& operator=(const ModuleSettingsKeeper&) = delete;

private:
    DrawModeKeeper mDrawMode;
    double mHatchFactor = ov_CustomDrawMode_getSphereAsFilledCircHatchFactor();
    int mCenterLineColor = ov_Cust_getCenterLineColor();
    short mClipType = ov_Cust_getClipType();
    int mClipCheck = ov_Cust_getClipCheck();
    int mBrokenCheck = ov_Cust_getBrokenCheck();
    int mTorusCenterlineMode = ov_Cust_getTorusCenterlineMode();
    double mSpherePercent = ov_Cust_getSphereRelativeSizePercent();
    unsigned char mCaching = ov_Cust_getCachingGraphicsFlag();
    unsigned char mAlternateHost = ov_Cust_isAlternateHost();
};

class CustDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = new AcDbDatabase;
        acdbHostApplicationServices()->setWorkingDatabase(db);
        ovrx_setModulePath(ov::os::fromDisk(OV_TEST_CUSTUI_DIR).c_str());
    }
    void TearDown() override {
        acrxUnloadModule(OV_CUSTUI_MODULE);
        ovrx_setModulePath(nullptr);
        ovgs_exportGetGsView(false);
        ovgs_resetViews();
        ov_Cust_forgetGsViewFunction();
        delete db;
    }
    /* Loads the stand-in user-interface module; its test function of the name. */
    template <class Function> Function custUi(const char* name) {
        if (GetModuleHandle(OV_CUSTUI_MODULE) == nullptr) {
            EXPECT_TRUE(acrxLoadModule(OV_CUSTUI_MODULE, false));
        }
        return reinterpret_cast<Function>(GetProcAddress(GetModuleHandle(OV_CUSTUI_MODULE), name));
    }
    /* Makes this process a full CAD host whose window 1 shows the render mode. */
    void showInWindow(AcGsView::RenderMode mode) {
        ovgs_exportGetGsView(true);
        ov_Cust_forgetGsViewFunction();
        acgsGetGsView(1, true)->setMode(mode);
    }
    /* Readies the host for the next drawing: for a render mode below 0 a host that is no full
     * CAD host, else a full CAD host whose window 1 shows the render mode. */
    void useRenderMode(int renderMode) {
        ovgs_exportGetGsView(false);
        ovgs_resetViews();
        ov_Cust_forgetGsViewFunction();
        if (renderMode >= 0)
            showInWindow(static_cast<AcGsView::RenderMode>(renderMode));
    }
    /* A new gate entity of the colour index in model space, closed; its id. */
    AcDbObjectId addEntity(Adesk::UInt16 colorIndex, GateEntity** entity = nullptr) {
        auto* gate = new GateEntity;
        gate->setDatabaseDefaults(db);
        gate->setColorIndex(colorIndex);
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, gate), Acad::eOk);
        space->close();
        gate->close();
        if (entity != nullptr)
            *entity = gate;
        return id;
    }
    /* Draws the entity of the id into a fresh display list. */
    ovgi::DisplayList draw(AcDbObjectId id) {
        ovgi::DisplayList list;
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
        if (entity != nullptr) {
            ovgi::Recorder recorder(list, settings);
            recorder.draw(entity);
            entity->close();
        }
        return list;
    }
    /* What the entity, in a drawing or not, draws with the fixture's settings. */
    ovgi::DisplayList drawEntity(AcDbEntity& entity) {
        ovgi::DisplayList list;
        ovgi::Recorder(list, settings).draw(&entity);
        return list;
    }
    /* The entity's proxy graphics while the working drawing's PROXYGRAPHICS is save: what its
     * saveAs draws in the world drawing the host makes for them, without a viewport. */
    ovgi::DisplayList proxyGraphicsOf(AcDbEntity& entity, Adesk::Int16 save) {
        EXPECT_EQ(db->setSaveproxygraphics(save), Acad::eOk);
        ovgi::DisplayList list;
        ovgi::DrawSettings proxy = settings;
        proxy.regenType = kAcGiSaveWorldDrawForProxy;
        proxy.hasViewport = false;
        ovgi::Recorder recorder(list, proxy);
        entity.saveAs(&recorder.worldDraw(), AcDb::kR13Save);
        return list;
    }
    /* Draws the entity twice, as an architectural section command does (the test sets the
     * command names): each drawing must draw something, only in the world drawing and, with
     * shellsOnly, only shells, and leave exactly one cached drawable (rebuilt, not added to).
     * The volume of the cached solid; -1, failing the test, without one. */
    template <class Entity> double drawSectionTwice(Entity& entity, bool shellsOnly) {
        for (int pass = 0; pass < 2; ++pass) {
            ovgi::DisplayList list;
            ovgi::Recorder(list, settings).draw(&entity);
            EXPECT_FALSE(list.primitives.empty()) << pass;
            for (const ovgi::Primitive& primitive : list.primitives) {
                if (shellsOnly) {
                    EXPECT_EQ(primitive.kind, ovgi::PrimitiveKind::kShell);
                }
                EXPECT_FALSE(primitive.inViewportDraw);
            }
            if (entity.drawables().length() != 1) {
                ADD_FAILURE() << "pass " << pass << " cached " << entity.drawables().length();
                return -1.0;
            }
        }
        auto* solid = AcDb3dSolid::cast(entity.drawables()[0]);
        EXPECT_NE(solid, nullptr);
        return solid != nullptr ? measureSolid(*solid).volume : -1.0;
    }
    /* Stores the break record of the entity for window 1, as the break command writes it:
     * the style, then the parameters. */
    void putBreaks(AcDbObjectId entityId, const std::vector<double>& params, int style) {
        db->setFilename(_T("C:\\Plant\\Pipes.dwg"));
        custUi<void*>("ov_AcCustUtil_getCustKey");
        AcDbEntity* pipe = nullptr;
        ASSERT_EQ(acdbOpenObject(pipe, entityId, AcDb::kForRead), Acad::eOk);
        TCHAR key[OV_CUST_KEY_SIZE + 1] = {0};
        const int window = 1;
        ov_Cust_getCustKey(key, pipe, &window);
        pipe->close();
        ASSERT_NE(key[0], 0);
        resbuf* chain = acutBuildList(70, static_cast<short>(style), 0);
        resbuf* last = chain;
        for (double param : params) {
            last->rbnext = acutBuildList(40, param, 0);
            last = last->rbnext;
        }
        AcDbDictionary* named = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        auto* breaks = new AcDbDictionary;
        ASSERT_EQ(named->setAt(OV_CUST_BROKENPIPE_DICT, breaks, id), Acad::eOk);
        named->close();
        auto* record = new AcDbXrecord;
        ASSERT_EQ(breaks->setAt(key, record, id), Acad::eOk);
        ASSERT_EQ(record->setFromRbChain(*chain), Acad::eOk);
        record->close();
        breaks->close();
        acutRelRb(chain);
    }
    AcDbDatabase* db = nullptr;
    ovgi::DrawSettings settings;
};

/* The fixture of an entity class's tests that start from the module's draw-mode word 0: the
 * class registered, and the word 0 at the start of each test and again after it. */
template <class Entity> class ZeroDrawModeTest : public CustDrawTest {
protected:
    void SetUp() override {
        CustDrawTest::SetUp();
        Entity::rxInit();
        ov_CustomDrawMode_set(0);
    }
    void TearDown() override {
        ov_CustomDrawMode_set(0);
        CustDrawTest::TearDown();
    }
};
