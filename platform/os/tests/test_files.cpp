/* Tests of the file-system operations on Windows path names. */
#include <errno.h>

#include "os_files.h"
#include "os_path.h"
#include "scratch.h"
#include "tchar.h"

using namespace ov::os;

class Files : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // Drive C is rooted at the scratch folder for every test here.
        ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    }
};

TEST_F(Files, StatusAndTimesOfMixedCaseNames) {
    writeFile("plant/pipe.dbf", "12345");
    FileStatus st;
    // The on-disk name is plant/pipe.dbf, found through a name of different case.
    ASSERT_TRUE(fileStatus(_T("C:\\PLANT\\Pipe.DBF"), &st));
    EXPECT_FALSE(st.folder);
    EXPECT_TRUE(st.regular);
    EXPECT_FALSE(st.readOnly);
    EXPECT_EQ(st.size, 5);
    // The access time comes first and the modification time second.
    ASSERT_TRUE(setFileTimes(_T("c:\\plant\\PIPE.dbf"), 1000000000, 1234567890));
    ASSERT_TRUE(fileStatus(_T("C:\\plant\\pipe.dbf"), &st));
    EXPECT_EQ(st.modified, 1234567890);
    EXPECT_EQ(st.accessed, 1000000000);
    ASSERT_TRUE(fileStatus(_T("C:\\Plant"), &st));
    EXPECT_TRUE(st.folder);
    EXPECT_FALSE(st.regular);
    EXPECT_FALSE(fileStatus(_T("C:\\plant\\none.dbf"), &st));
    // A missing file fails the status and sets errno to ENOENT.
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(Files, ReadOnlyFilesRefuseWritingAndRemoval) {
    writeFile("ro.txt", "keep");
    // Setting read-only through an upper-case name affects the file on disk.
    ASSERT_TRUE(setReadOnly(_T("C:\\RO.TXT"), true));
    FileStatus st;
    ASSERT_TRUE(fileStatus(_T("C:\\ro.txt"), &st));
    EXPECT_TRUE(st.readOnly);
    EXPECT_TRUE(fileAccess(_T("C:\\ro.txt"), accessRead));
    EXPECT_FALSE(fileAccess(_T("C:\\ro.txt"), accessReadWrite));
    // Opening for append fails with EACCES while the file is read-only.
    EXPECT_EQ(_tfopen(_T("C:\\ro.txt"), _T("a")), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_FALSE(removeFile(_T("C:\\ro.txt")));
    EXPECT_EQ(errno, EACCES);
    ASSERT_TRUE(setReadOnly(_T("C:\\ro.txt"), false));
    EXPECT_TRUE(fileAccess(_T("C:\\ro.txt"), accessWrite));
    EXPECT_TRUE(removeFile(_T("C:\\Ro.Txt")));
    // The native lowercase name is gone, so the removal reached the file itself.
    EXPECT_FALSE(existsNative("ro.txt"));
    EXPECT_FALSE(fileAccess(_T("C:\\ro.txt"), accessExists));
    // The mode 1 is refused, with errno EINVAL.
    EXPECT_FALSE(fileAccess(_T("C:\\"), 1));
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(Files, RenameReplacesOnlyWhenAsked) {
    writeFile("a.txt", "new");
    writeFile("b.txt", "old");
    // Without replacing, an existing target fails with EEXIST and keeps its text.
    EXPECT_FALSE(renamePath(_T("C:\\A.TXT"), _T("C:\\B.TXT"), false));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readFile("b.txt"), "old");
    // With replacing, the target takes the source's text and the source name is gone.
    EXPECT_TRUE(renamePath(_T("C:\\A.TXT"), _T("C:\\B.TXT"), true));
    EXPECT_EQ(readFile("b.txt"), "new");
    EXPECT_FALSE(existsNative("a.txt"));
    /* a missing source changes nothing */
    EXPECT_FALSE(renamePath(_T("C:\\a.txt"), _T("C:\\b.txt"), true));
    EXPECT_EQ(readFile("b.txt"), "new");
    /* a change of case only renames the file to the new spelling */
    EXPECT_TRUE(renamePath(_T("C:\\b.txt"), _T("C:\\B.txt"), false));
    EXPECT_TRUE(existsNative("B.txt"));
    EXPECT_FALSE(existsNative("b.txt"));
}

TEST_F(Files, FoldersAreMadeAndRemovedOneAtATime) {
    EXPECT_TRUE(makeFolder(_T("C:\\Plant")));
    // Folder names match regardless of case, so this one already exists.
    EXPECT_FALSE(makeFolder(_T("C:\\PLANT")));
    EXPECT_EQ(errno, EEXIST);
    // Only one level is made; a missing parent makes the call fail.
    EXPECT_FALSE(makeFolder(_T("C:\\missing\\sub")));
    // The new folder goes inside the existing one in its on-disk spelling "Plant".
    EXPECT_TRUE(makeFolder(_T("C:\\plant\\Specs")));
    EXPECT_TRUE(existsNative("Plant/Specs"));
    // A folder that still holds Specs cannot be removed.
    EXPECT_FALSE(removeFolder(_T("C:\\plant")));
    EXPECT_FALSE(removeFile(_T("C:\\plant")));
    // removeFile refuses a folder with EISDIR.
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(removeFolder(_T("C:\\PLANT\\SPECS")));
    // Once Specs is gone the emptied folder can be removed.
    EXPECT_TRUE(removeFolder(_T("C:\\plant")));
    EXPECT_FALSE(existsNative("Plant"));
}
