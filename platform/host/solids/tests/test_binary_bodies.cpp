/* test_binary_bodies.cpp - the host's own solids and regions through DXF files of release
 * 2013, whose bodies are in binary form in the ACDSDATA section: read back as live solids of
 * the kernel with their analytic volumes, saved again with the same body records, kept in
 * the drawing file in the kernel's own form; a file an earlier build saved with the kernel's
 * text opens to the same solids; a damaged body is refused, its entity kept as read. */
#include "solid_test_util.h"

#include "AcGeCircArc3d.h"
#include "AcGePlane.h"
#include "AcGePolyline3d.h"
#include "db_3dsolid.h"
#include "db_acis_bodies.h"
#include "db_database.h"
#include "db_files.h"
#include "db_region.h"
#include "db_symtab.h"
#include "os_text.h"
#include "ovhost_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

/* One entity of the table: how it is made and its volume (a region's area). */
struct Case {
    const char* name;
    std::function<AcDbEntity*()> make;
    double measure;
};

AcDbEntity* solidOf(const std::function<Acad::ErrorStatus(AcDb3dSolid&)>& make,
                    const AcGeVector3d& offset) {
    auto* solid = new AcDb3dSolid;
    EXPECT_EQ(make(*solid), Acad::eOk);
    EXPECT_EQ(solid->transformBy(AcGeMatrix3d::translation(offset)), Acad::eOk);
    return solid;
}

AcDbEntity* solidOfShape(const SolidShape& shape) {
    auto* solid = new AcDb3dSolid;
    EXPECT_EQ(solid->setShape(shape), Acad::eOk);
    return solid;
}

/* The table of cases: every analytic kind of face and edge, a body of several loops on a
 * face, a revolution and a sweep (faces of revolution and B-splines) and a region. */
std::vector<Case> cases() {
    const AcGePolyline3d rectangle =
        polyline({P(1, 0, 0), P(3, 0, 0), P(3, 0, 2), P(1, 0, 2), P(1, 0, 0)});
    const AcGeCircArc3d section(P(6, 0, 0), AcGeVector3d::kYAxis, 0.5);
    const double kHalfRoot = std::sqrt(0.5);
    const AcGeCircArc3d path(P(6, 0, 0), P(6 * kHalfRoot, 6 * kHalfRoot, 0), P(0, 6, 0));
    const AcGePolyline3d plate =
        polyline({P(0, 0, 0), P(4, 0, 0), P(4, 2, 0), P(0, 2, 0), P(0, 0, 0)});
    SolidShape revolved, swept;
    EXPECT_EQ(revolved.revolve(regionOf({&rectangle}), P(0, 0, 0), AcGeVector3d::kZAxis, 1.5 * kPi),
              SolidStatus::kOk);
    EXPECT_EQ(swept.extrudeAlongPath(regionOf({&section}), {&path}), SolidStatus::kOk);
    const SolidShape region = regionOf({&plate});
    return {
        {"box",
         [] {
             return solidOf([](AcDb3dSolid& s) { return s.createBox(2, 3, 4); }, {10, 0, 0});
         },
         24},
        {"cylinder",
         [] {
             return solidOf([](AcDb3dSolid& s) { return s.createFrustum(5, 1.5, 1.5, 1.5); },
                            {20, 0, 0});
         },
         kPi * 1.5 * 1.5 * 5},
        {"cone",
         [] {
             return solidOf([](AcDb3dSolid& s) { return s.createFrustum(4, 2, 2, 0); }, {30, 0, 0});
         },
         kPi * 4 * 4 / 3},
        {"frustum",
         [] {
             return solidOf([](AcDb3dSolid& s) { return s.createFrustum(3, 2, 2, 1); }, {40, 0, 0});
         },
         kPi * 3 / 3 * (4 + 2 + 1)},
        {"sphere",
         [] {
             return solidOf([](AcDb3dSolid& s) { return s.createSphere(2.5); }, {50, 0, 0});
         },
         4.0 / 3 * kPi * 2.5 * 2.5 * 2.5},
        {"torus",
         [] {
             return solidOf([](AcDb3dSolid& s) { return s.createTorus(5, 1); }, {70, 0, 0});
         },
         2 * kPi * kPi * 5 * 1},
        {"pipe",
         [] {
             return solidOf(
                 [](AcDb3dSolid& s) {
                     AcDb3dSolid bore;
                     Acad::ErrorStatus status = s.createFrustum(10, 2, 2, 2);
                     if (status == Acad::eOk)
                         status = bore.createFrustum(10, 1.5, 1.5, 1.5);
                     return status == Acad::eOk ? s.booleanOper(AcDb::kBoolSubtract, &bore)
                                                : status;
                 },
                 {90, 0, 0});
         },
         kPi * (4 - 2.25) * 10},
        {"revolved", [revolved] { return solidOfShape(revolved); }, kPi * (9 - 1) * 2 * 0.75},
        {"swept", [swept] { return solidOfShape(swept); }, kPi * 0.25 * 6 * kPi / 2},
        {"region",
         [region] {
             auto* made = new AcDbRegion;
             EXPECT_EQ(made->setShape(region), Acad::eOk);
             return made;
         },
         8},
    };
}

/* A working database of its own for each test. */
using BinaryBodies = SolidDrawingTest;

/* The measure of a solid (its volume) or region (its area); NaN for anything else. */
double measureOf(const AcDbEntity* entity) {
    double value = std::nan("");
    if (const auto* solid = AcDb3dSolid::cast(entity))
        return solid->shape().volume(value) == SolidStatus::kOk ? value : std::nan("");
    if (const auto* region = AcDbRegion::cast(entity))
        return region->shape().area(value) == SolidStatus::kOk ? value : std::nan("");
    return value;
}

/* The entities of the model space of the database, opened for read (closed by the caller's
 * Opened). */
struct Opened {
    std::vector<AcDbEntity*> entities;
    ~Opened() {
        for (AcDbEntity* entity : entities)
            entity->close();
    }
};
void openModelSpace(AcDbDatabase& db, Opened& opened) {
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectIdArray ids = space->entityIds();
    space->close();
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, ids[i], AcDb::kForRead), Acad::eOk);
        opened.entities.push_back(entity);
    }
}

/* Expects the model space of the database to hold the table's entities, in its order, as live
 * solids and regions of the measures it gives: to 1e-9 relative where every face is analytic,
 * to the kernel's tolerance for the sweep's. */
