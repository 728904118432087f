/* Tests of the registry-script tool: its command line as a table, and ovreg run as a program
 * on a test library, its effect judged in the registry store's file. */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "os_path.h"
#include "os_registry.h"
#include "ovhost_run.h"
#include "ovreg.h"
#include "script_library.h"

using namespace ov::os;
namespace fs = std::filesystem;

TEST(OvRegCommandLine, OptionsStandAnywhereAndUnknownOnesAreNamed) {
    const struct {
        std::vector<tstring> tokens;
        const TCHAR *key, *dir, *type;
        bool typeLibrary, unregister;
        std::vector<tstring> libraries;
        const TCHAR* messages;
    } cases[] = {
        {{_T("lib1"), _T("/ASoftware\\Host\\R18"), _T("-iC:\\ov"), _T("/u"), _T("lib2"),
          _T("-Rscripts")},
         _T("Software\\Host\\R18"),
         _T("C:\\ov"),
         _T("scripts"),
         false,
         true,
         {_T("lib1"), _T("lib2")},
         _T("")},
        {{_T("-tjunk"), _T("/Uanything"), _T("/"), _T("-"), _T("x.tlb")},
         _T(""),
         _T(""),
         _T(""),
         true,
         true,
         {_T("x.tlb")},
         _T("")},
        {{_T("/Q"), _T("lib"), _T("-zebra"), _T("/Aone"), _T("/atwo")},
         _T("two"),
         _T(""),
         _T(""),
         false,
         false,
         {_T("lib")},
         _T("Unrecognized argument :/Q\nUnrecognized argument :-zebra\n")},
        /* Paths of this system are library names, an option's text may hold a slash. */
        {{_T("/opt/plant/lib.so"), _T("/I/opt/plant"), _T("/usr/lib/x.so"), _T("/T")},
         _T(""),
         _T("/opt/plant"),
         _T(""),
         true,
         false,
         {_T("/opt/plant/lib.so"), _T("/usr/lib/x.so")},
         _T("")},
        /* An empty argument ends the command line. */
        {{_T("/Aone"), _T("lib1"), _T(""), _T("lib2"), _T("/U"), _T("/Q")},
         _T("one"),
         _T(""),
         _T(""),
         false,
         false,
         {_T("lib1")},
         _T("")},
    };
    for (const auto& c : cases) {
        OvRegOptions options;
        tstring messages;
        ov_Reg_readTokens(c.tokens, &options, &messages);
        EXPECT_EQ(options.registryKey, c.key);
        EXPECT_EQ(options.installDir, c.dir);
        EXPECT_EQ(options.resourceType, c.type);
        EXPECT_EQ(options.typeLibrary, c.typeLibrary);
        EXPECT_EQ(options.unregister, c.unregister);
        EXPECT_EQ(options.libraries, c.libraries);
        EXPECT_EQ(messages, c.messages);
    }
}

