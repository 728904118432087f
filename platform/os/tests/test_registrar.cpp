/* Tests of the registrar (registry scripts) and of type-library registration. */
#include <stdlib.h>

#include "os_module.h"
#include "os_path.h"
#include "os_registrar.h"
#include "os_registry.h"
#include "os_resource.h"
#include "os_typelib.h"
#include "scratch.h"

using namespace ov::os;

// Every test starts from a store kept in registry.txt in the scratch folder. The store holds two
// entries the scripts must not touch: another class's key, and a Marker value on CLSID, the parent
// of the tests' own class key.
class Registrar : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        unsetenv("OV_REGISTRY_FILE");
        resetRegistry();
        ASSERT_TRUE(setRegistryFile(scratch + "/registry.txt"));
        /* What was there before: another class, and a value of our own key's parent. */
        setText(HKEY_CLASSES_ROOT, _T("CLSID\\{00000000-1111-2222-3333-444444444444}"), NULL,
                _T("Another Class"));
        setText(HKEY_CLASSES_ROOT, _T("CLSID"), _T("Marker"), _T("kept"));
    }
    void TearDown() override {
        // The store is reset before the base teardown, the reverse of SetUp's order.
        resetRegistry();
        ScratchTest::TearDown();
    }
    // The size is in bytes and counts the ending NUL: (4 + 1) * sizeof(TCHAR) for "kept". A
    // failing ASSERT here fails the test but returns only from this void helper.
    static void setText(HKEY root, const TCHAR* path, const TCHAR* name, const TCHAR* text) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyEx(root, path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                static_cast<DWORD>((_tcslen(text) + 1) * sizeof(TCHAR))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    /* A value as text, "<missing>" when the key or value is not there; numbers in decimal,
     * bytes in hex, the texts of a multi-text joined by '|'. */
    static tstring valueOf(const TCHAR* path, const TCHAR* name = NULL) {
        // Reads only under HKEY_CLASSES_ROOT, into 512 bytes. Any failed query, a larger value
        // among them, shows as "<missing>".
        HKEY key;
        if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return _T("<missing>");
        BYTE data[512];
        DWORD size = sizeof data, type = 0;
        LONG rc = RegQueryValueEx(key, name, NULL, &type, data, &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS)
            return _T("<missing>");
        tstring out;
        const TCHAR* text = reinterpret_cast<const TCHAR*>(data);
        // A text relies on the ending NUL stored with it.
        if (type == REG_SZ)
            return text;
        if (type == REG_DWORD)
            return fromDisk(std::to_string(*reinterpret_cast<const DWORD*>(data)));
        // Each text is followed by '|', so a, b c and C:\0ld give "a|b c|C:\0ld|"; the empty text
        // ends the walk.
        if (type == REG_MULTI_SZ) {
            for (; *text; text += _tcslen(text) + 1)
                out += tstring(text) + _T("|");
            return out;
        }
        // Any other type, binary included, prints two lowercase hex digits a byte: 00 ff 7a gives
        // "00ff7a". The 4 characters hold two digits and the NUL.
        for (DWORD i = 0; i < size; i++) {
            TCHAR hex[4];
            _sntprintf(hex, 4, _T("%02x"), data[i]);
            out += hex;
        }
        return out;
    }
    /* The script of a module's REGISTRY resource. */
    static tstring scriptOf(const TCHAR* moduleName, int id) {
        // The module is loaded only as data, to reach its resources. The resource's bytes are
        // copied before FreeLibrary, because the pointer from LockResource lies in the loaded
        // module. A missing resource gives an empty script.
        HMODULE module = LoadLibraryEx(moduleName, NULL, LOAD_LIBRARY_AS_DATAFILE);
        HRSRC found = FindResource(module, MAKEINTRESOURCE(id), _T("REGISTRY"));
        std::string bytes;
        if (found)
            bytes.assign(static_cast<const char*>(LockResource(LoadResource(module, found))),
                         SizeofResource(module, found));
        FreeLibrary(module);
        return fromDisk(bytes);
    }
    // The store file's raw text, used to check that unregistering or a refused script leaves it
    // byte for byte as it was.
    std::string store() { return readFile("registry.txt"); }

    const TCHAR* const classKey = _T("CLSID\\{5B1C2E7A-0D6B-4C55-9E0C-3A1B2C3D4E5F}");
    // These replace %MODULE% and %INSTALLDIR% in scripts; the first test expects these texts under
    // InprocServer32 and Install Folder.
    const RegistrarReplacements replacements = {{_T("MODULE"), _T("C:\\ov\\bin\\ov_testmod.so")},
                                                {_T("INSTALLDIR"), _T("C:\\ov")}};
};