void expectTable(AcDbDatabase& db, const std::vector<Case>& table) {
    Opened opened;
    openModelSpace(db, opened);
    ASSERT_EQ(opened.entities.size(), table.size());
    for (size_t at = 0; at < table.size(); ++at) {
        SCOPED_TRACE(table[at].name);
        const AcDbEntity* entity = opened.entities[at];
        EXPECT_FALSE(entity->isAProxy());
        const bool analytic = std::string(table[at].name) != "swept";
        EXPECT_TRUE(near(measureOf(entity), table[at].measure, analytic ? 1e-9 : 1e-6));
    }
}

std::string readNotes;
void keepReadNote(const TCHAR* text) {
    readNotes += ov::os::toDisk(text);
}

/* Reads the DXF file into the database: the notes the read printed. */
std::string readPrinting(AcDbDatabase& db, const TCHAR* file) {
    readNotes.clear();
    ovrx_setPrinter(keepReadNote);
    EXPECT_EQ(db.dxfIn(file), Acad::eOk);
    ovrx_setPrinter(nullptr);
    return readNotes;
}

/* The handles of the entities, as a note lists them: at most eight, then how many more. */
std::string handlesListed(const std::vector<AcDbEntity*>& entities) {
    const size_t kListed = 8;
    std::string list;
    for (size_t at = 0; at < entities.size() && at < kListed; ++at) {
        TCHAR handle[20] = {};
        entities[at]->objectHandle().getIntoAsciiBuffer(handle, 20);
        list += (at == 0 ? "" : ", ") + ov::os::toDisk(handle);
    }
    if (entities.size() > kListed)
        list += " and " + std::to_string(entities.size() - kListed) + " more";
    return list;
}

/* The shape of a solid or region. */
const SolidShape& shapeOf(const AcDbEntity* entity) {
    if (const auto* solid = AcDb3dSolid::cast(entity))
        return solid->shape();
    return AcDbRegion::cast(entity)->shape();
}

/* The kernel's text each entity of the model space of the database writes (the drawing
 * file's form), in their order. */
std::vector<std::string> kernelTexts(AcDbDatabase& db) {
    Opened opened;
    openModelSpace(db, opened);
    std::vector<std::string> texts;
    for (const AcDbEntity* entity : opened.entities) {
        texts.emplace_back();
        EXPECT_EQ(shapeOf(entity).writeText(texts.back()), SolidStatus::kOk);
    }
    return texts;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/* The groups of a DXF file as code and value pairs. */
std::vector<std::pair<int, std::string>> groupsOf(const std::string& text) {
    std::vector<std::pair<int, std::string>> groups;
    std::istringstream in(text);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        groups.emplace_back(std::atoi(code.c_str()), value);
    }
    return groups;
}

/* The bodies of the ACDSDATA section of a DXF file by their entities' handles (in the order
 * written), as the hexadecimal text of their chunks, with the date their header gives (its
 * third string, which tells when they were written) left out. */
std::vector<std::pair<std::string, std::string>> bodiesOf(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> bodies;
    bool inSection = false;
    for (const auto& [code, value] : groupsOf(fileText(path))) {
        if (code == 2 && (value == "ACDSDATA" || inSection))
            inSection = value == "ACDSDATA" || inSection;
        if (code == 0 && value == "ENDSEC")
            inSection = false;
        if (inSection && code == 320)
            bodies.emplace_back(value, "");
        if (inSection && code == 310 && !bodies.empty())
            bodies.back().second += value;
    }
    // Signature (15 bytes), four integers, the product, the format's name, the date.
    const size_t kBeforeStrings = 15 + 16;
    for (auto& body : bodies) {
        std::string& hex = body.second;
        size_t at = 2 * kBeforeStrings;
        for (int string = 0; string < 3 && at + 4 <= hex.size(); ++string) {
            const size_t length = std::stoul(hex.substr(at + 2, 2), nullptr, 16);
            if (string == 2)
                hex.erase(at, 4 + 2 * length);
            else
                at += 4 + 2 * length;
        }
    }
    return bodies;
}

TEST_F(BinaryBodies, OwnSolidsComeBackLiveAndSaveTheSameBodies) {
    const std::vector<Case> table = cases();
    for (const Case& k : table)
        add(k.make());
    ASSERT_EQ(db->dxfOut(_T("first.dxf")), Acad::eOk);
    const auto first = bodiesOf("first.dxf");
    ASSERT_EQ(first.size(), table.size());
    AcDbDatabase read(false);
    const std::string notes = readPrinting(read, _T("first.dxf"));
    expectTable(read, table);
    {
        Opened opened;
        openModelSpace(read, opened);
        const std::string note = ": the section ACDSDATA: the bodies of " +
                                 std::to_string(table.size()) + " entities (" +
                                 handlesListed(opened.entities) +
                                 ") came back as solids of the kernel; the rest of the section "
                                 "is kept as read.\n";
        EXPECT_NE(notes.find(note), std::string::npos) << notes;
    }
    // Saved again from the solids read, the bodies are the same, record for record.
    ASSERT_EQ(read.dxfOut(_T("second.dxf")), Acad::eOk);
    const auto second = bodiesOf("second.dxf");
    ASSERT_EQ(second.size(), first.size());
    for (size_t at = 0; at < first.size(); ++at)
        EXPECT_TRUE(second[at] == first[at]) << table[at].name;
    // The drawing file keeps the kernel's own form, which reads back to the same solids with
    // the same texts.
    ASSERT_EQ(read.saveAs(_T("third.dwg")), Acad::eOk);
    AcDbDatabase drawing(false);
    ASSERT_EQ(drawing.readDwgFile(_T("third.dwg")), Acad::eOk);
    expectTable(drawing, table);
    EXPECT_EQ(kernelTexts(drawing), kernelTexts(read));
}

TEST_F(BinaryBodies, KernelTextOfAnEarlierBuildOpensToTheSameSolidsAndSavesTheNewForm) {
    const std::string fixture = std::string(std::getenv("OV_TEST_SOURCE_DIR")) +
                                "/platform/host/solids/tests/files/solids_kernel_text.dxf";
    const std::vector<Case> table = cases();
    AcDbDatabase old(false);
    ASSERT_EQ(old.dxfIn(ov::os::fromDisk(fixture).c_str()), Acad::eOk);
    expectTable(old, table);
    ASSERT_EQ(old.dxfOut(_T("new-form.dxf")), Acad::eOk);
    EXPECT_EQ(fileText("new-form.dxf").find("OVBREP"), std::string::npos);
    EXPECT_EQ(bodiesOf("new-form.dxf").size(), table.size());
    AcDbDatabase again(false);
    ASSERT_EQ(again.dxfIn(_T("new-form.dxf")), Acad::eOk);
    expectTable(again, table);
}