class OvReg : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        scratch = fs::current_path().string() + "/" + info->name();
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        storeFile = scratch + "/registry.txt";
        setenv("OV_REGISTRY_FILE", storeFile.c_str(), 1);
        library = windowsPath(ovtest::fromEnv("OV_BIN_DIR") + "/ov_regtest.so");
    }
    void TearDown() override {
        unsetenv("OV_REGISTRY_FILE");
        resetRegistry();
    }
    /* Runs ovreg of the build with the arguments, in the folder when one is given; its
     * standard output goes to *output. */
    int ovreg(const std::vector<std::string>& arguments, std::string* output,
              const std::string& folder = std::string()) {
        // A shell changes to the folder and starts ovreg: the folder, the program and the
        // arguments reach it as its own arguments, never as command text.
        std::vector<std::string> words = {"-c", "cd \"$0\" && exec \"$@\"",
                                          folder.empty() ? "." : folder,
                                          ovtest::fromEnv("OV_BIN_DIR") + "/ovreg"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        int status = -1;
        *output = ovtest::outputOf("/bin/sh", words, &status);
        return status;
    }
    /* Puts what every Windows registry holds (the class and type-library roots, which the
     * scripts never remove) and something of another product in the store. */
    void seedStore() {
        ASSERT_TRUE(setRegistryFile(storeFile));
        HKEY key;
        for (const TCHAR* root : {_T("CLSID"), _T("TypeLib")}) {
            ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, root, 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                                     &key, NULL),
                      ERROR_SUCCESS);
            RegCloseKey(key);
        }
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\Other"), 0, NULL, 0,
                                 KEY_ALL_ACCESS, NULL, &key, NULL),
                  ERROR_SUCCESS);
        const TCHAR text[] = _T("theirs");
        ASSERT_EQ(RegSetValueEx(key, _T("Owner"), 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                sizeof text),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        resetRegistry();
    }
    /* A text value (texts of a multi-text joined by '|'), "<missing>" when it is not there;
     * read from the store's file as the last program left it. */
    tstring valueOf(HKEY root, const TCHAR* path, const TCHAR* name = NULL) {
        resetRegistry();
        EXPECT_TRUE(setRegistryFile(storeFile));
        HKEY key;
        if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return _T("<missing>");
        TCHAR data[512] = {0};
        DWORD size = sizeof data - sizeof(TCHAR), type = 0;
        LONG rc = RegQueryValueEx(key, name, NULL, &type, reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS)
            return _T("<missing>");
        if (type != REG_MULTI_SZ)
            return data;
        tstring out;
        for (const TCHAR* text = data; *text; text += _tcslen(text) + 1)
            out += tstring(text) + _T("|");
        return out;
    }

    std::string scratch, storeFile;
    tstring library;
};

TEST_F(OvReg, RegistersALibraryAndUnregisteringRemovesEveryKeyItAdded) {
    seedStore();
    const std::string before = ovtest::readFile(storeFile);
    /* Values that would end a quoted text, open a block or name a replacement if they were
     * spliced into the script, or split an argument at a double quote if the command line
     * were read as one text; they must arrive as they are. */
    const std::string key = "Software\\Host\\R18 'x' } HKCU { Evil = s 'y";
    const std::string dir = "D:\\0V \"Plant\"\\%MODULE%";
    std::string output;
    ASSERT_EQ(ovreg({"/A" + key, "-I" + dir, "ov_regtest.so"}, &output), 0) << output;
    EXPECT_EQ(output, "");
    const TCHAR* const server = _T("CLSID\\{3C6A1F0E-52B4-4D7A-8E19-0A2B4C6D8E01}\\InprocServer32");
    EXPECT_EQ(valueOf(HKEY_CLASSES_ROOT, server), library);
    EXPECT_EQ(valueOf(HKEY_CLASSES_ROOT, server, _T("ThreadingModel")), _T("Apartment"));
    const TCHAR* const app = _T("Software\\OV Plant\\RegistryTest");
    EXPECT_EQ(valueOf(HKEY_LOCAL_MACHINE, app, _T("HostKey")), fromDisk(key));
    EXPECT_EQ(valueOf(HKEY_LOCAL_MACHINE, app, _T("InstallDir")), fromDisk(dir));
    EXPECT_EQ(valueOf(HKEY_LOCAL_MACHINE, app, _T("Paths")), fromDisk(dir + "|" + dir + "\\bin|"));
    EXPECT_EQ(valueOf(HKEY_CURRENT_USER, _T("Evil")), _T("<missing>"));

    /* Unregistered by its full path, from options given after it. */
    ASSERT_EQ(ovreg({toDisk(library), "/u", "/A" + key, "/I" + dir}, &output), 0) << output;
    EXPECT_EQ(output, "");
    EXPECT_EQ(ovtest::readFile(storeFile), before);
}

TEST_F(OvReg, FindsABareNameInTheCurrentFolderAndTakesAnAbsolutePathAsALibrary) {
    seedStore();
    const std::string before = ovtest::readFile(storeFile);
    const std::string copy = scratch + "/local_regtest.so";
    fs::copy_file(ovtest::fromEnv("OV_BIN_DIR") + "/ov_regtest.so", copy);
    std::string output;
    ASSERT_EQ(ovreg({"local_regtest.so"}, &output, scratch), 0) << output;
    EXPECT_EQ(output, "");
    const TCHAR* const server = _T("CLSID\\{3C6A1F0E-52B4-4D7A-8E19-0A2B4C6D8E01}\\InprocServer32");
    EXPECT_EQ(valueOf(HKEY_CLASSES_ROOT, server), windowsPath(copy));
    // The full path of this system is a library name, not an option.
    ASSERT_EQ(ovreg({"/U", copy}, &output), 0) << output;
    EXPECT_EQ(output, "");
    EXPECT_EQ(ovtest::readFile(storeFile), before);
}

