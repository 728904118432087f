/* Tests of the file and folder calls under their C runtime and Windows names. */
#include <errno.h>

#include "os_crt.h"
#include "os_files.h"
#include "os_path.h"
#include "scratch.h"

using namespace ov::os;

class Crt : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // Drive C is rooted at the scratch folder, so every C: path in these tests lands inside
        // it.
        ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    }
};

TEST_F(Crt, FoldersCurrentFolderAndFullNames) {
    EXPECT_EQ(_tmkdir(_T("C:\\Plant")), 0);
    // Names are matched without regard to case, so the second spelling finds the folder already
    // made.
    EXPECT_EQ(_tmkdir(_T("C:\\plant")), -1);
    EXPECT_EQ(errno, EEXIST);
    // Changing folder by any case works, and the drive becomes C, numbered 3 counting A as 1.
    ASSERT_EQ(_tchdir(_T("c:\\PLANT")), 0);
    EXPECT_EQ(_getdrive(), 3);
    TCHAR buf[512];
    ASSERT_NE(_tgetcwd(buf, 512), nullptr);
    // The current folder is reported in the spelling it has on disk, not the spelling given to
    // _tchdir.
    EXPECT_EQ(tstring(buf), tstring(_T("C:\\Plant")));
    TCHAR small[4];
    // Four characters cannot hold "C:\Plant" and its terminator, so the call fails with ERANGE.
    EXPECT_EQ(_tgetcwd(small, 4), nullptr);
    EXPECT_EQ(errno, ERANGE);
    // The relative name is resolved against the current folder and ".." drops "specs"; the file
    // itself need not exist.
    ASSERT_NE(_tfullpath(buf, _T("specs\\..\\pipe.dbf"), 512), nullptr);
    EXPECT_EQ(tstring(buf), tstring(_T("C:\\Plant\\pipe.dbf")));
    EXPECT_EQ(_tfullpath(buf, _T(""), 512), nullptr);
    EXPECT_EQ(_tchdir(_T("C:\\")), 0);
    EXPECT_EQ(_trmdir(_T("C:\\PLANT")), 0);
    // Drive numbers start at 1 for A, so 0 is refused.
    EXPECT_EQ(_chdrive(0), -1);
}

TEST_F(Crt, AttributesRemovalAndRenaming) {
    writeFile("a.txt", "a");
    writeFile("sub/b.txt", "b");
    // Names match regardless of case; a plain file reports the normal attribute and a folder the
    // directory attribute.
    EXPECT_EQ(GetFileAttributes(_T("C:\\A.TXT")), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes(_T("C:\\Sub")), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(_T("C:\\none")), INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(SetFileAttributes(_T("C:\\a.txt"), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(_T("C:\\a.txt")), FILE_ATTRIBUTE_READONLY);
    // A read-only file fails the write check (2) and passes the read check (4).
    EXPECT_EQ(_taccess(_T("C:\\a.txt"), 2), -1);
    EXPECT_EQ(_taccess(_T("C:\\a.txt"), 4), 0);
    // Deletion is refused while the read-only attribute is set.
    EXPECT_FALSE(DeleteFile(_T("C:\\a.txt")));
    ASSERT_TRUE(SetFileAttributes(_T("C:\\a.txt"), FILE_ATTRIBUTE_NORMAL));
    // Renaming onto an existing file fails with EEXIST, the target being found regardless of case.
    EXPECT_EQ(_trename(_T("C:\\a.txt"), _T("C:\\SUB\\B.TXT")), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(_trename(_T("C:\\a.txt"), _T("C:\\sub\\c.txt")), 0);
    EXPECT_EQ(readFile("sub/c.txt"), "a");
    // The first field is the access time and the second the modification time, so modified reads
    // back as 200.
    struct _utimbuf times = {100, 200};
    EXPECT_EQ(_tutime(_T("C:\\sub\\c.txt"), &times), 0);
    FileStatus st;
    ASSERT_TRUE(fileStatus(_T("C:\\sub\\c.txt"), &st));
    EXPECT_EQ(st.modified, 200);
    EXPECT_EQ(_tremove(_T("C:\\sub\\C.TXT")), 0);
    EXPECT_TRUE(DeleteFile(_T("C:\\sub\\b.txt")));
    // The second removal finds nothing and reports ENOENT.
    EXPECT_EQ(_tremove(_T("C:\\sub\\b.txt")), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(Crt, WildcardSearchThroughHandles) {
    writeFile("specs/pipe.dbf", "12345");
    writeFile("specs/elbow.DBF", "");
    struct _tfinddata_t found;
    // The pattern's extension matches "DBF" as well as "dbf" regardless of case.
    intptr_t handle = _tfindfirst(_T("C:\\SPECS\\*.dbf"), &found);
    ASSERT_NE(handle, -1);
    // The matches come back with elbow.DBF before pipe.dbf.
    EXPECT_EQ(tstring(found.name), tstring(_T("elbow.DBF")));
    ASSERT_EQ(_tfindnext(handle, &found), 0);
    EXPECT_EQ(tstring(found.name), tstring(_T("pipe.dbf")));
    EXPECT_EQ(found.size, 5u);
    // A plain file with no attributes set reports attrib 0.
    EXPECT_EQ(found.attrib, 0u);
    EXPECT_EQ(_tfindnext(handle, &found), -1);
    EXPECT_EQ(_findclose(handle), 0);
    // A handle is valid only until its first close; closing it again fails.
    EXPECT_EQ(_findclose(handle), -1);
    // A pattern with no match returns -1 instead of a handle.
    EXPECT_EQ(_tfindfirst(_T("C:\\SPECS\\*.cdx"), &found), -1);
}

TEST_F(Crt, NetworkNamesOfMappedDrives) {
    ASSERT_TRUE(setDriveRoot(_T('N'), scratch));
    TCHAR remote[64];
    DWORD length = 64;
    // A drive with a root but no network name reports not connected.
    EXPECT_EQ(WNetGetConnection(_T("N:"), remote, &length), ERROR_NOT_CONNECTED);
    ASSERT_TRUE(setDriveNetworkName(_T('N'), _T("\\\\server\\plant")));
    // The drive letter is matched regardless of case.
    ASSERT_EQ(WNetGetConnection(_T("n:"), remote, &length), NO_ERROR);
    EXPECT_EQ(tstring(remote), tstring(_T("\\\\server\\plant")));
    length = 4;
    EXPECT_EQ(WNetGetConnection(_T("N:"), remote, &length), ERROR_MORE_DATA);
    // Length 4 is too small; the needed length comes back as 15, the 14 characters of
    // "\\server\plant" plus the terminator.
    EXPECT_EQ(length, 15u);
    // A drive name without its colon is refused as a bad device.
    EXPECT_EQ(WNetGetConnection(_T("N"), remote, &length), ERROR_BAD_DEVICE);
}