/* The table's entities turned off the axes by odd turns (a move of the shape's placement) and
 * made a thousandth of their size (new geometry), the measures scaled to match. */
std::vector<Case> turnedAndScaled(const std::vector<Case>& table) {
    std::vector<Case> turned;
    for (const Case& k : table) {
        for (const double scale : {1.0, 1e-3}) {
            auto make = [k, scale] {
                AcDbEntity* entity = k.make();
                EXPECT_EQ(entity->transformBy(AcGeMatrix3d::rotation(0.3, AcGeVector3d(1, 2, 3),
                                                                     AcGePoint3d(1, 0, 0))),
                          Acad::eOk);
                EXPECT_EQ(entity->transformBy(AcGeMatrix3d::scaling(scale, AcGePoint3d::kOrigin)),
                          Acad::eOk);
                EXPECT_EQ(entity->transformBy(AcGeMatrix3d::rotation(1.1, AcGeVector3d(3, -1, 2),
                                                                     AcGePoint3d(0, 5, 0))),
                          Acad::eOk);
                return entity;
            };
            const bool region = std::string(k.name) == "region";
            turned.push_back({k.name, make, k.measure * scale * scale * (region ? 1 : scale)});
        }
    }
    return turned;
}

/* Expects the bodies of the DXF files to be the same, record for record, by the judge of an
 * outside reader and by the bodies' bytes. */
void expectSameBodies(const std::string& first, const std::string& second) {
    EXPECT_EQ(ovtest::scriptOutput("platform/host/db/tests/same_bodies.py", {first, second},
                                   nullptr, ovtest::Streams::findings),
              "== " + second + "\n");
    const auto firstBodies = bodiesOf(first), secondBodies = bodiesOf(second);
    ASSERT_EQ(secondBodies.size(), firstBodies.size());
    for (size_t at = 0; at < firstBodies.size(); ++at)
        EXPECT_TRUE(secondBodies[at] == firstBodies[at]) << at;
}

/* The name of the drawing file saved after the given number of opens. */
std::basic_string<TCHAR> savedAfter(int opens) {
    return ov::os::fromDisk("saved_" + std::to_string(opens) + ".dwg");
}

TEST_F(BinaryBodies, ADrawingFileSavedAgainWithoutAnEditKeepsEveryTextByteForByte) {
    const std::vector<Case> table = turnedAndScaled(cases());
    for (const Case& k : table)
        add(k.make());
    ASSERT_EQ(db->saveAs(savedAfter(0).c_str()), Acad::eOk);
    const std::vector<std::string> made = kernelTexts(*db);
    // Opened and saved again three times: the same solids with every kernel text as made, and
    // each open saves the same bodies as DXF (their records follow from the text).
    for (int opens = 1; opens <= 3; ++opens) {
        SCOPED_TRACE(opens);
        AcDbDatabase drawing(false);
        ASSERT_EQ(drawing.readDwgFile(savedAfter(opens - 1).c_str()), Acad::eOk);
        expectTable(drawing, table);
        EXPECT_EQ(kernelTexts(drawing), made);
        const std::string dxf = "opened_" + std::to_string(opens) + ".dxf";
        ASSERT_EQ(drawing.dxfOut(ov::os::fromDisk(dxf).c_str()), Acad::eOk);
        if (opens > 1)
            expectSameBodies("opened_1.dxf", dxf);
        ASSERT_EQ(drawing.saveAs(savedAfter(opens).c_str()), Acad::eOk);
    }
}

TEST_F(BinaryBodies, BodiesReadFromADxfFileGoThroughTheDrawingFileAsThroughADxfFile) {
    const std::vector<Case> table = turnedAndScaled(cases());
    for (const Case& k : table)
        add(k.make());
    ASSERT_EQ(db->dxfOut(_T("made.dxf")), Acad::eOk);
    // Read from DXF: saved as a drawing file, opened and saved as DXF again.
    {
        AcDbDatabase read(false);
        ASSERT_EQ(read.dxfIn(_T("made.dxf")), Acad::eOk);
        expectTable(read, table);
        ASSERT_EQ(read.saveAs(_T("read.dwg")), Acad::eOk);
    }
    AcDbDatabase drawing(false);
    ASSERT_EQ(drawing.readDwgFile(_T("read.dwg")), Acad::eOk);
    expectTable(drawing, table);
    ASSERT_EQ(drawing.dxfOut(_T("read_again.dxf")), Acad::eOk);
    expectSameBodies("made.dxf", "read_again.dxf");
}

TEST_F(BinaryBodies, ADrawingFileOfAnEarlierFormatOpensToTheSameSolids) {
    // The table's solids read from DXF and saved by a build of the format before the bodies'
    // records were kept in the drawing file: they open live, and save as DXF the bodies made of
    // them.
    const std::string fixture = std::string(std::getenv("OV_TEST_SOURCE_DIR")) +
                                "/platform/host/solids/tests/files/solids_v11.dwg";
    const std::vector<Case> table = cases();
    AcDbDatabase old(false);
    ASSERT_EQ(old.readDwgFile(ov::os::fromDisk(fixture).c_str()), Acad::eOk);
    expectTable(old, table);
    ASSERT_EQ(old.dxfOut(_T("from-old.dxf")), Acad::eOk);
    AcDbDatabase again(false);
    ASSERT_EQ(again.dxfIn(_T("from-old.dxf")), Acad::eOk);
    expectTable(again, table);
}

/* The binary form of the shape's body as the host writes it. */
std::vector<unsigned char> binaryOf(const std::string& text) {
    std::vector<unsigned char> bytes;
    std::string why;
    EXPECT_TRUE(ovdb_acisBinaryOfText(text, bytes, why)) << why;
    return bytes;
}
std::string textOf(const SolidShape& shape) {
    std::string text;
    bool approximated = false;
    EXPECT_EQ(shape.writeAcisText(kHostAcisProduct, "Tue Dec 15 08:00:00 2026", text, approximated),
              SolidStatus::kOk);
    return text;
}

/* The words of a record's line. */
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;)
        parts.push_back(word);
    return parts;
}

