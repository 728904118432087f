/* test_gi_proxygraphics.cpp - proxy graphics: an entity's saveAs recorded, every primitive and
 * trait written and read back as it was, a shell's face data of another program read as ezdxf
 * reads it, chunks of other types passed over and damaged bytes refused whole. (ezdxf judges
 * the bytes in the entity module's and the host's end-to-end tests.) */
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "../../db/tests/db_test_util.h"
#include "gi_displaylist.h"
#include "gi_proxygraphics.h"
#include "../../ovhost/tests/ovhost_run.h"

namespace {

/* Draws a circle and a line in world drawing for proxy graphics, a polygon in viewports. */
class Valve : public AcDbEntity {
public:
    // Keeps the regen type the recorder reports, so a test can see the settings reach the entity.
    bool worldDraw(AcGiWorldDraw* mode) override {
        regenSeen = mode->regenType();
        mode->geometry().circle(AcGePoint3d(1, 2, 3), 0.5, AcGeVector3d::kZAxis);
        const AcGePoint3d stem[2] = {{1, 2, 3}, {1, 2, 5}};
        mode->geometry().polyline(2, stem);
        // False asks for viewport drawing as well. Drawing for proxy goes through saveAs instead,
        // and the test sees only these two world primitives.
        return false;
    }
    // Reached only through viewport drawing.
    void viewportDraw(AcGiViewportDraw* mode) override {
        const AcGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mode->geometry().polygon(4, square);
    }
    AcGiRegenType regenSeen = kAcGiStandardDisplay;
};

class GiProxyGraphicsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Any ids serve: the codec names them by their place in the tables.
        tables.layers = {db->clayer(), db->modelSpaceId()};
        // The two layers let traits name an index other than 0.
        tables.linetypes = {db->celtype()};
    }
    // Used by both encoder and decoder in each test: ids map to and from their places in these
    // tables.
    ovgi::ProxyGraphicsTables tables;
};

/* A world primitive of the kind with the traits. */
ovgi::Primitive primitive(ovgi::PrimitiveKind kind, const ovgi::Traits& traits) {
    // All other fields keep a Primitive's defaults, so primitives built here compare equal in
    // whatever the codec never sets.
    ovgi::Primitive p;
    p.kind = kind;
    p.traits = traits;
    return p;
}

/* Every field a primitive of proxy graphics keeps. */
void expectSamePrimitive(const ovgi::Primitive& read, const ovgi::Primitive& written) {
    // Normals are compared only when one was written. The point loop stops at the shorter list, so
    // a size mismatch is reported once without reading past either end.
    EXPECT_EQ(read.kind, written.kind);
    EXPECT_EQ(read.traits.color, written.traits.color);
    EXPECT_EQ(read.traits.layerId, written.traits.layerId);
    EXPECT_EQ(read.traits.linetypeId, written.traits.linetypeId);
    EXPECT_EQ(read.traits.selectionMarker, written.traits.selectionMarker);
    EXPECT_EQ(read.traits.fillType, written.traits.fillType);
    EXPECT_EQ(read.points.size(), written.points.size());
    for (size_t i = 0; i < read.points.size() && i < written.points.size(); ++i)
        EXPECT_EQ(read.points[i], written.points[i]);
    EXPECT_EQ(read.hasNormal, written.hasNormal);
    if (written.hasNormal) {
        EXPECT_EQ(read.normal, written.normal);
    }
    EXPECT_EQ(read.center, written.center);
    EXPECT_EQ(read.radius, written.radius);
    EXPECT_EQ(read.startVector, written.startVector);
    EXPECT_EQ(read.sweepAngle, written.sweepAngle);
    EXPECT_EQ(read.arcType, written.arcType);
    EXPECT_EQ(read.rows, written.rows);
    EXPECT_EQ(read.columns, written.columns);
    EXPECT_EQ(read.faceList, written.faceList);
    EXPECT_EQ(read.edgeVisibility, written.edgeVisibility);
    EXPECT_EQ(read.edgeColors, written.edgeColors);
    EXPECT_EQ(read.edgeMarkers, written.edgeMarkers);
    EXPECT_EQ(read.faceVisibility, written.faceVisibility);
    EXPECT_EQ(read.faceColors, written.faceColors);
    EXPECT_EQ(read.faceMarkers, written.faceMarkers);
    EXPECT_EQ(read.direction, written.direction);
    EXPECT_EQ(read.height, written.height);
    EXPECT_EQ(read.widthFactor, written.widthFactor);
    EXPECT_EQ(read.oblique, written.oblique);
    EXPECT_EQ(read.text, written.text);
}

