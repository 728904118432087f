/* test_db_dxf_sections.cpp - the sections of a DXF file as the reader takes them: a section the
 * host does not read (a 3D solid's body data in ACDSDATA) is kept and written back as read,
 * through the drawing file too, without the records naming objects the drawing does not hold;
 * header variables written after an early ENDSEC (dxflib 2.0) are read as header variables. */
#include <string>

#include "db_files.h"
#include "db_test_util.h"
#include "dxf_test_util.h"
#include "rx_host.h"

namespace {

class DxfSections : public DbTest {};

std::string readNotes;
void keepNotes(const TCHAR* text) {
    readNotes += ov::os::toDisk(text);
}

/* The groups of the section of the name in a DXF text, from its name to its ENDSEC (empty when
 * there is none). */
std::string sectionText(const std::string& text, const std::string& name) {
    const std::string start = "  0\nSECTION\n  2\n" + name + "\n";
    const size_t at = text.find(start);
    return at == std::string::npos
               ? ""
               : text.substr(at + start.size(), text.find("  0\nENDSEC\n", at) - at - start.size());
}

/* A record of the ACDSDATA section giving the body data of the entity of the handle (of the
 * schema of bodies, kSchema's 0). */
std::string bodyRecord(const std::string& handle, const std::string& hex) {
    return "  0\nACDSRECORD\n 90\n0\n  2\nAcDbDs::ID\n280\n10\n320\n" + handle +
           "\n  2\nASM_Data\n280\n15\n 94\n" + std::to_string(hex.size() / 2) + "\n310\n" + hex +
           "\n";
}

const std::string kSchema = " 70\n2\n 71\n2\n  0\nACDSSCHEMA\n 90\n0\n  1\nAcDb3DSolid_ASM_Data\n"
                            "101\nACDSRECORD\n 95\n0\n";
/* A section of another program's, with values of no type this host knows (a comment before it
 * in the file, which is no group). */
const std::string kOther = "  0\nNOTE\n  1\n  blanks kept  \n 70\nnot a number\n1071\n12\n";

/* A drawing of release 2013 with a 3D solid (30) whose body data stands in ACDSDATA, a record
 * there naming an object the file does not hold (3F), and a section of another program's. */
std::string solidDrawing() {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n  0\n3DSOLID\n  5\n30\n100\nAcDbEntity\n  8\n0\n"
           "100\nAcDbModelerGeometry\n 70\n1\n100\nAcDb3dSolid\n350\n0\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nACDSDATA\n" +
           kSchema + bodyRecord("30", "414356426F647921") + bodyRecord("3F", "0102") +
           "  0\nENDSEC\n  0\nSECTION\n  2\nOV_OTHER\n999\na comment\n" + kOther +
           "  0\nENDSEC\n  0\nEOF\n";
}

TEST_F(DxfSections, ASectionTheHostDoesNotReadIsWrittenBackWithoutRecordsNamingNothing) {
    writeText("solid.dxf", solidDrawing());
    const std::string withBody = kSchema + bodyRecord("30", "414356426F647921");
    readNotes.clear();
    ovrx_setPrinter(keepNotes);
    const SavedBack straight = openAndSave("solid.dxf");
    ovrx_setPrinter(nullptr);
    const SavedBack throughDrawing = openAndSave("solid.dxf", true);
    for (const SavedBack& save : {straight, throughDrawing}) {
        SCOPED_TRACE(save.saved);
        ASSERT_EQ(save.error, "");
        const std::string text = fileText(save.saved);
        EXPECT_EQ(sectionText(text, "ACDSDATA"), withBody);
        EXPECT_EQ(sectionText(text, "OV_OTHER"), kOther);
        // After OBJECTS, in the order read.
        EXPECT_LT(text.find("  2\nOBJECTS\n"), text.find("  2\nACDSDATA\n"));
        EXPECT_LT(text.find("  2\nACDSDATA\n"), text.find("  2\nOV_OTHER\n"));
    }
    for (const char* note :
         {"solid.dxf, line 34: the section ACDSDATA: no body came back as a solid of the kernel; "
          "the body of entity 30 is kept as read, as is the rest of the section.",
          "solid.dxf, line 90: the section OV_OTHER is not one this host reads: it is kept as it "
          "is.",
          "solid.dxf, line 34: a record of the section ACDSDATA names 3F, which no record of the "
          "file has: it is left out."})
        EXPECT_NE(readNotes.find(note), std::string::npos) << readNotes;
}

TEST_F(DxfSections, TheBodyOfAnErasedSolidIsLeftOut) {
    writeText("solid.dxf", solidDrawing());
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(_T("solid.dxf")), Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
    AcDbObjectId solid;
    ASSERT_EQ(db.getAcDbObjectId(solid, false, AcDbHandle(0x30)), Acad::eOk);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, solid, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(object->erase(), Acad::eOk);
    object->close();
    ASSERT_EQ(db.dxfOut(_T("erased.dxf")), Acad::eOk);
    EXPECT_EQ(sectionText(fileText("erased.dxf"), "ACDSDATA"), kSchema);
}

TEST_F(DxfSections, HeaderVariablesAfterAnEarlyEndsecAreReadAsHeaderVariables) {
    const char* source = std::getenv("OV_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string dxflib =
        fileText(std::string(source) + "/platform/host/db/tests/files/dxflib2_header.dxf");
    const struct {
        const char* name;
        std::string text;
        double ltscale;
        const char* note;
    } cases[] = {
        // dxflib 2.0: ENDSEC after $HANDSEED, the caller's variables, ENDSEC.
        {"dxflib 2.0", dxflib, 2.0,
         "dxflib.dxf, line 16: header variables follow an ENDSEC before the header's own"},
        // An ENDSEC whose groups another section follows ends the header: its groups are
        // passed over, as before.
        {"groups after the only ENDSEC",
         "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  9\n$LTSCALE\n"
         " 40\n3.0\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n",
         1.0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("dxflib.dxf", c.text);
        readNotes.clear();
        ovrx_setPrinter(keepNotes);
        AcDbDatabase db(false);
        const Acad::ErrorStatus status = db.dxfIn(_T("dxflib.dxf"));
        ovrx_setPrinter(nullptr);
        ASSERT_EQ(status, Acad::eOk) << ov::os::toDisk(ovdb_lastFileError());
        EXPECT_EQ(db.ltscale(), c.ltscale);
        EXPECT_EQ(c.note != nullptr && readNotes.find(c.note) != std::string::npos,
                  c.note != nullptr)
            << readNotes;
    }
    // The variables the host models are set, those it does not are kept.
    writeText("dxflib.dxf", dxflib);
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(_T("dxflib.dxf")), Acad::eOk);
    EXPECT_EQ(db.pdmode(), 3);
    EXPECT_EQ(db.pdsize(), 1.5);
    ASSERT_EQ(db.dxfOut(_T("dxflib-saved.dxf")), Acad::eOk);
    const std::string header = sectionText(fileText("dxflib-saved.dxf"), "HEADER");
    EXPECT_NE(header.find("  9\n$INSUNITS\n 70\n4\n"), std::string::npos) << header;
    EXPECT_NE(header.find("  9\n$DIMASZ\n 40\n2.5\n"), std::string::npos) << header;
}

} // namespace
