/* test_db_acis_judge.cpp - the judge of ACIS bodies (acis_judge.py), which judges the bodies
 * of the host's saves, on its own cases: sound bodies on every kind of surface and curve it
 * evaluates pass, each fault written into one is found, and the volume a polyhedron's faces
 * enclose, voids taken away, is measured. */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ovhost_run.h"

namespace {

const char kJudge[] = "platform/host/db/tests/acis_judge.py";

/* A case the judge writes and what it must find in it (nothing for a sound one). */
struct JudgedCase {
    const char* name;
    const char* finding;
};

const JudgedCase kCases[] = {
    {"good_cube", nullptr},
    {"good_cube_text", nullptr},
    {"good_region", nullptr},
    {"good_hollow_cube", nullptr},
    {"good_cylinder", nullptr},
    {"good_spline_cylinder", nullptr},
    {"bad_moved_corner", "of its edge off its plane-surface by 0.01"},
    {"bad_moved_seam",
     "face 2: a point (2.01, 0.0, 3.0) of its edge off its spline-surface by 0.01"},
    {"bad_missing_face", "used by 1 coedges of its shell, not 2"},
    {"bad_turned_face", "face 0: its loops run clockwise about its normal (area -1)"},
    {"bad_lone_coedge", "its two coedges are not each other's partners"},
    {"bad_open_solid", "used by 1 coedges of its shell, not 2"},
    {"bad_radius", "of its edge off its cone-surface by 0.02"},
    {"bad_half_turn", "is 4 from its edge's ellipse-curve at the edge's parameter"},
    {"bad_weights", "of its edge off its spline-surface by 0.0859"},
    {"bad_empty", "3DSOLID 2F: an empty body: no body data"},
};

/* A volume asked of a case's solid (handle 2F) and what the judge must find (nothing when its
 * faces enclose it). */
struct VolumeCase {
    const char* name;
    const char* volume;
    const char* finding;
};

const VolumeCase kVolumes[] = {
    {"good_cube", "2F=1", nullptr},
    {"good_cube_text", "2f=1", nullptr},
    // The void's faces, facing into it, take its eighth away.
    {"good_hollow_cube", "2F=0.875", nullptr},
    {"good_cube", "2F=1.001", "3DSOLID 2F: its faces enclose 1, not 1.001\n"},
    {"good_cylinder", "2F=1",
     "3DSOLID 2F: a volume asked of a body not a polyhedron: an edge on curve ellipse-curve\n"},
    {"good_cube", "30=1", "no 3DSOLID, REGION or BODY of handle 30\n"},
};

const char kFolder[] = "acis_judge_cases";

/* The judge's own cases written afresh into kFolder by the judge. */
void writeCases() {
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directory(kFolder);
    int status = -1;
    ASSERT_EQ(
        ovtest::scriptOutput(kJudge, {"--write", kFolder}, &status, ovtest::Streams::findings), "");
    ASSERT_EQ(status, 0);
}

TEST(AcisJudge, PassesSoundBodiesAndFindsEachFault) {
    ASSERT_NO_FATAL_FAILURE(writeCases());
    const std::string folder = kFolder;
    int status = -1;
    // One run judges every case: the findings of each stand under its "== <file>" line.
    std::vector<std::string> files;
    for (const JudgedCase& judged : kCases)
        files.push_back(folder + "/" + judged.name + ".dxf");
    const std::string found =
        ovtest::scriptOutput(kJudge, files, &status, ovtest::Streams::findings);
    EXPECT_EQ(status, 1);
    for (size_t at = 0; at < files.size(); ++at) {
        const std::string head = "== " + files[at] + "\n";
        const size_t start = found.find(head);
        ASSERT_NE(start, std::string::npos) << found;
        const size_t end = found.find("== ", start + head.size());
        const std::string findings =
            found.substr(start + head.size(),
                         (end == std::string::npos ? found.size() : end) - start - head.size());
        if (kCases[at].finding == nullptr) {
            EXPECT_EQ(findings, "") << files[at];
        } else {
            EXPECT_NE(findings.find(kCases[at].finding), std::string::npos) << files[at] << "\n"
                                                                            << findings;
        }
    }
}

TEST(AcisJudge, MeasuresTheVolumeAPolyhedronEncloses) {
    ASSERT_NO_FATAL_FAILURE(writeCases());
    for (const VolumeCase& c : kVolumes) {
        SCOPED_TRACE(std::string(c.name) + " " + c.volume);
        const std::string file = std::string(kFolder) + "/" + c.name + ".dxf";
        int status = -1;
        EXPECT_EQ(ovtest::scriptOutput(kJudge, {"--volume", c.volume, file}, &status),
                  "== " + file + "\n" + (c.finding ? c.finding : ""));
        EXPECT_EQ(status, c.finding ? 1 : 0);
    }
}

TEST(AcisJudge, AWrongCommandLineIsRefused) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {"--tolerance", "none", "a.dxf"},
                                                      {"--volume", "a.dxf"},
                                                      {"--volume", "2F=-1", "a.dxf"},
                                                      {"--volume", "2F=1"}}) {
        int status = -1;
        ovtest::scriptOutput(kJudge, arguments, &status, ovtest::Streams::withErrors);
        EXPECT_EQ(status, 2);
    }
}

} // namespace
