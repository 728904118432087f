/* test_db_dxf_text_bodies.cpp - a 3D solid, region or body whose body a file before release 2013
 * gives as text is saved with its body in binary form in the ACDSDATA section, its record as
 * release 2013 writes it; a body that cannot be converted is saved as read, with a note naming
 * the entity and why; damaged text is refused without reading past it. (ezdxf judges the
 * bodies of the DXF corpus face for face: test_db_dxf_corpus.cpp.) */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "db_files.h"
#include "db_test_util.h"
#include "dxf_test_util.h"
#include "rx_host.h"

namespace {

class DxfTextBodies : public DbTest {};

std::string printed;
void keepPrinted(const TCHAR* text) {
    printed += ov::os::toDisk(text);
}

/* Opens the file and saves it back as DXF; notes holds what the save printed. */
SavedBack savedPrinting(const std::string& name, std::string& notes) {
    printed.clear();
    ovrx_setPrinter(keepPrinted);
    const SavedBack save = openAndSave(name);
    ovrx_setPrinter(nullptr);
    notes = printed;
    return save;
}

/* A body's text as releases before 2013 write it in groups 1: each character scrambled (a
 * capital A as a caret, which DXF gives as "^ "). */
std::string scrambled(const std::string& line) {
    std::string out;
    for (unsigned char c : line) {
        if (c == ' ')
            out += ' ';
        else if (c == '_')
            out += '@';
        else if (c == '@')
            out += '_';
        else if (c >= 'A' && c <= '^')
            out += c == 'A' ? std::string("^ ") : std::string(1, (char)('A' + '^' - c));
        else
            out += (char)(c ^ 0x5F);
    }
    return out;
}

const char kHeader[] = "700 0 1 0 \n@4 Test @12 ACIS 32.0 NT @24 Mon Dec 14 10:00:00 2026 \n"
                       "1 9.9999999999999995e-007 1e-010 \n";
/* A body of one lump without shells, and a point: records every layout has a place for. */
const char kEmptyBody[] = "body $-1 -1 $-1 $1 $-1 $-1 #\nlump $-1 -1 $-1 $-1 $-1 $0 #\n"
                          "point $-1 -1 $-1 1.5 -2 3 #\nEnd-of-ACIS-data \n";

/* A record of release 2010 of the type with its body's text (its lines in groups 1). */
std::string bodyRecord(const char* type, const char* handle, const std::string& text) {
    std::string record = std::string("  0\n") + type + "\n  5\n" + handle +
                         "\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbModelerGeometry\n 70\n1\n";
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        record += "  1\n" + scrambled(text.substr(at, end - at)) + "\n";
        at = end + 1;
    }
    return record;
}

/* The handle of the solid at the place in a drawing of several (100 on, hexadecimal). */
std::string handleOf(size_t at) {
    char text[20];
    std::snprintf(text, sizeof text, "%zX", at + 0x100);
    return text;
}

std::string drawing(const std::string& entities) {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1024\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n" +
           entities + "  0\nENDSEC\n  0\nEOF\n";
}

/* The groups of the first record of the type in a DXF text, from its handle on. */
std::string recordText(const std::string& text, const std::string& type) {
    const size_t at = text.find("  0\n" + type + "\n");
    if (at == std::string::npos)
        return "";
    const size_t from = text.find("  5\n", at);
    return text.substr(from, text.find("  0\n", from) - from);
}