/* A field of a record that must hold a value: its place (counted from the record's type, 0)
 * and the value. */
struct Holding {
    size_t field;
    std::string value;
};

/* The body's text with the field (counted from the record's type, 0) of the first record of
 * the type (that holds what where tells) given the value. */
std::string withField(const std::string& text, const std::string& type, size_t field,
                      const std::string& value, const Holding& where = {0, ""}) {
    std::istringstream lines(text);
    std::string line, changed;
    bool done = false;
    while (std::getline(lines, line)) {
        std::vector<std::string> parts = wordsOf(line);
        if (!done && line.compare(0, type.size() + 1, type + " ") == 0 &&
            (where.value.empty() || parts.at(where.field) == where.value)) {
            parts.at(field) = value;
            line.clear();
            for (const std::string& part : parts)
                line += part + " ";
            done = true;
        }
        changed += line + "\n";
    }
    EXPECT_TRUE(done) << type;
    return changed;
}

/* The number of the first record of the type in the body's text (the records after the
 * header's three lines). */
std::string pointerTo(const std::string& text, const std::string& type) {
    std::istringstream lines(text);
    std::string line;
    for (int at = -3; std::getline(lines, line); ++at) {
        if (at >= 0 && line.compare(0, type.size() + 1, type + " ") == 0)
            return "$" + std::to_string(at);
    }
    ADD_FAILURE() << type;
    return "$-1";
}

/* The field (counted from the record's type, 0) of the first record of the type. */
std::string fieldOf(const std::string& text, const std::string& type, size_t field) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, type.size() + 1, type + " ") == 0)
            return wordsOf(line).at(field);
    }
    ADD_FAILURE() << type;
    return "";
}

/* A body is written with the date its first text was written with, while its shape is that
 * one: saved again, or copied (as an undo record copies it), it gives the same text; a shape
 * changed gives the date of its own first text. */
TEST(BinaryBodyRecords, AnUnchangedBodyKeepsTheDateOfItsFirstText) {
    const auto text = [](const SolidShape& shape, const char* date) {
        std::string written;
        bool approximated = false;
        EXPECT_EQ(shape.writeAcisText(kHostAcisProduct, date, written, approximated),
                  SolidStatus::kOk);
        return written;
    };
    const char* const first = "Tue Dec 15 08:00:00 2026";
    const char* const later = "Wed Dec 16 09:30:00 2026";
    SolidShape box;
    ASSERT_EQ(box.createBox(2, 3, 4), SolidStatus::kOk);
    const std::string saved = text(box, first);
    ASSERT_NE(saved.find(first), std::string::npos);
    EXPECT_EQ(text(box, later), saved);
    const SolidShape copy = box;
    EXPECT_EQ(text(copy, later), saved);
    ASSERT_EQ(box.transformBy(AcGeMatrix3d::rotation(0.5, AcGeVector3d::kZAxis, AcGePoint3d())),
              SolidStatus::kOk);
    const std::string turned = text(box, later);
    EXPECT_NE(turned.find(later), std::string::npos);
    EXPECT_EQ(text(box, first), turned);
    EXPECT_EQ(text(copy, later), saved);
}

TEST(BinaryBodyRecords, DamagedBodiesAreRefusedAndTheShapeKept) {
    SolidShape pipe, bore;
    ASSERT_EQ(pipe.createFrustum(10, 2, 2, 2), SolidStatus::kOk);
    ASSERT_EQ(bore.createFrustum(10, 1.5, 1.5, 1.5), SolidStatus::kOk);
    ASSERT_EQ(pipe.booleanOper(SolidBoolean::kSubtract, bore), SolidStatus::kOk);
    const std::string text = textOf(pipe);
    const std::vector<unsigned char> bytes = binaryOf(text);
    SolidShape read;
    ASSERT_EQ(read.readBinaryBody(bytes), SolidStatus::kOk);
    const double volume = kPi * (4 - 2.25) * 10;
    ASSERT_TRUE(near(volumeOf(read), volume, 1e-9));
    // Cut short anywhere: refused, the shape as it was.
    for (size_t size = 0; size < bytes.size(); size += 7) {
        SCOPED_TRACE(size);
        const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + (long)size);
        EXPECT_EQ(read.readBinaryBody(cut), SolidStatus::kCorruptData);
    }
    EXPECT_TRUE(near(volumeOf(read), volume, 1e-9));
    // Any byte turned over: read or refused, never a crash, a hang or a broken shape taken.
    for (size_t at = 0; at < bytes.size(); at += 5) {
        std::vector<unsigned char> garbled = bytes;
        garbled[at] ^= 0xFF;
        SolidShape shape;
        const SolidStatus status = shape.readBinaryBody(garbled);
        EXPECT_TRUE(status == SolidStatus::kOk || status == SolidStatus::kCorruptData);
        EXPECT_EQ(shape.isEmpty(), status != SolidStatus::kOk);
    }
    // Records that keep their layouts but break the topology: a chain of faces that runs
    // round, a face whose surface is a point, a coedge whose edge is a vertex, a loop of
    // coedges that does not close.
    const std::string face = pointerTo(text, "face");
    const std::string damaged[] = {
        withField(text, "face", 4, face),
        withField(text, "face", 8, pointerTo(text, "point")),
        withField(text, "coedge", 7, pointerTo(text, "vertex")),
        withField(text, "coedge", 4, "$-1"),
    };
    for (const std::string& body : damaged) {
        SCOPED_TRACE(body);
        EXPECT_EQ(read.readBinaryBody(binaryOf(body)), SolidStatus::kCorruptData);
    }
    EXPECT_TRUE(near(volumeOf(read), volume, 1e-9));
}

/* The shape cut to the part on the side of the plane through the origin its normal points
 * to. */
SolidShape sliced(SolidShape shape, const AcGeVector3d& normal) {
    EXPECT_EQ(shape.slice(AcGePlane(P(0, 0, 0), normal)), SolidStatus::kOk);
    return shape;
}

