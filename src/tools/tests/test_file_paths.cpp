/* Tests of the file and folder functions over awkward paths: longer than the product's buffers,
 * twins that differ only in case, a file named twice in one call, and another file system. Each
 * case runs on a fresh tree and gives its answer; the tree is compared before and after, so a
 * function that touches a file it does not name is caught. */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "os_text.h"
#include "ov_env.h"
#include "ov_file.h"
#include "ov_sys.h"
#include "ovhost_run.h"
#include "server_fixture.h"

namespace fs = std::filesystem;
using ov::os::tstring;

namespace {

/* A name of count letters c. */
tstring letters(size_t count, TCHAR c) {
    return tstring(count, c);
}

/* The folder of the deep file: two folders of 200 letters below X:\L. */
const tstring kDeepFolder =
    _T("X:\\L\\") + letters(200, _T('a')) + _T("\\") + letters(200, _T('b')) + _T("\\");
/* A path of exactly 512 characters ending in ".dwg", and one that is that path and ".bak". */
const tstring kDeep = kDeepFolder + letters(512 - kDeepFolder.size() - 4, _T('c')) + _T(".dwg");
const tstring kDeepBak = kDeep + _T(".bak");

/* The native path below the scratch folder of a path on drive X. */
std::string nativeOf(const tstring& path) {
    std::string native = ov::os::toDisk(path.substr(3));
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

/* The answer of a function that gives a text: the text, or "(null)". */
tstring textAnswer(const TCHAR* text) {
    return text ? tstring(text) : tstring(_T("(null)"));
}

tstring numberAnswer(int number) {
    return ov::os::fromDisk(std::to_string(number));
}

class FilePaths : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        for (const char* folder : {"t/Case", "t/case", "t/Dup", "t/dup", "tmp"})
            fs::create_directories(scratch + "/" + folder);
        writeFile("t/Dup/in", "Dup");
        writeFile("t/File.TXT", "upper");
        writeFile("t/file.txt", "lower");
        writeFile("t/abc.txt", "abc");
        writeFile(nativeOf(kDeep), "drawing");
        writeFile(nativeOf(kDeepBak), "backup");
        writeFile("list.txt", ov::os::toDisk(kDeepBak) + "\n");
        writeFile("toolong.txt", "X:\\" + std::string(5000, 'z') + "\n");
        ov_Env_setSes(_T("OXTMP"), _T("X:\\tmp\\"));
    }
    void TearDown() override {
        ov_Env_resetSes();
        ServerTest::TearDown();
    }

    /* Every entry below the scratch folder: a folder with a trailing '/', a file with its
     * content. */
    std::map<std::string, std::string> tree() {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(scratch)) {
            const std::string relative = fs::relative(entry.path(), scratch).string();
            if (entry.is_directory())
                entries[relative + "/"] = "";
            else
                entries[relative] = readFile(relative);
        }
        return entries;
    }

    /* A name as changes shows it: a long one as "..." and its last 40 characters. */
    static std::string shown(const std::string& name) {
        return name.size() > kShownName ? "..." + name.substr(name.size() - kShownName) : name;
    }
    static constexpr size_t kShownName = 40;

    /* The changes from before to after, one a line: "+name", "-name" or "~name content". */
    static std::string changes(const std::map<std::string, std::string>& before,
                               const std::map<std::string, std::string>& after) {
        std::string lines;
        for (const auto& [name, content] : before) {
            auto found = after.find(name);
            if (found == after.end())
                lines += "-" + shown(name) + "\n";
            else if (found->second != content)
                lines += "~" + shown(name) + " " + found->second + "\n";
        }
        for (const auto& [name, content] : after)
            if (!before.count(name))
                lines += "+" + shown(name) + "\n";
        return lines;
    }
};

struct PathCase {
    const char* name;
    std::function<tstring()> call;
    tstring answer;
    std::string changes; /* below the scratch folder, as FilePaths::changes writes them */
};