TEST_F(DxfTextBodies, ABodyGivenAsTextIsSavedInBinaryFormUnderItsHandle) {
    writeText("text.dxf", drawing(bodyRecord("3DSOLID", "2A", std::string(kHeader) + kEmptyBody) +
                                  bodyRecord("REGION", "2B", std::string(kHeader) + kEmptyBody)));
    const SavedBack straight = openAndSave("text.dxf");
    const SavedBack throughDrawing = openAndSave("text.dxf", true);
    std::string identifier;
    for (const SavedBack& save : {straight, throughDrawing}) {
        SCOPED_TRACE(save.saved);
        ASSERT_EQ(save.error, "");
        const std::string text = fileText(save.saved);
        // The record as release 2013 writes it: no version, no text; a flag and an identifier
        // (the same at every save); a 3D solid with its history part.
        const std::string solid = recordText(text, "3DSOLID");
        const std::string part = "100\nAcDbModelerGeometry\n290\n1\n  2\n{";
        ASSERT_NE(solid.find(part), std::string::npos) << solid;
        const size_t idAt = solid.find(part) + part.size() - 1;
        const std::string id = solid.substr(idAt, solid.find('\n', idAt) - idAt);
        EXPECT_EQ(id.size(), 38u) << id;
        EXPECT_EQ(identifier.empty() ? id : identifier, id);
        identifier = id;
        EXPECT_EQ(solid.substr(idAt + id.size()), "\n100\nAcDb3dSolid\n350\n0\n");
        EXPECT_EQ(recordText(text, "REGION").find("AcDb3dSolid"), std::string::npos);
        EXPECT_EQ(solid.find("  1\n"), std::string::npos);
        // Each body in a record of the ACDSDATA section under its entity's handle, after
        // OBJECTS: the binary form from its signature to its end marker, of the size given.
        for (const char* handle : {"2A", "2B"}) {
            const std::string record = std::string("  0\nACDSRECORD\n 90\n1\n  2\nAcDbDs::ID\n") +
                                       "280\n10\n320\n" + handle +
                                       "\n  2\nASM_Data\n280\n15\n 94\n";
            const size_t at = text.find(record);
            ASSERT_NE(at, std::string::npos) << handle;
            EXPECT_LT(text.find("  2\nOBJECTS\n"), at);
            const size_t sizeAt = at + record.size();
            const size_t size = std::stoul(text.substr(sizeAt, text.find('\n', sizeAt) - sizeAt));
            std::string hex;
            for (size_t chunk = text.find("310\n", sizeAt); chunk < text.find("  0\n", sizeAt);
                 chunk = text.find("310\n", chunk + 4))
                hex += text.substr(chunk + 4, text.find('\n', chunk + 4) - chunk - 4);
            EXPECT_EQ(hex.size(), 2 * size);
            EXPECT_EQ(hex.substr(0, 30), "414349532042696E61727946696C65"); // ACIS BinaryFile
            const std::string endOfAsmData = "0E03456E640E026F660E0341534D0D0464617461";
            EXPECT_EQ(hex.substr(hex.size() - endOfAsmData.size()), endOfAsmData);
        }
    }
}

/* A closed cylinder of radius 1 and height 2 as ACIS writes it: its wall a cone-surface of two
 * loops, one per circle (ellipse-curve), its ends planes. */
const char kCylinder[] =
    "body $-1 -1 $-1 $1 $-1 $-1 #\nlump $-1 -1 $-1 $-1 $2 $0 #\n"
    "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n"
    "face $-1 -1 $-1 $4 $6 $2 $-1 $10 forward single #\n"
    "face $-1 -1 $-1 $5 $8 $2 $-1 $11 forward single #\n"
    "face $-1 -1 $-1 $-1 $9 $2 $-1 $12 reversed single #\n"
    "loop $-1 -1 $-1 $7 $13 $3 #\nloop $-1 -1 $-1 $-1 $14 $3 #\n"
    "loop $-1 -1 $-1 $-1 $15 $4 #\nloop $-1 -1 $-1 $-1 $16 $5 #\n"
    "cone-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 1 I I 0 1 1 forward I I I I #\n"
    "plane-surface $-1 -1 $-1 0 0 2 0 0 1 1 0 0 forward_v I I I I #\n"
    "plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #\n"
    "coedge $-1 -1 $-1 $13 $13 $15 $17 reversed $6 $-1 #\n"
    "coedge $-1 -1 $-1 $14 $14 $16 $18 forward $7 $-1 #\n"
    "coedge $-1 -1 $-1 $15 $15 $13 $17 forward $8 $-1 #\n"
    "coedge $-1 -1 $-1 $16 $16 $14 $18 reversed $9 $-1 #\n"
    "edge $-1 -1 $-1 $19 0 $19 6.2831853071795862 $13 $21 forward @7 unknown #\n"
    "edge $-1 -1 $-1 $20 0 $20 6.2831853071795862 $14 $22 forward @7 unknown #\n"
    "vertex $-1 -1 $-1 $17 $23 #\nvertex $-1 -1 $-1 $18 $24 #\n"
    "ellipse-curve $-1 -1 $-1 0 0 2 0 0 1 1 0 0 1 I I #\n"
    "ellipse-curve $-1 -1 $-1 0 0 0 0 0 1 1 0 0 1 I I #\n"
    "point $-1 -1 $-1 1 0 2 #\npoint $-1 -1 $-1 1 0 0 #\nEnd-of-ACIS-data\n";
