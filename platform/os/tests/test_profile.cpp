/* Tests of the operating system's own ini-file reader. */
#include "os_path.h"
#include "os_profile.h"
#include "scratch.h"

using namespace ov::os;

class Profile : public ScratchTest {};

TEST_F(Profile, ReadsValuesTheWindowsWay) {
    writeFile("win.ini", "; comment\r\n[General]\r\n  Editor =  \"notepad.exe\"  \r\n"
                         "Path=a=b\r\n[Other]\r\nEditor=vi\r\n");
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    TCHAR buf[256];
    struct Case {
        const TCHAR* group;
        const TCHAR* key;
        const TCHAR* value;
    } cases[] = {
        {_T("GENERAL"), _T("editor"), _T("notepad.exe")},
        {_T("general"), _T("path"), _T("a=b")},
        {_T("Other"), _T("Editor"), _T("vi")},
        {_T("Other"), _T("Path"), _T("none")},
        {_T("Missing"), _T("Editor"), _T("none")},
        {NULL, _T("Editor"), _T("none")},
    };
    for (const Case& c : cases) {
        DWORD n = GetPrivateProfileString(c.group, c.key, _T("none"), buf, 256, _T("C:\\WIN.INI"));
        EXPECT_EQ(tstring(buf), tstring(c.value)) << toDisk(c.key);
        EXPECT_EQ(n, _tcslen(c.value));
    }
    EXPECT_EQ(GetPrivateProfileString(_T("General"), _T("Editor"), NULL, buf, 4, _T("C:\\win.ini")),
              3u);
    EXPECT_EQ(tstring(buf), tstring(_T("not")));
    EXPECT_EQ(
        GetPrivateProfileString(_T("General"), _T("Editor"), NULL, buf, 256, _T("C:\\missing.ini")),
        0u);
    EXPECT_EQ(tstring(buf), tstring(_T("")));
}