/* A number as the body's text writes it: to the bit. */
std::string exactly(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

/* The body's text with each of the fields of the first record of the type times factor. */
std::string scaled(std::string text, const std::string& type, std::initializer_list<size_t> fields,
                   double factor) {
    for (size_t field : fields) {
        const double value = std::stod(fieldOf(text, type, field)) * factor;
        text = withField(text, type, field, exactly(value));
    }
    return text;
}

/* The body's text with each of the fields of the first record of the type moved by offset. */
std::string moved(std::string text, const std::string& type, std::initializer_list<size_t> fields,
                  double offset) {
    for (size_t field : fields) {
        const double value = std::stod(fieldOf(text, type, field)) + offset;
        text = withField(text, type, field, exactly(value));
    }
    return text;
}

/* The text of the body with the sense of its first face on the first surface of the type
 * turned over. */
std::string faceTurnedOver(const std::string& text, const std::string& surfaceType) {
    const Holding onSurface{8, pointerTo(text, surfaceType)};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> words = wordsOf(line);
        if (!words.empty() && words[0] == "face" && words.at(8) == onSurface.value)
            return withField(text, "face", 9, words.at(9) == "forward" ? "reversed" : "forward",
                             onSurface);
    }
    ADD_FAILURE() << surfaceType;
    return text;
}

/* The number of the first record of the type whose field differs from value. */
std::string pointerToOther(const std::string& text, const std::string& type, size_t field,
                           const std::string& value) {
    std::istringstream lines(text);
    std::string line;
    for (int at = -3; std::getline(lines, line); ++at) {
        if (at >= 0 && line.compare(0, type.size() + 1, type + " ") == 0 &&
            wordsOf(line).at(field) != value)
            return "$" + std::to_string(at);
    }
    ADD_FAILURE() << type;
    return "$-1";
}

/* The shape scaled by factor about the origin. */
SolidShape scaledBy(SolidShape shape, double factor) {
    EXPECT_EQ(shape.transformBy(AcGeMatrix3d::scaling(factor)), SolidStatus::kOk);
    return shape;
}

/* Bodies whose records keep their layouts but not their geometry are refused at a millionth of
 * the size as at size 1: the reader's distances follow the body's size. */
TEST(BinaryBodyRecords, BodiesWhoseFacesEdgesOrSensesDisagreeWithTheirSurfacesAreRefused) {
    SolidShape torus, sphere, cylinder, box, frustum, cone;
    ASSERT_EQ(torus.createTorus(5, 1), SolidStatus::kOk);
    ASSERT_EQ(sphere.createSphere(1.5), SolidStatus::kOk);
    ASSERT_EQ(cylinder.createFrustum(4, 1, 1, 1), SolidStatus::kOk);
    ASSERT_EQ(box.createBox(2, 3, 4), SolidStatus::kOk);
    ASSERT_EQ(frustum.createFrustum(3, 2, 2, 1), SolidStatus::kOk);
    ASSERT_EQ(cone.createFrustum(4, 2, 2, 0), SolidStatus::kOk);
    const AcGeCircArc3d section(P(5, 0, 0), AcGeVector3d::kYAxis, 1);
    SolidShape elbow;
    ASSERT_EQ(elbow.revolve(regionOf({&section}), P(0, 0, 0), AcGeVector3d::kZAxis, kPi / 2),
              SolidStatus::kOk);
    // A head, and a saddle: a pipe's wall where a branch meets it, on the pipe's two cylinders
    // within the branch's.
    const SolidShape head = sliced(sphere, AcGeVector3d::kZAxis);
    SolidShape saddle, bore, branch;
    ASSERT_EQ(saddle.createFrustum(10, 2.4, 2.4, 2.4), SolidStatus::kOk);
    ASSERT_EQ(bore.createFrustum(10, 2, 2, 2), SolidStatus::kOk);
    ASSERT_EQ(branch.createFrustum(6, 1.2, 1.2, 1.2), SolidStatus::kOk);
    ASSERT_EQ(saddle.booleanOper(SolidBoolean::kSubtract, bore), SolidStatus::kOk);
    ASSERT_EQ(saddle.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kYAxis)),
              SolidStatus::kOk);
    ASSERT_EQ(branch.transformBy(AcGeMatrix3d::translation({0, 0, 3})), SolidStatus::kOk);
    ASSERT_EQ(saddle.booleanOper(SolidBoolean::kIntersect, branch), SolidStatus::kOk);
    for (const double size : {1.0, 1e-6, 1e6}) {
        SCOPED_TRACE(size);
        const std::string elbowText = textOf(scaledBy(elbow, size)),
                          headText = textOf(scaledBy(head, size)),
                          sphereText = textOf(scaledBy(sphere, size)),
                          torusText = textOf(scaledBy(torus, size)),
                          cylinderText = textOf(scaledBy(cylinder, size)),
                          boxText = textOf(scaledBy(box, size)),
                          frustumText = textOf(scaledBy(frustum, size)),
                          coneText = textOf(scaledBy(cone, size)),
                          saddleText = textOf(scaledBy(saddle, size));
        // Each body reads as it was written, with its volume.
        const std::pair<const SolidShape*, const std::string*> written[] = {
            {&elbow, &elbowText},     {&head, &headText},         {&sphere, &sphereText},
            {&torus, &torusText},     {&cylinder, &cylinderText}, {&box, &boxText},
            {&frustum, &frustumText}, {&cone, &coneText},         {&saddle, &saddleText}};
        for (const auto& [shape, text] : written) {
            SolidShape read;
            ASSERT_EQ(read.readBinaryBody(binaryOf(*text)), SolidStatus::kOk);
            EXPECT_TRUE(near(volumeOf(read) / (size * size * size), volumeOf(*shape), 1e-9));
        }
        const std::string firstCoedge = pointerTo(cylinderText, "coedge");
        const std::string circleEnd = fieldOf(cylinderText, "edge", 7);
        const std::string firstEdge = pointerTo(cylinderText, "edge");
        struct Damaged {
            std::string name;
            std::string body;
        };
        std::vector<Damaged> damaged = {
            {"the elbow's torus face turned over", faceTurnedOver(elbowText, "torus-surface")},
            {"the head's sphere face turned over", faceTurnedOver(headText, "sphere-surface")},
            {"the sphere's face turned over", faceTurnedOver(sphereText, "sphere-surface")},
            {"the saddle's cylinder face turned over", faceTurnedOver(saddleText, "cone-surface")},
            {"an end circle off its cylinder", withField(cylinderText, "ellipse-curve", 13, "0.9")},
            {"a coedge partnered with itself", withField(cylinderText, "coedge", 6, firstCoedge)},
            {"a circle edge's end parameter halved",
             withField(cylinderText, "edge", 7, exactly(std::stod(circleEnd) / 2))},
            {"a line edge's parameters halved", scaled(boxText, "edge", {5, 7}, 0.5)},
            {"a vertex moved by a tenth of the body's size",
             moved(boxText, "point", {4}, 0.2 * size)},
            {"a vertex far away", withField(boxText, "point", 4, "1e9")},
            {"a line direction of length 2", scaled(boxText, "straight-curve", {7, 8, 9}, 2)},
            {"a line direction of length 1/2", scaled(boxText, "straight-curve", {7, 8, 9}, 0.5)},
            {"a plane normal of length 2", scaled(boxText, "plane-surface", {7, 8, 9}, 2)},
            {"a cone axis of length 2", scaled(frustumText, "cone-surface", {7, 8, 9}, 2)},
            {"a cylinder axis of length 2", scaled(cylinderText, "cone-surface", {7, 8, 9}, 2)},
            {"a sphere pole of length 2", scaled(sphereText, "sphere-surface", {11, 12, 13}, 2)},
            {"a torus axis of length 2", scaled(torusText, "torus-surface", {7, 8, 9}, 2)},
            {"a circle normal of length 2", scaled(cylinderText, "ellipse-curve", {7, 8, 9}, 2)},
            {"a negative sphere radius", scaled(sphereText, "sphere-surface", {7}, -1)},
            {"a negative torus radius", scaled(torusText, "torus-surface", {11}, -1)},
            {"an edge naming a coedge of another edge",
             withField(cylinderText, "edge", 8,
                       pointerToOther(cylinderText, "coedge", 7, firstEdge))},
            {"a vertex naming an edge that does not meet it",
             withField(cylinderText, "vertex", 4,
                       pointerToOther(cylinderText, "edge", 4, fieldOf(cylinderText, "edge", 4)))},
        };
        // The first point of bodies with a pole or an apex moved along x by a part of their
        // size (the cone's 4, the head's 3).
        const std::pair<const char*, std::pair<const std::string*, double>> pointed[] = {
            {"the cone's", {&coneText, 4}}, {"the head's", {&headText, 3}}};
        for (const auto& [name, body] : pointed) {
            for (const double part : {0.01, 0.1})
                damaged.push_back({std::string(name) + " first point moved by " +
                                       std::to_string(part) + " of its size",
                                   moved(*body.first, "point", {4}, part * body.second * size)});
        }
        for (const auto& body : damaged) {
            SCOPED_TRACE(body.name);
            SolidShape read;
            EXPECT_EQ(read.readBinaryBody(binaryOf(body.body)), SolidStatus::kCorruptData);
            EXPECT_TRUE(read.isEmpty());
        }
    }
}