/* A sheet on the bilinear patch z = xy over the unit square (an exact B-spline surface of the
 * text form of release 2000), bounded by two lines and two spline curves, one in that form and
 * one in the form of release 2010. */
const char kPatch[] =
    "body $-1 -1 $-1 $1 $-1 $-1 #\nlump $-1 -1 $-1 $-1 $2 $0 #\n"
    "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n"
    "face $-1 -1 $-1 $-1 $4 $2 $-1 $5 forward double out #\nloop $-1 -1 $-1 $-1 $6 $3 #\n"
    "spline-surface $-1 -1 $-1 forward { exactsur full nubs 1 1 open open none none 2 2\n"
    " 0 1 1 1 0 1 1 1\n 0 0 0 1 0 0 0 1 0 1 1 1\n 0 0 0 0 0 0 0 F 0 F 1 F 0 F 1 } I I I I #\n"
    "coedge $-1 -1 $-1 $7 $9 $-1 $10 forward $4 $-1 #\n"
    "coedge $-1 -1 $-1 $8 $6 $-1 $11 forward $4 $-1 #\n"
    "coedge $-1 -1 $-1 $9 $7 $-1 $12 forward $4 $-1 #\n"
    "coedge $-1 -1 $-1 $6 $8 $-1 $13 forward $4 $-1 #\n"
    "edge $-1 -1 $-1 $14 0 $15 1 $6 $18 forward @7 unknown #\n"
    "edge $-1 -1 $-1 $15 0 $16 1 $7 $19 forward @7 unknown #\n"
    "edge $-1 -1 $-1 $16 0 $17 1 $8 $20 forward @7 unknown #\n"
    "edge $-1 -1 $-1 $17 0 $14 1 $9 $21 forward @7 unknown #\n"
    "vertex $-1 -1 $-1 $10 $22 #\nvertex $-1 -1 $-1 $11 $23 #\n"
    "vertex $-1 -1 $-1 $12 $24 #\nvertex $-1 -1 $-1 $13 $25 #\n"
    "straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #\n"
    "intcurve-curve $-1 -1 $-1 forward { exactcur full nubs 1 open 2 0 1 1 1 1 0 0 1 1 1 0 "
    "null_surface null_surface nullbs nullbs } I I #\n"
    "intcurve-curve $-1 -1 $-1 forward { exact_int_cur 21500 full nubs 1 open 2 0 1 1 1 1 1 1 "
    "0 1 0 0 null_surface null_surface nullbs nullbs I I 0 0 0 0 F 1 F 0 UNEXTENDED "
    "UNEXTENDED } I I #\n"
    "straight-curve $-1 -1 $-1 0 1 0 0 -1 0 I I #\n"
    "point $-1 -1 $-1 0 0 0 #\npoint $-1 -1 $-1 1 0 0 #\npoint $-1 -1 $-1 1 1 1 #\n"
    "point $-1 -1 $-1 0 1 0 #\nEnd-of-ACIS-data\n";
