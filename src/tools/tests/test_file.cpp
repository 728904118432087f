/* Tests of files, folders and file names, on the real file system in a scratch folder
 * reached as drive X:. */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "os_files.h"
#include "alloc_fault.h"
#include "os_text.h"
#include "ov_env.h"
#include "ov_file.h"
#include "ovhost_run.h"
#include "server_fixture.h"

namespace fs = std::filesystem;
using ov::os::tstring;

// Collects every string of the list in order and then destroys the list, so a list passed here
// must not be used afterwards.
static std::vector<tstring> texts(ov_StrList* list) {
    std::vector<tstring> result;
    for (int more = ov_StrList_start(list); more; more = ov_StrList_next(list))
        result.push_back(ov_StrList_getCurr(list));
    ov_StrList_destroy(list);
    return result;
}

/* ---- names ---- */

TEST(FileName, EditingInPlace) {
    // Each case names the editor to run; ext is used only by the extension editors and is NULL for
    // the others.
    enum Op { fixDir, addExt, modExtKeep, modExtReplace, rmvExt, rmvPath };
    struct Case {
        Op op;
        const TCHAR* in;
        const TCHAR* ext;
        const TCHAR* out;
    } cases[] = {
        {fixDir, _T("c:\\plant"), NULL, _T("c:\\plant\\")},
        {fixDir, _T("c:\\plant\\"), NULL, _T("c:\\plant\\")},
        {fixDir, _T(""), NULL, _T("")},
        {addExt, _T("c:\\x.y\\file"), _T("txt"), _T("c:\\x.y\\file.txt")},
        {addExt, _T("plant.dbf"), _T("1"), _T("plant.1")},
        {modExtKeep, _T("pipe.dbf"), _T("cdx"), _T("pipe.dbf")},
        {modExtKeep, _T("c:\\a.b\\pipe"), _T("cdx"), _T("c:\\a.b\\pipe.cdx")},
        {modExtReplace, _T("pipe.dbf"), _T("cdx"), _T("pipe.cdx")},
        {modExtReplace, _T("pipe.dbf"), _T(""), _T("pipe")},
        {rmvExt, _T(".profile"), NULL, _T("")},
        {rmvExt, _T("c:\\a.b\\c"), NULL, _T("c:\\a.b\\c")},
        {rmvExt, _T("c:\\a.b\\c.d.e"), NULL, _T("c:\\a.b\\c.d")},
        {rmvPath, _T("C:\\Plant\\Specs\\pipe.dbf"), NULL, _T("pipe.dbf")},
        {rmvPath, _T("c:pipe.dbf"), NULL, _T("pipe.dbf")},
        {rmvPath, _T("C:\\Plant\\"), NULL, _T("")},
    };
    for (const Case& c : cases) {
        TCHAR buf[64];
        // The editors change the name in place, so each literal is first copied into a writable
        // 64-character buffer that is long enough for every case.
        _tcscpy(buf, c.in);
        switch (c.op) {
        case fixDir:
            ov_Fname_fixDir(buf);
            break;
        case addExt:
            // addExt replaces an existing extension and returns 0, so "plant.dbf" with "1" gives
            // "plant.1". A dot in a folder name, as in "x.y", is not taken for an extension.
            EXPECT_EQ(ov_Fname_addExt(buf, c.ext), 0);
            break;
        case modExtKeep:
            // With 0, modExt keeps an extension the name already has and adds one only when it has
            // none. It returns 1 in both cases.
            EXPECT_EQ(ov_Fname_modExt(buf, c.ext, 0), 1);
            break;
        case modExtReplace:
            // With 1, modExt replaces the extension, and an empty one removes the dot as well:
            // "pipe.dbf" becomes "pipe".
            EXPECT_EQ(ov_Fname_modExt(buf, c.ext, 1), 1);
            break;
        case rmvExt:
            // Only the last extension goes ("c.d.e" becomes "c.d"), and a name that is all
            // extension, like ".profile", becomes empty.
            EXPECT_EQ(ov_Fname_rmvExt(buf), 0);
            break;
        case rmvPath:
            // Only the part after the last backslash or drive colon is kept, so a name ending in a
            // backslash becomes empty.
            EXPECT_EQ(ov_Fname_rmvPath(buf), 0);
            break;
        }
        EXPECT_EQ(tstring(buf), c.out) << ov::os::toDisk(c.in);
    }
    // NULL is accepted and both calls give 0; for modExt this differs from the 1 that a successful
    // edit gives.
    EXPECT_EQ(ov_Fname_modExt(NULL, _T("x"), 1), 0);
    EXPECT_EQ(ov_Fname_rmvPath(NULL), 0);
}