TEST_F(OvReg, RegistersAndUnregistersATypeLibrary) {
    seedStore();
    const std::string before = ovtest::readFile(storeFile);
    std::string output;
    ASSERT_EQ(ovreg({"/t", "ov_regtest.so"}, &output), 0) << output;
    EXPECT_EQ(output, "");
    const TCHAR* const version = _T("TypeLib\\{3C6A1F0E-52B4-4D7A-8E19-0A2B4C6D8E02}\\2.1");
    EXPECT_EQ(valueOf(HKEY_CLASSES_ROOT, version), _T("Plant Tools Registry Test Library"));
    EXPECT_EQ(valueOf(HKEY_CLASSES_ROOT, (tstring(version) + _T("\\0\\win32")).c_str()), library);
    ASSERT_EQ(ovreg({"-U", "-T", "ov_regtest.so"}, &output), 0) << output;
    EXPECT_EQ(output, "");
    EXPECT_EQ(ovtest::readFile(storeFile), before);
}

TEST_F(OvReg, AnEmptyArgumentEndsTheCommandLine) {
    seedStore();
    const std::string before = ovtest::readFile(storeFile);
    std::string output;
    EXPECT_EQ(ovreg({"/Q", "", "ov_regtest.so", "/Z"}, &output), 0);
    EXPECT_EQ(output, "Unrecognized argument :/Q\n");
    EXPECT_EQ(ovtest::readFile(storeFile), before);
}

TEST_F(OvReg, FailedLibrariesAreNamedAndTheExitCodeSaysSo) {
    std::ofstream(scratch + "/notes.txt") << "not a library\n";
    const std::string notes = toDisk(windowsPath(scratch + "/notes.txt"));
    const std::string path = toDisk(library);
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string output;
    } cases[] = {
        {{"/Q", "no_such_library.so", "ov_regtest.so", "/RBADREG"},
         1,
         "Unrecognized argument :/Q\n"
         "Error - Could not get the library file name.\n"
         "Warning - failed to register resource:7 - line 5: \"q\" is not a value type\n"
         "Error - Library failed :no_such_library.so\n"
         "Error - Library failed :ov_regtest.so\n"},
        /* A file that is not a library does not load. */
        {{"/RNONE", notes},
         1,
         "Error - Could not load library :" + notes + "\nError - Library failed :" + notes + "\n"},
        /* A library without scripts of the type. */
        {{"/RNONE", path},
         1,
         "Warning - Could not enumerate REGISTRY resources in library :" + path + "\n" +
             "Error - Library failed :" + path + "\n"},
        {{"/T", notes, "/U"},
         1,
         "Error - Could not load library :" + notes + "\nError - Library failed :" + notes + "\n"},
        /* Unregistering a type library that is not registered fails too. */
        {{"/U", "/T", path},
         1,
         "Error - Could not load library :" + path + "\nError - Library failed :" + path + "\n"},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(ovreg(c.arguments, &output), c.exitCode) << c.output;
        EXPECT_EQ(output, c.output);
    }
    /* The refused script changed nothing. */
    EXPECT_EQ(valueOf(HKEY_LOCAL_MACHINE, _T("Software\\Broken")), _T("<missing>"));
}

/* Unregistering where the registry cannot be written fails as registering does: the exit
 * code 1, each script's failure named, the registry as it was. The store is a read-only file,
 * or lies on a read-only mount (a bind mount in a mount namespace of the tool's own, where
 * the system allows one). */
