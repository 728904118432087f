/* Tests of the handles of extended data through the console host's editing commands: the
 * LINEs of a small drawing link to each other by handles (group 1005); a command that
 * copies them (COPY, MIRROR keeping the source, BLOCK, INSERT of a copy of the drawing's
 * file, XREF Bind of that copy attached) makes a copy's link name the copy of the LINE it
 * links to when that was copied with it, and every other command leaves the links as they
 * were. The copy's LINEs have the handles of the drawing's own: a link left as the file gave
 * it names an original. U gives the plain drawing back and REDO the edited one; an outside
 * reader (ezdxf) judges every save, entity by entity. */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ovhost_run.h"

namespace {

namespace fs = std::filesystem;

/* Four LINEs with the application LINKS: A and B link to each other, C links to D, which
 * lies outside the window -1,-1 11,11 the commands select with and links to nothing. */
const char kPlain[] =
    "(regapp \"LINKS\")\n"
    "(defun line (from to) (entmake (list '(0 . \"LINE\") (cons 10 from) (cons 11 to))) "
    "(entlast))\n"
    "(defun handle (e) (cdr (assoc 5 (entget e))))\n"
    "(defun links (e tag target) (entmod (append (entget e) (list (list -3 (append (list "
    "\"LINKS\" (cons 1000 tag)) (if target (list (cons 1005 (handle target))))))))))\n"
    "(setq a (line '(0 0 0) '(10 0 0)) b (line '(0 5 0) '(10 5 0)) c (line '(0 10 0) "
    "'(10 10 0)) d (line '(50 50 0) '(60 50 0)))\n"
    "(links a \"A\" b) (links b \"B\" a) (links c \"C\" d) (links d \"D\" nil)\n";

const char kWindow[] = "W\n-1,-1\n11,11\n\n";

} // namespace

TEST(OvhostCopies, CopiedLinksNameTheCopiesOfWhatWasCopiedWithThem) {
    struct Case {
        const char* name;
        std::string command;
        const char* judged; // check_copied_handles.py's line for the case
    };
    const std::string w = kWindow, folder = "copied_handles";
    const Case cases[] = {
        {"move", "MOVE\n" + w + "0,0\n0,20\n", "move: 4 originals, 0 copies"},
        {"copy", "COPY\n" + w + "0,0\n0,20\n", "copy: 4 originals, 3 copies"},
        {"rotate", "ROTATE\n" + w + "0,0\n90\n", "rotate: 4 originals, 0 copies"},
        {"scale", "SCALE\n" + w + "0,0\n2\n", "scale: 4 originals, 0 copies"},
        {"mirror", "MIRROR\n" + w + "0,-5\n10,-5\nN\n", "mirror: 4 originals, 3 copies"},
        {"mirror_erase", "MIRROR\n" + w + "0,-5\n10,-5\nY\n",
         "mirror_erase: 4 originals, 0 copies"},
        {"stretch", "STRETCH\nC\n8,-1\n12,11\n\n0,0\n0,5\n", "stretch: 4 originals, 0 copies"},
        {"erase", "ERASE\n" + w, "erase: 1 originals, 0 copies"},
        {"block", "BLOCK\nLINKED\n0,0\n" + w, "block: 1 originals, 3 copies"},
        {"insert", "INSERT\n" + folder + "/linked.dxf\n0,0\n1\n0\n",
         "insert: 4 originals, 4 copies"},
        // One undo group, so that U takes the reference away too.
        {"bind",
         "UNDO\nBEgin\nXREF Attach linked=" + folder +
             "/linked.dxf\n0,0 1 1 0\nXREF Bind linked\nUNDO\nEnd\n",
         "bind: 4 originals, 4 copies"},
    };
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string plain = folder + "/plain.dxf";
    std::string script =
        std::string(kPlain) + "SAVEAS DXf " + plain + "\nSAVEAS DXf " + folder + "/linked.dxf\n";
    std::string expected;
    std::vector<std::string> arguments = {folder};
    for (const Case& c : cases) {
        const std::string saved = folder + "/" + c.name;
        for (const ovtest::AfterEdit& then : ovtest::kUndoRedoSaves) {
            const std::string after = then.commands, suffix = then.suffix;
            script += "OPEN " + plain + "\n" + c.command + after + "SAVEAS DXf " + saved + suffix +
                      ".dxf\n";
        }
        arguments.push_back(c.name);
        expected += std::string(c.judged) + "\n";
    }
    std::ofstream(folder + "/edits.scr") << script;
    const int status = ovtest::runHost({"--log", folder + "/edits.log", folder + "/edits.scr"});
    ASSERT_EQ(status, 0) << ovtest::readFile(folder + "/edits.log");
    int judged = -1;
    EXPECT_EQ(ovtest::scriptOutput("platform/host/ovhost/tests/check_copied_handles.py", arguments,
                                   &judged, ovtest::Streams::findings),
              expected);
    EXPECT_EQ(judged, 0);
}
