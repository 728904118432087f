/* Tests of the configuration server: settings, application group, file service and message
 * translator. */
#include <stdlib.h>

#include "cfg_server.h"
#include "cfg_settings.h"
#include "com_text.h"
#include "os_path.h"
#include "os_registry.h"
#include "scratch.h"

using namespace ov::outside;

class CfgServerTest : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        unsetenv("OV_CFG_DIR");
        unsetenv("OV_BASE_SECTION");
        unsetenv("OV_MESSAGE_TABLE");
        resetCfgServer();
        ASSERT_TRUE(ov::os::setDriveRoot(_T('C'), scratch));
        ASSERT_EQ(CoCreateInstance(CLSID_CfgServer, NULL, 23, ICfgServer::iid,
                                   reinterpret_cast<void**>(&server)),
                  S_OK);
    }
    // Releases the server and resets it so no setting carries into the next test.
    void TearDown() override {
        if (server)
            server->Release();
        resetCfgServer();
        ScratchTest::TearDown();
    }
    ICfgServer* server = nullptr;
};

TEST_F(CfgServerTest, SettingsAndApplicationGroup) {
    Text text;
    ASSERT_EQ(server->get_CfgDir(text.out()), S_OK);
    EXPECT_EQ(text.str(), L"");
    setCfgDir(L"C:\\Plant\\Cfg");
    setBaseSectionName(L"PLANT");
    server->get_CfgDir(text.out());
    EXPECT_EQ(text.str(), L"C:\\Plant\\Cfg");
    server->get_BaseSectionName(text.out());
    EXPECT_EQ(text.str(), L"PLANT");
    ASSERT_EQ(server->put_ApplicationGroup(Text(L"Piping")), S_OK);
    server->get_ApplicationGroup(text.out());
    EXPECT_EQ(text.str(), L"Piping");
    /* the environment gives the start values */
    setenv("OV_CFG_DIR", "d:\\cfg\\", 1);
    resetCfgServer();
    server->get_CfgDir(text.out());
    EXPECT_EQ(text.str(), L"d:\\cfg\\");
    server->get_ApplicationGroup(text.out());
    EXPECT_EQ(text.str(), L"");
}

TEST_F(CfgServerTest, ServicesComeFromTheServerAndTheClassCanBeTakenAway) {
    IMsgTranslator* translator = NULL;
    IIniService* ini = NULL;
    IFileService* files = NULL;
    ASSERT_EQ(server->get_Translator(&translator), S_OK);
    ASSERT_EQ(server->get_IniService(&ini), S_OK);
    ASSERT_EQ(server->get_FileService(&files), S_OK);
    translator->Release();
    ini->Release();
    files->Release();
    // Once the class is unregistered it cannot be created. registerOutsideClasses makes it
    // available again.
    ov::os::unregisterComClass(CLSID_CfgServer);
    void* object = NULL;
    EXPECT_EQ(CoCreateInstance(CLSID_CfgServer, NULL, 23, ICfgServer::iid, &object),
              REGDB_E_CLASSNOTREG);
    registerOutsideClasses();
    ASSERT_EQ(CoCreateInstance(CLSID_CfgServer, NULL, 23, ICfgServer::iid, &object), S_OK);
    static_cast<ICfgServer*>(object)->Release();
}

TEST_F(CfgServerTest, FileServiceLooksAtTheRealFileSystem) {
    writeFile("plant/specs/pipe.dbf", "x");
    IFileService* files = NULL;
    ASSERT_EQ(server->get_FileService(&files), S_OK);
    struct Case {
        const wchar_t* path;
        VARIANT_BOOL file, folder;
    } cases[] = {
        {L"C:\\Plant\\SPECS\\pipe.dbf", VARIANT_TRUE, VARIANT_FALSE},
        {L"c:/plant/specs", VARIANT_FALSE, VARIANT_TRUE},
        {L"C:\\plant\\specs\\", VARIANT_FALSE, VARIANT_TRUE},
        {L"C:\\plant\\specs\\none.dbf", VARIANT_FALSE, VARIANT_FALSE},
        {L"", VARIANT_FALSE, VARIANT_FALSE},
    };
    for (const Case& c : cases) {
        // The sentinel 7 shows that each call wrote its answer.
        VARIANT_BOOL answer = 7;
        files->FileExists(Text(c.path), &answer);
        EXPECT_EQ(answer, c.file) << ov::os::toUtf8(c.path);
        files->FolderExists(Text(c.path), &answer);
        EXPECT_EQ(answer, c.folder) << ov::os::toUtf8(c.path);
    }
    files->Release();
}