TEST_F(Registrar, ModuleScriptRegistersAndUnregistersItsClass) {
    tstring script = scriptOf(_T("ov_testmod"), 101);
    ASSERT_FALSE(script.empty());
    std::string before = store();
    // Starting the error at "stale" shows that a successful run clears it.
    tstring error = _T("stale");
    ASSERT_TRUE(applyRegistryScript(script, replacements, RegistrarAction::Register, &error))
        << toDisk(error);
    EXPECT_EQ(error, _T(""));
    EXPECT_EQ(valueOf(classKey), _T("Plant Tools Test Class"));
    tstring server = tstring(classKey) + _T("\\InprocServer32");
    EXPECT_EQ(valueOf(server.c_str()), _T("C:\\ov\\bin\\ov_testmod.so"));
    EXPECT_EQ(valueOf(server.c_str(), _T("ThreadingModel")), _T("Apartment"));
    EXPECT_EQ(valueOf((tstring(classKey) + _T("\\Install Folder")).c_str()), _T("C:\\ov"));
    EXPECT_EQ(valueOf(_T("Ov.TestClass\\CLSID")), _T("{5B1C2E7A-0D6B-4C55-9E0C-3A1B2C3D4E5F}"));

    /* Registering again is harmless; unregistering leaves the store as it was. */
    ASSERT_TRUE(applyRegistryScript(script, replacements, RegistrarAction::Register, &error));
    // Unregistering after two registrations still brings registry.txt back byte for byte, and the
    // Marker value on the shared parent CLSID stays.
    ASSERT_TRUE(applyRegistryScript(script, replacements, RegistrarAction::Unregister, &error));
    EXPECT_EQ(store(), before);
    EXPECT_EQ(valueOf(_T("CLSID"), _T("Marker")), _T("kept"));
    /* Unregistering what is not registered changes nothing either. */
    ASSERT_TRUE(applyRegistryScript(script, replacements, RegistrarAction::Unregister, &error));
    // A second unregister finds nothing of the script's and changes nothing.
    EXPECT_EQ(store(), before);
}

TEST_F(Registrar, KeyFlagsAndValueTypes) {
    // Set before the script runs: Forced with a subkey Old, Gone with a subkey Below, and Shared
    // holding a value the script does not write.
    setText(HKEY_CLASSES_ROOT, _T("Forced\\Old"), NULL, _T("old"));
    setText(HKEY_CLASSES_ROOT, _T("Gone\\Below"), NULL, _T("x"));
    setText(HKEY_CLASSES_ROOT, _T("Shared"), _T("Theirs"), _T("foreign"));
    // ForceRemove deletes Forced with its subkey before making it anew, and d '0x10' is read as
    // hex, 16. Delete removes Gone along with Below, the binary digits are taken in either case,
    // and m splits its text at \0. In a quoted text '%%' is one '%', and NoRemove protects Kept on
    // unregister.
    const tstring script =
        _T("HKEY_CLASSES_ROOT {\n")
        _T("  ForceRemove Forced = s 'new' { val N = d '0x10' }\n")
        _T("  Delete Gone\n")
        _T("  Shared = s 'ours' { val Bytes = b '00ff7A' val Texts = m 'a\\0b c\\0%DIR%' }\n")
        _T("  NoRemove Kept { val Count = d 42 val Pct = s '100%%' }\n")
        _T("}\n");
    /* A replacement value is data: its "\\0" does not split the texts. */
    const RegistrarReplacements dir = {{_T("DIR"), _T("C:\\0ld")}};
    tstring error;
    ASSERT_TRUE(applyRegistryScript(script, dir, RegistrarAction::Register, &error))
        << toDisk(error);
    EXPECT_EQ(valueOf(_T("Forced")), _T("new"));
    EXPECT_EQ(valueOf(_T("Forced\\Old")), _T("<missing>"));
    EXPECT_EQ(valueOf(_T("Forced"), _T("N")), _T("16"));
    EXPECT_EQ(valueOf(_T("Gone")), _T("<missing>"));
    EXPECT_EQ(valueOf(_T("Shared"), _T("Bytes")), _T("00ff7a"));
    EXPECT_EQ(valueOf(_T("Shared"), _T("Texts")), _T("a|b c|C:\\0ld|"));
    EXPECT_EQ(valueOf(_T("Kept"), _T("Count")), _T("42"));
    EXPECT_EQ(valueOf(_T("Kept"), _T("Pct")), _T("100%"));

    ASSERT_TRUE(applyRegistryScript(script, dir, RegistrarAction::Unregister, &error));
    // Unregistering removes Forced, which the script made whole.
    EXPECT_EQ(valueOf(_T("Forced")), _T("<missing>"));
    /* A key that holds what the script did not put there stays, with that alone. */
    EXPECT_EQ(valueOf(_T("Shared"), _T("Theirs")), _T("foreign"));
    EXPECT_EQ(valueOf(_T("Shared"), _T("Bytes")), _T("<missing>"));
    /* NoRemove keeps the key; its values go. */
    EXPECT_EQ(valueOf(_T("Kept"), _T("Count")), _T("<missing>"));
    HKEY kept;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, _T("Kept"), 0, KEY_READ, &kept), ERROR_SUCCESS);
    RegCloseKey(kept);
}

