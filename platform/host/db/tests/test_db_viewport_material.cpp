/* test_db_viewport_material.cpp - the host's paper-space viewport (view, clipping, outline,
 * filing) and its materials (the material dictionary, made or updated as the plant
 * entities do, filing). */
#include "db_dxffiler.h"
#include "db_filer.h"
#include "db_material.h"
#include "db_test_util.h"
#include "db_viewport.h"
#include "gi_displaylist.h"

namespace {

/* A paper-space viewport 4 x 2 about (5,3) looking along (1,1,1) with both clip planes. */
AcDbViewport* clippedViewport() {
    auto* viewport = new AcDbViewport;
    viewport->setCenterPoint(AcGePoint3d(5, 3, 0));
    viewport->setWidth(4.0);
    viewport->setHeight(2.0);
    viewport->setNumber(2);
    viewport->setViewDirection(AcGeVector3d(1, 1, 1));
    viewport->setViewTarget(AcGePoint3d(10, 20, 30));
    viewport->setViewHeight(12.0);
    viewport->setViewCenter(AcGePoint2d(1, 2));
    // The twist of 0.25 is in radians and is compared with a tolerance after filing.
    viewport->setTwistAngle(0.25);
    viewport->setFrontClipOn();
    viewport->setFrontClipDistance(4.5);
    viewport->setBackClipOn();
    viewport->setBackClipDistance(-2.0);
    return viewport;
}

} // namespace

TEST_F(DbTest, ViewportDrawsItsOutlineAndRefusesImpossibleViews) {
    // The outline is one closed polyline of five points about the centre (5,3), 4 wide and 2 high.
    // Its first corner is (3,2) and its third, the opposite corner (7,4), is also the top of the
    // extents.
    AcDbViewport* viewport = clippedViewport();
    ovgi::DisplayList list;
    ovgi::Recorder recorder(list, ovgi::DrawSettings());
    recorder.draw(viewport->drawable());
    ASSERT_EQ(list.primitives.size(), 1u);
    ASSERT_EQ(list.primitives[0].points.size(), 5u);
    EXPECT_EQ(list.primitives[0].points[0], AcGePoint3d(3, 2, 0));
    EXPECT_EQ(list.primitives[0].points[2], AcGePoint3d(7, 4, 0));
    AcDbExtents box;
    ASSERT_EQ(viewport->getGeomExtents(box), Acad::eOk);
    EXPECT_EQ(box.maxPoint(), AcGePoint3d(7, 4, 0));
    // Once switched off, the viewport draws nothing at all.
    viewport->setOff();
    list.primitives.clear();
    recorder.draw(viewport->drawable());
    EXPECT_TRUE(list.primitives.empty());

    // A zero view direction, a zero view height and a negative width are each refused. The refused
    // direction leaves the earlier (1,1,1) in place.
    EXPECT_EQ(viewport->setViewDirection(AcGeVector3d(0, 0, 0)), Acad::eInvalidInput);
    EXPECT_EQ(viewport->setViewHeight(0.0), Acad::eInvalidInput);
    EXPECT_EQ(viewport->setWidth(-1.0), Acad::eInvalidInput);
    EXPECT_EQ(viewport->viewDirection(), AcGeVector3d(1, 1, 1));
    delete viewport;
}

TEST_F(DbTest, ViewportFilesItsViewAndClippingThroughBothFilers) {
    AcDbViewport* viewport = clippedViewport();
    // The copy filer is written, then rewound with seek(0) so the new viewport reads from the
    // start.
    AcDbDwgFiler dwg(AcDb::kCopyFiler, db);
    ASSERT_EQ(viewport->dwgOutFields(&dwg), Acad::eOk);
    dwg.seek(0);
    AcDbViewport fromDwg;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
    // The DXF filer collects its groups as a list, and that same filer is then read by a second
    // viewport.
    AcDbDxfFiler dxf(AcDb::kFileFiler, db);
    ASSERT_EQ(viewport->dxfOutFields(&dxf), Acad::eOk);
    AcDbViewport fromDxf;
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    for (const AcDbViewport* copy : {&fromDwg, &fromDxf}) {
        EXPECT_EQ(copy->number(), 2);
        EXPECT_EQ(copy->viewDirection(), AcGeVector3d(1, 1, 1));
        EXPECT_EQ(copy->viewTarget(), AcGePoint3d(10, 20, 30));
        EXPECT_TRUE(copy->isFrontClipOn());
        EXPECT_TRUE(copy->isBackClipOn());
        EXPECT_DOUBLE_EQ(copy->frontClipDistance(), 4.5);
        EXPECT_DOUBLE_EQ(copy->backClipDistance(), -2.0);
        EXPECT_DOUBLE_EQ(copy->viewHeight(), 12.0);
        EXPECT_NEAR(copy->twistAngle(), 0.25, 1e-12);
        EXPECT_EQ(copy->viewCenter().y, 2.0);
    }
    // In a copy of the DXF groups, every group 16 point, the view direction, is set to (0,0,0),
    // the value setViewDirection refuses.
    resbuf* items = acutCopyRbList(dxf.items());
    for (resbuf* item = items; item != nullptr; item = item->rbnext) {
        if (item->restype == 16)
            item->resval.rpoint[0] = item->resval.rpoint[1] = item->resval.rpoint[2] = 0.0;
    }
    AcDbDxfFiler bad(AcDb::kFileFiler, db);
    ASSERT_EQ(bad.setItems(items), Acad::eOk);
    acutRelRb(items);
    AcDbViewport read;
    // The read stops with eBadDxfSequence. The front clip, which the source had on, is not on in
    // the result.
    EXPECT_EQ(read.dxfInFields(&bad), Acad::eBadDxfSequence);
    EXPECT_FALSE(read.isFrontClipOn());
    delete viewport;
}