TEST(FileName, ComponentsAndBuilding) {
    TCHAR out[128];
    // extractExt returns the length of the extension it writes: 3 for "dbf", or 0 when there is
    // none.
    EXPECT_EQ(ov_Fname_extractExt(_T("c:\\a.b\\pipe.dbf"), out), 3);
    EXPECT_EQ(tstring(out), _T("dbf"));
    EXPECT_EQ(ov_Fname_extractExt(_T("c:\\a.b\\pipe"), out), 0);
    // extractPath returns the length of the folder part it writes, trailing backslash included:
    // "c:\plant\" is 9 characters, and "c:" on its own is 2.
    EXPECT_EQ(ov_Fname_extractPath(_T("c:\\plant\\pipe.dbf"), out), 9);
    EXPECT_EQ(tstring(out), _T("c:\\plant\\"));
    EXPECT_EQ(ov_Fname_extractPath(_T("c:pipe.dbf"), out), 2);
    EXPECT_EQ(ov_Fname_extractPath(_T("pipe.dbf"), out), 0);
    EXPECT_EQ(tstring(out), _T(""));
    // build adds a colon, a backslash and a dot only where a part lacks them, so "c"/"plant"/"dbf"
    // and "c:"/"plant\"/".dbf" give the same name. No backslash follows the colon, so the result
    // is drive-relative.
    EXPECT_EQ(tstring(ov_Fname_build(out, _T("c"), _T("plant"), _T("pipe"), _T("dbf"))),
              _T("c:plant\\pipe.dbf"));
    EXPECT_EQ(tstring(ov_Fname_build(out, _T("c:"), _T("plant\\"), _T("pipe"), _T(".dbf"))),
              _T("c:plant\\pipe.dbf"));
    // NULL or empty parts are left out of the built name.
    EXPECT_EQ(tstring(ov_Fname_build(out, NULL, _T(""), _T("pipe"), NULL)), _T("pipe"));
}

TEST(FileName, Abbreviate) {
    // This path is 43 characters, so any maxLen of 43 or more returns it whole. For 30, leading
    // folders after the drive are replaced by "..." until the name fits:
    // "c:\...\specs\pipe\table.dbf" is 27 characters, but keeping "plant" would make 33.
    const TCHAR* path = _T("c:\\program files\\plant\\specs\\pipe\\table.dbf");
    struct Case {
        const TCHAR* path;
        int maxLen;
        const TCHAR* out;
    } cases[] = {
        {path, 30, _T("c:\\...\\specs\\pipe\\table.dbf")},
        {path, 44, path},
        {path, 16, _T("c:\\...\\table.dbf")}, /* exactly the first candidate */
        {path, 14, _T("...\\table.dbf")},
        {path, 10, _T("table.dbf")},
        {path, 5, _T("table")},
        {_T("  c:\\plant  "), 20, _T("c:\\plant")},
        {_T("averyverylongname"), 5, _T("avery")},
        {_T("\\\\server\\share\\a\\b\\c\\file.txt"), 27, _T("\\\\server\\...\\a\\b\\c\\file.txt")},
        {path, 513, _T("")},
    };
    // The limit is streamed into the message so a failing case shows which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(tstring(ov_Fname_abbreviate(c.path, c.maxLen)), c.out) << c.maxLen;
    // A NULL path gives an empty string, as does a limit of 513, rather than a null pointer.
    EXPECT_EQ(tstring(ov_Fname_abbreviate(NULL, 10)), _T(""));
}

TEST(FileName, RelativeNames) {
    struct Case {
        const TCHAR* base;
        const TCHAR* path;
        const TCHAR* out;
    } cases[] = {
        {_T("c:\\plant\\specs"), _T("c:\\plant\\specs\\pipe.dbf"), _T("pipe.dbf")},
        {_T("c:\\plant\\specs\\"), _T("c:\\plant\\specs\\pipe.dbf"), _T("pipe.dbf")},
        {_T("c:\\plant\\specs"), _T("c:\\plant\\data\\a.dbf"), _T("..\\data\\a.dbf")},
        {_T("c:\\ab\\cd"), _T("c:\\abx\\y"), _T("..\\..\\abx\\y")},
        {_T("c:\\plant\\specs\\pipe"), _T("c:\\plant"), _T("..\\..\\..\\plant")},
        {_T("c:\\plant"), _T("d:\\plant\\a.dbf"), _T("d:\\plant\\a.dbf")},
    };
    for (const Case& c : cases) {
        // A trailing backslash on the base is ignored. Whole folder names are compared, so "ab" is
        // no prefix of "abx" and two ".." steps are needed. A path on another drive comes back
        // unchanged.
        const TCHAR* result = ov_File_getRelativeFilename(c.base, c.path);
        ASSERT_NE(result, nullptr) << ov::os::toDisk(c.path);
        EXPECT_EQ(tstring(result), c.out) << ov::os::toDisk(c.path);
    }
    // A root folder as the base gives no result, and neither does a path longer than 512
    // characters.
    EXPECT_EQ(ov_File_getRelativeFilename(_T("c:\\"), _T("c:\\plant")), nullptr);
    tstring tooLong(513, _T('a'));
    EXPECT_EQ(ov_File_getRelativeFilename(_T("c:\\plant"), tooLong.c_str()), nullptr);
    /* 170 levels up do not fit in 512 characters */
    tstring deep = _T("c:\\x");
    // Each step up costs three characters, so 170 steps plus the 300-character file name cannot
    // fit within 512.
    for (int i = 0; i < 170; i++)
        deep += _T("\\a");
    tstring file = _T("c:\\y\\") + tstring(300, _T('f'));
    EXPECT_EQ(ov_File_getRelativeFilename(deep.c_str(), file.c_str()), nullptr);
}