/* A whole sphere and a whole torus: one face each, without loops. */
const char kSphereAndTorus[] =
    "body $-1 -1 $-1 $1 $-1 $-1 #\nlump $-1 -1 $-1 $2 $3 $0 #\nlump $-1 -1 $-1 $-1 $4 $0 #\n"
    "shell $-1 -1 $-1 $-1 $-1 $5 $-1 $1 #\nshell $-1 -1 $-1 $-1 $-1 $6 $-1 $2 #\n"
    "face $-1 -1 $-1 $-1 $-1 $3 $-1 $7 forward single #\n"
    "face $-1 -1 $-1 $-1 $-1 $4 $-1 $8 forward single #\n"
    "sphere-surface $-1 -1 $-1 0 0 0 2 1 0 0 0 0 1 forward_v I I I I #\n"
    "torus-surface $-1 -1 $-1 10 0 0 0 0 1 3 1 1 0 0 forward_v I I I I #\n"
    "End-of-ACIS-data\n";

TEST_F(DxfTextBodies, CurvedBodiesGivenAsTextAreSavedInBinaryFormEzdxfLoadsWhole) {
    writeText("curved.dxf",
              drawing(bodyRecord("3DSOLID", "2A", std::string(kHeader) + kCylinder) +
                      bodyRecord("BODY", "2B", std::string(kHeader) + kPatch) +
                      bodyRecord("3DSOLID", "2C", std::string(kHeader) + kSphereAndTorus)));
    std::string notes;
    const SavedBack save = savedPrinting("curved.dxf", notes);
    ASSERT_EQ(save.error, "");
    EXPECT_EQ(notes.find("its body is written as read"), std::string::npos) << notes;
    const std::string text = fileText(save.saved);
    for (const char* handle : {"2A", "2B", "2C"})
        EXPECT_NE(text.find(std::string("320\n") + handle + "\n"), std::string::npos) << handle;
    int exitCode = -1;
    EXPECT_EQ(runTestScript("acis_judge.py", {save.saved}, exitCode), "== " + save.saved + "\n");
    EXPECT_EQ(exitCode, 0);
}

TEST_F(DxfTextBodies, ABodyThatCannotBeConvertedIsSavedAsReadWithANote) {
    // A surface of revolution kept as its procedure (no B-spline of its own).
    const std::string revolved =
        std::string(kHeader) +
        "body $-1 -1 $-1 $1 $-1 $-1 #\n"
        "spline-surface $-1 -1 $-1 forward { rotsur straight 0 0 0 1 0 0 I I 0 0 0 0 0 1 } "
        "I I I I #\n"
        "End-of-ACIS-data \n";
    const std::string record = bodyRecord("BODY", "2C", revolved);
    writeText("revolved.dxf", drawing(record));
    std::string notes;
    const SavedBack save = savedPrinting("revolved.dxf", notes);
    ASSERT_EQ(save.error, "");
    const std::string text = fileText(save.saved);
    // The body's part as read, text and all, ends the record.
    const std::string saved = recordText(text, "BODY");
    const std::string part = record.substr(record.find("100\nAcDbModelerGeometry"));
    EXPECT_EQ(saved.substr(saved.size() - std::min(saved.size(), part.size())), part);
    EXPECT_EQ(text.find("ACDSDATA"), std::string::npos);
    EXPECT_NE(notes.find("BODY 2C: its body is written as read, as text, which readers of this "
                         "format do not read: record 1 (spline-surface) a spline subtype rotsur "
                         "is not one converted (only exact B-splines are)."),
              std::string::npos)
        << notes;
}

