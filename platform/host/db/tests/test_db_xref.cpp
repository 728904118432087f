/* test_db_xref.cpp - external references: drawings read for their blocks, nested ones, the
 * graph, what cannot be read or would attach itself, the paths kept in both file formats,
 * and binding with its clone notifications. */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db_blockreference.h"
#include "db_line.h"
#include "db_test_angles.h"
#include "db_test_util.h"
#include "db_xref.h"
#include "dxf_test_util.h"

namespace {

/* Appends an entity to a database's model space and closes it. */
AcDbObjectId append(AcDbDatabase* database, AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
    space->close();
    entity->close();
    return id;
}

/* Attaches a file to a database and places one reference of it; the block's id. */
AcDbObjectId attachPlaced(AcDbDatabase* database, const TCHAR* file, const TCHAR* name,
                          AcGePoint3d at, double rotation) {
    AcDbObjectId block;
    EXPECT_EQ(acdbAttachXref(database, file, name, block), Acad::eOk);
    auto* reference = new AcDbBlockReference(at, block);
    reference->setRotation(rotation);
    append(database, reference);
    return block;
}

AcDbBlockTableRecord* peekBlock(AcDbObjectId id) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, id, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    block->close(); // the tests only look; the database keeps it
    return block;
}

/* The value of the group of the code in the entity's DXF record as a DXF file is written
 * (-1 when it has none). */
long long dxfGroupValue(const AcDbEntity* entity, int code) {
    AcDbDxfFiler filer(AcDb::kFileFiler, entity->database());
    if (entity->dxfOut(&filer) != Acad::eOk)
        return -1;
    for (const resbuf* item = filer.items(); item != nullptr; item = item->rbnext) {
        if (item->restype == code)
            return acutGroupCodeType(code) == RTLONG ? item->resval.rlong : item->resval.rint;
    }
    return -1;
}

/* xr_part.dwg holds a line on layer PIPES from (0,0) to (10,0), read from DXF with a
 * lineweight (370) and a transparency (440) it keeps; xr_mid.dwg attaches it as "part" at
 * (0,20). */
class XrefTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        AcDbDatabase part(false);
        writeText("xr_part.dxf",
                  "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nPIPES\n"
                  " 70\n0\n 62\n7\n  6\nContinuous\n  0\nENDTAB\n  0\nENDSEC\n"
                  "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nPIPES\n370\n50\n440\n33554457\n"
                  " 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n  0\nENDSEC\n  0\nEOF\n");
        ASSERT_EQ(part.dxfIn(_T("xr_part.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
        ASSERT_EQ(part.saveAs(_T("xr_part.dwg")), Acad::eOk);
        AcDbDatabase mid;
        ASSERT_EQ(mid.saveAs(_T("xr_mid.dwg")), Acad::eOk);
        attachPlaced(&mid, _T("xr_part.dwg"), _T("part"), AcGePoint3d(0, 20, 0), 0.0);
        ASSERT_EQ(mid.saveAs(_T("xr_mid.dwg")), Acad::eOk);
    }
};

} // namespace

