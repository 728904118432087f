/* Tests of Windows path names on the native file system: drive table, full names, case-blind
 * resolution, UNC names through mapped drives, current drive and folder. */
#include <errno.h>
#include <stdio.h>

#include "os_path.h"
#include "scratch.h"
#include "tchar.h"

using namespace ov::os;

// Reuses the scratch fixture; each test maps drives onto its own scratch folder.
class Path : public ScratchTest {};

TEST_F(Path, MixedCaseNameOpensTheLowerCaseFile) {
    writeFile("plant/specs/pipe.dbf", "table");
    // Maps drive C onto scratch, so the Windows names below resolve under it whatever their case
    // or slash direction.
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    for (const TCHAR* name : {_T("C:\\Plant\\SPECS\\pipe.dbf"), _T("c:/PLANT/Specs/PIPE.DBF")}) {
        FILE* f = _tfopen(name, _T("rb"));
        ASSERT_NE(f, nullptr);
        // The zeroed buffer is larger than the five bytes of "table", so it stays null-terminated
        // for EXPECT_STREQ.
        char buf[16] = {0};
        EXPECT_EQ(fread(buf, 1, sizeof buf, f), 5u);
        EXPECT_STREQ(buf, "table");
        fclose(f);
    }
}

TEST_F(Path, WithoutTableDrivesNameTheRoot) {
    writeFile("a/b.txt", "x");
    // Drive D has no entry in the table and so names the native root; D: followed by scratch's own
    // path therefore reaches scratch. "A\B.TXT" resolves to the lower-case files.
    tstring name = _T("D:") + fromDisk(scratch) + _T("\\A\\B.TXT");
    EXPECT_EQ(nativePath(name), scratch + "/a/b.txt");
    EXPECT_EQ(driveRoot(_T('q')), "/");
    // The character '1' is not a drive letter and has no root.
    EXPECT_EQ(driveRoot(_T('1')), "");
    EXPECT_FALSE(setDriveRoot(_T('C'), "relative/folder"));
    // Trailing slashes are dropped when a root is set, as the next line checks.
    ASSERT_TRUE(setDriveRoot(_T('E'), scratch + "//"));
    EXPECT_EQ(driveRoot(_T('e')), scratch);
    EXPECT_EQ(nativePath(_T("E:\\a\\B.txt")), scratch + "/a/b.txt");
}