TEST_F(CfgServerTest, RevalidatingMakesTheIniServiceReadAgain) {
    writeFile("cfg/ov.ini", "[GENERAL]\nLANGUAGE=ENG\n");
    IIniService* ini = NULL;
    IFileService* files = NULL;
    ASSERT_EQ(server->get_IniService(&ini), S_OK);
    ASSERT_EQ(server->get_FileService(&files), S_OK);
    Text value;
    // The file, group and key are all found regardless of case.
    Text file(L"C:\\CFG\\OV.INI"), group(L"general"), key(L"language");
    ini->GetValue(file, group, key, value.out());
    EXPECT_EQ(value.str(), L"ENG");
    writeFile("cfg/ov.ini", "[GENERAL]\nLANGUAGE=FRA\n");
    ini->GetValue(file, group, key, value.out());
    // A file that changed since it was cached is read again even without Revalidate.
    EXPECT_EQ(value.str(), L"FRA"); /* the file changed since it was cached: read again */
    files->Revalidate(Text(L"c:\\cfg\\"));
    ini->GetValue(file, group, key, value.out());
    EXPECT_EQ(value.str(), L"FRA");
    writeFile("cfg/ov.ini", "[GENERAL]\nLANGUAGE=DEU\n");
    // Revalidating the file itself picks up the newest contents.
    files->Revalidate(Text(L"C:\\cfg\\ov.ini"));
    ini->GetValue(file, group, key, value.out());
    EXPECT_EQ(value.str(), L"DEU");
    files->Release();
    ini->Release();
}

TEST_F(CfgServerTest, TranslatorReadsTheMessageTable) {
    IMsgTranslator* translator = NULL;
    ASSERT_EQ(server->get_Translator(&translator), S_OK);
    // Translate takes each text as a BSTR pointer and the index by pointer, so the lambda wraps
    // all three.
    auto translate = [&](const wchar_t* text, const wchar_t* key, short index) {
        Text t(text), k(key), result;
        BSTR tb = t, kb = k;
        EXPECT_EQ(translator->Translate(&tb, &kb, &index, result.out()), S_OK);
        return result.str();
    };
    EXPECT_EQ(translate(L"Help Library Error", L"TOOL_1591", 0), L""); /* no table */
    // Each line has the form key, tab, source, tab, translation. A line starting with # and a line
    // without tabs are in the table too.
    writeFile("lang/fra.txt", "# messages\n"
                              "TOOL_1591\tHelp Library Error\tErreur de l'aide\n"
                              "TOOL\tRuntime Error...\tErreur d'ex\xc3\xa9"
                              "cution...\n"
                              "TOOL\t\tAutre\\ttexte\\nsuite\n"
                              "broken line without tabs\n");
    setMessageTable(L"C:\\LANG\\FRA.TXT");
    // Keys match in any case. The expected values show index 4 adding a trailing newline and index
    // 6 adding newlines on both sides.
    EXPECT_EQ(translate(L"Help Library Error", L"tool_1591", 0), L"Erreur de l'aide");
    EXPECT_EQ(translate(L"Help Library Error", L"TOOL_1591", 4), L"Erreur de l'aide\n");
    EXPECT_EQ(translate(L"Help Library Error", L"TOOL_1591", 6), L"\nErreur de l'aide\n");
    EXPECT_EQ(translate(L"Runtime Error...", L"TOOL", 0), L"Erreur d'ex\u00e9cution...");
    // An entry with an empty source is found by its key alone, and its \t and \n escapes are
    // expanded. With index 1 a trailing space is added.
    EXPECT_EQ(translate(L"anything", L"TOOL", 1), L"Autre\ttexte\nsuite ");
    EXPECT_EQ(translate(L"Help Library Error", L"TOOL_9", 0), L"");
    // An empty table path turns translation off, so results are empty again.
    setMessageTable(L"");
    EXPECT_EQ(translate(L"Help Library Error", L"TOOL_1591", 0), L"");
    translator->Release();
}

TEST_F(CfgServerTest, UnregisteredClassesAreFoundThroughTheRegistry) {
    ov::os::resetRegistry();
    ov::os::unregisterComClass(CLSID_CfgServer);
    void* object = NULL;
    EXPECT_EQ(CoCreateInstance(CLSID_CfgServer, NULL, 23, ICfgServer::iid, &object),
              REGDB_E_CLASSNOTREG);
    HKEY key = NULL;
    // The class key and its InprocServer32 subkey are created under HKEY_CLASSES_ROOT; the module
    // named as its default value is where CoCreateInstance then finds the class.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT,
                             _T("CLSID\\{53D34AA7-32B0-4188-9B01-67BE1C455AE2}\\InprocServer32"), 0,
                             NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL),
              ERROR_SUCCESS);
    const TCHAR module[] = _T("libovoutside");
    // sizeof module is in bytes and includes the terminator.
    RegSetValueEx(key, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(module), sizeof module);
    RegCloseKey(key);
    ASSERT_EQ(CoCreateInstance(CLSID_CfgServer, NULL, 23, ICfgServer::iid, &object), S_OK);
    static_cast<ICfgServer*>(object)->Release();
    // A request for an interface the class does not offer fails with E_NOINTERFACE and sets the
    // out pointer to null.
    EXPECT_EQ(CoCreateInstance(CLSID_CfgServer, NULL, 23, IFileService::iid, &object),
              E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // Resets the registry and registers the classes again so later tests find them as before.
    ov::os::resetRegistry();
    registerOutsideClasses();
}
