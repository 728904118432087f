/* Tests of the configuration server bridge and of the help and alert bridges. */
#include <algorithm>
#include <filesystem>

#include "os_module.h"
#include "os_registry.h"
#include "os_text.h"
#include "ov_file.h"
#include "ov_ini.h"
#include "server_fixture.h"

namespace fs = std::filesystem;
using ov::os::tstring;

TEST_F(ServerTest, WithoutServerEverythingIsEmptyOrMissing) {
    writeFile("cfg/ov.ini", "[GENERAL]\n");
    ov::outside::setCfgDir(L"X:\\Cfg");
    ov::outside::setBaseSectionName(L"PLANT");
    withServer(false);
    TCHAR text[512] = _T("old");
    EXPECT_EQ(tstring(ov_Sys_getCfgDir(text)), _T(""));
    EXPECT_EQ(tstring(ov_Sys_getCfgName(text, _T("OV.INI"))), _T("ov.ini"));
    EXPECT_EQ(ov_Sys_getApplicationGroup(text, 10), 0);
    EXPECT_EQ(tstring(text), _T(""));
    EXPECT_EQ(ov_Sys_setApplicationGroup(_T("Piping")), 0);
    EXPECT_EQ(tstring(ov_Orvane_getBaseSectionName()), _T(""));
    EXPECT_EQ(ov_File_exists(_T("X:\\cfg\\ov.ini")), 0);
    EXPECT_EQ(ov_Dir_exists(_T("X:\\cfg")), 0);
    ov_File_revalidate(_T("X:\\cfg\\ov.ini")); /* nothing to tell */

    /* the base section name is asked again once a server is there, then kept */
    withServer(true);
    EXPECT_EQ(tstring(ov_Orvane_getBaseSectionName()), _T("PLANT"));
    ov::outside::setBaseSectionName(L"OTHER");
    EXPECT_EQ(tstring(ov_Orvane_getBaseSectionName()), _T("PLANT"));
}

TEST_F(ServerTest, QueriesOfTheServer) {
    TCHAR text[512];
    EXPECT_EQ(tstring(ov_Sys_getCfgDir(text)), _T(""));
    ov::outside::setCfgDir(L"X:\\Plant\\CFG");
    EXPECT_EQ(tstring(ov_Sys_getCfgDir(text)), _T("X:\\Plant\\CFG\\"));
    EXPECT_EQ(tstring(ov_Sys_getCfgName(text, _T("OV.ini"))), _T("X:\\Plant\\CFG\\ov.ini"));
    ov::outside::setCfgDir(L"X:\\Other\\"); /* asked on every call */
    EXPECT_EQ(tstring(ov_Sys_getCfgDir(text)), _T("X:\\Other\\"));

    EXPECT_EQ(ov_Sys_getApplicationGroup(text, 10), 0); /* empty group */
    EXPECT_EQ(ov_Sys_getApplicationGroup(NULL, 10), 0);
    EXPECT_EQ(ov_Sys_setApplicationGroup(NULL), 0);
    EXPECT_EQ(ov_Sys_setApplicationGroup(_T("Piping and Ducts")), 1);
    EXPECT_EQ(ov_Sys_getApplicationGroup(text, 6), 1);
    EXPECT_EQ(tstring(text), _T("Piping"));
}

TEST_F(ServerTest, FileServiceAnswersExistence) {
    writeFile("plant/pipe.dbf", "x");
    EXPECT_EQ(ov_File_exists(_T("x:\\PLANT\\pipe.DBF")), 1);
    EXPECT_EQ(ov_File_exists(_T("x:\\plant")), 0);
    EXPECT_EQ(ov_Dir_exists(_T("x:\\plant")), 1);
    EXPECT_EQ(ov_Dir_exists(_T("x:\\plant\\pipe.dbf")), 0);
    EXPECT_EQ(ov_File_exists(NULL), 0);
}

TEST_F(ServerTest, OneFailedConnectionLastsUntilDestroyData) {
    writeFile("a.txt", "x");
    withServer(false);
    EXPECT_EQ(ov_File_exists(_T("x:\\a.txt")), 0);
    ov::outside::registerOutsideClasses();         /* the server comes back... */
    EXPECT_EQ(ov_File_exists(_T("x:\\a.txt")), 0); /* ...but is not asked for again */
    ov_Global_destroyData();
    EXPECT_EQ(ov_File_exists(_T("x:\\a.txt")), 1);
}