TEST_F(DbTest, MaterialsAreMadeAndUpdatedInTheMaterialDictionary) {
    AcDbDictionary* materials = nullptr;
    ASSERT_EQ(db->getMaterialDictionary(materials, AcDb::kForWrite), Acad::eOk);
    // A new database's material dictionary already holds the three standard entries.
    for (const TCHAR* standard : {_T("ByBlock"), _T("ByLayer"), _T("Global")})
        EXPECT_TRUE(materials->has(standard));
    // Make "OV_DIMMED" as the display settings do: missing, so a new material goes in.
    AcDbObject* object = nullptr;
    ASSERT_EQ(materials->getAt(_T("OV_DIMMED"), object, AcDb::kForWrite), Acad::eKeyNotFound);
    auto* material = new AcDbMaterial;
    AcDbObjectId id;
    // setAt takes the material into the dictionary and gives back its id. The material stays open
    // for write, so it is changed and closed after the dictionary has closed.
    ASSERT_EQ(materials->setAt(_T("OV_DIMMED"), material, id), Acad::eOk);
    materials->close();
    ASSERT_EQ(material->setOpacity(0.4, AcGiMaterialMap()), Acad::eOk);
    AcGiMaterialColor color;
    AcGiMaterialMap map;
    // The current diffuse colour and map are read first, so only the factor changes.
    material->diffuse(color, map);
    color.setFactor(0.7);
    ASSERT_EQ(material->setDiffuse(color, map), Acad::eOk);
    color.setFactor(1.5);
    // A factor of 1.5 and an opacity of -0.1 are refused. The reopened material shows they left
    // 0.7 and 0.4 in place.
    EXPECT_EQ(material->setDiffuse(color, map), Acad::eInvalidInput);
    EXPECT_EQ(material->setOpacity(-0.1, map), Acad::eInvalidInput);
    material->close();

    AcDbMaterial* reopened = nullptr;
    ASSERT_EQ(acdbOpenObject(reopened, id, AcDb::kForRead), Acad::eOk);
    double opacity = 0.0;
    reopened->opacity(opacity, map);
    reopened->diffuse(color, map);
    EXPECT_DOUBLE_EQ(opacity, 0.4);
    EXPECT_DOUBLE_EQ(color.factor(), 0.7);
    EXPECT_EQ(reopened->ownerId(), db->materialDictionaryId());
    reopened->close();

    // A database built with false starts with no material dictionary, so its id is null and
    // opening it fails with eNullObjectId.
    AcDbDatabase empty(false);
    EXPECT_TRUE(empty.materialDictionaryId().isNull());
    EXPECT_EQ(empty.getMaterialDictionary(materials, AcDb::kForRead), Acad::eNullObjectId);
}

TEST_F(DbTest, MaterialFilesThroughBothFilersAndRefusesBadFactors) {
    AcDbMaterial material;
    material.setName(_T("Steel"));
    material.setDescription(_T("brushed"));
    AcGiMaterialColor color;
    color.setMethod(AcGiMaterialColor::kOverride);
    color.setColor(AcCmEntityColor(10, 20, 30));
    color.setFactor(0.25);
    AcGiMaterialMap map;
    map.setSourceFileName(_T("steel.png"));
    map.setBlendFactor(0.5);
    ASSERT_EQ(material.setDiffuse(color, map), Acad::eOk);
    ASSERT_EQ(material.setOpacity(0.75, AcGiMaterialMap()), Acad::eOk);
    // As with the viewport, the DWG copy filer is rewound before reading, and the DXF filer is
    // read from the groups it collected.
    AcDbDwgFiler dwg(AcDb::kCopyFiler, db);
    ASSERT_EQ(material.dwgOutFields(&dwg), Acad::eOk);
    dwg.seek(0);
    AcDbMaterial fromDwg;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
    AcDbDxfFiler dxf(AcDb::kFileFiler, db);
    ASSERT_EQ(material.dxfOutFields(&dxf), Acad::eOk);
    AcDbMaterial fromDxf;
    ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    for (const AcDbMaterial* copy : {&fromDwg, &fromDxf}) {
        EXPECT_STREQ(copy->name(), _T("Steel"));
        EXPECT_STREQ(copy->description(), _T("brushed"));
        AcGiMaterialColor readColor;
        AcGiMaterialMap readMap;
        copy->diffuse(readColor, readMap);
        EXPECT_EQ(readColor.method(), AcGiMaterialColor::kOverride);
        EXPECT_EQ(readColor.color(), AcCmEntityColor(10, 20, 30));
        EXPECT_DOUBLE_EQ(readColor.factor(), 0.25);
        EXPECT_STREQ(readMap.sourceFileName(), _T("steel.png"));
        double opacity = 0.0;
        copy->opacity(opacity, readMap);
        EXPECT_DOUBLE_EQ(opacity, 0.75);
    }
    resbuf* items = acutCopyRbList(dxf.items());
    for (resbuf* item = items; item != nullptr; item = item->rbnext) {
        // In a copy of the written groups, every group 140 real is set to 2.0.
        if (item->restype == 140)
            item->resval.rreal = 2.0;
    }
    AcDbDxfFiler bad(AcDb::kFileFiler, db);
    ASSERT_EQ(bad.setItems(items), Acad::eOk);
    acutRelRb(items);
    AcDbMaterial read;
    // The read refuses the sequence, and the opacity comes out as 1.0, not the 0.75 that was
    // written.
    EXPECT_EQ(read.dxfInFields(&bad), Acad::eBadDxfSequence);
    double opacity = 0.0;
    AcGiMaterialMap readMap;
    read.opacity(opacity, readMap);
    EXPECT_DOUBLE_EQ(opacity, 1.0);
}