/* Little-endian words and doubles, for bytes made by hand. */
void putWord(std::vector<unsigned char>& bytes, std::uint32_t value) {
    // Low byte first: 0x01020304 is pushed as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back((unsigned char)(value >> shift));
}
// Overwrites four existing bytes starting at at; the vector must already reach at + 4.
void putWordAt(std::vector<unsigned char>& bytes, size_t at, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes[at + shift / 8] = (unsigned char)(value >> shift);
}

// Each coordinate goes in as the bits of its double, low word first, so a point takes 24 bytes.
void putPoint(std::vector<unsigned char>& bytes, const AcGePoint3d& point) {
    for (int axis = 0; axis < 3; ++axis) {
        const double value = point[axis];
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        putWord(bytes, (std::uint32_t)bits);
        putWord(bytes, (std::uint32_t)(bits >> 32));
    }
}

/* The values of an array as a line of ezdxf_shell_data.py gives them. */
template <class T> std::string valuesText(const std::vector<T>& values) {
    // Each value follows a blank, and the long long cast prints UInt8 values as numbers rather
    // than characters: {0, 1} gives " 0 1".
    std::ostringstream text;
    for (const T& value : values)
        text << " " << (long long)value;
    return text.str();
}

TEST_F(GiProxyGraphicsTest, AnEntityIsRecordedThroughItsSaveAsInWorldDrawingOnly) {
    Valve valve;
    valve.setDatabaseDefaults(db);
    ovgi::DisplayList list;
    ovgi::DrawSettings settings;
    // Drawing for proxy sends the entity through saveAs with the world draw. With no viewport,
    // nothing reaches the Valve's viewportDraw.
    settings.regenType = kAcGiSaveWorldDrawForProxy;
    settings.hasViewport = false;
    // The recorder is a temporary and is gone after this statement, while list keeps what it
    // recorded.
    ovgi::Recorder(list, settings).drawForProxy(&valve);
    EXPECT_EQ(valve.regenSeen, kAcGiSaveWorldDrawForProxy);
    ASSERT_EQ(list.primitives.size(), 2u);
    EXPECT_EQ(list.primitives[0].kind, ovgi::PrimitiveKind::kCircle);
    // setDatabaseDefaults gave the entity the current layer, and its attributes carried that layer
    // into the traits.
    EXPECT_EQ(list.primitives[0].traits.layerId, db->clayer());
    EXPECT_EQ(list.primitives[1].kind, ovgi::PrimitiveKind::kPolyline);

    // An invisible entity records nothing, and encoding an empty list yields no bytes, not even a
    // head.
    valve.setVisibility(AcDb::kInvisible);
    ovgi::DisplayList none;
    ovgi::Recorder(none, settings).drawForProxy(&valve);
    EXPECT_TRUE(none.primitives.empty());
    EXPECT_TRUE(ovgi::encodeProxyGraphics(none.primitives, tables).empty());
}