TEST_F(OvReg, UnregisteringFromARegistryThatCannotBeWrittenFailsAndSaysSo) {
    seedStore();
    std::string output;
    ASSERT_EQ(ovreg({"ov_regtest.so"}, &output), 0) << output;
    const std::string registered = ovtest::readFile(storeFile);
    /* each refusal names the system's reason */
    auto failed = [this](const std::string& reason) {
        const std::string why =
            " - the registry file cannot be written (" + storeFile + ": " + reason + ")\n";
        return "Warning - failed to unregister resource:101" + why +
               "Warning - failed to unregister resource:APPKEYS" + why +
               "Error - Library failed :ov_regtest.so\n";
    };

    fs::permissions(storeFile, fs::perms::owner_write | fs::perms::group_write,
                    fs::perm_options::remove);
    EXPECT_EQ(ovreg({"/U", "ov_regtest.so"}, &output), 1);
    EXPECT_EQ(output, failed("Permission denied"));
    EXPECT_EQ(ovtest::readFile(storeFile), registered);
    fs::permissions(storeFile, fs::perms::owner_write, fs::perm_options::add);

    const char kUnshare[] = "/usr/bin/unshare";
    const char kReadOnlyMount[] = "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" "
                                  "|| exit 97\nexec \"$@\"";
    int probe = -1, status = -1;
    if (fs::exists(kUnshare))
        ovtest::outputOf(kUnshare, {"-rm", "/bin/true"}, &probe, ovtest::Streams::withErrors);
    if (probe == 0)
        output = ovtest::outputOf(kUnshare,
                                  {"-rm", "/bin/sh", "-c", kReadOnlyMount, scratch,
                                   ovtest::fromEnv("OV_BIN_DIR") + "/ovreg", "/U", "ov_regtest.so"},
                                  &status);
    if (probe != 0 || status == 97)
        GTEST_SKIP() << "no read-only mount of the test's own here";
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, failed("Read-only file system"));
    EXPECT_EQ(ovtest::readFile(storeFile), registered);
}

/* A program of an installation started without OV_REGISTRY_FILE uses the installation's
 * registry, registry.txt in the folder above its bin folder: an installation copied here whose
 * ovreg, run without the variable, registers into that file. */
TEST_F(OvReg, AnInstallationsProgramUsesItsRegistryWithoutTheVariable) {
    seedStore();
    const fs::path bin = fs::path(scratch) / "bin";
    const fs::path built = ovtest::fromEnv("OV_BIN_DIR");
    fs::create_directories(bin);
    fs::copy_file(built / "ovreg", bin / "ovreg");
    for (const fs::directory_entry& entry : fs::directory_iterator(built))
        if (entry.path().extension() == ".so")
            fs::create_symlink(entry.path(), bin / entry.path().filename());
    unsetenv("OV_REGISTRY_FILE");
    int status = -1;
    const std::string output =
        ovtest::outputOf((bin / "ovreg").string(), {toDisk(library)}, &status);
    ASSERT_EQ(status, 0) << output;
    const TCHAR* const server = _T("CLSID\\{3C6A1F0E-52B4-4D7A-8E19-0A2B4C6D8E01}\\InprocServer32");
    EXPECT_EQ(valueOf(HKEY_CLASSES_ROOT, server), library);
}

namespace {

/* A script that sets count values of one key. */
std::string scriptOfValues(int count) {
    std::string script = "HKCU\n{\n  Software\n  {\n    Large\n    {\n";
    for (int i = 0; i < count; i++)
        script += "      val V" + std::to_string(i) + " = s 'value " + std::to_string(i) + "'\n";
    return script + "    }\n  }\n}\n";
}

/* True when the store's file text holds value V<i> of that script. */
bool holdsValue(const std::string& text, int i) {
    return text.find("\n\"V" + std::to_string(i) + "\"=sz:value " + std::to_string(i) + "\n") !=
           std::string::npos;
}

} // namespace

/* Runs of ovreg at once, a long one and short ones started while it runs, each keep all their
 * keys and every other's. */
