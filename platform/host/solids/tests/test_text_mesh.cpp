/* test_text_mesh.cpp - shapes through their text form and back, damaged texts, and meshes
 * whose enclosed volume approaches the solid's as the facet resolution grows. */
#include "solid_test_util.h"

#include "AcGeCircArc3d.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The volume the triangles enclose (divergence theorem); negative when they face inward.
double meshVolume(const SolidMesh& mesh) {
    double sum = 0;
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const AcGeVector3d a = mesh.vertices[mesh.triangles[i]].asVector();
        const AcGeVector3d b = mesh.vertices[mesh.triangles[i + 1]].asVector();
        const AcGeVector3d c = mesh.vertices[mesh.triangles[i + 2]].asVector();
        sum += a.dotProduct(b.crossProduct(c)) / 6;
    }
    return sum;
}

SolidShape pipe() {
    SolidShape outer, inner;
    EXPECT_EQ(outer.createFrustum(10, 2, 2, 2), SolidStatus::kOk);
    EXPECT_EQ(inner.createFrustum(10, 1.5, 1.5, 1.5), SolidStatus::kOk);
    EXPECT_EQ(outer.booleanOper(SolidBoolean::kSubtract, inner), SolidStatus::kOk);
    return outer;
}

TEST(Text, SolidsRegionsAndEmptyShapesSurviveTheirText) {
    const SolidShape solid = pipe();
    std::string text;
    ASSERT_EQ(solid.writeText(text), SolidStatus::kOk);
    SolidShape back;
    ASSERT_EQ(back.readText(text), SolidStatus::kOk);
    EXPECT_TRUE(near(volumeOf(back), kPi * 1.75 * 10, 1e-12));

    const AcGeCircArc3d circle(P(0, 0, 0), AcGeVector3d::kYAxis, 2);
    ASSERT_EQ(regionOf({&circle}).writeText(text), SolidStatus::kOk);
    ASSERT_EQ(back.readText(text), SolidStatus::kOk);
    double area = 0;
    ASSERT_EQ(back.area(area), SolidStatus::kOk);
    EXPECT_TRUE(near(area, 4 * kPi));
    AcGeVector3d normal;
    ASSERT_EQ(back.regionNormal(normal), SolidStatus::kOk);
    EXPECT_TRUE(normal.isEqualTo(AcGeVector3d::kYAxis));

    ASSERT_EQ(SolidShape().writeText(text), SolidStatus::kOk);
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(back.readText(text), SolidStatus::kOk);
    EXPECT_TRUE(back.isEmpty());
}

TEST(Text, DamagedTextIsRefusedAndLeavesTheShape) {
    std::string good;
    ASSERT_EQ(pipe().writeText(good), SolidStatus::kOk);
    std::string flipped = good;
    // A vertex moved far off its edges makes an invalid solid.
    const size_t at = flipped.find("\nVe\n");
    ASSERT_NE(at, std::string::npos);
    flipped.insert(flipped.find('\n', at + 4) + 1, "999 ");
    const std::string damaged[] = {
        "not a shape",
        good.substr(0, good.size() / 2),
        good.substr(good.size() / 3),
        flipped,
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 99999999\n",
    };
    for (const std::string& text : damaged) {
        SolidShape s;
        ASSERT_EQ(s.createBox(1, 2, 3), SolidStatus::kOk);
        EXPECT_EQ(s.readText(text), SolidStatus::kCorruptData);
        EXPECT_TRUE(near(volumeOf(s), 6));
    }
}

/* The kernel's text (header left out) with count compounds after its shapes, each holding the
 * shape before it times times; the last is the text's shape. Shapes are numbered from the
 * last written, so the numbers the shapes give their sub-shapes move up by count. */
std::string nested(const std::string& text, int count, int times) {
    std::istringstream lines(text.substr(text.find('\n') + 1));
    std::string body, line;
    bool shapes = false;
    while (std::getline(lines, line)) {
        shapes = shapes || line.compare(0, 8, "TShapes ") == 0;
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        if (line.compare(0, 8, "TShapes ") == 0) {
            line = "TShapes " + std::to_string(std::stoi(parts.at(1)) + count);
        } else if (shapes && parts.size() > 1 && parts.back() == "*") {
            // The sub-shapes of a shape: number and location in pairs.
            line.clear();
            for (size_t at = 0; at < parts.size(); ++at) {
                const bool number = at % 2 == 0 && parts[at] != "*";
                line += (number ? parts[at].substr(0, 1) +
                                      std::to_string(std::stoi(parts[at].substr(1)) + count)
                                : parts[at]) +
                        " ";
            }
        }
        body += line + "\n";
    }
    const size_t last = body.rfind("\n\n+");
    std::string compounds;
    for (int at = 1; at <= count; ++at) {
        compounds += "\nCo\n\n1100000\n";
        for (int time = 0; time < times; ++time)
            compounds += "+" + std::to_string(count + 2 - at) + " 0 ";
        compounds += "*";
    }
    return body.substr(0, last) + compounds + "\n\n+1 0 \n";
}