// Uses ServerTest's scratch folder, reached as X:. writeFile, readFile and existsNative take paths
// relative to that folder.
class Files : public ServerTest {};

TEST_F(Files, FullNetworkAndTemporaryNames) {
    ASSERT_TRUE(ov::os::setCurrentFolder(_T("X:\\")));
    // ".." is resolved against the current folder X:\, which is set on the line above.
    EXPECT_EQ(tstring(ov_Fname_fullPath(_T("plant\\..\\pipe.dbf"))), _T("X:\\pipe.dbf"));
    ASSERT_TRUE(ov::os::setDriveNetworkName(_T('X'), _T("\\\\srv\\plant")));
    EXPECT_EQ(tstring(ov_File_getUNCPathName(_T("x:\\specs\\a.dbf"))),
              _T("\\\\srv\\plant\\specs\\a.dbf"));
    // Only drive X is given a network name, so other drives, relative names and NULL come back as
    // given, NULL as an empty string.
    EXPECT_EQ(tstring(ov_File_getUNCPathName(_T("y:\\specs\\a.dbf"))), _T("y:\\specs\\a.dbf"));
    EXPECT_EQ(tstring(ov_File_getUNCPathName(_T("specs\\a.dbf"))), _T("specs\\a.dbf"));
    EXPECT_EQ(tstring(ov_File_getUNCPathName(NULL)), _T(""));

    /* each temporary name is a file made for its caller alone */
    std::vector<tstring> names;
    // Twenty names are made. Each is 8 characters, starts "ov_" and already exists on disk when
    // returned.
    for (int i = 0; i < 20; i++) {
        const TCHAR* name = ov_Fname_createTemp();
        ASSERT_NE(name, nullptr);
        ASSERT_EQ(_tcslen(name), 8u);
        EXPECT_EQ(tstring(name).substr(0, 3), _T("ov_"));
        EXPECT_TRUE(existsNative(ov::os::toDisk(name)));
        names.push_back(name);
    }
    // std::unique only finds neighbours, so sorting first makes any duplicate name adjacent.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST_F(Files, CopyMoveAppendDelete) {
    writeFile("a.txt", "alpha");
    writeFile("b.txt", "beta");
    ov::os::FileStatus status;
    // The source's time is set so the check below can show that the copy keeps it.
    ASSERT_EQ(ov_File_setTime(_T("x:\\a.txt"), 1000000000), 0);

    // Names are matched without regard to case and "sub\.." is resolved, so this copies a.txt to
    // X:\c.txt. 0 is success; copy and append give 1 on failure.
    EXPECT_EQ(ov_File_copy(_T("X:\\A.TXT"), _T("x:\\sub\\..\\c.txt")), 0);
    EXPECT_EQ(readFile("c.txt"), "alpha");
    ASSERT_TRUE(ov::os::fileStatus(_T("x:\\c.txt"), &status));
    EXPECT_EQ(status.modified, 1000000000);
    ASSERT_TRUE(ov::os::setCurrentFolder(_T("X:\\")));
    EXPECT_EQ(ov_File_copy(_T("x:\\a.txt"), _T("A.txt")), 1); /* onto itself */
    EXPECT_EQ(readFile("a.txt"), "alpha");
    EXPECT_EQ(ov_File_copy(_T("x:\\none.txt"), _T("x:\\d.txt")), 1);
    EXPECT_FALSE(existsNative("d.txt"));

    // The second file's content is added to the end of the first.
    EXPECT_EQ(ov_File_append(_T("x:\\a.txt"), _T("x:\\b.txt")), 0);
    EXPECT_EQ(readFile("a.txt"), "alphabeta");
    EXPECT_EQ(ov_File_append(_T("x:\\a.txt"), _T("x:\\none.txt")), 1);

    /* a move replaces its target; a failed one leaves the target alone */
    EXPECT_EQ(ov_File_move(_T("x:\\b.txt"), _T("x:\\c.txt")), 0);
    // Unlike copy and append, a failed move gives -1.
    EXPECT_EQ(readFile("c.txt"), "beta");
    EXPECT_FALSE(existsNative("b.txt"));
    EXPECT_EQ(ov_File_move(_T("x:\\b.txt"), _T("x:\\c.txt")), -1);
    EXPECT_EQ(readFile("c.txt"), "beta");

    // deleteSingle gives 1 when it deleted the file and 0 when there was none.
    EXPECT_EQ(ov_File_deleteSingle(_T("x:\\c.txt")), 1);
    EXPECT_EQ(ov_File_deleteSingle(_T("x:\\c.txt")), 0);
}