// Each case is tried for both actions. Parsing refuses it before any change, the message names the
// line, and registry.txt stays as it was.
TEST_F(Registrar, MalformedScriptsAreRefusedWithTheirLineAndChangeNothing) {
    const struct {
        const TCHAR* script;
        const TCHAR* error;
    } cases[] = {
        {_T("HKCR\n{\n  Good = s 'x'\n  Bad = q 'x'\n}\n"),
         _T("line 4: \"q\" is not a value type")},
        {_T("HKCR\n{\n  Good = s 'x'\n"), _T("line 3: a block is not closed with }")},
        {_T("HKXX\n{\n}\n"), _T("line 1: \"HKXX\" is not a root key")},
        {_T("HKCR\n{\n  Key = s 'open\n}\n"), _T("line 3: a quoted text has no closing quote")},
        {_T("HKCR\n{\n  Key = s '%NOPE%'\n}\n"), _T("line 3: no value is given for %NOPE%")},
        {_T("HKCR\n{\n  Key { val N = d 'ten' }\n}\n"), _T("line 3: \"ten\" is not a number")},
        {_T("HKCR\n{\n  Key { val N = b 'abc' }\n}\n"),
         _T("line 3: binary data needs two hex digits a byte")},
        {_T("HKCR\n{\n  Key { val N 'x' }\n}\n"), _T("line 3: \"=\" is expected, not \"x\"")},
        {_T("HKCR\n{\n  'a\\b' = s 'x'\n}\n"), _T("line 3: \"a\\b\" is not a key name")},
        {_T("HKCR\n{\n  Good = s 'x'\n}\nHKCU"),
         _T("line 5: { is missing at the end of the script")},
    };
    tstring deep = _T("HKCR {\n");
    for (int i = 0; i < 65; i++)
        deep += _T("K {\n");
    std::string before = store();
    tstring error;
    EXPECT_FALSE(applyRegistryScript(deep, {}, RegistrarAction::Register, &error));
    EXPECT_EQ(error, _T("line 66: keys are nested too deeply"));
    for (const auto& c : cases) {
        for (RegistrarAction action : {RegistrarAction::Register, RegistrarAction::Unregister}) {
            tstring error;
            EXPECT_FALSE(applyRegistryScript(c.script, replacements, action, &error))
                << toDisk(c.script);
            EXPECT_EQ(error, c.error) << toDisk(c.script);
            EXPECT_EQ(store(), before) << toDisk(c.script);
        }
    }
}

/* A script whose change the store refuses (a key name holding a line break, a registry file
 * that cannot be read whole) changes nothing, and the reason names the script's line. */