// How long refusing a hostile body may take: it is refused before anything is built.
const std::chrono::seconds kPromptly(3);

/* Reads the body, which must be refused, and promptly. */
void expectRefusedPromptly(const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    SolidShape read;
    EXPECT_EQ(read.readBinaryBody(binaryOf(text)), SolidStatus::kCorruptData);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kPromptly);
    EXPECT_TRUE(read.isEmpty());
}

TEST(BinaryBodyRecords, AChainThatComesBackToARecordWalkedIsRefusedAtOnce) {
    // A prism on a polygon of 398 sides: 400 plane faces in one shell.
    const int kSides = 398;
    AcGePoint3dArray corners;
    for (int at = 0; at <= kSides; ++at) {
        const double angle = 2 * kPi * (at % kSides) / kSides;
        corners.append(P(10 * std::cos(angle), 10 * std::sin(angle), 0));
    }
    const AcGePolyline3d polygon(corners);
    SolidShape prism;
    ASSERT_EQ(prism.extrude(regionOf({&polygon}), 1, 0), SolidStatus::kOk);
    const std::string text = textOf(prism);
    const std::string lump = pointerTo(text, "lump"), face = pointerTo(text, "face");
    const std::string coedge = pointerTo(text, "coedge");
    const std::string secondFace = "$" + std::to_string(std::stoi(face.substr(1)) + 1);
    const struct {
        const char* name;
        std::string body;
    } looping[] = {
        {"the lump next to itself", withField(text, "lump", 4, lump)},
        {"the face next to itself", withField(text, "face", 4, face)},
        {"the last face next to the first", withField(text, "face", 4, face, {4, "$-1"})},
        {"the last face next to the second", withField(text, "face", 4, secondFace, {4, "$-1"})},
        {"the second face's loop starting at the first's coedge",
         withField(text, "loop", 5, coedge, {6, secondFace})},
    };
    for (const auto& body : looping) {
        SCOPED_TRACE(body.name);
        expectRefusedPromptly(body.body);
    }
    SolidShape read;
    ASSERT_EQ(read.readBinaryBody(binaryOf(text)), SolidStatus::kOk);
    EXPECT_TRUE(near(volumeOf(read), volumeOf(prism), 1e-9));
}

TEST(BinaryBodyRecords, CoordinatesAndSizesBeyondTheKernelsReachAreRefusedBeforeItSeesThem) {
    SolidShape sphere;
    ASSERT_EQ(sphere.createSphere(2.5), SolidStatus::kOk);
    const std::string text = textOf(sphere);
    // Far away and huge: refused.
    for (const char* far : {"1e200", "1e100", "1e17", "1e10", "-1e10"}) {
        SCOPED_TRACE(far);
        expectRefusedPromptly(withField(text, "sphere-surface", 4, far));
        expectRefusedPromptly(withField(text, "sphere-surface", 7, far));
    }
    // Within reach, the sphere as it is; one of a millionth moved whole by 1e9 too, whose
    // coordinates there are exact to an eighth of its radius. Scaled about the origin to unit
    // size it measures the same; the millionth, which that would carry 1e15 out, beyond reach,
    // stays as it was.
    const struct {
        const char* centre;
        double radius;
    } within[] = {{"1e6", 2.5}, {"9e9", 2.5}, {"-9e9", 2.5}, {"1e9", 1e-6}};
    for (const auto& k : within) {
        SCOPED_TRACE(std::string(k.centre) + " " + exactly(k.radius));
        const std::string sized = withField(text, "sphere-surface", 7, exactly(k.radius));
        SolidShape read;
        ASSERT_EQ(read.readBinaryBody(binaryOf(withField(sized, "sphere-surface", 4, k.centre))),
                  SolidStatus::kOk);
        const double volume = 4.0 / 3 * kPi * k.radius * k.radius * k.radius;
        EXPECT_TRUE(near(volumeOf(read) / volume, 1.0, 1e-6));
        const double unit = std::ldexp(1.0, -std::ilogb(k.radius));
        SolidShape scaled = read;
        const bool withinReach = std::fabs(std::stod(k.centre)) * unit < 1e10;
        EXPECT_EQ(scaled.transformBy(AcGeMatrix3d::scaling(unit)),
                  withinReach ? SolidStatus::kOk : SolidStatus::kOutOfReach);
        const double factor = withinReach ? unit : 1.0;
        EXPECT_TRUE(near(volumeOf(scaled) / (volume * factor * factor * factor), 1.0, 1e-6));
    }
}