TEST_F(XrefTest, NestedDrawingsShowThroughTheirReferencesAndFormTheGraph) {
    AcDbObjectId midId =
        attachPlaced(db, _T("xr_mid.dwg"), _T("mid"), AcGePoint3d(50, 0, 0), kPi / 2);
    AcDbBlockTableRecord* mid = peekBlock(midId);
    ASSERT_NE(mid, nullptr);
    ASSERT_EQ(mid->xrefStatus(), AcDb::kXrfResolved);
    AcDbDatabase* midDrawing = mid->xrefDatabase();
    ASSERT_NE(midDrawing, nullptr);
    EXPECT_EQ(midDrawing->xrefBlockId(), midId);
    EXPECT_NE(std::string(ov::os::toDisk(acdbOriginalXrefFullPathFor(midDrawing))).find("xr_mid"),
              std::string::npos);
    // mid's reference shows the nested line at (30,0)-(30,10): the nested placement composed
    // with mid's own.
    AcDbBlockReferenceIdIterator* references = nullptr;
    ASSERT_EQ(mid->newBlockReferenceIdIterator(references), Acad::eOk);
    AcDbBlockReference* reference = nullptr;
    ASSERT_EQ(references->getBlockReference(reference, AcDb::kForRead), Acad::eOk);
    delete references;
    AcDbExtents box;
    EXPECT_EQ(reference->getGeomExtents(box), Acad::eOk);
    AcDbVoidPtrArray exploded;
    EXPECT_EQ(reference->explode(exploded), Acad::eNotApplicable);
    reference->close();
    EXPECT_TRUE(box.minPoint().isEqualTo(AcGePoint3d(30, 0, 0))) << box.minPoint().x;
    EXPECT_TRUE(box.maxPoint().isEqualTo(AcGePoint3d(30, 10, 0))) << box.maxPoint().y;

    AcDbXrefGraph graph;
    ASSERT_EQ(acdbGetHostDwgXrefGraph(db, graph), Acad::eOk);
    ASSERT_EQ(graph.numNodes(), 3);
    AcDbXrefGraphNode* part = graph.xrefNode(_T("PART"));
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->isNested());
    EXPECT_EQ(part->in(0), graph.xrefNode(_T("mid")));
    EXPECT_EQ(graph.hostDwg()->out(0), graph.xrefNode(midDrawing));
    EXPECT_FALSE(graph.xrefNode(midId)->isNested());
    ASSERT_NE(part->database(), nullptr);
    EXPECT_EQ(part->database()->xrefBlockId(), part->btrId());
}

TEST_F(XrefTest, UnreadableFilesAttachUnresolvedAndCyclesAreRefused) {
    std::ofstream("xr_text.dwg") << "not a drawing";
    const struct {
        const TCHAR* file;
        AcDb::XrefStatus status;
    } cases[] = {{_T("xr_nowhere.dwg"), AcDb::kXrfFileNotFound},
                 {_T("xr_text.dwg"), AcDb::kXrfUnresolved}};
    for (const auto& c : cases) {
        AcDbObjectId id;
        ASSERT_EQ(acdbAttachXref(db, c.file, c.file, id), Acad::eOk);
        AcDbBlockTableRecord* block = peekBlock(id);
        EXPECT_EQ(block->xrefStatus(), c.status);
        EXPECT_EQ(block->xrefDatabase(), nullptr);
        EXPECT_NE(block->xrefDatabase(true), nullptr); // an empty drawing stands in
    }
    // The host attaching itself, and a drawing that attaches the host, are refused.
    ASSERT_EQ(db->saveAs(_T("xr_host.dwg")), Acad::eOk);
    AcDbDatabase loop;
    ASSERT_EQ(loop.saveAs(_T("xr_loop.dwg")), Acad::eOk);
    attachPlaced(&loop, _T("xr_host.dwg"), _T("host"), AcGePoint3d(), 0.0);
    ASSERT_EQ(loop.saveAs(_T("xr_loop.dwg")), Acad::eOk);
    for (const TCHAR* file : {_T("xr_host.dwg"), _T("xr_loop.dwg")}) {
        AcDbObjectId id;
        EXPECT_EQ(acdbAttachXref(db, file, _T("again"), id), Acad::eSelfReference);
        EXPECT_TRUE(id.isNull());
    }
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(table->has(_T("again")));
    table->close();
}

/* Two references bound in one call: the second's layer takes the number past the names the
 * first would give ("P$0$0$N" .. "P$0$9$N" from P's "0$N" .. "9$N", so "P$0$10$N" for the
 * reference "P$0"), which is one character too long: nothing is bound, and the host holds
 * none of the names. */