TEST(Text, HostileTextsAreRefusedPromptly) {
    SolidShape box, far;
    ASSERT_EQ(box.createBox(1, 2, 3), SolidStatus::kOk);
    ASSERT_EQ(far.createSphere(2.5), SolidStatus::kOk);
    // No edit moves a shape out of reach: the text of one placed at x = 1e200 is made of that
    // of one placed at x = 1e9.
    ASSERT_EQ(far.transformBy(AcGeMatrix3d::translation({1e9, 0, 0})), SolidStatus::kOk);
    EXPECT_EQ(far.transformBy(AcGeMatrix3d::translation({1e200, 0, 0})), SolidStatus::kOutOfReach);
    std::string text, placedText;
    ASSERT_EQ(box.writeText(text), SolidStatus::kOk);
    ASSERT_EQ(far.writeText(placedText), SolidStatus::kOk);
    std::string farBody = placedText.substr(placedText.find('\n') + 1);
    const size_t placement = farBody.find(" 1e+09 ");
    ASSERT_NE(placement, std::string::npos) << farBody;
    farBody.replace(placement, 7, " 1e+200 ");
    const std::string farText = withHeader(farBody);
    SolidShape read;
    // The box in a compound, and in one in another, reads.
    for (int depth : {1, 2}) {
        ASSERT_EQ(read.readText(withHeader(nested(text, depth, 1))), SolidStatus::kOk);
        EXPECT_TRUE(near(volumeOf(read), 6));
    }
    const std::string hostile[] = {
        withHeader(nested(text, 64, 2)),    // explored 2^64 times
        withHeader(nested(text, 20000, 1)), // nested 20,000 deep
        farText,                            // at x = 1e200
    };
    for (const std::string& body : hostile) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(read.readText(body), SolidStatus::kCorruptData);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_TRUE(near(volumeOf(read), 6));
    }
}

/* The kernel's text (header left out) with the first record of the section given instead of
 * the one written, the section's count as it is. */
std::string withFirstRecord(const std::string& text, const std::string& section,
                            const std::string& record) {
    const size_t header = text.find("\n" + section + " ");
    EXPECT_NE(header, std::string::npos) << section;
    const size_t start = text.find('\n', header + 1) + 1;
    return text.substr(0, start) + record + text.substr(text.find('\n', start));
}

TEST(Text, TextsDeclaringMoreThanTheyHoldAreRefusedBeforeTheKernelReadsThem) {
    SolidShape box;
    ASSERT_EQ(box.createBox(1, 2, 3), SolidStatus::kOk);
    std::string text;
    ASSERT_EQ(box.writeText(text), SolidStatus::kOk);
    const std::string body = text.substr(text.find('\n') + 1);
    std::string nestedTrims;
    for (int at = 0; at < 100000; ++at)
        nestedTrims += "8 0 1 ";
    const std::string plain = "1\n1 0 0 0\n0 1 0 0\n0 0 1 0\n";
    const struct {
        const char* name;
        std::string body;
    } hostile[] = {
        // Each would have the kernel's reader allocate gigabytes before it reads a pole.
        {"a B-spline surface of 10,000 by 10,000 poles",
         withFirstRecord(body, "Surfaces", "9 0 0 0 0 1 1 10000 10000 2 2")},
        {"a B-spline curve of 1e8 poles", withFirstRecord(body, "Curves", "7 0 0 1 100000000 2")},
        {"a Bezier curve in the plane of degree 1e8",
         withFirstRecord(body, "Curve2ds", "6 0 100000000")},
        {"a mesh of 1e8 nodes", withFirstRecord(body, "Polygon3D", "100000000 0")},
        // Each would overrun the reader's stack: a curve trimmed 100,000 times over, a
        // placement of others raised to a power of 1e8, a word longer than its buffer.
        {"a curve trimmed 100,000 times over",
         withFirstRecord(body, "Curves", nestedTrims + "1 0 0 0 1 0 0")},
        {"a placement of others raised to the power 1e8",
         [&] {
             std::string placed = body;
             placed.replace(placed.find("Locations 0"), 11,
                            "Locations 3\n" + plain + "2 1 2 0\n2 2 100000000 0");
             return placed;
         }()},
        {"a word of 300 characters",
         [&] {
             std::string longWord = body;
             longWord.replace(longWord.find("\nVe\n") + 1, 2, std::string(300, 'V'));
             return longWord;
         }()},
    };
    for (const auto& k : hostile) {
        SCOPED_TRACE(k.name);
        SolidShape read;
        ASSERT_EQ(read.createSphere(1), SolidStatus::kOk);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(read.readText(withHeader(k.body)), SolidStatus::kCorruptData);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_TRUE(near(volumeOf(read), 4 * kPi / 3));
    }
    // A placement made of plain ones, as the kernel writes it for a shape moved twice, reads.
    SolidShape moved = box;
    ASSERT_EQ(moved.transformBy(AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 1, 0), P(0, 0, 0))),
              SolidStatus::kOk);
    ASSERT_EQ(moved.transformBy(AcGeMatrix3d::translation({1, 2, 3})), SolidStatus::kOk);
    ASSERT_EQ(moved.writeText(text), SolidStatus::kOk);
    SolidShape read;
    ASSERT_EQ(read.readText(text), SolidStatus::kOk);
    EXPECT_TRUE(near(volumeOf(read), 6, 1e-12));
}

