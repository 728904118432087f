/* test_db_files.cpp - whole drawings on disk: a drawing saved in the binary format and as
 * DXF reopens equal, ezdxf reads the DXF written here (and audits it), and damaged files are
 * refused with a message, leaving the database as it was. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "db_dictionary.h"
#include "db_ellipse.h"
#include "db_files.h"
#include "db_hatch.h"
#include "db_filer.h"
#include "db_line.h"
#include "db_polygonmesh.h"
#include "db_polyline2d.h"
#include "db_polyline3d.h"
#include "db_proxy.h"
#include "db_spline.h"
#include "db_text.h"
#include "db_test_util.h"
#include "dxf_test_util.h"
#include "os_process.h"

namespace {

/* The object's filed state with ids as handles (equal for equal objects of two drawings). */
std::vector<unsigned char> filedBytesEvenErased(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForRead, true), Acad::eOk);
    AcDbDwgFiler filer(AcDb::kFileFiler, id.database());
    if (object != nullptr) {
        EXPECT_EQ(ovdb_dwgOutObject(&filer, object), Acad::eOk);
        object->close();
    }
    return filer.bytes();
}

class DrawingFiles : public DbModule {
protected:
    void SetUp() override {
        DbModule::SetUp();
        if (!HasFatalFailure())
            buildDrawing();
    }

    AcDbObjectId addRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* record, const TCHAR* name) {
        AcDbSymbolTable* table = nullptr;
        EXPECT_EQ(acdbOpenObject(table, tableId, AcDb::kForWrite), Acad::eOk);
        record->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, record), Acad::eOk);
        record->close();
        table->close();
        return id;
    }

    /* The drawing every format must keep: see check_dxf.py for the values ezdxf finds. */
    void buildDrawing() {
        addRecord(db->regAppTableId(), new AcDbRegAppTableRecord, _T("OV_PLANT"));
        auto* pipes = new AcDbLayerTableRecord;
        pipes->setColorIndex(3);
        pipesLayer = addRecord(db->layerTableId(), pipes, _T("Pipes"));
        auto* hidden = new AcDbLayerTableRecord;
        hidden->setIsFrozen(true);
        hidden->setColor(AcCmEntityColor(10, 20, 30));
        addRecord(db->layerTableId(), hidden, _T("Hidden \u00fc"));
        auto* dashed = new AcDbLinetypeTableRecord;
        dashed->setComments(_T("- - -"));
        dashed->setPatternLength(0.75);
        dashed->setNumDashes(2);
        dashed->setDashLengthAt(0, 0.5);
        dashed->setDashLengthAt(1, -0.25);
        addRecord(db->linetypeTableId(), dashed, _T("Dashed"));
        auto* ucs = new AcDbUCSTableRecord;
        ucs->setOrigin(AcGePoint3d(1, 2, 3));
        ucs->setXAxis(AcGeVector3d(0, 1, 0));
        ucs->setYAxis(AcGeVector3d(-1, 0, 0));
        addRecord(db->UCSTableId(), ucs, _T("Side"));
        auto* valve = new AcDbBlockTableRecord;
        valve->setOrigin(AcGePoint3d(0, 0, 1));
        AcDbObjectId valveId = addRecord(db->blockTableId(), valve, _T("Valve"));
        AcDbBlockTableRecord* valveBlock = nullptr;
        ASSERT_EQ(acdbOpenObject(valveBlock, valveId, AcDb::kForWrite), Acad::eOk);
        auto* inBlock = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 2));
        ASSERT_EQ(valveBlock->appendAcDbEntity(inBlock), Acad::eOk);
        inBlock->close();
        valveBlock->close();

        ASSERT_EQ(db->setClayer(pipesLayer), Acad::eOk);
        db->setLtscale(2.5);
        db->setInsbase(AcGePoint3d(1, 2, 3));
        db->setExtmin(AcGePoint3d(-1, -1, 0));
        db->setExtmax(AcGePoint3d(10, 5, 2));
        db->setLunits(4);
        AcCmEntityColor blue;
        blue.setColorIndex(5);
        db->setCecolor(blue);
        ASSERT_EQ(db->setUcs(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0)),
                  Acad::eOk);

        auto* first = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0));
        first->setDatabaseDefaults(db);
        resbuf* xdata = acutBuildList(1001, _T("OV_PLANT"), 1000, _T("pipe \u00bc\" line"), 1002,
                                      _T("{"), 1070, 7, 1071, 123456, 1040, 2.5, 1010,
                                      point(1, 2, 3), 1041, 0.125, 1002, _T("}"), 0);
        ASSERT_EQ(first->setXData(xdata), Acad::eOk);
        acutRelRb(xdata);
        line1 = addToModelSpace(first);
        auto* second = new AcDbLine(AcGePoint3d(1, 1, 1), AcGePoint3d(2, 2, 2));
        second->setColorIndex(1);
        second->setThickness(0.5);
        // Carets that read as the caret form of a control character, and one that does not.
        xdata = acutBuildList(1001, _T("OV_PLANT"), 1000, _T("a ^J b ^ ^x ^"), 0);
        ASSERT_EQ(second->setXData(xdata), Acad::eOk);
        acutRelRb(xdata);
        line2 = addToModelSpace(second);
        post = addToModelSpace(newPost(4));

        AcDbDictionary* groups = nullptr;
        ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
        auto* piping = new AcDbGroup(_T("main piping"));
        ASSERT_EQ(groups->setAt(_T("PIPING"), piping, group), Acad::eOk);
        ASSERT_EQ(piping->append(line1), Acad::eOk);
        ASSERT_EQ(piping->append(line2), Acad::eOk);
        piping->close();
        groups->close();

        AcDbDictionary* named = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
        auto* data = new AcDbDictionary;
        AcDbObjectId dataId;
        ASSERT_EQ(named->setAt(_T("OV_DATA"), data, dataId), Acad::eOk);
        named->close();
        auto* settings = new AcDbXrecord;
        ASSERT_EQ(data->setAt(_T("settings"), settings, xrecord), Acad::eOk);
        data->close();
        ads_name lineName = {0, 0};
        acdbGetAdsName(lineName, line1);
        resbuf* chain = acutBuildList(1, _T("text\nwith a break"), 40, 3.25, 70, 12, 10,
                                      point(4, 5, 6), 90, 70000, 340, lineName, 0);
        ASSERT_EQ(settings->setFromRbChain(*chain), Acad::eOk);
        acutRelRb(chain);
        xdata = acutBuildList(1001, _T("OV_PLANT"), 1000, _T("on an xrecord"), 0);
        ASSERT_EQ(settings->setXData(xdata), Acad::eOk);
        acutRelRb(xdata);
        settings->close();
    }

    static const double* point(double x, double y, double z) {
        static double xyz[3];
        xyz[0] = x, xyz[1] = y, xyz[2] = z;
        return xyz;
    }

    /* Each object is in the other drawing under its handle, of the same class and with the
     * same filed state. */
    void expectSameObjects(AcDbDatabase* other, const AcDbObjectIdArray& ids) {
        for (int i = 0; i < ids.length(); ++i) {
            AcDbObjectId twin;
            ASSERT_EQ(other->getAcDbObjectId(twin, false, ids[i].handle()), Acad::eOk);
            ASSERT_EQ(twin.objectClass(), ids[i].objectClass());
            EXPECT_EQ(filedBytesEvenErased(twin), filedBytesEvenErased(ids[i]))
                << ov::os::toDisk(ids[i].objectClass()->name()) << " " << ids[i].handle().value();
        }
    }

    /* Every live object of the built drawing is in the other one, equal; the header
     * variables match. */
    void expectSameDrawing(AcDbDatabase* other) {
        AcDbObjectIdArray all, live;
        db->getAllObjectIds(all);
        for (int i = 0; i < all.length(); ++i) {
            if (all[i].objectClass() != nullptr && !all[i].isErased())
                live.append(all[i]);
        }
        EXPECT_GT(live.length(), 25);
        expectSameObjects(other, live);
        EXPECT_EQ(other->clayer().handle(), pipesLayer.handle());
        EXPECT_EQ(other->ltscale(), 2.5);
        EXPECT_EQ(other->insbase(), AcGePoint3d(1, 2, 3));
        EXPECT_EQ(other->extmax(), AcGePoint3d(10, 5, 2));
        EXPECT_EQ(other->lunits(), 4);
        EXPECT_EQ(other->cecolor().colorIndex(), 5);
        EXPECT_EQ(other->ucsorg(), AcGePoint3d(5, 0, 0));
        EXPECT_EQ(other->ucsxdir(), AcGeVector3d(0, 1, 0));
        EXPECT_EQ(other->ucsydir(), AcGeVector3d(-1, 0, 0));
        EXPECT_FALSE(other->blockTableId().isNull());
        EXPECT_EQ(other->groupDictionaryId().handle(), db->groupDictionaryId().handle());
        EXPECT_FALSE(other->handseed() < db->handseed());
    }

    AcDbObjectId pipesLayer, line1, line2, post, group, xrecord;
};