TEST_F(XrefTest, ReferencesBoundInOneCallAreCheckedTogether) {
    // "P$0$9$" and a name of 249 characters take the 255 a name may.
    const std::string name(249, 'N');
    std::string layers;
    for (int i = 0; i < 10; ++i)
        layers += "  0\nLAYER\n  2\n" + std::to_string(i) + "$" + name + "\n 70\n0\n 62\n7\n";
    writeText("xr_ten.dxf", "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n" + layers +
                                "  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n");
    writeText("xr_one.dxf", "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\n" +
                                name + "\n 70\n0\n 62\n7\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n");
    AcDbObjectIdArray both;
    both.append(attachPlaced(db, _T("xr_ten.dxf"), _T("P"), AcGePoint3d(), 0.0));
    both.append(attachPlaced(db, _T("xr_one.dxf"), _T("P$0"), AcGePoint3d(), 0.0));
    EXPECT_EQ(acdbBindXrefs(db, both, false), Acad::eInvalidKey);
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, AcDb::kForRead), Acad::eOk);
    const std::basic_string<TCHAR> first = _T("P$0$0$") + ov::os::fromDisk(name);
    EXPECT_FALSE(table->has(first.c_str()));
    table->close();
    EXPECT_TRUE(peekBlock(both[0])->isFromExternalReference());
    EXPECT_TRUE(peekBlock(both[1])->isFromExternalReference());
}

