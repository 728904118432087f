/* Tests of the operating system's own ini-file calls. */
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "os_path.h"
#include "os_profile.h"
#include "os_system.h"
#include "ovhost_run.h"
#include "scratch.h"

using namespace ov::os;

class Profile : public ScratchTest {};

// Group and key names match without regard to case. Spaces around the key and value are dropped,
// as are the double quotes around a value. Only the first '=' splits a line, so "Path=a=b" gives
// "a=b". A key absent from its group, an absent group and a NULL group all give the default.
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
        // The file was written as win.ini but is named WIN.INI here, so the file name also matches
        // without regard to case. n counts the characters copied without the ending NUL: 11 for
        // notepad.exe.
        DWORD n = GetPrivateProfileString(c.group, c.key, _T("none"), buf, 256, _T("C:\\WIN.INI"));
        EXPECT_EQ(tstring(buf), tstring(c.value)) << toDisk(c.key);
        EXPECT_EQ(n, _tcslen(c.value));
    }
    // With room for 4 characters the value is cut to 3 and ended, giving "not" and a result of
    // size - 1.
    EXPECT_EQ(GetPrivateProfileString(_T("General"), _T("Editor"), NULL, buf, 4, _T("C:\\win.ini")),
              3u);
    EXPECT_EQ(tstring(buf), tstring(_T("not")));
    // A missing file with a NULL default returns 0 and still writes an empty text into buf, which
    // held "not" before.
    EXPECT_EQ(
        GetPrivateProfileString(_T("General"), _T("Editor"), NULL, buf, 256, _T("C:\\missing.ini")),
        0u);
    EXPECT_EQ(tstring(buf), tstring(_T("")));
}

/* The texts of a list ended by an empty one, at most size characters. */
static std::vector<tstring> listOf(const TCHAR* p, size_t size) {
    std::vector<tstring> texts;
    // The walk starts no text at or beyond p + size and stops at the first empty text, which ends
    // the list. Each step passes one text and its NUL.
    for (const TCHAR* end = p + size; p < end && *p; p += _tcslen(p) + 1)
        texts.push_back(p);
    return texts;
}

/* What Python's configparser reads from a native file: "group|key|value" lines. */
static std::string readByConfigParser(const std::string& nativeFile) {
    int status = -1;
    // interpolation=None takes '%' in values literally, and optionxform = str keeps each key's
    // case instead of lowering it. The file is read as UTF-8, and each item prints on its own line
    // as group|key|value.
    const std::string output =
        ovtest::outputOf("/usr/bin/python3",
                         {"-c",
                          "import configparser,sys\n"
                          "c = configparser.ConfigParser(interpolation=None)\n"
                          "c.optionxform = str\n"
                          "c.read(sys.argv[1], encoding=\"utf-8\")\n"
                          "for s in c.sections():\n"
                          "    for k, v in c.items(s):\n"
                          "        print(s + \"|\" + k + \"|\" + v)",
                          nativeFile},
                         &status);
    // On a nonzero exit the output comes back behind a marker, so the comparison fails and shows
    // what python3 printed.
    return status == 0 ? output : "python3 failed: " + output;
}