TEST_F(DxfTextBodies, AFileWithItsOwnAcdsdataSectionTakesTheBodyInItsSchemaForBodies) {
    const std::string solid = bodyRecord("3DSOLID", "2A", std::string(kHeader) + kEmptyBody);
    const struct {
        const char* name;
        const char* schemas;
        const char* record; // the body's record that ends the section, or none
    } cases[] = {
        {"a schema for bodies",
         "  0\nACDSSCHEMA\n 90\n0\n  1\nOther\n  0\nACDSSCHEMA\n 90\n3\n  "
         "1\nAcDb3DSolid_ASM_Data\n",
         "  0\nACDSRECORD\n 90\n3\n  2\nAcDbDs::ID\n280\n10\n320\n2A\n"},
        {"none", "  0\nACDSSCHEMA\n 90\n0\n  1\nOther\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = drawing(solid);
        text.insert(text.find("  0\nEOF\n"),
                    std::string("  0\nSECTION\n  2\nACDSDATA\n") + c.schemas + "  0\nENDSEC\n");
        writeText("own.dxf", text);
        std::string notes;
        const SavedBack save = savedPrinting("own.dxf", notes);
        ASSERT_EQ(save.error, "");
        const std::string saved = fileText(save.saved);
        const size_t section = saved.find("  2\nACDSDATA\n");
        ASSERT_NE(section, std::string::npos);
        EXPECT_EQ(saved.find("  2\nACDSDATA\n", section + 1), std::string::npos); // one section
        EXPECT_EQ(saved.substr(section + 13, std::strlen(c.schemas)), c.schemas);
        const size_t record = saved.find("  0\nACDSRECORD\n", section);
        EXPECT_EQ(record == std::string::npos ? "" : saved.substr(record, std::strlen(c.record)),
                  c.record != nullptr ? c.record : "");
        EXPECT_EQ(notes.find("3DSOLID 2A: its body is written as read, as text, which readers "
                             "of this format do not read: the ACDSDATA section the file gave "
                             "has no schema for bodies.") != std::string::npos,
                  c.record == nullptr)
            << notes;
    }
}

/* Saves a drawing of one 3D solid for each text (handles from 100 on, in hexadecimal) and
 * answers the saved text and what the save printed. */
std::string savedSolids(const std::vector<std::string>& texts, std::string& notes) {
    std::string entities;
    for (size_t at = 0; at < texts.size(); ++at)
        entities += bodyRecord("3DSOLID", handleOf(at).c_str(), texts[at]);
    writeText("solids.dxf", drawing(entities));
    const SavedBack save = savedPrinting("solids.dxf", notes);
    return save.error.empty() ? fileText(save.saved) : "error: " + save.error;
}

TEST_F(DxfTextBodies, TextThatIsNoBodyOfTheLayoutsKnownIsRefusedWithItsReason) {
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"version 400",
         "400 0 1 0\n4 Test 12 ACIS 4.00 NT 24 Mon Dec 14 10:00:00 2026\n1 1e-6 1e-10\n",
         "version 400 is not one converted"},
        {"pointer past the records",
         std::string(kHeader) + "body $-1 -1 $-1 $7 $-1 $-1 #\nEnd-of-ACIS-data\n",
         "a pointer names record 7, which is not there"},
        {"no end marker", std::string(kHeader) + "body $-1 -1 $-1 $-1 $-1 $-1 #\n",
         "the text ends without its end marker"},
        {"history after the body",
         std::string(kHeader) + "body $-1 -1 $-1 $-1 $-1 $-1 #\nEnd-of-ACIS-data\n"
                                "Begin-of-ACIS-History-data\n",
         "data follows the body (its history), which is not converted"},
        {"a flag of another word",
         std::string(kHeader) + "body $-1 -1 $-1 $1 $-1 $-1 #\n"
                                "face $-1 -1 $-1 $-1 $-1 $-1 $-1 $-1 sideways single #\n"
                                "End-of-ACIS-data\n",
         "record 1 (face) is not as its type is laid out"},
        {"a record longer than its type",
         std::string(kHeader) + "body $-1 -1 $-1 $-1 $-1 $-1 $-1 #\nEnd-of-ACIS-data\n",
         "record 0 (body) does not end where its type ends"},
        {"a string longer than the text", "700 0 1 0\n@999 Test", "the header's strings"},
        {"no body", std::string(kHeader) + "point $-1 -1 $-1 0 0 0 #\nEnd-of-ACIS-data\n",
         "the text has no body record"},
        {"a character no text is written in", std::string(kHeader) + "body \xC3\xA9",
         "its text holds characters that are not those of a body's text"},
    };
    std::vector<std::string> texts;
    for (const auto& c : cases)
        texts.push_back(c.text);
    std::string notes;
    const std::string saved = savedSolids(texts, notes);
    for (size_t at = 0; at < texts.size(); ++at) {
        SCOPED_TRACE(cases[at].name);
        const size_t noted =
            notes.find("3DSOLID " + handleOf(at) + ": its body is written as read, as text");
        ASSERT_NE(noted, std::string::npos) << notes;
        const std::string note = notes.substr(noted, notes.find('\n', noted) - noted);
        EXPECT_NE(note.find(cases[at].why), std::string::npos) << note;
        // The record as read, its text in groups 1.
        const size_t record = saved.find("  5\n" + handleOf(at) + "\n");
        ASSERT_NE(record, std::string::npos);
        EXPECT_NE(saved.substr(record, saved.find("  0\n", record) - record).find("\n  1\n"),
                  std::string::npos);
    }
    EXPECT_EQ(saved.find("ACDSRECORD"), std::string::npos);
}