/* A plate a hundred-thousandth of its radius thick, turned off the axes and moved by the
 * offset on each axis. */
SolidShape turnedPlate(double offset) {
    SolidShape plate;
    EXPECT_EQ(plate.createFrustum(1.5e-5, 1.5, 1.5, 1.5), SolidStatus::kOk);
    EXPECT_EQ(plate.transformBy(AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 2))),
              SolidStatus::kOk);
    EXPECT_EQ(plate.transformBy(AcGeMatrix3d::translation(AcGeVector3d(offset, -offset, offset))),
              SolidStatus::kOk);
    return plate;
}

/* A solid placed far from the origin is written where it was made, with its placement as the
 * body's transform, and reads back placed with the volume it was made with (its thickness would
 * lose its last bits among coordinates of 1e7) and the same records; near the origin no
 * transform is written. A transform that is no rigid motion, or that carries the body out of
 * reach, is refused. */
TEST(BinaryBodyRecords, ABodyPlacedFarOutKeepsItsPlacementAsItsTransform) {
    const double volume = kPi * 1.5 * 1.5 * 1.5e-5;
    const std::string nearOrigin = textOf(turnedPlate(100.0));
    EXPECT_EQ(nearOrigin.find("\ntransform "), std::string::npos) << nearOrigin;
    const SolidShape placed = turnedPlate(1e7);
    const std::string text = textOf(placed);
    ASSERT_NE(text.find("\ntransform "), std::string::npos) << text;
    EXPECT_EQ(fieldOf(text, "body", 6), pointerTo(text, "transform"));
    EXPECT_EQ(fieldOf(text, "transform", 12), "10000000");
    EXPECT_TRUE(near(volumeOf(placed), volume, 1e-9 * volume));
    SolidShape read;
    ASSERT_EQ(read.readBinaryBody(binaryOf(text)), SolidStatus::kOk);
    EXPECT_TRUE(near(volumeOf(read), volume, 1e-9 * volume));
    EXPECT_EQ(textOf(read), text);
    AcGePoint3d low, high;
    ASSERT_EQ(read.extents(low, high), SolidStatus::kOk);
    EXPECT_TRUE(near(low.x, 1e7, 2.0)) << low.x;
    // Placed just within reach, and turned by a rotation written to 12 significant digits
    // (orthonormal to about 1e-12), it reads back with its volume.
    std::string rounded = text;
    for (size_t field = 3; field < 12; ++field) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.12g", std::stod(fieldOf(text, "transform", field)));
        rounded = withField(rounded, "transform", field, digits);
    }
    for (const std::string& placedBody : {withField(text, "transform", 12, "9.99e9"), rounded}) {
        SolidShape other;
        ASSERT_EQ(other.readBinaryBody(binaryOf(placedBody)), SolidStatus::kOk) << placedBody;
        EXPECT_TRUE(near(volumeOf(other), volume, 1e-9 * volume));
    }
    // Refused: no rigid motion; a translation out of reach; one within reach that carries the
    // body beyond it.
    const struct {
        size_t field;
        const char* value;
    } refused[] = {{3, "2"},  {3, "0.9"},      {4, "0.5"},    {12, "1e10"},        {14, "-1e10"},
                   {15, "2"}, {17, "reflect"}, {18, "shear"}, {12, "9999999999.5"}};
    for (const auto& k : refused) {
        SCOPED_TRACE(std::to_string(k.field) + " " + k.value);
        expectRefusedPromptly(withField(text, "transform", k.field, k.value));
    }
}

TEST_F(BinaryBodies, ADamagedBodyKeepsItsEntityAsRead) {
    const std::vector<Case> table = cases();
    add(table[0].make());
    add(table[1].make());
    ASSERT_EQ(db->dxfOut(_T("whole.dxf")), Acad::eOk);
    // The first body cut short by 8 bytes: its size and its last chunk.
    const long kCut = 8;
    std::string text = fileText("whole.dxf");
    const size_t size = text.find("\n 94\n", text.find("ACDSDATA"));
    ASSERT_NE(size, std::string::npos);
    const size_t sizeEnd = text.find('\n', size + 5);
    const long bytes = std::stol(text.substr(size + 5, sizeEnd - size - 5));
    text.replace(size + 5, sizeEnd - size - 5, std::to_string(bytes - kCut));
    const size_t lastChunk = text.rfind("\n310\n", text.find("\n  0\n", sizeEnd));
    const size_t chunkEnd = text.find('\n', lastChunk + 5);
    ASSERT_GT(chunkEnd - lastChunk - 5, (size_t)(2 * kCut));
    text.erase(chunkEnd - 2 * kCut, 2 * kCut);
    {
        std::ofstream out("damaged.dxf", std::ios::binary);
        out << text;
    }
    AcDbDatabase read(false);
    const std::string notes = readPrinting(read, _T("damaged.dxf"));
    {
        Opened opened;
        openModelSpace(read, opened);
        ASSERT_EQ(opened.entities.size(), 2u);
        EXPECT_TRUE(opened.entities[0]->isAProxy());
        EXPECT_FALSE(opened.entities[1]->isAProxy());
        EXPECT_TRUE(near(measureOf(opened.entities[1]), table[1].measure, 1e-9));
        // The section's note names the body that came back and the one kept.
        const std::string note = ": the section ACDSDATA: the body of entity " +
                                 handlesListed({opened.entities[1]}) +
                                 " came back as a solid of the kernel; the body of entity " +
                                 handlesListed({opened.entities[0]}) +
                                 " is kept as read, as is the rest of the section.\n";
        EXPECT_NE(notes.find(note), std::string::npos) << notes;
    }
    // Saved again, the damaged body is written back as it was read.
    ASSERT_EQ(read.dxfOut(_T("saved.dxf")), Acad::eOk);
    const auto damaged = bodiesOf("damaged.dxf"), saved = bodiesOf("saved.dxf");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved[0] == damaged[0]);
}