TEST_F(Registrar, ARefusedChangeChangesNothingAndSaysWhere) {
    const std::string before = store();
    tstring error;
    EXPECT_FALSE(applyRegistryScript(_T("HKCR\n{\n  First = s 'x'\n  Second\n  {\n")
                                     _T("    'Line\nBreak' = s 'y'\n  }\n}\n"),
                                     replacements, RegistrarAction::Register, &error));
    EXPECT_EQ(error.find(_T("line 6: key Line\nBreak: a name the registry cannot keep")), 0u)
        << toDisk(error);
    EXPECT_EQ(store(), before);
    EXPECT_EQ(valueOf(_T("First")), _T("<missing>"));

    writeFile("registry.txt", before + "typed by hand\n");
    EXPECT_FALSE(applyRegistryScript(_T("HKCR\n{\n  First = s 'x'\n}\n"), replacements,
                                     RegistrarAction::Register, &error));
    EXPECT_EQ(error.find(_T("line 3: key First: the registry file cannot be read whole")), 0u)
        << toDisk(error);
    EXPECT_EQ(store(), before + "typed by hand\n");
}

TEST_F(Registrar, TypeLibrariesRegisterAndUnregister) {
    // Another library's entry, which registering and unregistering this one must leave alone.
    setText(HKEY_CLASSES_ROOT, _T("TypeLib\\{00000000-1111-2222-3333-444444444444}\\1.0"), NULL,
            _T("Another Library"));
    std::string before = store();
    TCHAR moduleFile[512] = {0};
    // The module's full file name comes from a data-file load. The library is registered from it
    // and from the standalone .tlb, each as wide text because LoadTypeLibEx takes wide text.
    HMODULE module = LoadLibraryEx(_T("ov_testmod"), NULL, LOAD_LIBRARY_AS_DATAFILE);
    GetModuleFileName(module, moduleFile, 512);
    FreeLibrary(module);
    std::wstring tlbFile = fromUtf8(toDisk(windowsPath(OV_TEST_RESOURCES "/testmod.tlb")));
    std::wstring moduleWide = fromUtf8(toDisk(moduleFile));
    // The key's version is 1.a because the minor version, 10 as checked below, is written in hex.
    const tstring key = _T("TypeLib\\{8F0C0A4E-6B1D-4F2A-9C3E-1D2E3F405162}\\1.a");
    for (const std::wstring& file : {moduleWide, tlbFile}) {
        ITypeLib* library = NULL;
        ASSERT_EQ(LoadTypeLibEx(file.c_str(), REGKIND_REGISTER, &library), S_OK);
        EXPECT_EQ(valueOf(key.c_str()), _T("Plant Tools Test Library"));
        // The win32 entry under locale 0 holds the file the library was loaded from.
        EXPECT_EQ(fromUtf8(toDisk(valueOf((key + _T("\\0\\win32")).c_str()))), file);
        EXPECT_EQ(valueOf((key + _T("\\FLAGS")).c_str()), _T("0"));
        library->Release();

        // The library is loaded again without registering, only to get the attributes
        // UnRegisterTypeLib needs.
        ASSERT_EQ(LoadTypeLibEx(file.c_str(), REGKIND_NONE, &library), S_OK);
        TLIBATTR* a = NULL;
        ASSERT_EQ(library->GetLibAttr(&a), S_OK);
        EXPECT_EQ(a->wMajorVerNum, 1);
        EXPECT_EQ(a->wMinorVerNum, 10);
        EXPECT_EQ(UnRegisterTypeLib(a->guid, a->wMajorVerNum, a->wMinorVerNum, a->lcid, a->syskind),
                  S_OK);
        // A second unregister reports TYPE_E_LIBNOTREGISTERED.
        EXPECT_EQ(UnRegisterTypeLib(a->guid, a->wMajorVerNum, a->wMinorVerNum, a->lcid, a->syskind),
                  TYPE_E_LIBNOTREGISTERED);
        library->ReleaseTLibAttr(a);
        library->Release();
        // Unregistering brings the store back byte for byte, so each pass of the loop starts from
        // the same state.
        EXPECT_EQ(store(), before);
    }
    // VERSION=one is not a number, so the file cannot be loaded and library stays NULL.
    writeFile("bad.tlb", "LIBID={8F0C0A4E-6B1D-4F2A-9C3E-1D2E3F405162}\nVERSION=one\n");
    ITypeLib* library = NULL;
    std::wstring bad = fromUtf8(toDisk(windowsPath(scratch + "/bad.tlb")));
    EXPECT_EQ(LoadTypeLibEx(bad.c_str(), REGKIND_REGISTER, &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(library, nullptr);
    // A file that does not exist gives the same error, and neither failure touches the store.
    EXPECT_EQ(LoadTypeLibEx(L"C:\\no\\such.tlb", REGKIND_REGISTER, &library),
              TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(store(), before);
}