TEST_F(Profile, SectionsWrittenHereAreReadByConfigParser) {
    // The profile calls treat [GENERAL] and [general] as one group, and "; note" sits inside the
    // first of them.
    writeFile("plant.ini", "; product settings\n[GENERAL]\nOLD=1\n; note\n[Paths]\nBin = C:\\bin\n"
                           "[general]\nDUP=2\n");
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    const TCHAR* file = _T("C:\\plant.ini");
    // The lines are NUL-ended texts, ended by an empty one. They replace the whole body of the
    // first matching group, "; note" included. The heading keeps its own case, the later [general]
    // group is removed, and "UseSetLocale = 1" is written with its spaces.
    ASSERT_TRUE(WritePrivateProfileSection(_T("General"),
                                           _T("APPLICATIONS=Iso,3D\0UseSetLocale = 1\0"), file));
    ASSERT_TRUE(
        WritePrivateProfileSection(_T("MfcFont"), _T("FaceName=Ari\u00e1l\0Height=-11\0"), file));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    /* The other lines stay as they were; the group that appeared twice is now one. */
    EXPECT_EQ(readFile("plant.ini"),
              "; product settings\n[GENERAL]\nAPPLICATIONS=Iso,3D\nUseSetLocale = 1\n[Paths]\n"
              "Bin = C:\\bin\n[MfcFont]\nFaceName=Ari\xc3\xa1l\nHeight=-11\n");
    // A standard ini reader must see exactly the groups and keys written here.
    EXPECT_EQ(readByConfigParser(scratch + "/plant.ini"),
              "GENERAL|APPLICATIONS|Iso,3D\nGENERAL|UseSetLocale|1\nPaths|Bin|C:\\bin\n"
              "MfcFont|FaceName|Ari\xc3\xa1l\nMfcFont|Height|-11\n");

    /* A new file in CR LF keeps its line breaks. */
    writeFile("dos.ini", "[A]\r\nx=1\r\n");
    // Drive C: still maps to the scratch folder. The added group takes the CR LF line ends of the
    // file it joins.
    ASSERT_TRUE(WritePrivateProfileSection(_T("B"), _T("y=2\0"), _T("C:\\dos.ini")));
    EXPECT_EQ(readFile("dos.ini"), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    /* A byte order mark in front hides no group, and stays in front. */
    writeFile("bom.ini", "\xEF\xBB\xBF[A]\r\nx=1\r\n");
    TCHAR value[8];
    // A result of 1, the length of "1", shows that [A] is found behind the mark.
    EXPECT_EQ(GetPrivateProfileString(_T("A"), _T("x"), NULL, value, 8, _T("C:\\bom.ini")), 1u);
    ASSERT_TRUE(WritePrivateProfileSection(_T("A"), _T("x=2\0"), _T("C:\\bom.ini")));
    EXPECT_EQ(readFile("bom.ini"), "\xEF\xBB\xBF[A]\r\nx=2\r\n");
    // An empty list writes just the heading, and a newly made file gets LF line ends.
    ASSERT_TRUE(WritePrivateProfileSection(_T("New"), _T("\0"), _T("C:\\made.ini")));
    EXPECT_EQ(readFile("made.ini"), "[New]\n");
}

TEST_F(Profile, SectionsAreReadAndCutTheWindowsWay) {
    // The spaced line, the comment, the blank line, the empty [Second] and the later [first] with
    // a bare key k3 test trimming, skipping and merging.
    writeFile("s.ini", "[First]\n  key one = value  \n; comment\n\nk2=v2\n[Second]\n[first]\nk3\n");
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    const TCHAR* file = _T("C:\\s.ini");
    // The buffer holds one character more than the largest size used; that last character stays a
    // '#' guard the calls must never write.
    TCHAR buf[65];
    // Names are First\0Second\0, 6 + 7 = 13. FIRST merges the later [first]: 16 + 6 + 3 = 25. With
    // size 20 the list is cut after "k2" to 18 = size - 2. With size 12 only "Seco" fits, giving
    // 10 = size - 2. Size 14 just holds the 13 characters plus the list's end. Size 1 holds only
    // that end.
    struct Case {
        const TCHAR* group; /* NULL: the section names */
        DWORD size;
        DWORD result;
        std::vector<tstring> list;
    } cases[] = {
        {NULL, 64, 13, {_T("First"), _T("Second")}},
        {_T("FIRST"), 64, 25, {_T("key one = value"), _T("k2=v2"), _T("k3")}},
        {_T("first"), 20, 18, {_T("key one = value"), _T("k2")}}, /* cut: size - 2 */
        {NULL, 14, 13, {_T("First"), _T("Second")}},              /* just fits */
        {NULL, 12, 10, {_T("First"), _T("Seco")}},
        {_T("Second"), 64, 0, {}},
        {_T("Missing"), 64, 0, {}},
        {_T("First"), 1, 0, {}},
    };
    for (const Case& c : cases) {
        // The '#' fill makes every character the call did not write visible to the checks below.
        std::fill(buf, buf + 65, _T('#'));
        DWORD n = c.group ? GetPrivateProfileSection(c.group, buf, c.size, file)
                          : GetPrivateProfileSectionNames(buf, c.size, file);
        EXPECT_EQ(n, c.result) << c.size;
        EXPECT_EQ(listOf(buf, c.size), c.list) << c.size;
        if (c.size >= 2) { /* the list is always ended */
            EXPECT_EQ(buf[n], 0) << c.size;
            // For a list with texts this repeats the buf[n] check; an empty list must be written
            // as two NULs, so buf[1] is checked.
            EXPECT_EQ(buf[c.list.empty() ? 1 : n], 0) << c.size;
        }
        EXPECT_EQ(buf[c.size], _T('#')) << c.size; /* nothing beyond the buffer */
    }
    // A missing file gives an empty list and a result of 0.
    EXPECT_EQ(GetPrivateProfileSectionNames(buf, 64, _T("C:\\missing.ini")), 0u);
}

// Each refused call returns FALSE with its own last error and leaves r.ini byte for byte as it
// was. The cases are: a line holding a line break, a line that is a bracketed heading after
// spaces, a group name holding ']' and a line break, an empty or NULL group, and a file in a
// folder that does not exist.
TEST_F(Profile, RefusedSectionWritesLeaveTheFileAsItWas) {
    const std::string before = "[A]\nx=1\n";
    writeFile("r.ini", before);
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    const TCHAR* file = _T("C:\\r.ini");
    struct Case {
        const TCHAR* group;
        const TCHAR* lines;
        const TCHAR* file;
        DWORD error;
    } cases[] = {
        {_T("A"), _T("x=1\n[Evil]\0"), file, ERROR_INVALID_PARAMETER},
        {_T("A"), _T(" [Evil]\0"), file, ERROR_INVALID_PARAMETER},
        {_T("A]\n[B"), _T("x=2\0"), file, ERROR_INVALID_PARAMETER},
        {_T(""), _T("x=2\0"), file, ERROR_INVALID_PARAMETER},
        {NULL, _T("x=2\0"), file, ERROR_INVALID_PARAMETER},
        {_T("A"), _T("x=2\0"), _T("C:\\missing\\r.ini"), ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WritePrivateProfileSection(c.group, c.lines, c.file));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(readFile("r.ini"), before);
    }
    // A read-only file is refused with ERROR_ACCESS_DENIED; write permission is given back
    // afterwards.
    chmod((scratch + "/r.ini").c_str(), 0444);
    EXPECT_FALSE(WritePrivateProfileSection(_T("A"), _T("x=2\0"), file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(readFile("r.ini"), before);
    chmod((scratch + "/r.ini").c_str(), 0644);
    // The refused write into C:\missing\r.ini made no folder.
    EXPECT_FALSE(existsNative("missing"));
}