TEST_F(Files, DeleteByPatternAndByList) {
    for (const char* name : {"p/a.tmp", "p/b.TMP", "p/keep.txt", "p/dir.tmp/x"})
        writeFile(name, "x");
    // The pattern matches without regard to case, so "b.TMP" goes too. The folder "dir.tmp"
    // matches but is not removed, and the result counts the 2 files deleted.
    EXPECT_EQ(ov_File_delete(_T("x:\\p\\*.tmp"), 0), 2); /* the folder stays */
    EXPECT_TRUE(existsNative("p/dir.tmp/x"));
    EXPECT_TRUE(existsNative("p/keep.txt"));
    // With flag 1 the file is a list of names, one per line. The blank line and the missing file
    // are skipped and not counted.
    writeFile("list.txt", "x:\\p\\keep.txt\n\nx:\\p\\none\nx:\\p\\dir.tmp\\x");
    EXPECT_EQ(ov_File_delete(_T("x:\\list.txt"), 1), 2); /* the last line has no line feed */
    EXPECT_FALSE(existsNative("p/keep.txt"));
    EXPECT_FALSE(existsNative("p/dir.tmp/x"));
    EXPECT_EQ(ov_File_delete(_T("x:\\none.txt"), 1), 0);
}

TEST_F(Files, CreateWithAndWithoutServer) {
    writeFile("known.txt", "data");
    // An existing file also gives 1, and a file in a missing folder gives 0.
    EXPECT_EQ(ov_File_create(_T("x:\\known.txt")), 1);
    EXPECT_EQ(ov_File_create(_T("x:\\new.txt")), 1);
    EXPECT_TRUE(existsNative("new.txt"));
    EXPECT_EQ(ov_File_create(_T("x:\\no\\such\\folder.txt")), 0);
    withServer(false); /* every file counts as missing, but none is emptied */
    EXPECT_EQ(ov_File_exists(_T("x:\\known.txt")), 0);
    EXPECT_EQ(ov_File_create(_T("x:\\known.txt")), 1);
    // Without the server, exists reports 0, yet create still gives 1 and keeps the content.
    EXPECT_EQ(readFile("known.txt"), "data");
}

TEST_F(Files, AccessAndTimes) {
    writeFile("a.txt", "a");
    writeFile("b.txt", "b");
    EXPECT_EQ(ov_File_hasAccess(_T("x:\\a.txt"), 6), 1);
    EXPECT_EQ(ov_File_hasAccess(_T("x:\\none.txt"), 0), 0);
    EXPECT_EQ(ov_File_hasAccess(_T("x:\\a.txt"), 1), 0);
    EXPECT_EQ(ov_File_hasAccess(_T(""), 0), 0);
    // The read-only flag also makes a later move onto this file fail with -1.
    EXPECT_EQ(ov_File_setReadOnlyAccess(_T("x:\\a.txt")), 1);
    EXPECT_EQ(ov_File_isWriteEnabled(_T("x:\\a.txt")), 0);
    EXPECT_EQ(ov_File_move(_T("x:\\b.txt"), _T("x:\\a.txt")), -1); /* read-only stays */
    EXPECT_EQ(ov_File_setReadWriteAccess(_T("x:\\a.txt")), 1);
    EXPECT_EQ(ov_File_isWriteEnabled(_T("x:\\a.txt")), 1);
    EXPECT_EQ(ov_File_setReadOnlyAccess(NULL), 0);
    EXPECT_EQ(ov_File_setReadWriteAccess(_T("x:\\none.txt")), 0);

    time_t t = 0;
    ASSERT_EQ(ov_File_setTime(_T("x:\\a.txt"), 2000000000), 0);
    ASSERT_EQ(ov_File_setTime(_T("x:\\b.txt"), 1000000000), 0);
    EXPECT_EQ(ov_File_getTime(_T("x:\\a.txt"), &t), 0);
    EXPECT_EQ(t, 2000000000);
    // getTime gives 0 on success and 1 for a missing file, while setTime gives -1 for one.
    EXPECT_EQ(ov_File_getTime(_T("x:\\none.txt"), &t), 1);
    EXPECT_EQ(ov_File_setTime(_T("x:\\none.txt"), 5), -1);
    // cmpTime gives 1 when the first file is newer. A missing file counts as older than any
    // existing one, whichever side it is on.
    EXPECT_EQ(ov_File_cmpTime(_T("x:\\a.txt"), _T("x:\\b.txt")), 1);
    EXPECT_EQ(ov_File_cmpTime(_T("x:\\b.txt"), _T("x:\\a.txt")), -1);
    EXPECT_EQ(ov_File_cmpTime(_T("x:\\a.txt"), _T("x:\\a.txt")), 0);
    EXPECT_EQ(ov_File_cmpTime(_T("x:\\none.txt"), _T("x:\\a.txt")), -1);
    EXPECT_EQ(ov_File_cmpTime(_T("x:\\a.txt"), _T("x:\\none.txt")), 1);

    FILE* f = _tfopen(_T("x:\\a.txt"), _T("rb"));
    ASSERT_NE(f, nullptr);
    // The length is that of an open stream; a NULL stream gives -1.
    EXPECT_EQ(ov_File_length(f), 1);
    fclose(f);
    EXPECT_EQ(ov_File_length(NULL), -1);
}