TEST_F(GiProxyGraphicsTest, EveryPrimitiveAndTraitIsReadBackAsWritten) {
    // Three sets of traits: an index colour with a layer and a linetype; an RGB colour on the
    // second layer with a marker and a fill; and colour index 0.
    ovgi::Traits plain;
    plain.color.setColorIndex(3);
    plain.layerId = tables.layers[0];
    plain.linetypeId = tables.linetypes[0];
    ovgi::Traits other = plain;
    other.color.setRGB(10, 20, 30);
    other.layerId = tables.layers[1];
    other.selectionMarker = 7;
    other.fillType = kAcGiFillAlways;
    ovgi::Traits byBlock = plain;
    byBlock.color.setColorIndex(0);

    ovgi::Primitive line = primitive(ovgi::PrimitiveKind::kPolyline, plain);
    line.points = {{0, 0, 0}, {1, 2, 3}, {-4.5, 6, 1e-3}};
    // The same points again, now with a normal, so both hasNormal and the normal are carried
    // through.
    ovgi::Primitive flatLine = line;
    flatLine.hasNormal = true;
    flatLine.normal = AcGeVector3d(0, 0, 1);
    ovgi::Primitive polygon = primitive(ovgi::PrimitiveKind::kPolygon, other);
    polygon.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    ovgi::Primitive circle = primitive(ovgi::PrimitiveKind::kCircle, byBlock);
    circle.center = AcGePoint3d(5, 6, 7);
    circle.radius = 2.5;
    circle.normal = AcGeVector3d(0, 1, 0);
    circle.hasNormal = true;
    ovgi::Primitive arc = circle;
    arc.kind = ovgi::PrimitiveKind::kCircularArc;
    arc.startVector = AcGeVector3d(1, 0, 0);
    arc.sweepAngle = -1.25;
    arc.arcType = kAcGiArcChord;
    // Two rows by three columns give 7 edges and 2 faces, matching the lengths of the edge and
    // face arrays.
    ovgi::Primitive mesh = primitive(ovgi::PrimitiveKind::kMesh, plain);
    mesh.rows = 2;
    mesh.columns = 3;
    mesh.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 1}, {2, 1, 0}};
    mesh.edgeVisibility = {1, 0, 1, 0, 1, 1, 0};
    mesh.faceColors = {1, 5};
    ovgi::Primitive shell = primitive(ovgi::PrimitiveKind::kShell, other);
    shell.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    // Two triangles give 6 edges counted face by face, and 2 faces. One marker is negative to
    // check that the sign survives.
    shell.faceList = {3, 0, 1, 2, 3, 0, 2, 3};
    shell.edgeVisibility = {1, 1, 0, 0, 1, 1};
    shell.edgeColors = {1, 2, 3, 4, 5, 6};
    shell.faceMarkers = {11, -12};
    shell.faceVisibility = {1, 0};
    ovgi::Primitive text = primitive(ovgi::PrimitiveKind::kText, plain);
    text.center = AcGePoint3d(1, 1, 0);
    text.normal = AcGeVector3d(0, 0, 1);
    text.hasNormal = true;
    text.direction = AcGeVector3d(1, 0, 0);
    text.height = 0.25;
    text.widthFactor = 0.8;
    text.oblique = 0.1;
    // A character outside ASCII checks the text's encoding both ways.
    text.text = _T("P-101 \u00e4");

    ovgi::PrimitiveList written;
    written = {line, flatLine, polygon, circle, arc, mesh, shell, text};
    const std::vector<unsigned char> bytes = ovgi::encodeProxyGraphics(written, tables);
    // Eight bytes is the head alone: a total size and a chunk count.
    ASSERT_GE(bytes.size(), 8u);
    ovgi::PrimitiveList read;
    // The decoder starts from default traits, so every trait read back comes from the bytes.
    ASSERT_TRUE(
        ovgi::decodeProxyGraphics(bytes.data(), bytes.size(), tables, ovgi::Traits(), read));
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        expectSamePrimitive(read[i], written[i]);
    }
    // The head: the size and the number of chunks (traits and primitives).
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | (std::uint32_t)bytes[3] << 24,
              bytes.size());
}

/* A shell as another program writes it, its faces with colours, markers, normals and
 * visibility, its edges with colours and visibility: the host reads the arrays it draws as
 * ezdxf's decoder reads them (face normals stand before face visibility). */
