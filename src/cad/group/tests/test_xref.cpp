/* Tests of attached drawings: attaching, listing, re-placing and detaching them through the
 * host's XREF command, end to end through the console host, judged by ezdxf. */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host_script.h"

namespace {

using cadtest::readFile;
using cadtest::shown;

TEST(XrefConsoleHost, DrawingsAreAttachedListedMovedAndDetached) {
    ASSERT_EQ(cadtest::runCadScript("group/tests/xref_attach.scr", "x.log",
                                    {"g_att.dxf", "g_att_part.dwg"}, 1),
              0)
        << readFile("x.log");
    const std::string log = readFile("x.log");
    // Both kinds asked for: an overlay attached on its own layer, frozen and locked as before.
    EXPECT_EQ(shown(log, "attach"), "1");
    EXPECT_EQ(shown(log, "filedia"), "1");
    EXPECT_EQ(shown(log, "clayer"), "\"0\"");
    EXPECT_EQ(shown(log, "flags"), "5");
    EXPECT_EQ(shown(log, "list"), "(\"APART 4 g_att_part.dwg 10,20,0 1.5708\")");
    EXPECT_EQ(shown(log, "attached only"), "(\"APART 2 g_att_part.dwg 10,20,0 1.5708\")");
    // A name that would change the command's input, and a missing file, attach nothing.
    EXPECT_EQ(shown(log, "bad name"), "0");
    EXPECT_NE(log.find("Invalid input. Operation aborted."), std::string::npos);
    EXPECT_EQ(shown(log, "missing"), "0");
    EXPECT_NE(log.find("Drawing does not exist: g_att_none.dwg"), std::string::npos);
    // Named after the file, on a new layer frozen as asked; the current layer stays.
    EXPECT_EQ(shown(log, "second"), "1");
    EXPECT_EQ(shown(log, "clayer after"), "\"WORK\"");
    EXPECT_EQ(shown(log, "second flags"), "1");
    EXPECT_EQ(shown(log, "update"), "1");
    EXPECT_EQ(shown(log, "decline"), "1");
    EXPECT_EQ(shown(log, "kept"), "(\"APART 4 g_att_part.dwg 5,6,0 0\")");
    // On a locked layer the host refuses the detach, and the answer says so.
    EXPECT_EQ(shown(log, "refused"), "0");
    EXPECT_EQ(shown(log, "detach"), "1");
    EXPECT_EQ(shown(log, "gone"), "nil");

    int status = -1;
    const std::string dxf =
        cadtest::judged("group/tests/xref_dxf.py", {"g_att.dxf", "APART", "g_att_part"}, &status);
    EXPECT_EQ(status, 0) << dxf;
    EXPECT_EQ(dxf, "block APART 12 g_att_part.dwg\n"
                   "block g_att_part 4 g_att_part.dwg\n"
                   "insert APART 5,6,0 0\n"
                   "insert g_att_part 0,0,0 0\n"
                   "layer APART 5\n"
                   "layer g_att_part 1\n");
}

TEST(XrefConsoleHost, TheRecordOfAttachedDrawingsFollowsTheResolve) {
    ASSERT_EQ(cadtest::runCadScript("group/tests/xref_paths.scr", "p.log",
                                    {"g_rp.dxf", "g_rp_gone.dxf", "g_rp_part.dwg"}),
              0)
        << readFile("p.log");
    const std::string log = readFile("p.log");
    EXPECT_EQ(shown(log, "group before"), "nil");
    EXPECT_EQ(shown(log, "group"), "\"*A2 g_rp_part.dwg 2\"");
    // Resolving again keeps the entry of the drawing still attached, and its key.
    EXPECT_EQ(shown(log, "group again").substr(0, 5), "\"*A2 ") << log;
    EXPECT_EQ(shown(log, "same key"), "\"*A3\"");
    EXPECT_EQ(shown(log, "purge bit 8"), "1");
    EXPECT_EQ(shown(log, "group after purge").substr(0, 5), "\"*A2 ") << log;
    EXPECT_NE(log.find("1 XREF path entry purged."), std::string::npos) << log;
    EXPECT_EQ(shown(log, "group detached"), "nil");

    int status = -1;
    const std::string before = cadtest::judged("group/tests/xref_dicts.py", {"g_rp.dxf"}, &status);
    EXPECT_EQ(status, 0) << before;
    // The stale entry went with the first resolve; the one set twice holds the last flags.
    EXPECT_EQ(before, "path *A2 g_rp_part.dwg 2\n"
                      "path *A3 other.dwg 8\n"
                      "group OV_PART_1 *A2\n");
    const std::string after =
        cadtest::judged("group/tests/xref_dicts.py", {"g_rp_gone.dxf"}, &status);
    EXPECT_EQ(status, 0) << after;
    EXPECT_EQ(after, "");
}

} // namespace