TEST_F(Files, ReadingLines) {
    writeFile("tab.txt", "a\tb\nc");
    // readFile turns a tab into a space, drops line ends and "\r", skips empty lines and keeps a
    // last line that has no line feed.
    EXPECT_EQ(texts(ov_File_readFile(_T("x:\\tab.txt"))),
              (std::vector<tstring>{_T("a b"), _T("c")}));
    writeFile("lines.txt", "one\r\n\ntwo\n\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(texts(ov_File_readFile(_T("x:\\lines.txt"))),
              (std::vector<tstring>{_T("one"), _T("two"), ov::os::fromDisk("\xc3\xa9t\xc3\xa9")}));
    // readFileExactly keeps line feeds and empty lines.
    EXPECT_EQ(texts(ov_File_readFileExactly(_T("x:\\lines.txt"))),
              (std::vector<tstring>{_T("one\n"), _T("\n"), _T("two\n"),
                                    ov::os::fromDisk("\xc3\xa9t\xc3\xa9")}));
    writeFile("long.txt", std::string(600, 'x') + "\ny\n");
    std::vector<tstring> pieces = texts(ov_File_readFileExactly(_T("x:\\long.txt")));
    // A line longer than 512 characters is split: 600 'x' give a 512-character piece, then 88
    // characters plus the line feed.
    EXPECT_EQ(pieces, (std::vector<tstring>{tstring(512, _T('x')), tstring(88, _T('x')) + _T("\n"),
                                            _T("y\n")}));
    writeFile("empty.txt", "");
    // An empty or missing file gives nullptr rather than an empty list.
    EXPECT_EQ(ov_File_readFile(_T("x:\\empty.txt")), nullptr);
    EXPECT_EQ(ov_File_readFileExactly(_T("x:\\empty.txt")), nullptr);
    EXPECT_EQ(ov_File_readFile(_T("x:\\none.txt")), nullptr);

    /* a long line is cut and its rest skipped */
    FILE* f = _tfopen(_T("x:\\long.txt"), _T("r"));
    ASSERT_NE(f, nullptr);
    // The buffer holds 10 characters plus the terminator.
    TCHAR buf[11];
    EXPECT_EQ(ov_File_readLine(f, buf, 10), 1);
    EXPECT_EQ(tstring(buf), tstring(10, _T('x')));
    // The first call kept 10 'x' and skipped the other 590 and the line feed, so the second call
    // reads "y". At the end of the file the result is 0.
    EXPECT_EQ(ov_File_readLine(f, buf, 10), 1);
    EXPECT_EQ(tstring(buf), _T("y"));
    EXPECT_EQ(ov_File_readLine(f, buf, 10), 0);
    fclose(f);
}