TEST_F(Path, FullNamesFollowWindowsRules) {
    writeFile("work/sub/f.txt", "");
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    ASSERT_TRUE(setDriveRoot(_T('D'), scratch + "/work"));
    // C's current folder becomes work. D has none set, so "D:sub" resolves from D's root.
    ASSERT_TRUE(setCurrentFolder(_T("C:\\work")));
    struct Case {
        const TCHAR* path;
        const TCHAR* full;
    } cases[] = {
        {_T("f.txt"), _T("C:\\work\\f.txt")},
        {_T("sub\\..\\.\\f.txt"), _T("C:\\work\\f.txt")},
        {_T("..\\..\\..\\x"), _T("C:\\x")},
        {_T("\\plant//specs\\"), _T("C:\\plant\\specs\\")},
        {_T("C:sub"), _T("C:\\work\\sub")},
        {_T("D:sub"), _T("D:\\sub")},
        {_T("d:\\"), _T("d:\\")},
        {_T("\\\\server\\share\\a\\..\\b"), _T("\\\\server\\share\\b")},
        {_T(""), _T("")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fullPath(c.path), tstring(c.full)) << toDisk(c.path);
}

// These three names differ only in case. The spelling the caller gives exactly is the one chosen.
TEST_F(Path, ExactNameWinsAndMissingComponentsKeepTheirCase) {
    writeFile("Data/Pipe.dbf", "upper");
    writeFile("Data/pipe.dbf", "lower");
    writeFile("Data/PIPE.DBF", "caps");
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    EXPECT_EQ(nativePath(_T("C:\\data\\pipe.dbf")), scratch + "/Data/pipe.dbf");
    /* no exact name: the smallest matching name in byte order, whatever the listing order */
    EXPECT_EQ(nativePath(_T("C:\\data\\Pipe.DBF")), scratch + "/Data/PIPE.DBF");
    // Only "DATA" exists on disk, as "Data"; "New\File.Txt" is missing, so it is kept as written.
    EXPECT_EQ(nativePath(_T("C:\\DATA\\New\\File.Txt")), scratch + "/Data/New/File.Txt");
}

TEST_F(Path, CaseIsIgnoredBeyondAscii) {
    writeFile("\xc3\xa4rger/\xc3\xa9t\xc3\xa9.txt", "x"); /* "ärger/été.txt" */
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    tstring name = fromDisk("C:\\\xc3\x84RGER\\\xc3\x89T\xc3\x89.TXT"); /* "ÄRGER\ÉTÉ.TXT" */
    EXPECT_EQ(nativePath(name), scratch + "/\xc3\xa4rger/\xc3\xa9t\xc3\xa9.txt");
}

// Before drive N is given a network name, a UNC name reaches nothing and sets ENOENT. After that,
// the server and share match without regard to case.
TEST_F(Path, UncNamesReachFilesOnlyThroughMappedDrives) {
    writeFile("share/x.txt", "");
    ASSERT_TRUE(setDriveRoot(_T('N'), scratch + "/share"));
    errno = 0;
    EXPECT_EQ(nativePath(_T("\\\\Server\\Share\\x.txt")), "");
    EXPECT_EQ(errno, ENOENT);
    ASSERT_TRUE(setDriveNetworkName(_T('n'), _T("\\\\server\\share")));
    EXPECT_EQ(driveNetworkName(_T('N')), tstring(_T("\\\\server\\share")));
    EXPECT_EQ(nativePath(_T("\\\\Server\\Share\\X.TXT")), scratch + "/share/x.txt");
}

TEST_F(Path, OddShapesFailCleanly) {
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    /* network prefixes alone and a server without its share name nothing */
    for (const TCHAR* path :
         {_T("\\\\"), _T("//"), _T("\\\\\\\\\\"), _T("/\\/"), _T("\\\\server"), _T("//server//")}) {
        // Reset for each path, so the check reads the errno set by this fullPath call alone.
        errno = 0;
        EXPECT_EQ(fullPath(path), tstring()) << toDisk(path);
        EXPECT_EQ(errno, ENOENT) << toDisk(path);
        EXPECT_EQ(nativePath(path), "") << toDisk(path);
        EXPECT_FALSE(setCurrentFolder(path)) << toDisk(path);
    }
    // Native names that are empty or relative have no Windows form.
    EXPECT_EQ(windowsPath(""), tstring());
    EXPECT_EQ(windowsPath("relative/name"), tstring());
    /* ".." above a root stays at the root; a very long name maps without touching the disk
       beyond the first missing component */
    EXPECT_EQ(nativePath(_T("C:\\..\\..\\x")), scratch + "/x");
    // The name is far longer than any file-system limit. It still maps as text, because the first
    // component is already missing. The folder does not exist, so setCurrentFolder refuses it.
    tstring longName(100000, _T('a'));
    EXPECT_EQ(nativePath(_T("C:\\") + longName), scratch + "/" + toDisk(longName));
    EXPECT_FALSE(setCurrentFolder(_T("C:\\") + longName));
}

TEST_F(Path, NativeNamesMapBackThroughTheDeepestDrive) {
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    ASSERT_TRUE(setDriveRoot(_T('P'), scratch + "/plant"));
    // Both C and P cover this path; P wins because its root is deeper.
    EXPECT_EQ(windowsPath(scratch + "/plant/specs"), tstring(_T("P:\\specs")));
    EXPECT_EQ(windowsPath(scratch + "/other"), tstring(_T("C:\\other")));
    EXPECT_EQ(windowsPath(scratch), tstring(_T("C:\\")));
    /* outside every mapped drive: a drive that maps to the root */
    EXPECT_EQ(windowsPath("/usr/lib"), tstring(_T("D:\\usr\\lib")));
    /* a native name stays native whatever drive is current; '\' starts a drive's root */
    EXPECT_EQ(nativePath(_T("/usr/./share/../lib")), "/usr/lib");
    EXPECT_EQ(fullPath(_T("/usr/lib/")), tstring(_T("D:\\usr\\lib\\")));
    // A name starting with '\' resolves from the current drive's root, which is scratch here.
    EXPECT_EQ(nativePath(_T("\\usr\\lib")), scratch + "/usr/lib");
    ASSERT_TRUE(setCurrentFolder(fromDisk(scratch + "/")));
    EXPECT_EQ(currentFolder(), tstring(_T("C:\\")));
    ASSERT_TRUE(setCurrentFolder(_T("/usr")));
    // Drives are numbered from one, so A is 1, C is 3 and D is 4.
    EXPECT_EQ(currentDrive(), 4);
    EXPECT_EQ(currentFolder(), tstring(_T("D:\\usr")));
}

TEST_F(Path, EachDriveRemembersItsCurrentFolder) {
    writeFile("c/work/sub/f.txt", "");
    writeFile("d/tables/t.dbf", "");
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch + "/c"));
    ASSERT_TRUE(setDriveRoot(_T('D'), scratch + "/d"));
    ASSERT_TRUE(setCurrentFolder(_T("c:\\WORK\\Sub")));
    EXPECT_EQ(currentDrive(), 3);
    EXPECT_EQ(currentFolder(), tstring(_T("C:\\work\\sub")));
    ASSERT_TRUE(setCurrentFolder(_T("D:\\tables")));
    EXPECT_EQ(currentDrive(), 4);
    // D is now the current drive, yet "C:" without a separator still uses C's remembered folder.
    EXPECT_EQ(fullPath(_T("C:f.txt")), tstring(_T("C:\\work\\sub\\f.txt")));
    ASSERT_TRUE(setCurrentDrive(3));
    EXPECT_EQ(currentFolder(), tstring(_T("C:\\work\\sub")));
    EXPECT_EQ(fullPath(_T("D:t.dbf")), tstring(_T("D:\\tables\\t.dbf")));
    /* a folder that does not exist changes nothing */
    EXPECT_FALSE(setCurrentFolder(_T("C:\\missing")));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(currentFolder(), tstring(_T("C:\\work\\sub")));
    // Drive numbers stop at 26, for Z.
    EXPECT_FALSE(setCurrentDrive(27));
}