TEST_F(ServerTest, ChangedFilesAreRevalidated) {
    writeFile("cfg/ov.ini", "[GENERAL]\nOX=old\n");
    writeFile("new.ini", "[GENERAL]\nOX=new\n");
    ICfgServer* server = NULL;
    ASSERT_EQ(CoCreateInstance(CLSID_CfgServer, NULL, CLSCTX_ALL, ICfgServer::iid,
                               reinterpret_cast<void**>(&server)),
              S_OK);
    IIniService* ini = NULL;
    ASSERT_EQ(server->get_IniService(&ini), S_OK);
    auto value = [&]() {
        BSTR file = SysAllocString(L"X:\\cfg\\ov.ini"), group = SysAllocString(L"GENERAL"),
             key = SysAllocString(L"OX"), result = NULL;
        ini->GetValue(file, group, key, &result);
        std::wstring text = result ? result : L"";
        for (BSTR b : {file, group, key, result})
            SysFreeString(b);
        return text;
    };
    EXPECT_EQ(value(), L"old");
    ASSERT_EQ(ov_File_copy(_T("X:\\new.ini"), _T("X:\\cfg\\ov.ini")), 0);
    EXPECT_EQ(value(), L"new");
    ASSERT_EQ(ov_File_move(_T("X:\\cfg\\ov.ini"), _T("X:\\cfg\\old.ini")), 0);
    EXPECT_EQ(value(), L"");
    ini->Release();
    server->Release();
}

/* The dialog and help libraries of these tests, put into a bin directory of the scratch
 * folder under the product's module names. */
class LibraryTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        builtModules = ov::os::binDirectory();
        bin = scratch + "/bin";
        fs::create_directories(bin);
        ov::os::setBinDirectory(bin);
    }
    void TearDown() override {
        ov::os::setBinDirectory(std::string());
        ov::os::setSystemDirectory(std::string());
        ServerTest::TearDown();
    }
    void install(const char* testModule, const TCHAR* moduleName, const std::string& folder) {
        fs::copy_file(builtModules + "/" + testModule + ".so",
                      folder + "/" + ov::os::toDisk(moduleName) + ".so");
    }
    /* The transcript as "caption | style | text" lines. */
    std::vector<std::string> shown() {
        std::vector<std::string> lines;
        for (const auto& entry : ov::os::transcript()) {
            char style[16];
            snprintf(style, sizeof style, "%#x", entry.question.style);
            lines.push_back(ov::os::toDisk(entry.question.caption) + " | " + style + " | " +
                            ov::os::toDisk(entry.question.text));
        }
        return lines;
    }
    std::string builtModules, bin;
#if OV_RELEASE == 16
    const TCHAR* dialogLibrary = _T("ov_mfc16an");
    const TCHAR* helpLibrary = _T("ov_hlp16an");
#elif OV_RELEASE == 17
    const TCHAR* dialogLibrary = _T("ov_mfc17an");
    const TCHAR* helpLibrary = _T("ov_hlp17an");
#else
    const TCHAR* dialogLibrary = _T("ov_mfc18an");
    const TCHAR* helpLibrary = _T("ov_hlp18an");
#endif
    const std::string helpAlert =
        "Help Library Error | 0x2010 | Unable to load the Velko help Interface library\n"
        "The most likely cause is that Microsoft Internet Explorer is not loaded.\n"
        "Please install Microsoft Internet Explorer 4.0x from the Velko distribution disk.\n";
};

TEST_F(LibraryTest, WithoutTheDialogLibraryOnlyItsOwnErrorBoxIsShown) {
    /* copies planted in the current folder are never loaded; without the HTML support the
     * help asks for an alert, also when the help library is loaded already */
    ov::os::setSystemDirectory(scratch + "/system");
    install("tools_testdialog", dialogLibrary, scratch);
    install("tools_testhelp", helpLibrary, scratch);
    ASSERT_TRUE(ov::os::setCurrentFolder(ov::os::fromDisk(scratch)));
    EXPECT_EQ(ov_Help_Initialize(), 0);
    std::vector<std::string> expected = {
        "MFC Interface Error | 0x1010 | Unable to load the Velko MFC Interface library\n"
        "The most likely cause is that the correct MFC DLL does not exist in your system "
        "area\n"
        "Please check the installation of this product from the Velko distribution disk.\n"};
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(GetModuleHandle(dialogLibrary), nullptr);
}

/* The only test that loads the help library: the tools library keeps it until it unloads
 * itself, which is at the end of this program. */