TEST_F(FilePaths, EachFunctionReachesTheFileItSpellsOrRefuses) {
    const tstring tooLong = _T("X:\\") + letters(4000, _T('d'));
    const std::string deepBak = "..." + nativeOf(kDeepBak).substr(nativeOf(kDeepBak).size() - 40);
    const PathCase cases[] = {
        {"a list line longer than 512 characters names its file",
         [] { return numberAnswer(ov_File_delete(_T("X:\\list.txt"), 1)); }, _T("1"),
         "-" + deepBak + "\n"},
        {"a list line longer than any path is refused",
         [] { return numberAnswer(ov_File_delete(_T("X:\\toolong.txt"), 1)); }, _T("0"), ""},
        {"a file appended to itself",
         [] { return numberAnswer(ov_File_append(_T("X:\\t\\abc.txt"), _T("X:\\t\\abc.txt"))); },
         _T("1"), ""},
        {"a file appended to itself spelt otherwise",
         [] { return numberAnswer(ov_File_append(_T("x:\\T\\ABC.TXT"), _T("X:\\t\\abc.txt"))); },
         _T("1"), ""},
        {"a folder appended to a new file",
         [] { return numberAnswer(ov_File_append(_T("X:\\t\\new.txt"), _T("X:\\t\\Case"))); },
         _T("1"), ""},
        {"a case twin appended to the other",
         [] { return numberAnswer(ov_File_append(_T("X:\\t\\File.TXT"), _T("X:\\t\\file.txt"))); },
         _T("0"), "~t/File.TXT upperlower\n"},
        {"a case twin copied onto the other",
         [] { return numberAnswer(ov_File_copy(_T("X:\\t\\file.txt"), _T("X:\\t\\File.TXT"))); },
         _T("0"), "~t/File.TXT lower\n"},
        {"a case twin folder deleted",
         [] { return numberAnswer(ov_Dir_delete(_T("X:\\t\\Case"))); }, _T("0"), "-t/Case/\n"},
        {"folders created as spelt",
         [] { return numberAnswer(ov_Dir_create(_T("X:\\t\\NewFolder\\SubOne"))); }, _T("0"),
         "+t/NewFolder/\n+t/NewFolder/SubOne/\n"},
        {"the current folder changed to a case twin",
         [] {
             const int changed = ov_Dir_change(_T("X:\\t\\Dup"));
             return numberAnswer(changed) + _T(" ") + textAnswer(ov_Dir_current());
         },
         _T("0 X:\\t\\Dup"), ""},
        {"a folder listed with its names as they are on disk",
         [] {
             tstring names;
             ov_StrList* list = ov_Dir_list(_T("X:\\t\\*.txt"));
             std::vector<tstring> found;
             for (int more = ov_StrList_start(list); more; more = ov_StrList_next(list))
                 found.push_back(ov_StrList_getCurr(list));
             ov_StrList_destroy(list);
             std::sort(found.begin(), found.end());
             for (const tstring& name : found)
                 names += name + _T(" ");
             return names;
         },
         _T("X:\\t\\File.TXT X:\\t\\abc.txt X:\\t\\file.txt "), ""},
        {"the full form of a path longer than fits",
         [tooLong] { return textAnswer(ov_Fname_fullPath(tooLong.c_str())); }, _T("(null)"), ""},
        {"the parent of a path longer than fits",
         [tooLong] { return textAnswer(ov_Dir_getParent(tooLong.c_str())); }, _T("(null)"), ""},
        {"a temporary name longer than fits",
         [] {
             TCHAR path[512];
             const tstring name = letters(600, _T('e'));
             return textAnswer(ov_Sys_getTempName(path, name.c_str(), 0)) + path;
         },
         _T("(null)"), ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto before = tree();
        EXPECT_EQ(c.call(), c.answer);
        ASSERT_TRUE(ov::os::setCurrentFolder(_T("X:\\")));
        EXPECT_EQ(changes(before, tree()), c.changes);
    }
}

/* A move to another file system copies the file and removes the source; a copy that cannot
 * be made leaves the source. */
TEST_F(FilePaths, AMoveToAnotherFileSystemCopiesThenRemovesTheSource) {
    const std::string other = "/dev/shm/ov_move_" + std::to_string(getpid());
    struct stat here, there;
    if (stat(scratch.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "/dev/shm is no other file system here";
    fs::remove_all(other);
    fs::create_directory(other);
    const tstring target = ov::os::fromDisk("C:" + other + "/moved.txt");
    const auto before = tree();
    EXPECT_EQ(ov_File_move(_T("X:\\t\\abc.txt"), (target + _T("x/none")).c_str()), -1);
    EXPECT_EQ(changes(before, tree()), "");
    EXPECT_EQ(ov_File_move(_T("X:\\t\\abc.txt"), target.c_str()), 0);
    EXPECT_EQ(changes(before, tree()), "-t/abc.txt\n");
    EXPECT_EQ(ovtest::readFile(other + "/moved.txt"), "abc");
    fs::remove_all(other);
}

/* A move onto a symbolic link replaces the link and leaves the file it names, on one file
 * system (a rename) as to another (a copy). */
TEST_F(FilePaths, AMoveOntoALinkReplacesTheLinkOnEveryFileSystem) {
    const std::string other = "/dev/shm/ov_link_" + std::to_string(getpid());
    fs::remove_all(other);
    fs::create_directory(other);
    for (const std::string& folder : {scratch + "/t", other}) {
        SCOPED_TRACE(folder);
        std::ofstream(folder + "/named.txt") << "kept";
        fs::create_symlink(folder + "/named.txt", folder + "/link.txt");
        writeFile("source.txt", "moved");
        chmod((scratch + "/source.txt").c_str(), 0640);
        const tstring link = ov::os::fromDisk("C:" + folder + "/link.txt");
        EXPECT_EQ(ov_File_move(_T("X:\\source.txt"), link.c_str()), 0);
        EXPECT_FALSE(fs::is_symlink(folder + "/link.txt"));
        EXPECT_EQ(ovtest::readFile(folder + "/link.txt"), "moved");
        EXPECT_EQ(ovtest::readFile(folder + "/named.txt"), "kept");
        EXPECT_EQ(fs::status(folder + "/link.txt").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_FALSE(fs::exists(scratch + "/source.txt"));
    }
    fs::remove_all(other);
}

} // namespace