typedef Acad::ErrorStatus (*Filing)(AcDbDatabase*, const TCHAR*);

struct Format {
    const char* file;
    Filing write;
    Filing read;
};
const Format kFormats[] = {
    {"drawing.dwg", [](AcDbDatabase* d, const TCHAR* f) { return d->saveAs(f); },
     [](AcDbDatabase* d, const TCHAR* f) { return d->readDwgFile(f); }},
    {"drawing.dxf", [](AcDbDatabase* d, const TCHAR* f) { return d->dxfOut(f); },
     [](AcDbDatabase* d, const TCHAR* f) { return d->dxfIn(f); }},
};

} // namespace

TEST_F(DrawingFiles, SavesAndReopensEqualInBothFormats) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.file);
        ASSERT_EQ(format.write(db, ov::os::fromDisk(format.file).c_str()), Acad::eOk)
            << ov::os::toDisk(ovdb_lastFileError());
        if (format.write == kFormats[0].write) {
            EXPECT_EQ(fileText(format.file).substr(8, 4),
                      std::string(1, char(AcDbDwgFiler::kFormatVersion)) + std::string(3, '\0'));
        }
        auto* reopened = new AcDbDatabase(false);
        ASSERT_EQ(format.read(reopened, ov::os::fromDisk(format.file).c_str()), Acad::eOk)
            << ov::os::toDisk(ovdb_lastFileError());
        EXPECT_STREQ(ovdb_lastFileError(), _T(""));
        expectSameDrawing(reopened);
        // The dash pattern, which a binary file keeps in its header (its linetype records as
        // before).
        AcDbLinetypeTable* linetypes = nullptr;
        ASSERT_EQ(reopened->getLinetypeTable(linetypes, AcDb::kForRead), Acad::eOk);
        AcDbLinetypeTableRecord* dashed = nullptr;
        ASSERT_EQ(linetypes->getAt(_T("Dashed"), dashed, AcDb::kForRead), Acad::eOk);
        linetypes->close();
        ASSERT_EQ(dashed->numDashes(), 2);
        EXPECT_EQ(dashed->dashLengthAt(0), 0.5);
        EXPECT_EQ(dashed->dashLengthAt(1), -0.25);
        dashed->close();
        EXPECT_EQ(reopened->modificationCount(), 0u);
        const TCHAR* name = nullptr;
        reopened->getFilename(name);
        EXPECT_EQ(ov::os::toDisk(name), format.file);
        delete reopened;
    }
}