TEST_F(LibraryTest, TheHelpLibraryComesFromTheProductsBinariesAndIsKept) {
    std::string productBin = scratch + "/plant/bin";
    fs::create_directories(productBin);
    writeFile("cfg/ov.ini", "[GENERAL]\nOX = X:\\Plant\n");
    ov::outside::setCfgDir(L"X:\\cfg");
    install("tools_testdialog", dialogLibrary, productBin);
    install("tools_testhelp", helpLibrary, bin);     /* not the product's bin directory */
    ov::os::setSystemDirectory(scratch + "/system"); /* a system without the HTML support */

    /* no help library: the alert, through the dialog library held for the alert alone */
    EXPECT_EQ(ov_Help_DisplayContext(NULL, _T("x:\\help\\plant.chm"), _T(""), 12), 0);
    EXPECT_EQ(shown(), std::vector<std::string>{helpAlert});
    EXPECT_EQ(GetModuleHandle(dialogLibrary), nullptr);

    /* the library alone is not enough: it stays loaded, but the help is refused */
    install("tools_testhelp", helpLibrary, productBin);
    ov::os::resetAnswerer();
    EXPECT_EQ(ov_Help_Initialize(), 0);
    EXPECT_EQ(shown(), std::vector<std::string>{helpAlert});
    HMODULE help = GetModuleHandle(helpLibrary);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(ov::os::moduleNativeFile(help),
              fs::canonical(productBin + "/" + ov::os::toDisk(helpLibrary) + ".so").string());

    /* with the HTML support the calls are forwarded to the library kept */
    ov::os::setSystemDirectory(std::string());
    ov::os::resetAnswerer();
    EXPECT_EQ(ov_Help_Initialize(), 7);
    EXPECT_EQ(ov_Help_DisplayContext(NULL, _T("x:\\help\\plant.chm"), _T("topic"), 12), 12);
    ASSERT_EQ(ov::os::transcript().size(), 1u);
    EXPECT_EQ(ov::os::transcript()[0].question.kind, _T("help"));
    EXPECT_EQ(ov::os::transcript()[0].question.caption, _T("x:\\help\\plant.chm"));
    EXPECT_NE(ov_Help_getProc(_T("ov_Help_Initialize")), nullptr);
    /* a function the library lacks: 0, and nothing shown */
    EXPECT_EQ(ov_Help_DisplayTopic(NULL, _T("x:\\help\\plant.chm"), _T("")), 0);
    EXPECT_EQ(ov_Help_getProc(_T("missing")), nullptr);
    EXPECT_EQ(ov::os::transcript().size(), 1u);
    EXPECT_EQ(GetModuleHandle(helpLibrary), help);
}

TEST_F(ServerTest, TheConfigurationFolderIsTakenAsSpeltAndNeverCut) {
    /* Twins that differ only in case: the one registered holds the main ini file. */
    writeFile("Cfg/keep", "");
    writeFile("cfg/keep", "");
    ov::outside::setCfgDir(L"X:\\Cfg");
    TCHAR text[512];
    EXPECT_EQ(tstring(ov_Sys_getCfgDir(text)), _T("X:\\Cfg\\"));
    EXPECT_EQ(ov_Env_setIni(_T("GENERAL"), _T("OX"), _T("north")), 0);
    EXPECT_EQ(tstring(ov_Env_getIni(_T("GENERAL"), _T("OX"))), _T("north"));
    EXPECT_TRUE(existsNative("Cfg/ov.ini"));
    EXPECT_FALSE(existsNative("cfg/ov.ini"));

    /* A folder whose main ini file's name would not fit 511 characters names no file. */
    std::string deep;
    const size_t kParts = 5, kPartLength = 100;
    for (size_t i = 0; i < kParts; i++)
        deep += (i ? "/" : "") + std::string(kPartLength, char('a' + i));
    writeFile(deep + "/keep", "");
    std::string windows = "X:\\" + deep;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    ov::outside::setCfgDir(std::wstring(windows.begin(), windows.end()));
    const tstring folder = ov::os::fromDisk(windows);
    EXPECT_EQ(tstring(ov_Sys_getCfgDir(text)), folder + _T("\\"));
    EXPECT_EQ(ov_Sys_getCfgName(text, _T("ov.ini")), nullptr);
    EXPECT_EQ(tstring(text), _T(""));
    EXPECT_EQ(ov_Env_setIni(_T("GENERAL"), _T("OX"), _T("south")), 1);
    EXPECT_EQ(ov_Env_getIni(_T("GENERAL"), _T("OX")), nullptr);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(scratch + "/" + deep))
        files += entry.path().filename() != "keep";
    EXPECT_EQ(files, 0u);
}