TEST_F(Files, SliceAndMend) {
    writeFile("plant.dbf", "0123456789");
    // Ten bytes in pieces of 5 make plant.1 and plant.2, plus an empty plant.3 that the count of 3
    // includes.
    EXPECT_EQ(ov_File_slice(_T("x:\\plant.dbf"), 5), 3);
    EXPECT_EQ(readFile("plant.1"), "01234");
    EXPECT_EQ(readFile("plant.2"), "56789");
    EXPECT_TRUE(existsNative("plant.3"));
    EXPECT_EQ(readFile("plant.3"), "");
    // The source is removed first, so mend must rebuild it only from the pieces. It deletes the
    // pieces afterwards.
    fs::remove(scratch + "/plant.dbf");
    EXPECT_EQ(ov_File_mend(_T("x:\\plant.dbf")), 4);
    EXPECT_EQ(readFile("plant.dbf"), "0123456789");
    EXPECT_FALSE(existsNative("plant.1"));

    /* a large file in pieces that do not divide it, checked against split(1) */
    std::string big;
    // 200000 bytes of varying values, so a piece that is misplaced or shifted gives a different
    // content.
    for (int i = 0; i < 200000; i++)
        big += static_cast<char>(i * 7 + i / 251);
    writeFile("big.bin", big);
    // 200000 in pieces of 70000 gives 70000, 70000 and 60000, so there are 3 pieces and no empty
    // extra one.
    EXPECT_EQ(ov_File_slice(_T("x:\\big.bin"), 70000), 3);
    int status = -1;
    // split with "-d -a 1" names its pieces s.0 to s.2, so piece n is compared with s.(n-1).
    const std::string said = ovtest::outputOf(
        "split", {"-b", "70000", "-d", "-a", "1", scratch + "/big.bin", scratch + "/s."}, &status,
        ovtest::Streams::withErrors);
    ASSERT_EQ(status, 0) << said;
    for (int piece = 1; piece <= 3; piece++)
        EXPECT_EQ(readFile("big." + std::to_string(piece)),
                  readFile("s." + std::to_string(piece - 1)));
    EXPECT_EQ(ov_File_mend(_T("x:\\big.bin")), 4);
    EXPECT_EQ(readFile("big.bin"), big);

    // A piece size of 0 and a missing source both give 0.
    EXPECT_EQ(ov_File_slice(_T("x:\\big.bin"), 0), 0);
    EXPECT_EQ(ov_File_slice(_T("x:\\none.bin"), 5), 0);
}

TEST_F(Files, ScramblingIsItsOwnInverseWithAFixedTable) {
    std::string text;
    for (int i = 0; i < 1500; i++)
        text += static_cast<char>(i % 256);
    writeFile("plain.txt", text);
    // Success gives 1, and the output is exactly as long as the input.
    EXPECT_EQ(ov_File_encrypt(_T("x:\\secret.bin"), _T("x:\\plain.txt")), 1);
    std::string scrambled = readFile("secret.bin");
    ASSERT_EQ(scrambled.size(), text.size());
    // The XOR of output and input at i equals that at i + 512, so the bytes are combined with a
    // table that repeats every 512 bytes. Sampling every 97th byte covers many table positions.
    EXPECT_NE(scrambled, text);
    /* entry i of the table recurs every 512 bytes */
    for (size_t i = 0; i + 512 < text.size(); i += 97)
        EXPECT_EQ(scrambled[i] ^ text[i], scrambled[i + 512] ^ text[i + 512]);
    EXPECT_EQ(ov_File_decrypt(_T("x:\\back.txt"), _T("x:\\secret.bin")), 1);
    EXPECT_EQ(readFile("back.txt"), text);
    /* files scrambled by earlier releases still read: the table's first entries */
    writeFile("zeros.bin", std::string(8, '\0'));
    // XOR with zero bytes leaves the table entries themselves in the output.
    ov_File_encrypt(_T("x:\\table.bin"), _T("x:\\zeros.bin"));
    EXPECT_EQ(readFile("table.bin"), std::string("\x22\x5c\x7f\x90\x1b\xcc\x17\xcb", 8));

    // A target that names the source under another spelling is refused with 0, and the source is
    // left intact.
    EXPECT_EQ(ov_File_encrypt(_T("x:\\PLAIN.txt"), _T("x:\\plain.txt")), 0);
    EXPECT_EQ(readFile("plain.txt"), text);
    // A missing source still gives 0, but the empty target has already been created.
    EXPECT_EQ(ov_File_encrypt(_T("x:\\out.bin"), _T("x:\\none.txt")), 0);
    EXPECT_TRUE(existsNative("out.bin"));
    EXPECT_EQ(ov_File_encrypt(_T("x:\\no\\out.bin"), _T("x:\\plain.txt")), 0);
}