/* The text of a shape moved off the axes by odd turns and made small gives every number to its
 * last bit (the kernel writes some at 15 significant digits): a full turn's parameter is the
 * double nearest to 2 pi. */
TEST(Text, NumbersGoThroughTheTextToTheBit) {
    SolidShape moved = pipe();
    ASSERT_EQ(moved.transformBy(AcGeMatrix3d::rotation(0.3, AcGeVector3d(1, 2, 3), P(1, 0, 0))),
              SolidStatus::kOk);
    ASSERT_EQ(moved.transformBy(AcGeMatrix3d::scaling(1e-6, P(0, 0, 0))), SolidStatus::kOk);
    ASSERT_EQ(moved.transformBy(AcGeMatrix3d::rotation(1.1, AcGeVector3d(3, -1, 2), P(0, 5, 0))),
              SolidStatus::kOk);
    std::string text;
    ASSERT_EQ(moved.writeText(text), SolidStatus::kOk);
    EXPECT_NE(text.find(" 6.283185307179586"), std::string::npos);
    EXPECT_EQ(text.find(" 6.28318530717959 "), std::string::npos);
    SolidShape read;
    ASSERT_EQ(read.readText(text), SolidStatus::kOk);
    EXPECT_TRUE(near(volumeOf(read), volumeOf(moved), 1e-12));
}

TEST(Mesh, TrianglesFaceOutwardAndFollowTheResolution) {
    SolidShape box;
    ASSERT_EQ(box.createBox(1, 2, 3), SolidStatus::kOk);
    SolidMesh mesh;
    ASSERT_EQ(box.mesh(0.5, mesh), SolidStatus::kOk);
    EXPECT_EQ(mesh.triangles.size(), 12u * 3);
    EXPECT_TRUE(near(meshVolume(mesh), 6, 1e-12));
    // A hollow body's void faces into the void.
    ASSERT_EQ(box.shell(-0.25), SolidStatus::kOk);
    ASSERT_EQ(box.mesh(0.5, mesh), SolidStatus::kOk);
    EXPECT_TRUE(near(meshVolume(mesh), 6 - 0.5 * 1.5 * 2.5, 1e-12));

    const SolidShape solid = pipe();
    const double exact = kPi * 1.75 * 10;
    SolidMesh coarse, fine;
    ASSERT_EQ(solid.mesh(0.5, coarse), SolidStatus::kOk);
    ASSERT_EQ(solid.mesh(10, fine), SolidStatus::kOk);
    EXPECT_GT(fine.triangles.size(), 4 * coarse.triangles.size());
    // Chords cut inside the curved walls: the meshes hold a little less than the solid,
    // the fine one much closer.
    const double coarseError = (exact - meshVolume(coarse)) / exact;
    const double fineError = (exact - meshVolume(fine)) / exact;
    EXPECT_GT(coarseError, 0);
    EXPECT_LT(coarseError, 0.05);
    EXPECT_LT(std::fabs(fineError), 0.001);
    for (int index : fine.triangles)
        ASSERT_TRUE(index >= 0 && index < static_cast<int>(fine.vertices.size()));

    EXPECT_EQ(solid.mesh(0, fine), SolidStatus::kInvalidInput);
    EXPECT_EQ(SolidShape().mesh(1, fine), SolidStatus::kInvalidInput);
}

} // namespace