TEST_F(GiProxyGraphicsTest, AShellsEdgeAndFaceDataAreReadAsEzdxfReadsThem) {
    // Chunk type 9 is a shell. Each of its edge and face blocks starts with a flags word naming
    // which arrays follow, in the order colours, markers, normals, visibilities.
    const std::uint32_t kShellChunk = 9, kColors = 0x01, kMarkers = 0x20, kVisibilities = 0x40,
                        kNormals = 0x80;
    std::vector<unsigned char> shell;
    // The vertex count, then each vertex as 24 bytes.
    putWord(shell, 4);
    for (const AcGePoint3d& point :
         {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 1)})
        putPoint(shell, point);
    const std::uint32_t faceList[] = {3, 0, 1, 2, 3, 0, 2, 3};
    // The face list: its length 8, then two triangles, giving six edges and two faces.
    putWord(shell, 8);
    for (std::uint32_t entry : faceList)
        putWord(shell, entry);
    putWord(shell, kColors | kVisibilities); // six edges
    for (std::uint32_t color : {1, 2, 3, 4, 5, 6})
        putWord(shell, color);
    for (std::uint32_t visible : {1, 1, 0, 0, 1, 1})
        putWord(shell, visible);
    putWord(shell, kColors | kMarkers | kNormals | kVisibilities); // two faces
    // Face colours 3 and 5, then markers 11 and 12.
    for (std::uint32_t value : {3, 5, 11, 12})
        putWord(shell, value);
    putPoint(shell, AcGePoint3d(0, 0, 1));
    putPoint(shell, AcGePoint3d(0, -0.5, 0.5));
    // Face visibility 0 for the first face and 1 for the second. Read after the normals, they give
    // the {0, 1} expected.
    putWord(shell, 0);
    putWord(shell, 1);
    putWord(shell, 0); // no vertex data
    std::vector<unsigned char> bytes;
    // The head is the total of 8 + 8 + shell bytes, then one chunk. The chunk's size counts its
    // own 8-byte head, and its type follows.
    putWord(bytes, (std::uint32_t)(8 + 8 + shell.size()));
    putWord(bytes, 1);
    putWord(bytes, (std::uint32_t)(8 + shell.size()));
    putWord(bytes, kShellChunk);
    bytes.insert(bytes.end(), shell.begin(), shell.end());

    ovgi::PrimitiveList read;
    ASSERT_TRUE(
        ovgi::decodeProxyGraphics(bytes.data(), bytes.size(), tables, ovgi::Traits(), read));
    ASSERT_EQ(read.size(), 1u);
    const ovgi::Primitive& decoded = read[0];
    EXPECT_EQ(decoded.faceVisibility, (std::vector<Adesk::UInt8>{0, 1}));

    // The same bytes go to a file in the working directory for the Python script, which prints
    // ezdxf's reading of each array.
    std::ofstream("shell.bin", std::ios::binary)
        .write((const char*)bytes.data(), (std::streamsize)bytes.size());
    int status = -1;
    const std::string output =
        ovtest::scriptOutput("platform/host/gi/tests/ezdxf_shell_data.py", {"shell.bin"}, &status);
    ASSERT_EQ(status, 0) << output;
    std::map<std::string, std::string> ezdxf; // "<part> <array>" -> its values
    std::istringstream lines(output);
    // Each line gives a shell number, a part and an array, then the values. The rest of the line
    // keeps its leading blank, as valuesText writes it.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string shellNumber, part, array;
        words >> shellNumber >> part >> array;
        std::string values;
        std::getline(words, values);
        ezdxf[part + " " + array] = values; // with the blank before the first
    }
    EXPECT_EQ(ezdxf["edges colors"], valuesText(decoded.edgeColors));
    EXPECT_EQ(ezdxf["edges visibilities"], valuesText(decoded.edgeVisibility));
    EXPECT_EQ(ezdxf["faces colors"], valuesText(decoded.faceColors));
    EXPECT_EQ(ezdxf["faces markers"], valuesText(decoded.faceMarkers));
    EXPECT_EQ(ezdxf["faces visibilities"], valuesText(decoded.faceVisibility));
    // The polyface colours are expected to equal the face colours too.
    EXPECT_EQ(ezdxf["polyface colors"], valuesText(decoded.faceColors));
    // The normals as the script prints them, x,y,z for each face.
    EXPECT_EQ(ezdxf["faces normals"], " 0,0,1 0,-0.5,0.5");
}