TEST_F(Files, ScramblerKeySettingGivesItsOwnTable) {
    std::string text(1100, 'a');
    writeFile("plain.txt", text);
    // builtin.bin is made before any key is set, so it uses the built-in table.
    ov_File_encrypt(_T("x:\\builtin.bin"), _T("x:\\plain.txt"));
    writeFile("cfg/ov.ini", "[GENERAL]\nScramblerKey = plant site 7\n");
    ov::outside::setCfgDir(L"X:\\cfg");
    ASSERT_EQ(ov_File_encrypt(_T("x:\\ini.bin"), _T("x:\\plain.txt")), 1);
    // A session value overrides the setting in ov.ini, and decrypting under the same key restores
    // the text.
    ov_Env_setSes(_T("ScramblerKey"), _T("other site"));
    ASSERT_EQ(ov_File_encrypt(_T("x:\\session.bin"), _T("x:\\plain.txt")), 1);
    ASSERT_EQ(ov_File_decrypt(_T("x:\\back.txt"), _T("x:\\session.bin")), 1);
    EXPECT_EQ(readFile("back.txt"), text);
    std::string builtin = readFile("builtin.bin"), ini = readFile("ini.bin"),
                session = readFile("session.bin");
    EXPECT_NE(ini, builtin);
    EXPECT_NE(session, builtin);
    EXPECT_NE(session, ini);
    // Clearing the session value brings the ini key back, so ini.bin decrypts again.
    ov_Env_setSes(_T("ScramblerKey"), NULL);
    ov_File_decrypt(_T("x:\\back.txt"), _T("x:\\ini.bin"));
    EXPECT_EQ(readFile("back.txt"), text);
}

TEST_F(Files, WildcardSearch) {
    for (const char* name : {"s/b.dbf", "s/A.DBF", "s/c.txt"})
        writeFile(name, "x");
    TCHAR name[260];
    std::vector<tstring> found;
    // findFirst and findNext give 0 for each match and write the bare name. Matching ignores case,
    // and the test expects "A.DBF" before "b.dbf".
    for (int more = ov_File_findFirst(_T("x:\\s\\*.dbf"), name); more == 0;
         more = ov_File_findNext(name))
        found.push_back(name);
    EXPECT_EQ(found, (std::vector<tstring>{_T("A.DBF"), _T("b.dbf")}));
    EXPECT_NE(ov_File_findNext(name), 0);
    // No match at all gives -1, while findNext after the last match gives some nonzero value.
    EXPECT_EQ(ov_File_findFirst(_T("x:\\s\\*.none"), name), -1);
}

TEST_F(Files, FoldersCreateListDelete) {
    writeFile("a/keep.txt", "x");
    /* a folder that exists is found in another case; a new one is named as spelt */
    EXPECT_EQ(ov_Dir_create(_T("X:\\A\\B\\C")), 0);
    // The existing "a" was found as "A", and the new parts were made as spelt.
    EXPECT_TRUE(fs::is_directory(scratch + "/a/B/C"));
    // A folder that already exists gives -1, whether or not the name has a trailing backslash.
    EXPECT_EQ(ov_Dir_create(_T("x:\\a\\b\\c\\")), -1);
    // Entries keep the prefix as spelt in the pattern and take their names from disk, "." and ".."
    // included. No match gives nullptr.
    EXPECT_EQ(texts(ov_Dir_list(_T("X:\\A\\*"))),
              (std::vector<tstring>{_T("X:\\A\\."), _T("X:\\A\\.."), _T("X:\\A\\B"),
                                    _T("X:\\A\\keep.txt")}));
    EXPECT_EQ(ov_Dir_list(_T("x:\\a\\*.none")), nullptr);
    EXPECT_EQ(ov_Dir_delete(_T("x:\\a\\b")), -1); /* not empty */
    EXPECT_EQ(ov_Dir_delete(_T("x:\\a\\b\\C\\")), 0);
    EXPECT_FALSE(fs::exists(scratch + "/a/B/C"));

    /* a tree goes with its files; a symbolic link goes, not what it points to */
    writeFile("a/b/d/deep.txt", "x");
    // The tree holds a link to a folder, a link to a file and a link to nothing. Each link is
    // removed without following it.
    writeFile("outside/precious.txt", "x");
    fs::create_directory_symlink(scratch + "/outside", scratch + "/a/b/link");
    fs::create_symlink(scratch + "/outside/precious.txt", scratch + "/a/b/file.lnk");
    fs::create_symlink(scratch + "/nowhere", scratch + "/a/dangling");
    EXPECT_EQ(ov_Dir_deleteTree(_T("x:\\A")), 0);
    EXPECT_FALSE(fs::exists(scratch + "/a"));
    EXPECT_TRUE(existsNative("outside/precious.txt"));
    fs::create_directory_symlink(scratch + "/outside", scratch + "/top");
    // A link given as the tree's root, even with a trailing backslash, is removed while its target
    // stays.
    EXPECT_EQ(ov_Dir_deleteTree(_T("x:\\top\\")), 0);
    EXPECT_TRUE(existsNative("outside/precious.txt"));
    EXPECT_EQ(ov_Dir_deleteTree(_T("x:\\none")), -1);
}