TEST_F(BinaryBodies, AFarAwayBodyOpensPromptlyKeptAsReadWithANote) {
    // The sphere of the table beside the box, its body given the records of one with its
    // centre at x = 1e200 (no edit carries a solid out of reach), which a save writes as kept.
    auto* far = AcDb3dSolid::cast(cases()[4].make());
    EXPECT_EQ(far->transformBy(AcGeMatrix3d::translation({1e200, 0, 0})), Acad::eOutOfRange);
    SolidShape sphere = far->shape();
    std::string records;
    ASSERT_EQ(sphere.acisRecords(records), SolidStatus::kOk);
    ASSERT_EQ(sphere.keepAcisRecords(withHeader(
                  withField(records.substr(records.find('\n') + 1), "sphere-surface", 4, "1e200"))),
              SolidStatus::kOk);
    ASSERT_EQ(far->setShape(sphere), Acad::eOk);
    add(far);
    add(cases()[0].make());
    ASSERT_EQ(db->dxfOut(_T("far.dxf")), Acad::eOk);
    const auto start = std::chrono::steady_clock::now();
    AcDbDatabase read(false);
    const std::string printed = readPrinting(read, _T("far.dxf"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kPromptly);
    EXPECT_NE(printed.find(": its body, of this host's, does not read back: it is kept as it is"),
              std::string::npos)
        << printed;
    {
        Opened opened;
        openModelSpace(read, opened);
        ASSERT_EQ(opened.entities.size(), 2u);
        EXPECT_TRUE(opened.entities[0]->isAProxy());
        EXPECT_TRUE(near(measureOf(opened.entities[1]), 24, 1e-9));
    }
    // The drawing file keeps it as read: never a live solid.
    ASSERT_EQ(read.saveAs(_T("far.dwg")), Acad::eOk);
    const auto opening = std::chrono::steady_clock::now();
    AcDbDatabase drawing(false);
    const bool opens = drawing.readDwgFile(_T("far.dwg")) == Acad::eOk;
    EXPECT_LT(std::chrono::steady_clock::now() - opening, kPromptly);
    if (opens) {
        Opened opened;
        openModelSpace(drawing, opened);
        ASSERT_EQ(opened.entities.size(), 2u);
        EXPECT_TRUE(std::isnan(measureOf(opened.entities[0])));
    }
}

/* The text of createBox(2, 3, 4) with its top face on a B-spline of degree 3 of n by n poles
 * over the face, its inner poles raised by rise. */
std::string boxWithSplineTop(const std::string& boxText, int n, double rise) {
    const int kDegree = 3;
    // Distinct knots 0 .. n - 3, the ends of multiplicity 4 (written 3), the others 1.
    std::string knots, breaks = " 0 0 " + std::to_string(n - 4);
    for (int at = 0; at <= n - kDegree; ++at) {
        const bool end = at == 0 || at == n - kDegree;
        knots += " " + std::to_string(at) + (end ? " 3" : " 1");
        if (!end)
            breaks += " " + std::to_string(at);
    }
    std::string record = "spline-surface $-1 -1 $-1 forward { exact_spl_sur 21800 full nubs 3 3 "
                         "open open none none " +
                         std::to_string(n - 2) + " " + std::to_string(n - 2) + knots + knots;
    char pole[96];
    for (int v = 0; v < n; ++v) {
        for (int u = 0; u < n; ++u) {
            const bool inner = u > 0 && v > 0 && u + 1 < n && v + 1 < n;
            std::snprintf(pole, sizeof pole, " %.17g %.17g %.17g", -1.0 + 2.0 * u / (n - 1),
                          -1.5 + 3.0 * v / (n - 1), 2 + (inner ? rise : 0.0));
            record += pole;
        }
    }
    record += " 0" + breaks + breaks + " F F 1 F 0 F 1 F 0 UNEXTENDED } I I I I";
    const std::string top = "plane-surface $-1 -1 $-1 -1 -1.5 2 0 0 1 1 0 0 forward_v I I I I";
    std::string text = boxText;
    text.replace(text.find(top), top.size(), record);
    return text;
}
TEST(BinaryBodyRecords, BSplinesOfMorePolesThanTheKernelProjectsOntoPromptlyAreRefused) {
    SolidShape box;
    ASSERT_EQ(box.createBox(2, 3, 4), SolidStatus::kOk);
    const std::string text = textOf(box);
    // A top face of 30 by 30 poles reads, raised above the box.
    SolidShape read;
    ASSERT_EQ(read.readBinaryBody(binaryOf(boxWithSplineTop(text, 30, 0.5))), SolidStatus::kOk);
    EXPECT_GT(volumeOf(read), 24.5);
    // One of 317 by 317 (100,489) is refused before anything is built: the time goes in
    // walking the records of its 2.7 megabytes (one of 316 by 316 takes some 4 seconds and
    // 430 megabytes to read on the sanitizers' build, 1.2 seconds to refuse one of 317).
    const std::vector<unsigned char> bytes = binaryOf(boxWithSplineTop(text, 317, 0.5));
    const auto start = std::chrono::steady_clock::now();
    SolidShape refused;
    EXPECT_EQ(refused.readBinaryBody(bytes), SolidStatus::kCorruptData);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(refused.isEmpty());
}

TEST(BinaryBodyRecords, ASolidOfBSplineFacesAMillionthOfUnitSizeReadsPromptlyFromItsText) {
    SolidShape box;
    ASSERT_EQ(box.createBox(2, 3, 4), SolidStatus::kOk);
    SolidShape small;
    ASSERT_EQ(small.readBinaryBody(binaryOf(boxWithSplineTop(textOf(box), 30, 0.5))),
              SolidStatus::kOk);
    const double volume = volumeOf(small);
    ASSERT_EQ(small.transformBy(AcGeMatrix3d::rotation(0.3, AcGeVector3d(1, 2, 3), P(1, 0, 0))),
              SolidStatus::kOk);
    ASSERT_EQ(small.transformBy(AcGeMatrix3d::scaling(1e-6, P(0, 0, 0))), SolidStatus::kOk);
    std::string text;
    ASSERT_EQ(small.writeText(text), SolidStatus::kOk);
    // Classified as a solid of this size, the kernel took 2 seconds; 13 milliseconds at unit
    // size.
    const auto start = std::chrono::steady_clock::now();
    SolidShape read;
    ASSERT_EQ(read.readText(text), SolidStatus::kOk);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(near(volumeOf(read), volume * 1e-18, 1e-9));
}

} // namespace