TEST_F(GiProxyGraphicsTest, ChunksOfOtherTypesArePassedOverAndTraitsNotSetKeepTheInitial) {
    // Eight zero bytes hold the head's place. The total and the chunk count are written at the
    // end, once the size is known.
    std::vector<unsigned char> bytes(8);
    putWord(bytes, 12); // a lineweight
    putWord(bytes, 23);
    putWord(bytes, 50);
    putWord(bytes, 20); // a type no reader knows, with data of its own
    putWord(bytes, 99);
    for (int i = 0; i < 3; ++i)
        putWord(bytes, 0xFFFFFFFFu);
    putWord(bytes, 12); // a layer index past the table
    putWord(bytes, 16);
    putWord(bytes, 9);
    putWord(bytes, 8 + 4 + 2 * 24); // a polyline of two points
    // Type 6 with a count of 2, then two points of 24 bytes each.
    putWord(bytes, 6);
    putWord(bytes, 2);
    const std::vector<unsigned char> point(24, 0);
    bytes.insert(bytes.end(), point.begin(), point.end());
    bytes.insert(bytes.end(), point.begin(), point.end());
    // Four chunks in all, of which only the polyline becomes a primitive.
    putWordAt(bytes, 0, (std::uint32_t)bytes.size());
    putWordAt(bytes, 4, 4);
    // Layer index 9 names no entry of the two-entry table, so the layer stays layers[1]. No colour
    // chunk came, so the colour stays 4.
    ovgi::Traits initial;
    initial.color.setColorIndex(4);
    initial.layerId = tables.layers[1];
    ovgi::PrimitiveList read;
    ASSERT_TRUE(ovgi::decodeProxyGraphics(bytes.data(), bytes.size(), tables, initial, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].kind, ovgi::PrimitiveKind::kPolyline);
    EXPECT_EQ(read[0].points.size(), 2u);
    EXPECT_EQ(read[0].traits.color.colorIndex(), 4);
    EXPECT_EQ(read[0].traits.layerId, tables.layers[1]);
}

TEST_F(GiProxyGraphicsTest, DamagedBytesAreRefusedWholeAndTheListStaysAsItWas) {
    ovgi::Traits traits;
    ovgi::Primitive line = primitive(ovgi::PrimitiveKind::kPolyline, traits);
    line.points = {{0, 0, 0}, {1, 0, 0}};
    ovgi::Primitive shell = primitive(ovgi::PrimitiveKind::kShell, traits);
    shell.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    shell.faceList = {3, 0, 1, 2};
    ovgi::PrimitiveList written;
    written = {line, shell};
    // With default traits, the encoder writes a colour chunk but no layer or linetype.
    const std::vector<unsigned char> good = ovgi::encodeProxyGraphics(written, tables);
    // The chunks: the colour (at 8; no layer or linetype: the traits name none), the polyline
    // (at 20: its point count at 28) and the shell (at 80: its vertex count at 88, the size of
    // its face list at 164, then the face's count and indices).
    const size_t kLine = 20, kShell = 80;
    struct Damage {
        const char* what;
        size_t at;
        std::uint32_t value;
    };
    // Each damage overwrites one word of a good copy. Counts too big for their chunk, sizes that
    // break the framing, index 3 of three vertices and a face of zero vertices are all refused.
    const Damage damages[] = {
        {"total past the data", 0, (std::uint32_t)good.size() + 1},
        {"total below the head", 0, 4},
        {"chunk size past the data", kLine, 4096},
        {"chunk size below its head", kLine, 4},
        {"point count past the chunk", kLine + 8, 0x10000000u},
        {"vertex count past the chunk", kShell + 8, 0xFFFFFFFFu},
        {"face list past the chunk", kShell + 84, 1000},
        {"vertex index outside the vertices", kShell + 92, 3},
        {"zero face count", kShell + 88, 0},
    };
    ovgi::PrimitiveList read;
    // read already holds one primitive. A refused decode must leave it as it is, and a good one
    // appends to it.
    read = {line};
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::vector<unsigned char> bytes = good;
        putWordAt(bytes, damage.at, damage.value);
        EXPECT_FALSE(ovgi::decodeProxyGraphics(bytes.data(), bytes.size(), tables, traits, read));
        EXPECT_EQ(read.size(), 1u);
    }
    // Every truncation of the good bytes, down to none at all, is refused as well.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(ovgi::decodeProxyGraphics(good.data(), size, tables, traits, read)) << size;
    EXPECT_TRUE(ovgi::decodeProxyGraphics(good.data(), good.size(), tables, traits, read));
    // The kept line plus the two decoded primitives.
    EXPECT_EQ(read.size(), 3u);
}

} // namespace