TEST_F(Files, CurrentFolderAndDrives) {
    writeFile("plant/specs/x.txt", "x");
    ASSERT_TRUE(ov::os::setDriveRoot(_T('D'), scratch + "/plant"));
    // Drive letters map to numbers from 1 without regard to case: a is 1 and X is 24. Drive 0 is
    // refused with -1.
    EXPECT_EQ(ov_Drive_num(_T('a')), 1);
    EXPECT_EQ(ov_Drive_num(_T('X')), 24);
    EXPECT_EQ(ov_Drive_set(0), -1);
    EXPECT_EQ(ov_Dir_change(_T("X:\\PLANT\\")), 0);
    // The current folder is reported as spelt on disk, with no trailing backslash.
    EXPECT_EQ(tstring(ov_Dir_current()), _T("X:\\plant"));
    EXPECT_EQ(ov_Drive_get(), 24);
    // D's root was mapped to scratch/plant, and "d:" switches to D's current folder, which is its
    // root.
    EXPECT_EQ(ov_Dir_change(_T("d:")), 0); /* the drive only */
    EXPECT_EQ(ov_Drive_get(), 4);
    EXPECT_EQ(tstring(ov_Dir_current()), _T("D:\\"));
    EXPECT_EQ(ov_Dir_change(_T("specs")), 0);
    EXPECT_EQ(tstring(ov_Dir_current()), _T("D:\\specs"));
    /* a failed change leaves drive and folder as they were */
    EXPECT_EQ(ov_Dir_change(_T("x:\\none")), -1);
    EXPECT_EQ(tstring(ov_Dir_current()), _T("D:\\specs"));
    // An empty name is refused too.
    EXPECT_EQ(ov_Dir_change(_T("")), -1);
    // Returning to drive 24 restores X:\plant, so each drive keeps its own current folder.
    EXPECT_EQ(ov_Drive_set(24), 0);
    EXPECT_EQ(tstring(ov_Dir_current()), _T("X:\\plant"));

    // The parent keeps its trailing backslash, and a relative name is resolved against the current
    // folder X:\plant. A root or an empty name gives nullptr.
    EXPECT_EQ(tstring(ov_Dir_getParent(_T("c:\\a\\b"))), _T("c:\\a\\"));
    EXPECT_EQ(tstring(ov_Dir_getParent(_T("c:\\a\\"))), _T("c:\\"));
    EXPECT_EQ(tstring(ov_Dir_getParent(_T("specs"))), _T("X:\\plant\\"));
    EXPECT_EQ(ov_Dir_getParent(_T("c:\\")), nullptr);
    EXPECT_EQ(ov_Dir_getParent(_T("")), nullptr);
}

TEST_F(Files, FoldersWithoutServer) {
    withServer(false);
    // Without the server, creating and deleting still act on disk, while Dir_exists reports 0.
    EXPECT_EQ(ov_Dir_create(_T("x:\\n\\m")), 0);
    EXPECT_EQ(ov_Dir_exists(_T("x:\\n\\m")), 0);
    EXPECT_TRUE(fs::is_directory(scratch + "/n/m"));
    EXPECT_EQ(ov_Dir_deleteTree(_T("x:\\n")), 0);
    EXPECT_FALSE(fs::exists(scratch + "/n"));
}

TEST_F(Files, RunningOutOfMemory) {
    writeFile("lines.txt", "one\ntwo\nthree\n");
    writeFile("plant.dbf", "0123456789");
    /* each failure gives NULL or 0 and leaves nothing behind; otherwise the whole result */
    int failures = alloc_fault::failEachAllocation([] {
        ov_StrList* list = ov_File_readFile(_T("x:\\lines.txt"));
        if (list) {
            EXPECT_EQ(texts(list), (std::vector<tstring>{_T("one"), _T("two"), _T("three")}));
        }
        list = ov_File_readFileExactly(_T("x:\\lines.txt"));
        if (list) {
            EXPECT_EQ(texts(list).size(), 3u);
        }
        list = ov_Dir_list(_T("x:\\*.txt"));
        if (list) {
            EXPECT_EQ(texts(list), std::vector<tstring>{_T("x:\\lines.txt")});
        }
        // Ten bytes in pieces of 4 give 4, 4 and 2: three pieces, and no empty extra one.
        int pieces = ov_File_slice(_T("x:\\plant.dbf"), 4);
        EXPECT_TRUE(pieces == 0 || pieces == 3) << pieces;
    });
    EXPECT_GT(failures, 5);
    /* the configuration server's connection cannot be made: it is tried again next time */
    writeFile("a.txt", "x");
    // Global data is cleared first, so the next exists call has to connect again.
    ov_Global_destroyData(); /* messages of the failures above may have connected */
    // The next allocation fails, so the first exists gives 0 and the second, with no failure set,
    // finds the file.
    alloc_fault::failAllocation(1);
    EXPECT_EQ(ov_File_exists(_T("x:\\a.txt")), 0);
    EXPECT_EQ(ov_File_exists(_T("x:\\a.txt")), 1);
}
