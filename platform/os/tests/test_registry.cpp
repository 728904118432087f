/* Tests of the registry store: keys, typed values, enumeration, persistence in its file. */
#include <stdlib.h>

#include "os_registry.h"
#include "os_text.h"
#include "scratch.h"

using namespace ov::os;

class Registry : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        unsetenv("OV_REGISTRY_FILE");
        resetRegistry();
    }
    void TearDown() override {
        resetRegistry();
        ScratchTest::TearDown();
    }
    /* Sets a text value. */
    static LONG setText(HKEY key, const TCHAR* name, const TCHAR* text) {
        return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                             static_cast<DWORD>((_tcslen(text) + 1) * sizeof(TCHAR)));
    }
    static tstring getText(HKEY key, const TCHAR* name) {
        TCHAR buf[256];
        DWORD size = sizeof buf, type = 0;
        if (RegQueryValueEx(key, name, NULL, &type, reinterpret_cast<BYTE*>(buf), &size) !=
            ERROR_SUCCESS)
            return _T("<missing>");
        return buf;
    }
};

const TCHAR* uninstall = _T("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");

TEST_F(Registry, KeysValuesAndEnumerationPersistInTheFile) {
    ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt"));
    HKEY key = NULL;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, (tstring(uninstall) + _T("\\Plant")).c_str(), 0,
                             NULL, 0, KEY_ALL_ACCESS, NULL, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(setText(key, _T("DisplayName"), _T("Plant \"Design\"\n\u00e9")), ERROR_SUCCESS);
    EXPECT_EQ(setText(key, _T("DisplayVersion"), _T("8.11.7")), ERROR_SUCCESS);
    DWORD number = 42;
    EXPECT_EQ(RegSetValueEx(key, _T("Count"), 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4),
              ERROR_SUCCESS);
    const TCHAR multi[] = _T("a\0bc\0");
    EXPECT_EQ(RegSetValueEx(key, _T("List"), 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi),
                            sizeof multi),
              ERROR_SUCCESS);
    const BYTE bytes[] = {0, 1, 0xff};
    EXPECT_EQ(RegSetValueEx(key, NULL, 0, REG_BINARY, bytes, 3), ERROR_SUCCESS);
    RegCloseKey(key);

    /* read everything back from the file alone */
    resetRegistry();
    ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt"));
    HKEY parent = NULL;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE,
                           _T("SOFTWARE\\microsoft\\WINDOWS\\currentversion")
                           _T("\\uninstall"),
                           0, KEY_READ, &parent),
              ERROR_SUCCESS);
    TCHAR name[64];
    DWORD length = 64;
    ASSERT_EQ(RegEnumKeyEx(parent, 0, name, &length, NULL, NULL, NULL, NULL), ERROR_SUCCESS);
    EXPECT_EQ(tstring(name), tstring(_T("Plant")));
    EXPECT_EQ(length, 5u);
    length = 64;
    EXPECT_EQ(RegEnumKeyEx(parent, 1, name, &length, NULL, NULL, NULL, NULL), ERROR_NO_MORE_ITEMS);
    ASSERT_EQ(RegOpenKeyEx(parent, name, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(getText(key, _T("displayname")), tstring(_T("Plant \"Design\"\n\u00e9")));
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueEx(key, _T("DisplayVersion"), NULL, &type, NULL, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 7 * sizeof(TCHAR));
    TCHAR small[3];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(key, _T("DisplayVersion"), NULL, &type,
                              reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 7 * sizeof(TCHAR));
    number = 0;
    size = 4;
    ASSERT_EQ(
        RegQueryValueEx(key, _T("Count"), NULL, &type, reinterpret_cast<BYTE*>(&number), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(number, 42u);
    TCHAR list[16];
    size = sizeof list;
    ASSERT_EQ(RegQueryValueEx(key, _T("List"), NULL, &type, reinterpret_cast<BYTE*>(list), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof multi);
    EXPECT_EQ(tstring(list, 6), tstring(multi, 6));
    BYTE got[8];
    size = sizeof got;
    ASSERT_EQ(RegEnumValue(key, 4, name, &(length = 64), NULL, &type, got, &size), ERROR_SUCCESS);
    EXPECT_EQ(tstring(name), tstring(_T("")));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(got[2], 0xff);
    EXPECT_EQ(RegEnumValue(key, 5, name, &(length = 64), NULL, &type, got, &size),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
    RegCloseKey(parent);
    EXPECT_NE(readFile("registry.txt").find("\"DisplayVersion\"=sz:8.11.7\n"), std::string::npos);
}

TEST_F(Registry, DeletionAndBadHandles) {
    HKEY key = NULL;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, _T("Software\\Plant\\Sub"), 0, NULL, 0,
                             KEY_ALL_ACCESS, NULL, &key, NULL),
              ERROR_SUCCESS);
    setText(key, _T("x"), _T("1"));
    EXPECT_EQ(RegDeleteValue(key, _T("X")), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, _T("X")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, _T("Software\\Plant")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, _T("software\\plant\\SUB")), ERROR_SUCCESS);
    /* the handle of a deleted key no longer names a key */
    EXPECT_EQ(setText(key, _T("x"), _T("1")), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    HKEY missing = NULL;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, _T("Software\\Plant\\Sub"), 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);
    DWORD four = 4;
    EXPECT_EQ(
        RegSetValueEx(HKEY_CURRENT_USER, _T("d"), 0, REG_DWORD, reinterpret_cast<BYTE*>(&four), 2),
        ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, BadOrUnwritableFilesAreRefused) {
    writeFile("bad.txt", "OV REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:01,02\n");
    EXPECT_FALSE(setRegistryFile(scratch + "/bad.txt"));
    HKEY key = NULL;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("A"), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // A key name with a NUL would enumerate as the empty name, which opens the key itself
    // again: a walk of the keys would never end.
    writeFile("nul.txt", std::string("OV REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A\0B]\n", 39));
    EXPECT_FALSE(setRegistryFile(scratch + "/nul.txt"));
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("A"), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    writeFile("other.txt", "something else\n");
    EXPECT_FALSE(setRegistryFile(scratch + "/other.txt"));
    ASSERT_TRUE(setRegistryFile(scratch + "/missing/folder/reg.txt"));
    EXPECT_EQ(
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, _T("A"), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL),
        ERROR_WRITE_FAULT);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("A"), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}