/* Spline records of the sheet, the surface in the text form of release 2000, the curve in that of
 * release 2010. */
const char kSplines[] =
    "body $-1 -1 $-1 $-1 $-1 $-1 #\n"
    "spline-surface $-1 -1 $-1 forward { exactsur full nurbs 1 1 both open open none none 2 2 "
    "0 1 1 1 0 1 1 1 0 0 0 1 1 0 0 1 0 1 0 1 1 1 1 1 0 0 0 0 0 0 0 F 0 F 1 F 0 F 1 } I I I I #\n"
    "intcurve-curve $-1 -1 $-1 forward { exact_int_cur 21500 full nubs 1 open 2 0 1 1 1 1 1 1 "
    "0 1 0 0 null_surface null_surface nullbs nullbs I I 0 0 0 0 F 1 F 0 UNEXTENDED "
    "UNEXTENDED } I I #\nEnd-of-ACIS-data \n";

TEST_F(DxfTextBodies, TextCutShortOrGarbledIsConvertedOrRefusedWithANote) {
    // Every text cut short (to one byte at least: none is no body) is refused; with a byte changed
    // anywhere, each body converts or is refused with a note (a sanitizer build finds any read past
    // the text).
    // The characters put in; the short body takes the first seven at every byte, the splines
    // (a longer text) three at each, in turn through them all.
    const char kChanges[] = {'$', '@', '#', ' ', '9', '-', 'Z', 'F', 'I', '{', '}'};
    const struct {
        const char* body;
        size_t perByte;
        size_t step;
    } cases[] = {{kEmptyBody, 7, 0}, {kSplines, 3, 3}};
    for (const auto& c : cases) {
        const char* body = c.body;
        SCOPED_TRACE(body);
        const std::string good = std::string(kHeader) + body;
        const std::string whole(good.begin(), good.end() - 2); // to the end marker's last letter
        std::vector<std::string> texts;
        for (size_t size = 1; size < whole.size(); ++size)
            texts.push_back(whole.substr(0, size));
        const size_t cut = texts.size();
        for (size_t at = 0; at < good.size(); ++at) {
            for (size_t k = 0; k < c.perByte; ++k) {
                texts.push_back(good);
                texts.back()[at] = kChanges[(at * c.step + k) % std::size(kChanges)];
            }
        }
        std::string notes;
        const std::string saved = savedSolids(texts, notes);
        ASSERT_EQ(saved.substr(0, 6), "  0\nSE") << saved;
        size_t converted = 0;
        for (size_t at = 0; at < texts.size(); ++at) {
            const bool noted = notes.find("3DSOLID " + handleOf(at) +
                                          ": its body is written as read") != std::string::npos;
            const bool inSection =
                saved.find("\n320\n" + handleOf(at) + "\n  2\nASM_Data\n") != std::string::npos;
            EXPECT_NE(noted, inSection) << handleOf(at);
            EXPECT_TRUE(noted || at >= cut) << "cut at " << at;
            converted += inSection ? 1 : 0;
        }
        EXPECT_GT(converted, 0u); // a blank for a blank, a digit changed in a number
    }
}

} // namespace
