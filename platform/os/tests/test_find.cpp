/* Tests of the wildcard folder search. */
#include "os_find.h"
#include "os_path.h"
#include "scratch.h"

using namespace ov::os;

// Adds nothing to ScratchTest: each test builds its files with writeFile under the scratch folder.
class Find : public ScratchTest {};

// The cases show that letter case is ignored ("*.dbf" matches "PIPE.DBF"), that '?' stands for
// exactly one character ("p?pe.*" fails on "ppe.cdx", "plant.?" fails on "plant.12"), and that '*'
// may match dots or nothing at all.
TEST(Wildcard, WindowsMatchingRules) {
    struct Case {
        const TCHAR* pattern;
        const TCHAR* name;
        bool match;
    } cases[] = {
        {_T("*.dbf"), _T("PIPE.DBF"), true},  {_T("*.dbf"), _T("pipe.dbf.bak"), false},
        {_T("*.*"), _T("README"), true},      {_T("p?pe.*"), _T("pipe.cdx"), true},
        {_T("p?pe.*"), _T("ppe.cdx"), false}, {_T("*a*b*c"), _T("xaxbxcxc"), true},
        {_T("*a*b*c"), _T("xaxbxcx"), false}, {_T("*"), _T(".."), true},
        {_T("plant.?"), _T("plant.1"), true}, {_T("plant.?"), _T("plant.12"), false},
    };
    // The message names the pattern and the name, so a failing case can be told apart from the
    // others.
    for (const Case& c : cases)
        EXPECT_EQ(matchWildcard(c.pattern, c.name), c.match)
            << toDisk(c.pattern) << " " << toDisk(c.name);
}

TEST_F(Find, ListsMatchesInCaseBlindOrder) {
    writeFile("Specs/b.dbf", "12");
    writeFile("Specs/A.DBF", "1");
    writeFile("Specs/c.txt", "");
    writeFile("Specs/sub/x.dbf", "");
    ASSERT_TRUE(setDriveRoot(_T('C'), scratch));
    FileSearch search;
    FoundFile f;
    // The folder is given as "SPECS" but resolves to "Specs". The search does not go down into
    // sub/x.dbf, and c.txt fails the pattern.
    ASSERT_TRUE(search.first(_T("C:\\SPECS\\*.dbf"), &f));
    EXPECT_EQ(f.name, tstring(_T("A.DBF")));
    // The size counts bytes: the file holds the one byte "1".
    EXPECT_EQ(f.size, 1);
    ASSERT_TRUE(search.next(&f));
    EXPECT_EQ(f.name, tstring(_T("b.dbf")));
    EXPECT_FALSE(search.next(&f));

    std::vector<tstring> names;
    // Folders get a trailing backslash here, so the expected list shows that "." and ".." come
    // first and count as folders.
    for (bool more = search.first(_T("c:\\specs\\*"), &f); more; more = search.next(&f))
        names.push_back(f.name + (f.folder ? _T("\\") : _T("")));
    std::vector<tstring> expected = {_T(".\\"),   _T("..\\"),  _T("A.DBF"),
                                     _T("b.dbf"), _T("c.txt"), _T("sub\\")};
    EXPECT_EQ(names, expected);

    // A pattern with no match, a missing folder and a name part left empty after the separator
    // each make first return false.
    EXPECT_FALSE(search.first(_T("C:\\specs\\*.cdx"), &f));
    EXPECT_FALSE(search.first(_T("C:\\missing\\*"), &f));
    EXPECT_FALSE(search.first(_T("C:\\specs\\"), &f));
}