TEST_F(XrefTest, BothFileFormatsKeepTheReferenceToResolveOnOpen) {
    AcDbObjectId overlay;
    ASSERT_EQ(acdbOverlayXref(db, _T("xr_part.dwg"), _T("part"), overlay), Acad::eOk);
    ASSERT_EQ(db->saveAs(_T("xr_saved.dwg")), Acad::eOk);
    ASSERT_EQ(db->dxfOut(_T("xr_saved.dxf")), Acad::eOk);
    for (bool dxf : {false, true}) {
        AcDbDatabase read(false, true);
        ASSERT_EQ(dxf ? read.dxfIn(_T("xr_saved.dxf")) : read.readDwgFile(_T("xr_saved.dwg")),
                  Acad::eOk);
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(read.getBlockTable(table, AcDb::kForRead), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(table->getAt(_T("part"), id), Acad::eOk);
        table->close();
        AcDbBlockTableRecord* block = peekBlock(id);
        EXPECT_STREQ(block->pathName(), _T("xr_part.dwg"));
        EXPECT_TRUE(block->isFromOverlayReference());
        EXPECT_EQ(block->xrefDatabase(), nullptr);
        ASSERT_EQ(acdbResolveCurrentXRefs(&read), Acad::eOk);
        EXPECT_TRUE(block->isResolved());
    }
}

namespace {

struct CloneHeard {
    int begins = 0, ends = 0;
    AcDb::DeepCloneType context = AcDb::kDcCopy;
    AcDbObjectId source, clone; // the source line and what the mapping made of it
};
CloneHeard heard;

void listen(bool begin, AcDbDatabase*, AcDbIdMapping& mapping) {
    ++(begin ? heard.begins : heard.ends);
    heard.context = mapping.deepCloneContext();
    AcDbIdPair pair(heard.source, AcDbObjectId(), false);
    if (!begin && mapping.compute(pair))
        heard.clone = pair.value();
}

/* acdbBindXrefs of one reference block. */
Acad::ErrorStatus bindOneXref(AcDbDatabase* host, AcDbObjectId id, bool insert) {
    AcDbObjectIdArray ids;
    ids.append(id);
    return acdbBindXrefs(host, ids, insert);
}

} // namespace

TEST_F(XrefTest, BindingClonesTheDrawingAndTellsTheCloneHook) {
    const struct {
        Acad::ErrorStatus (*clone)(AcDbDatabase*, AcDbObjectId);
        AcDb::DeepCloneType context;
        const TCHAR* layer;
    } cases[] = {{[](AcDbDatabase* host, AcDbObjectId id) { return bindOneXref(host, id, false); },
                  AcDb::kDcXrefBind, _T("part$0$PIPES")},
                 {[](AcDbDatabase* host, AcDbObjectId id) { return bindOneXref(host, id, true); },
                  AcDb::kDcXrefInsert, _T("PIPES")},
                 // A drawing file inserted as a block: the same clone, heard as an insert.
                 {ovdb_insertXrefBlock, AcDb::kDcInsert, _T("PIPES")}};
    ovdb_setCloneHook(listen);
    for (const auto& c : cases) {
        AcDbDatabase host;
        AcDbObjectId id =
            attachPlaced(&host, _T("xr_part.dwg"), _T("part"), AcGePoint3d(5, 5, 0), 0.0);
        AcDbBlockTableRecord* block = peekBlock(id);
        heard = CloneHeard();
        heard.source = peekBlock(block->xrefDatabase()->modelSpaceId())->entityIds()[0];
        ASSERT_EQ(c.clone(&host, id), Acad::eOk);
        EXPECT_EQ(heard.begins, 1);
        EXPECT_EQ(heard.ends, 1);
        EXPECT_EQ(heard.context, c.context);
        EXPECT_FALSE(block->isFromExternalReference());
        EXPECT_EQ(block->xrefDatabase(true), nullptr);
        ASSERT_EQ(block->entityIds().length(), 1);
        EXPECT_EQ(block->entityIds()[0], heard.clone);
        AcDbLine* line = nullptr;
        ASSERT_EQ(acdbOpenObject(line, heard.clone, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(line->database(), &host);
        EXPECT_TRUE(line->endPoint().isEqualTo(AcGePoint3d(10, 0, 0)));
        // The groups the drawing's DXF read kept come with the clone.
        EXPECT_EQ(dxfGroupValue(line, AcDb::kDxfLineWeight), 50);
        EXPECT_EQ(dxfGroupValue(line, 440), 33554457);
        const AcDbObjectId layerId = line->layerId();
        line->close();
        AcDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForRead), Acad::eOk);
        const TCHAR* name = nullptr;
        layer->getName(name);
        EXPECT_STREQ(name, c.layer);
        EXPECT_EQ(layer->database(), &host);
        layer->close();
    }
    ovdb_setCloneHook(nullptr);
}

/* A pointer group a line keeps from DXF (340 here, a group its class does not read) names a
 * dictionary: bound elsewhere, where the dictionary does not come, the clone leaves the pointer
 * out, and once the dictionary is erased the line's record leaves the pointer out rather than
 * name an object the drawing no longer holds. */
TEST_F(XrefTest, AKeptPointerToWhatIsGoneIsNotWritten) {
    const int kPointer = 340;
    writeText("xr_pointer.dxf",
              "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\nA1\n100\nAcDbEntity\n  8\n0\n"
              "100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n340\nD0\n"
              "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n330\n0\n"
              "100\nAcDbDictionary\n  3\nNOTES\n350\nD0\n  0\nDICTIONARY\n  5\nD0\n330\nC\n"
              "100\nAcDbDictionary\n  0\nENDSEC\n  0\nEOF\n");
    AcDbDatabase part(false);
    ASSERT_EQ(part.dxfIn(_T("xr_pointer.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
    const AcDbObjectId lineId = peekBlock(part.modelSpaceId())->entityIds()[0];
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForRead), Acad::eOk);
    EXPECT_NE(dxfGroupValue(line, kPointer), -1);
    line->close();
    ASSERT_EQ(part.saveAs(_T("xr_pointer.dwg")), Acad::eOk);

    AcDbObjectId id =
        attachPlaced(db, _T("xr_pointer.dwg"), _T("pointer"), AcGePoint3d(0, 0, 0), 0.0);
    ASSERT_EQ(bindOneXref(db, id, false), Acad::eOk);
    AcDbLine* bound = nullptr;
    ASSERT_EQ(acdbOpenObject(bound, peekBlock(id)->entityIds()[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(dxfGroupValue(bound, kPointer), -1);
    bound->close();

    AcDbDictionary* named = nullptr;
    ASSERT_EQ(part.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    AcDbObject* notes = nullptr;
    ASSERT_EQ(named->getAt(_T("NOTES"), notes, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(notes->erase(), Acad::eOk);
    notes->close();
    named->close();
    ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(dxfGroupValue(line, kPointer), -1);
    line->close();
}

TEST_F(XrefTest, BindingADrawingAttachesWhatItAttached) {
    AcDbObjectId midId =
        attachPlaced(db, _T("xr_mid.dwg"), _T("mid"), AcGePoint3d(50, 0, 0), kPi / 2);
    AcDbObjectIdArray ids;
    ids.append(midId);
    ASSERT_EQ(acdbBindXrefs(db, ids, false), Acad::eOk);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId partId;
    ASSERT_EQ(table->getAt(_T("mid$0$part"), partId), Acad::eOk);
    table->close();
    AcDbBlockTableRecord* part = peekBlock(partId);
    EXPECT_TRUE(part->isResolved());
    // The bound block holds mid's reference, now of the host's own reference block, and
    // still shows the nested line where it was.
    AcDbBlockTableRecord* mid = peekBlock(midId);
    ASSERT_EQ(mid->entityIds().length(), 1);
    AcDbBlockReference* inner = nullptr;
    ASSERT_EQ(acdbOpenObject(inner, mid->entityIds()[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(inner->blockTableRecord(), partId);
    inner->close();
    AcDbBlockReferenceIdIterator* references = nullptr;
    ASSERT_EQ(mid->newBlockReferenceIdIterator(references), Acad::eOk);
    AcDbBlockReference* outer = nullptr;
    ASSERT_EQ(references->getBlockReference(outer, AcDb::kForRead), Acad::eOk);
    delete references;
    AcDbExtents box;
    EXPECT_EQ(outer->getGeomExtents(box), Acad::eOk);
    outer->close();
    EXPECT_TRUE(box.minPoint().isEqualTo(AcGePoint3d(30, 0, 0)));
    EXPECT_TRUE(box.maxPoint().isEqualTo(AcGePoint3d(30, 10, 0)));
}

/* The ezdxf judge of drawings into which a drawing of images whose definitions no dictionary
 * names and of a layer Pens naming the plot style name Thick was brought, given as pairs of a
 * save and the prefix of bound names: the save audits clean; the image dictionary holds the
 * definitions of pipe.png and valve.png under their files' names (bound), owning them; the
 * plot style names are a dictionary with a default holding Normal, its default, and Thick
 * under their own names, owning them; the layer names Thick. Prints what differs. */
const char* const kMadeDictionariesJudge =
    "import sys, ezdxf\n"
    "for saved, prefix in zip(sys.argv[1::2], sys.argv[2::2]):\n"
    "    doc = ezdxf.readfile(saved)\n"
    "    audit = doc.audit()\n"
    "    for fault in audit.errors + audit.fixes:\n"
    "        print(saved, fault.message)\n"
    "    images = doc.rootdict.get('ACAD_IMAGE_DICT')\n"
    "    names = doc.rootdict.get('ACAD_PLOTSTYLENAME')\n"
    "    got = [(key, entry.dxf.filename, entry.dxf.owner == images.dxf.handle)\n"
    "           for key, entry in images.items()] if images else None\n"
    "    want = [(prefix + 'pipe', 'pipe.png', True), (prefix + 'valve', 'valve.png', True)]\n"
    "    if sorted(got or []) != want:\n"
    "        print(saved, 'images', got)\n"
    "    got = (names.dxftype(), sorted((key, entry.dxftype(), entry.dxf.owner == "
    "names.dxf.handle)\n"
    "                                   for key, entry in names.items())) if names else None\n"
    "    want = ('ACDBDICTIONARYWDFLT', [('Normal', 'ACDBPLACEHOLDER', True),\n"
    "                                    ('Thick', 'ACDBPLACEHOLDER', True)])\n"
    "    if got != want:\n"
    "        print(saved, 'plot style names', got)\n"
    "    elif names.dxf.default != names['Normal'].dxf.handle or \\\n"
    "            doc.layers.get(prefix + 'Pens').dxf.plotstyle_handle != "
    "names['Thick'].dxf.handle:\n"
    "        print(saved, 'default or layer names another')\n";

/* Into a new drawing, which has no image dictionary and no plot style names, INSERT and Bind
 * of a drawing of images whose definitions no dictionary names and of a layer naming a plot
 * style name make those dictionaries, like the drawing's (a dictionary with a default for the
 * plot style names, holding its default), with what came in them
 * (kMadeDictionariesJudge). */
TEST_F(XrefTest, DictionariesTheHostLacksAreMadeLikeTheDrawings) {
    const char* source = std::getenv("OV_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    writeText("unlisted.dxf",
              fileText(std::string(source) +
                       "/platform/host/db/tests/files/unlisted_images_plot_style.dxf"));
    std::vector<std::string> arguments = {"-c", kMadeDictionariesJudge};
    for (bool bind : {false, true}) {
        AcDbDatabase host;
        AcDbObjectId block;
        ASSERT_EQ(acdbAttachXref(&host, _T("unlisted.dxf"), _T("part"), block), Acad::eOk);
        ASSERT_EQ(bind ? bindOneXref(&host, block, false) : ovdb_insertXrefBlock(&host, block),
                  Acad::eOk);
        const std::string saved = bind ? "made-bound.dxf" : "made-inserted.dxf";
        ASSERT_EQ(host.dxfOut(ov::os::fromDisk(saved).c_str()), Acad::eOk)
            << ov::os::toDisk(ovdb_lastFileError());
        arguments.insert(arguments.end(), {saved, bind ? "part$0$" : ""});
    }
    int status = -1;
    EXPECT_EQ(ovtest::outputOf("/usr/bin/python3", arguments, &status, ovtest::Streams::findings),
              "");
    EXPECT_EQ(status, 0);
}

namespace {

/* The handle groups of a DXF save that point at records (340-369, 390-399) and name no record
 * it holds, the null handle among them: "<code> <value>" each. */
std::vector<std::string> pointersToNothing(const std::string& saved) {
    std::istringstream lines(saved);
    std::string code, value;
    std::set<std::string> handles;
    std::vector<std::pair<int, std::string>> pointers;
    const int kHandle = 5, kDimensionStyleHandle = 105;
    while (std::getline(lines, code) && std::getline(lines, value)) {
        const int number = std::atoi(code.c_str());
        if (number == kHandle || number == kDimensionStyleHandle)
            handles.insert(value);
        else if ((number >= 340 && number <= 369) || (number >= 390 && number <= 399))
            pointers.emplace_back(number, value);
    }
    std::vector<std::string> nothing;
    for (const auto& [number, handle] : pointers)
        if (handles.count(handle) == 0)
            nothing.push_back(std::to_string(number) + " " + handle);
    return nothing;
}

} // namespace

/* A drawing whose pointers name what it does not hold (an image's reactor, another image's
 * definition, a layer's plot style) or what no dictionary lists (a layer's plot style
 * placeholder, which does not come) inserted, then bound twice (under two names), into a new
 * drawing, which has no plot style names, and into a drawing that has them: each save names
 * by every pointer a record it holds, and writes no pointer as 0. */
TEST_F(XrefTest, PointersToWhatDidNotComeAreLeftOut) {
    const char* source = std::getenv("OV_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string files = std::string(source) + "/platform/host/db/tests/files/";
    writeText("dangling.dxf", fileText(files + "dangling_pointers.dxf"));
    writeText("styled.dxf", fileText(files + "unlisted_images_plot_style.dxf"));
    for (const TCHAR* hostFile : {_T(""), _T("styled.dxf")}) {
        AcDbDatabase host(hostFile[0] == 0);
        if (hostFile[0] != 0) {
            ASSERT_EQ(host.dxfIn(hostFile), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
        }
        AcDbObjectId block;
        ASSERT_EQ(acdbAttachXref(&host, _T("dangling.dxf"), _T("a"), block), Acad::eOk);
        ASSERT_EQ(ovdb_insertXrefBlock(&host, block), Acad::eOk);
        for (const TCHAR* name : {_T("b"), _T("c")}) {
            ASSERT_EQ(acdbAttachXref(&host, _T("dangling.dxf"), name, block), Acad::eOk);
            ASSERT_EQ(bindOneXref(&host, block, false), Acad::eOk);
        }
        ASSERT_EQ(host.dxfOut(_T("dangling-brought.dxf")), Acad::eOk)
            << ov::os::toDisk(ovdb_lastFileError());
        EXPECT_EQ(pointersToNothing(fileText("dangling-brought.dxf")), std::vector<std::string>())
            << ov::os::toDisk(hostFile);
    }
}