TEST_F(OvReg, RunsAtOnceKeepEachOthersKeys) {
    seedStore();
    const int kValues = 5000, kShortRuns = 4;
    const std::string longRun =
        ovtest::libraryWithScript(scratch, "long.so", scriptOfValues(kValues));
    std::vector<std::string> shortRuns;
    for (int i = 0; i < kShortRuns; i++)
        shortRuns.push_back(ovtest::libraryWithScript(
            scratch, "run" + std::to_string(i) + ".so",
            "HKLM\n{\n  NoRemove Software\n  {\n    'Run " + std::to_string(i) +
                "'\n    {\n      val Done = s 'yes'\n    }\n  }\n}\n"));
    std::vector<std::future<std::pair<int, std::string>>> runs;
    for (size_t i = 0; i <= shortRuns.size(); i++)
        runs.push_back(std::async(std::launch::async, [&, i] {
            std::string output;
            int status = ovreg({i == 0 ? longRun : shortRuns[i - 1]}, &output);
            return std::make_pair(status, output);
        }));
    for (auto& run : runs) {
        const auto [status, output] = run.get();
        EXPECT_EQ(status, 0) << output;
    }
    const std::string text = ovtest::readFile(storeFile);
    for (int i = 0; i < kShortRuns; i++)
        EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Run " + std::to_string(i) +
                            "]\n\"Done\"=sz:yes\n"),
                  std::string::npos)
            << i;
    EXPECT_TRUE(holdsValue(text, 0) && holdsValue(text, kValues - 1));
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Other]\n\"Owner\"=sz:theirs\n"),
              std::string::npos);
}

/* A script of 60,000 values is registered in seconds: one read and one write of the file. */
TEST_F(OvReg, ALargeScriptIsRegisteredInSeconds) {
    seedStore();
    const int kValues = 60000;
    const std::string large =
        ovtest::libraryWithScript(scratch, "large.so", scriptOfValues(kValues));
    const auto started = std::chrono::steady_clock::now();
    std::string output;
    EXPECT_EQ(ovreg({large}, &output), 0) << output;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    // Judged in the file's text: a read of the store would parse 60,000 values again.
    const std::string text = ovtest::readFile(storeFile);
    for (int i : {0, kValues / 2, kValues - 1})
        EXPECT_TRUE(holdsValue(text, i)) << i;
    EXPECT_FALSE(holdsValue(text, kValues));
}

/* A registry file that cannot be read whole is named with its line and left as it is; a
 * script the store refuses is named with its line and reason; without a registry file
 * ovreg says so. Each exits with 1. */
TEST_F(OvReg, FailuresSayWhyAndChangeNothing) {
    seedStore();
    const std::string good = ovtest::readFile(storeFile);
    const std::string lineBreak = ovtest::libraryWithScript(
        scratch, "break.so", "HKLM\n{\n  Software\n  {\n    'Line\nBreak' = s 'x'\n  }\n}\n");
    std::string output;
    EXPECT_EQ(ovreg({lineBreak}, &output), 1);
    EXPECT_NE(output.find("Warning - failed to register resource:101 - line 5: key Line\nBreak: "
                          "a name the registry cannot keep"),
              std::string::npos)
        << output;
    EXPECT_EQ(ovtest::readFile(storeFile), good);

    for (const std::string& broken : {good + "typed by hand\r\n", std::string("OV REGISTRY 2\n")}) {
        std::ofstream(storeFile, std::ios::binary) << broken;
        EXPECT_EQ(ovreg({"ov_regtest.so"}, &output), 1);
        EXPECT_EQ(output.find("Error - The registry file cannot be read whole, so it is left as "
                              "it is: " +
                              storeFile + ": line "),
                  0u)
            << output;
        EXPECT_EQ(ovtest::readFile(storeFile), broken);
    }

    unsetenv("OV_REGISTRY_FILE");
    EXPECT_EQ(ovreg({"ov_regtest.so"}, &output), 1);
    EXPECT_EQ(output.find("Error - No registry file: set OV_REGISTRY_FILE"), 0u) << output;
}

/* A registry file named relative to the folder ovreg starts in stays that file while ovreg
 * works in each library's folder. */
TEST_F(OvReg, ARelativeRegistryFileNameKeepsItsFile) {
    seedStore();
    setenv("OV_REGISTRY_FILE", "registry.txt", 1);
    std::string output;
    ASSERT_EQ(ovreg({toDisk(library)}, &output, scratch), 0) << output;
    const TCHAR* const server = _T("CLSID\\{3C6A1F0E-52B4-4D7A-8E19-0A2B4C6D8E01}\\InprocServer32");
    EXPECT_EQ(valueOf(HKEY_CLASSES_ROOT, server), library);
    EXPECT_FALSE(fs::exists(ovtest::fromEnv("OV_BIN_DIR") + "/registry.txt"));
}