namespace {

/* The path of a file of the test files (empty without the source folder). */
std::string storedFile(const char* name) {
    const char* source = getenv("OV_TEST_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    return source == nullptr ? "" : std::string(source) + "/platform/host/db/tests/files/" + name;
}

/* Opens the stored drawing file of the test files into reopened, checking the format version
 * its header names. */
void openStoredDrawing(const char* name, char version, AcDbDatabase& reopened) {
    const std::string file = storedFile(name);
    ASSERT_NE(file, "");
    ASSERT_EQ(fileText(file).substr(8, 4), std::string(1, version) + std::string(3, '\0'));
    ASSERT_EQ(reopened.readDwgFile(ov::os::fromDisk(file).c_str()), Acad::eOk)
        << ov::os::toDisk(ovdb_lastFileError());
}

} // namespace

/* The same drawing as saved in format version 1 (items as the filer writes them, before the
 * compact encoding): stored drawings of that version keep opening. */
TEST_F(DrawingFiles, AFileOfTheFirstFormatVersionOpensEqual) {
    AcDbDatabase reopened(false);
    ASSERT_NO_FATAL_FAILURE(openStoredDrawing("drawing_v1.dwg", 1, reopened));
    expectSameDrawing(&reopened);
}

/* A line and a text saved in format version 2, before texts kept their style name in the
 * file: both open as they were saved, the text with the standard style. */
TEST_F(DrawingFiles, AFileOfTheSecondFormatVersionOpensWithItsLineAndText) {
    AcDbDatabase reopened(false);
    ASSERT_NO_FATAL_FAILURE(openStoredDrawing("drawing_v2.dwg", 2, reopened));
    AcDbObjectId lineId, textId;
    ASSERT_EQ(reopened.getAcDbObjectId(lineId, false, AcDbHandle(_T("2A"))), Acad::eOk);
    ASSERT_EQ(reopened.getAcDbObjectId(textId, false, AcDbHandle(_T("2B"))), Acad::eOk);
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(line->endPoint(), AcGePoint3d(4, 3, 0));
    line->close();
    AcDbText* text = nullptr;
    ASSERT_EQ(acdbOpenObject(text, textId, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(text->textStringConst(), _T("label"));
    EXPECT_EQ(text->height(), 2.5);
    text->close();
}

/* A spline saved in format version 2, before splines filed their weights: it opens with its
 * control points, and the line after it too. */
TEST_F(DrawingFiles, ASplineOfTheSecondFormatVersionOpens) {
    AcDbDatabase reopened(false);
    ASSERT_NO_FATAL_FAILURE(openStoredDrawing("spline_v2.dwg", 2, reopened));
    AcDbObjectId splineId, lineId;
    ASSERT_EQ(reopened.getAcDbObjectId(splineId, false, AcDbHandle(_T("A1"))), Acad::eOk);
    ASSERT_EQ(reopened.getAcDbObjectId(lineId, false, AcDbHandle(_T("A2"))), Acad::eOk);
    AcDbSpline* spline = nullptr;
    ASSERT_EQ(acdbOpenObject(spline, splineId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(spline->degree(), 2);
    EXPECT_EQ(spline->numControlPoints(), 3);
    spline->close();
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(line->endPoint(), AcGePoint3d(5, 5, 0));
    line->close();
}

/* A hatch saved in format version 6, before hatches filed their pattern lines: it opens with
 * its loops and the "LINE" pattern's line at its angle and scale, and draws its lines along
 * it, outside its island. */
TEST_F(DrawingFiles, AHatchOfTheSixthFormatVersionOpensWithItsPatternLine) {
    AcDbDatabase reopened(false);
    ASSERT_NO_FATAL_FAILURE(openStoredDrawing("hatch_v6.dwg", 6, reopened));
    AcDbObjectId id;
    ASSERT_EQ(reopened.getAcDbObjectId(id, false, AcDbHandle(_T("2A"))), Acad::eOk);
    AcDbHatch* hatch = nullptr;
    ASSERT_EQ(acdbOpenObject(hatch, id, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(hatch->patternName(), _T("LINE"));
    EXPECT_EQ(hatch->numLoops(), 2);
    EXPECT_FALSE(hatch->isSolidFill());
    ASSERT_EQ(hatch->numPatternDefinitions(), 1);
    double angle = 0.0, baseX = 1.0, baseY = 1.0, offsetX = 0.0, offsetY = 0.0;
    AcGeDoubleArray dashes;
    ASSERT_EQ(hatch->getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, dashes),
              Acad::eOk);
    const double pi = 3.14159265358979323846;
    EXPECT_NEAR(angle, pi / 6, 1e-12);
    EXPECT_NEAR(offsetX, -0.125, 1e-12); // 0.125 times scale 2, across the angle
    EXPECT_NEAR(offsetY, 0.25 * std::cos(pi / 6), 1e-12);
    EXPECT_EQ(dashes.length(), 0);
    ASSERT_GT(hatch->numHatchLines(), 10);
    for (int i = 0; i < hatch->numHatchLines(); ++i) {
        AcGePoint2d start, end;
        ASSERT_EQ(hatch->getHatchLineDataAt(i, start, end), Acad::eOk);
        EXPECT_NEAR(std::atan2(end.y - start.y, end.x - start.x), pi / 6, 1e-9);
        const AcGePoint2d middle((start.x + end.x) / 2, (start.y + end.y) / 2);
        EXPECT_GT(middle.distanceTo(AcGePoint2d(2, 1.5)), 0.5 - 1e-9);
    }
    hatch->close();
}

TEST_F(DrawingFiles, EzdxfFindsTheSameDrawingAndWhatItRewritesReadsBackEqual) {
    ASSERT_EQ(db->dxfOut(_T("ezdxf.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
    const char* source = getenv("OV_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    int exitCode = -1, error = 0;
    ASSERT_TRUE(ov::os::startProcess(
        _T("/usr/bin/python3"),
        {ov::os::fromDisk(std::string(source) + "/platform/host/db/tests/check_dxf.py"),
         _T("ezdxf.dxf"), _T("rewritten.dxf")},
        true, &exitCode, &error))
        << error;
    ASSERT_EQ(exitCode, 0) << "check_dxf.py found differences (printed above)";
    AcDbDatabase rewritten(false);
    ASSERT_EQ(rewritten.dxfIn(_T("rewritten.dxf")), Acad::eOk)
        << ov::os::toDisk(ovdb_lastFileError());
    // ezdxf adds tables, records and dictionary entries of its own and keeps group members
    // in no order; the entities and the xrecord come back as they were.
    AcDbObjectIdArray ids;
    for (AcDbObjectId id : {line1, line2, post, xrecord})
        ids.append(id);
    expectSameObjects(&rewritten, ids);
}

TEST_F(DrawingFiles, ErasedObjectsStayErasedInTheBinaryFileAndAreLeftOutOfDxf) {
    AcDbObjectId erased = addToModelSpace(new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 0, 0)));
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, erased, AcDb::kForWrite), Acad::eOk);
    object->erase();
    object->close();
    ASSERT_EQ(db->saveAs(_T("erased.dwg")), Acad::eOk);
    ASSERT_EQ(db->dxfOut(_T("erased.dxf")), Acad::eOk);
    AcDbDatabase binary(false), dxf(false);
    ASSERT_EQ(binary.readDwgFile(_T("erased.dwg")), Acad::eOk);
    ASSERT_EQ(dxf.dxfIn(_T("erased.dxf")), Acad::eOk);
    AcDbObjectId again;
    ASSERT_EQ(binary.getAcDbObjectId(again, false, erased.handle()), Acad::eOk);
    EXPECT_TRUE(again.isErased());
    EXPECT_EQ(dxf.getAcDbObjectId(again, false, erased.handle()), Acad::eKeyNotFound);
}

/* A damaged file: how it is made from the good one and the status its reading answers. */
struct Damage {
    const char* name;
    bool dxf;
    std::string (*make)(const std::string& good);
    Acad::ErrorStatus status;
};

std::string replaced(const std::string& text, const std::string& from, const std::string& to) {
    std::string result = text;
    size_t at = result.find(from);
    if (at != std::string::npos)
        result.replace(at, from.size(), to);
    return result;
}

const Damage kDamages[] = {
    {"dwg cut in the magic", false, [](const std::string& g) { return g.substr(0, 5); },
     Acad::eBadDwgHeader},
    {"dwg cut in the header", false, [](const std::string& g) { return g.substr(0, 40); },
     Acad::eInvalidCount},
    {"dwg cut in half", false, [](const std::string& g) { return g.substr(0, g.size() / 2); },
     Acad::eInvalidCount},
    {"dwg without its last byte", false,
     [](const std::string& g) { return g.substr(0, g.size() - 1); }, Acad::eInvalidCount},
    {"dwg with trailing bytes", false, [](const std::string& g) { return g + "x"; },
     Acad::eDwgCorrupt},
    {"dwg of another kind", false, [](const std::string& g) { return "PK" + g.substr(2); },
     Acad::eBadDwgHeader},
    {"dwg of a later version", false,
     [](const std::string& g) { return g.substr(0, 8) + char(g[8] + 1) + g.substr(9); },
     Acad::eBadDwgHeader},
    {"dxf cut in half", true, [](const std::string& g) { return g.substr(0, g.size() / 2); },
     Acad::eBadDxfSequence},
    {"dxf without EOF", true, [](const std::string& g) { return replaced(g, "  0\nEOF\n", ""); },
     Acad::eBadDxfSequence},
    {"dxf with a bad group code", true,
     [](const std::string& g) { return replaced(g, "  0\nSECTION", "zero\nSECTION"); },
     Acad::eInvalidDxfCode},
    {"dxf with a bad number", true,
     [](const std::string& g) { return replaced(g, "$LTSCALE\n 40\n2.5", "$LTSCALE\n 40\n2.5cm"); },
     Acad::eBadDxfSequence},
    {"dxf with an unbalanced section", true,
     [](const std::string& g) {
         return replaced(g, "  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS", "  0\nSECTION\n  2\nBLOCKS");
     },
     Acad::eBadDxfSequence},
    {"dxf with a block without its end", true,
     [](const std::string& g) { return replaced(g, "  0\nENDBLK\n", "  0\nENDBLX\n"); },
     Acad::eBadDxfSequence},
    {"dxf with a table twice", true,
     [](const std::string& g) {
         return replaced(g, "  0\nENDTAB\n", "  0\nENDTAB\n  0\nTABLE\n  2\nLAYER\n  0\nENDTAB\n");
     },
     Acad::eBadDxfSequence},
};

TEST_F(DrawingFiles, DamagedFilesAreRefusedAndLeaveTheDatabaseAsItWas) {
    ASSERT_EQ(db->saveAs(_T("good.dwg")), Acad::eOk);
    ASSERT_EQ(db->dxfOut(_T("good.dxf")), Acad::eOk);
    const std::string good[2] = {fileText("good.dwg"), fileText("good.dxf")};
    Adesk::Int32 objects = db->approxNumObjects();
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        std::string bad = damage.make(good[damage.dxf]);
        ASSERT_NE(bad, good[damage.dxf]);
        writeText("bad.file", bad);
        Acad::ErrorStatus status =
            damage.dxf ? db->dxfIn(_T("bad.file")) : db->readDwgFile(_T("bad.file"));
        EXPECT_EQ(status, damage.status) << ov::os::toDisk(ovdb_lastFileError());
        EXPECT_NE(ovdb_lastFileError()[0], 0);
        EXPECT_EQ(db->approxNumObjects(), objects);
        AcDbLine* line = nullptr;
        ASSERT_EQ(acdbOpenObject(line, line1, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(line->endPoint(), AcGePoint3d(10, 5, 0));
        line->close();
    }
    EXPECT_EQ(db->readDwgFile(_T("no such.dwg")), Acad::eFileNotFound);
    EXPECT_EQ(db->dxfIn(nullptr), Acad::eInvalidInput);
}

/* A polyline read from DXF, its VERTEX and SEQEND records with the handles 2A1, 2A2 and 2A3,
 * saved in format version 3 by the version that kept those handles among the entity's kept
 * groups: it opens with its vertices, and saved as DXF its records have their handles again. A
 * kept handle whose text is no handle makes the polyline unreadable: the drawing opens with it
 * kept as read, a proxy. */
TEST_F(DrawingFiles, APolylineOfTheThirdFormatVersionKeepsItsRecordHandles) {
    AcDbDatabase reopened(false);
    ASSERT_NO_FATAL_FAILURE(openStoredDrawing("polyline_v3.dwg", 3, reopened));
    AcDbObjectId id;
    ASSERT_EQ(reopened.getAcDbObjectId(id, false, AcDbHandle(_T("2A0"))), Acad::eOk);
    AcDb2dPolyline* polyline = nullptr;
    ASSERT_EQ(acdbOpenObject(polyline, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(polyline->numVerts(), 2);
    EXPECT_EQ(polyline->vertexPosition(*polyline->vertexAt(1)), AcGePoint3d(3, 4, 0));
    polyline->close();
    ASSERT_EQ(reopened.dxfOut(_T("polyline_v3.dxf")), Acad::eOk);
    const std::string saved = fileText("polyline_v3.dxf");
    for (const char* record : {"VERTEX\n  5\n2A1\n", "VERTEX\n  5\n2A2\n", "SEQEND\n  5\n2A3\n"})
        EXPECT_NE(saved.find(record), std::string::npos) << record;

    const std::string good = fileText(storedFile("polyline_v3.dwg"));
    const std::string bad = replaced(good, "2A2", "2G2");
    ASSERT_NE(bad, good);
    writeText("polyline_bad_handle.dwg", bad);
    AcDbDatabase refused(false);
    ASSERT_EQ(refused.readDwgFile(_T("polyline_bad_handle.dwg")), Acad::eOk);
    ASSERT_EQ(refused.getAcDbObjectId(id, false, AcDbHandle(_T("2A0"))), Acad::eOk);
    EXPECT_TRUE(id.objectClass()->isDerivedFrom(AcDbProxyEntity::desc()));
}

/* Curves, a text and polylines read from DXF and saved in format version 6, before splines kept
 * their flags, tangents and tolerances, texts their generation flags and polylines, their
 * vertices, meshes and SEQEND records what DXF gives of them besides their geometry: each opens
 * with its geometry, the full ellipse whole, the rational spline with its weights and the
 * flags it was saved with, which ezdxf reads from its DXF save. */
TEST_F(DrawingFiles, CurvesAndPolylinesOfTheSixthFormatVersionOpen) {
    AcDbDatabase reopened(false);
    ASSERT_NO_FATAL_FAILURE(openStoredDrawing("curves_v6.dwg", 6, reopened));
    const auto open = [&](const TCHAR* handle, AcDbEntity*& entity) {
        AcDbObjectId id;
        ASSERT_EQ(reopened.getAcDbObjectId(id, false, AcDbHandle(handle)), Acad::eOk);
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    };
    AcDbEntity* entity = nullptr;
    ASSERT_NO_FATAL_FAILURE(open(_T("30"), entity));
    double start = 0.0, end = 0.0;
    AcDbEllipse::cast(entity)->getStartParam(start);
    AcDbEllipse::cast(entity)->getEndParam(end);
    EXPECT_DOUBLE_EQ(start, 1.0);
    EXPECT_DOUBLE_EQ(end - start, 2.0 * 3.14159265358979323846);
    entity->close();
    ASSERT_NO_FATAL_FAILURE(open(_T("40"), entity));
    AcGePoint3d middle;
    EXPECT_EQ(AcDbSpline::cast(entity)->getPointAtParam(0.5, middle), Acad::eOk);
    EXPECT_TRUE(middle.isEqualTo(AcGePoint3d(1.0, 2.0 / 3.0, 0.0)));
    entity->close();
    ASSERT_NO_FATAL_FAILURE(open(_T("50"), entity));
    EXPECT_STREQ(AcDbText::cast(entity)->textStringConst(), _T("back"));
    entity->close();
    ASSERT_NO_FATAL_FAILURE(open(_T("70"), entity));
    EXPECT_EQ(AcDb2dPolyline::cast(entity)->numVerts(), 2);
    entity->close();
    ASSERT_NO_FATAL_FAILURE(open(_T("80"), entity));
    EXPECT_EQ(AcDb3dPolyline::cast(entity)->numVerts(), 2);
    entity->close();
    ASSERT_NO_FATAL_FAILURE(open(_T("90"), entity));
    EXPECT_EQ(AcDbPolygonMesh::cast(entity)->numVertices(), 4);
    entity->close();
    ASSERT_EQ(reopened.dxfOut(_T("curves_v6.dxf")), Acad::eOk);
    int exitCode = -1;
    const std::string output =
        runTestScript("ezdxf_entities.py", {"--audit", "curves_v6.dxf"}, exitCode);
    EXPECT_EQ(exitCode, 0);
    for (const char* line :
         {"ELLIPSE (0,0,0) major=(2,0,0) ratio=0.5 1..7.28318 drawn=9.69 closed\n",
          "SPLINE degree=2 knots=6 controls=3 fits=0 end=(2,0,0) flags=12 weights=1,2,1\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << " in\n" << output;
}

/* Fitted polylines and true colours read from DXF (ezdxf, release 2004) and saved in format
 * version 7, before polylines kept their fit flags and curve type, the palette index beside a
 * true colour was kept as given and the drawing kept the sections it does not read: the file
 * opens with what that version kept, which ezdxf reads from its DXF save: the polylines' points
 * without their fit flags, the line's true colour without an index (version 7 kept none for
 * its by block), the layer's true colour with its nearest index. */
TEST_F(DrawingFiles, PolylinesAndColoursOfTheSeventhFormatVersionOpen) {
    AcDbDatabase reopened(false);
    ASSERT_NO_FATAL_FAILURE(openStoredDrawing("fit_colors_v7.dwg", 7, reopened));
    ASSERT_EQ(reopened.dxfOut(_T("fit_colors_v7.dxf")), Acad::eOk);
    int exitCode = -1;
    const std::string output = runTestScript(
        "ezdxf_entities.py", {"--audit", "fit_colors_v7.dxf", "70,75,62,420"}, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output,
              "POLYLINE AcDb2dPolyline closed=False elevation=0 (0,0,0) (1,1,0) (2,0,0) "
              "bulges=0,0,0 | 70=0\n"
              "POLYLINE AcDb2dPolyline closed=False elevation=0 (0,0,0) (1,1,0) (2,0,0) (3,1,0) "
              "bulges=0,0,0,0 | 70=0\n"
              "POLYLINE AcDb3dPolyline closed=False elevation=0 (0,0,0) (1,1,1) (2,0,2) (3,1,3) "
              "bulges=0,0,0,0 | 70=8 75=0\n"
              "LINE | 420=4214880\n");
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(reopened.getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(layers->getAt(_T("TRUE"), layer, AcDb::kForRead), Acad::eOk);
    layers->close();
    EXPECT_TRUE(layer->color().isByColor());
    EXPECT_EQ(layer->color().color() & 0xFFFFFFu, 0x102030u);
    layer->close();
}

namespace {

/* The flags (70) of each VERTEX record of a DXF text and the tangent groups (12, 13) of each
 * SPLINE record, a record a line: "VERTEX 48", "SPLINE 13". */
std::string vertexFlagsAndTangents(const std::string& text) {
    std::istringstream in(text);
    std::string code, value, record, found;
    const auto trimmed = [](std::string line) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        return line.substr(std::min(line.find_first_not_of(' '), line.size()));
    };
    while (std::getline(in, code) && std::getline(in, value)) {
        code = trimmed(code);
        value = trimmed(value);
        if (code == "0") {
            record = value;
            if (record == "VERTEX" || record == "SPLINE")
                found += (found.empty() ? "" : "\n") + record;
        } else if ((record == "VERTEX" && code == "70") ||
                   (record == "SPLINE" && (code == "12" || code == "13"))) {
            found += " " + (record == "VERTEX" ? value : code);
        }
    }
    return found;
}

} // namespace

/* Polylines of each kind and fit and splines with zero end tangents, read from DXF and saved in
 * format version 10, before vertices kept their flags as read (that version made a spline-fit
 * 3D polyline's fit vertices control vertices) and splines their zero tangents: the file opens
 * with what that version kept, its vertices saved to DXF with the flags of their types and
 * kinds, its splines without the zero tangents. */
TEST_F(DrawingFiles, VerticesAndSplinesOfTheTenthFormatVersionOpen) {
    AcDbDatabase reopened(false);
    ASSERT_NO_FATAL_FAILURE(openStoredDrawing("vertices_v10.dwg", 10, reopened));
    ASSERT_EQ(reopened.dxfOut(_T("vertices_v10.dxf")), Acad::eOk);
    EXPECT_EQ(vertexFlagsAndTangents(fileText("vertices_v10.dxf")),
              "VERTEX 48\nVERTEX 48\nVERTEX 48\nVERTEX 48\nVERTEX 48\n"
              "VERTEX 16\nVERTEX 16\nVERTEX 8\n"
              "VERTEX 2\nVERTEX 1\nVERTEX 2\n"
              "VERTEX 64\nVERTEX 64\nVERTEX 64\nVERTEX 64\n"
              "VERTEX 192\nVERTEX 192\nVERTEX 192\nVERTEX 128\n"
              "SPLINE\nSPLINE 13");
}

/* A group member that a binary file names but does not hold (a handle no object of the file
 * has) is left out on reading, as in DXF. */
TEST_F(DrawingFiles, AGroupMemberTheBinaryFileDoesNotHoldIsLeftOut) {
    ASSERT_EQ(db->saveAs(_T("group.dwg")), Acad::eOk);
    // The group's description, then its compact items: selectable, the member count and each
    // member as its tag and handle (one byte each for handles this small).
    const Adesk::UInt64 first = line1.handle().value(), unheld = db->handseed().value();
    ASSERT_LT(unheld, 0x80u);
    const std::string members = std::string("\x01\x01\x07\x02\x10", 5) + char(first) + '\x10';
    const std::string good = fileText("group.dwg");
    const std::string bad = replaced(good, "main piping" + members,
                                     "main piping" + members.substr(0, 5) + char(unheld) + '\x10');
    ASSERT_NE(bad, good);
    writeText("group.dwg", bad);
    AcDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(_T("group.dwg")), Acad::eOk)
        << ov::os::toDisk(ovdb_lastFileError());
    AcDbObjectId id;
    ASSERT_EQ(reopened.getAcDbObjectId(id, false, group.handle()), Acad::eOk);
    AcDbGroup* read = nullptr;
    ASSERT_EQ(acdbOpenObject(read, id, AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray held;
    read->allEntityIds(held);
    read->close();
    ASSERT_EQ(held.length(), 1);
    EXPECT_EQ(held[0].handle(), line2.handle());
}

TEST_F(DrawingFiles, DxfRecordsOfUnknownTypesAreKeptAndSavedBackUnchanged) {
    ASSERT_EQ(db->dxfOut(_T("plain.dxf")), Acad::eOk);
    const std::string start = "  0\nSOLIDWORK\n  5\nFFF0\n";
    const std::string shared = "100\nAcDbEntity\n  8\nPipes\n370\n50\n";
    const std::string own = "100\nAcDbSolidWork\n 10\n1.50\n 20\n2\n 50\n90\n";
    std::string text =
        replaced(fileText("plain.dxf"), "ENTITIES\n", "ENTITIES\n" + start + shared + own);
    text = replaced(text, "TABLES\n",
                    "TABLES\n  0\nTABLE\n  2\nSTYLE\n 70\n1\n  0\nSTYLE\n  2\nx\n  0\nENDTAB\n");
    writeText("unknown.dxf", text);
    AcDbDatabase read(false);
    ASSERT_EQ(read.dxfIn(_T("unknown.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
    AcDbObjectId proxyId;
    ASSERT_EQ(read.getAcDbObjectId(proxyId, false, AcDbHandle(0xFFF0)), Acad::eOk);
    AcDbEntity* proxy = nullptr;
    ASSERT_EQ(acdbOpenObject(proxy, proxyId, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(proxy->isKindOf(AcDbProxyEntity::desc()));
    EXPECT_EQ(proxy->layerId().handle(), pipesLayer.handle());
    proxy->close();
    // Saved as DXF and through the binary file, the record comes back as it was.
    ASSERT_EQ(read.saveAs(_T("kept.dwg")), Acad::eOk);
    AcDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(_T("kept.dwg")), Acad::eOk);
    ASSERT_EQ(reopened.dxfOut(_T("kept.dxf")), Acad::eOk);
    const std::string saved = fileText("kept.dxf");
    EXPECT_NE(saved.find(start), std::string::npos);
    EXPECT_NE(saved.find(shared + own), std::string::npos);
}

/* Cuts and flipped bytes spread over the whole file, strides prime so that they fall on
 * every kind of item (every byte would take long: each case writes a file). */
TEST_F(DrawingFiles, CutsAndFlippedBytesAnywhereAreReadSafely) {
    ASSERT_EQ(db->saveAs(_T("whole.dwg")), Acad::eOk);
    ASSERT_EQ(db->dxfOut(_T("whole.dxf")), Acad::eOk);
    const std::string dwg = fileText("whole.dwg"), dxf = fileText("whole.dxf");
    Adesk::Int32 objects = db->approxNumObjects();
    for (size_t length = 0; length < dwg.size(); length += 23) {
        writeText("cut.dwg", dwg.substr(0, length));
        ASSERT_NE(db->readDwgFile(_T("cut.dwg")), Acad::eOk) << length;
    }
    for (size_t length = 0; length < dxf.size(); length += 37) {
        writeText("cut.dxf", dxf.substr(0, length));
        ASSERT_NE(db->dxfIn(_T("cut.dxf")), Acad::eOk) << length;
    }
    EXPECT_EQ(db->approxNumObjects(), objects);
    // A flipped byte may still make a readable drawing (a changed coordinate): then the
    // drawing it makes is whole enough to be saved again.
    for (size_t at = 0; at < dwg.size(); at += 31) {
        std::string bad = dwg;
        bad[at] = (char)(bad[at] ^ 0x5A);
        writeText("flipped.dwg", bad);
        AcDbDatabase read(false);
        if (read.readDwgFile(_T("flipped.dwg")) == Acad::eOk) {
            EXPECT_EQ(read.saveAs(_T("again.dwg")), Acad::eOk) << at;
        }
    }
}

/* A drawing file is read in pieces: a file of many of them, with an object larger than a
 * piece, comes back whole, and cuts and trailing bytes in its later pieces are refused. */
TEST_F(DrawingFiles, DrawingsOfManyPiecesAndLargeObjectsComeBackWhole) {
    const int kLines = 4000, kReals = 12000; // about 300 KB of lines, a record of about 100 KB
    for (int i = 0; i < kLines; ++i)
        addToModelSpace(new AcDbLine(AcGePoint3d(i * 1.1, 0, 0), AcGePoint3d(i * 1.1, 2.3, 0)));
    resbuf head{}, *tail = &head;
    for (int i = 0; i < kReals; ++i)
        tail = tail->rbnext = acutBuildList(40, i * 0.1, 0);
    auto* record = new AcDbXrecord;
    ASSERT_EQ(record->setFromRbChain(*head.rbnext), Acad::eOk);
    acutRelRb(head.rbnext);
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(acdbOpenObject(named, db->namedObjectsDictionaryId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId recordId;
    ASSERT_EQ(named->setAt(_T("OV_LARGE"), record, recordId), Acad::eOk);
    record->close();
    named->close();

    ASSERT_EQ(db->saveAs(_T("large.dwg")), Acad::eOk);
    const std::string saved = fileText("large.dwg");
    {
        AcDbDatabase read(false);
        ASSERT_EQ(read.readDwgFile(_T("large.dwg")), Acad::eOk)
            << ov::os::toDisk(ovdb_lastFileError());
        EXPECT_EQ(read.approxNumObjects(), db->approxNumObjects());
        ASSERT_EQ(read.saveAs(_T("again.dwg")), Acad::eOk);
        EXPECT_TRUE(fileText("again.dwg") == saved);
    }
    const Adesk::Int32 objects = db->approxNumObjects();
    for (size_t length :
         {saved.size() / 3, saved.size() / 2, saved.size() - 1000, saved.size() - 1}) {
        writeText("cut.dwg", saved.substr(0, length));
        EXPECT_EQ(db->readDwgFile(_T("cut.dwg")), Acad::eInvalidCount) << length;
    }
    writeText("longer.dwg", saved + "x");
    EXPECT_EQ(db->readDwgFile(_T("longer.dwg")), Acad::eDwgCorrupt);
    EXPECT_EQ(db->approxNumObjects(), objects);
}

/* Entities on many layers, each named by a handle that other handles follow and precede:
 * every entity reopens on its own layer, however the handles read before it were met. */
TEST_F(DrawingFiles, EntitiesOnManyLayersReopenOnTheirOwnLayers) {
    const int kLayers = 150, kLines = 450;
    std::vector<AcDbObjectId> layers;
    for (int i = 0; i < kLayers; ++i) {
        const std::string name = "L" + std::to_string(i);
        layers.push_back(addRecord(db->layerTableId(), new AcDbLayerTableRecord,
                                   ov::os::fromDisk(name).c_str()));
    }
    AcDbObjectIdArray lines;
    for (int i = 0; i < kLines; ++i) {
        auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
        ASSERT_EQ(line->setLayer(layers[(i * 7) % kLayers]), Acad::eOk);
        lines.append(addToModelSpace(line));
    }
    ASSERT_EQ(db->saveAs(_T("layers.dwg")), Acad::eOk);
    AcDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(_T("layers.dwg")), Acad::eOk)
        << ov::os::toDisk(ovdb_lastFileError());
    expectSameObjects(&reopened, lines);
}

/* The record of the proxy in the DXF text (from its record name to the next record). */
std::string proxyRecordOf(const std::string& text) {
    const size_t start = text.find("ACAD_PROXY_ENTITY\n");
    return start == std::string::npos ? ""
                                      : text.substr(start, text.find("\n  0\n", start) - start);
}

/* A post saved in a drawing file and opened without its module is a proxy; saved as DXF, that
 * proxy reads back as a post once the module is there, and as the same proxy while it is not.
 * A proxy record of another form (graphics, data of another format, a class the file does not
 * list, a size its data does not have) is kept as the record it is and written back unchanged. */
TEST_F(DrawingFiles, AProxyThroughDxfComesBackWithItsClassAndOtherFormsAreKeptAsTheyAre) {
    ASSERT_EQ(db->saveAs(_T("post.dwg")), Acad::eOk);
    const AcDbHandle postHandle = post.handle();
    delete db; // the module's objects go before the module
    db = new AcDbDatabase;
    acdbHostApplicationServices()->setWorkingDatabase(db);
    ASSERT_TRUE(acrxUnloadModule(_T("ovtestdb.dbx")));
    std::string proxyText;
    {
        AcDbDatabase proxied(false), again(false);
        ASSERT_EQ(proxied.readDwgFile(_T("post.dwg")), Acad::eOk);
        ASSERT_EQ(proxied.dxfOut(_T("post_proxy.dxf")), Acad::eOk);
        proxyText = fileText("post_proxy.dxf");
        // Without the module the DXF file gives the same proxy, which writes the same record.
        ASSERT_EQ(again.dxfIn(_T("post_proxy.dxf")), Acad::eOk)
            << ov::os::toDisk(ovdb_lastFileError());
        AcDbObjectId id;
        ASSERT_EQ(again.getAcDbObjectId(id, false, postHandle), Acad::eOk);
        AcDbProxyEntity* proxy = nullptr;
        ASSERT_EQ(acdbOpenObject(proxy, id, AcDb::kForRead), Acad::eOk);
        EXPECT_STREQ(proxy->originalClassName(), _T("OvTestPost"));
        proxy->close();
        ASSERT_EQ(again.dxfOut(_T("post_proxy_again.dxf")), Acad::eOk);
        EXPECT_EQ(proxyRecordOf(fileText("post_proxy_again.dxf")), proxyRecordOf(proxyText));
    }
    ASSERT_TRUE(acrxLoadModule(_T("ovtestdb.dbx"), false));
    AcDbDatabase original(false);
    ASSERT_EQ(original.readDwgFile(_T("post.dwg")), Acad::eOk);
    AcDbObjectIdArray posts;
    AcDbObjectId originalPost;
    ASSERT_EQ(original.getAcDbObjectId(originalPost, false, postHandle), Acad::eOk);
    posts.append(originalPost);
    const std::string record = proxyRecordOf(proxyText);
    ASSERT_NE(record, "");
    // The proxy's data format (95) is the drawing-file format it was filed in.
    const std::string format = " 95\n" + std::to_string(AcDbDwgFiler::kFormatVersion) + "\n";
    const struct {
        const char* name;
        std::string from;
        const char* to;
    } forms[] = {
        {"as written", "", ""},
        {"graphics past their size", "160\n0\n", "160\n2\n310\n00\n"},
        {"data of the DXF format", " 70\n0", " 70\n1"},
        {"data of another format", format, " 95\n31\n"},
        {"a class the file does not list", " 91\n50", " 91\n59"},
        {"a size the data does not have", "161\n", "161\n8"},
        {"an object id apart", " 94\n0\n", "330\n1\n 94\n0\n"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        std::string changed = record;
        if (!form.from.empty()) {
            const size_t at = changed.find(form.from);
            ASSERT_NE(at, std::string::npos);
            changed.replace(at, form.from.size(), form.to);
        }
        std::string text = proxyText;
        text.replace(text.find(record), record.size(), changed);
        writeText("post_form.dxf", text);
        AcDbDatabase read(false);
        ASSERT_EQ(read.dxfIn(_T("post_form.dxf")), Acad::eOk)
            << ov::os::toDisk(ovdb_lastFileError());
        AcDbObjectId id;
        ASSERT_EQ(read.getAcDbObjectId(id, false, postHandle), Acad::eOk);
        if (form.from[0] == 0) {
            expectSameObjects(&read, posts); // a post, filed as the original
            continue;
        }
        EXPECT_TRUE(id.objectClass()->isDerivedFrom(AcDbProxyEntity::desc()));
        ASSERT_EQ(read.dxfOut(_T("post_form_saved.dxf")), Acad::eOk);
        EXPECT_NE(fileText("post_form_saved.dxf")
                      .find(changed.substr(changed.find("100\nAcDbProxyEntity"))),
                  std::string::npos);
    }
}

TEST_F(DrawingFiles, ObjectsOfUnregisteredClassesBecomeProxiesAndComeBackWithTheirClass) {
    ASSERT_EQ(db->saveAs(_T("posts.dwg")), Acad::eOk);
    const AcDbHandle postHandle = post.handle(), layerHandle = pipesLayer.handle();
    delete db; // the module's objects go before the module
    db = new AcDbDatabase;
    acdbHostApplicationServices()->setWorkingDatabase(db);
    ASSERT_TRUE(acrxUnloadModule(_T("ovtestdb.dbx")));
    {
        AcDbDatabase proxied(false);
        ASSERT_EQ(proxied.readDwgFile(_T("posts.dwg")), Acad::eOk)
            << ov::os::toDisk(ovdb_lastFileError());
        AcDbObjectId id, layer;
        ASSERT_EQ(proxied.getAcDbObjectId(id, false, postHandle), Acad::eOk);
        AcDbProxyEntity* proxy = nullptr;
        ASSERT_EQ(acdbOpenObject(proxy, id, AcDb::kForRead), Acad::eOk);
        EXPECT_TRUE(proxy->isAProxy());
        EXPECT_STREQ(proxy->originalClassName(), _T("OvTestPost"));
        EXPECT_EQ(proxy->ownerId(), proxied.modelSpaceId());
        proxied.getAcDbObjectId(layer, false, layerHandle);
        EXPECT_EQ(proxy->layerId(), layer);
        proxy->close();
        EXPECT_EQ(proxied.saveAs(_T("kept.dwg")), Acad::eOk);
        EXPECT_EQ(proxied.dxfOut(_T("proxy.dxf")), Acad::eOk);
        EXPECT_NE(fileText("proxy.dxf").find("ACAD_PROXY_ENTITY"), std::string::npos);
    }
    ASSERT_TRUE(acrxLoadModule(_T("ovtestdb.dbx"), false));
    AcDbDatabase original(false), back(false);
    ASSERT_EQ(original.readDwgFile(_T("posts.dwg")), Acad::eOk);
    ASSERT_EQ(back.readDwgFile(_T("kept.dwg")), Acad::eOk);
    AcDbObjectIdArray ids;
    original.getAllObjectIds(ids);
    expectSameObjects(&back, ids);
    AcDbObjectId again;
    back.getAcDbObjectId(again, false, postHandle);
    EXPECT_STREQ(again.objectClass()->name(), _T("OvTestPost"));
}

/* An entity whose class refuses the data the file holds for it (a post of a negative count)
 * costs the drawing nothing else: the drawing opens with the entity kept as read, as a proxy,
 * which a save writes back as it came, so that the post reads the same again. */
TEST_F(DrawingFiles, AnEntityItsClassRefusesIsKeptAsReadAndTheDrawingOpens) {
    const AcDbObjectId refused = addToModelSpace(newPost(-2));
    ASSERT_EQ(db->saveAs(_T("refused.dwg")), Acad::eOk);
    AcDbDatabase read(false);
    ASSERT_EQ(read.readDwgFile(_T("refused.dwg")), Acad::eOk)
        << ov::os::toDisk(ovdb_lastFileError());
    AcDbObjectId id;
    ASSERT_EQ(read.getAcDbObjectId(id, false, refused.handle()), Acad::eOk);
    AcDbProxyEntity* proxy = nullptr;
    ASSERT_EQ(acdbOpenObject(proxy, id, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(proxy->originalClassName(), _T("OvTestPost"));
    EXPECT_EQ(proxy->ownerId(), read.modelSpaceId());
    proxy->close();
    AcDbObjectIdArray ids;
    db->getAllObjectIds(ids);
    ids.remove(refused);
    expectSameObjects(&read, ids);
    ASSERT_EQ(read.saveAs(_T("refused_again.dwg")), Acad::eOk);
    EXPECT_EQ(fileText("refused_again.dwg"), fileText("refused.dwg"));
}

/* A drawing saved in format version 6, before blocks kept their BLOCK and ENDBLK groups,
 * dictionaries their flags and kept records their CLASSES entry: it opens with its block, its
 * dictionaries and its kept record, and saves as DXF that ezdxf reads strictly. */
TEST_F(DrawingFiles, ADrawingOfTheSixthFormatVersionOpensWithItsBlocksAndDictionaries) {
    AcDbDatabase reopened(false);
    ASSERT_NO_FATAL_FAILURE(openStoredDrawing("tables_v6.dwg", 6, reopened));
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(reopened.getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* valve = nullptr;
    ASSERT_EQ(blocks->getAt(_T("VALVE"), valve, AcDb::kForRead), Acad::eOk);
    blocks->close();
    EXPECT_EQ(valve->entityIds().length(), 1);
    valve->close();
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(acdbOpenObject(named, reopened.namedObjectsDictionaryId(), AcDb::kForRead),
              Acad::eOk);
    AcDbObject* data = nullptr;
    ASSERT_EQ(named->getAt(_T("OV_DATA"), data, AcDb::kForRead), Acad::eOk);
    named->close();
    ASSERT_NE(AcDbDictionary::cast(data), nullptr);
    EXPECT_TRUE(AcDbDictionary::cast(data)->has(_T("ENTRY")));
    data->close();
    AcDbObjectId kept;
    ASSERT_EQ(reopened.getAcDbObjectId(kept, false, AcDbHandle(_T("80"))), Acad::eOk);
    EXPECT_EQ(kept.objectClass(), AcDbProxyEntity::desc());
    ASSERT_EQ(reopened.dxfOut(_T("tables_v6.dxf")), Acad::eOk);
    EXPECT_NE(fileText("tables_v6.dxf").find("OV_BOX\n  5\n80\n"), std::string::npos);
    int exitCode = -1;
    runTestScript("ezdxf_entities.py", {"--audit", "tables_v6.dxf"}, exitCode);
    EXPECT_EQ(exitCode, 0);
}
