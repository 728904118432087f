/* Tests of the product as the main job installs it (scripts/install, run on the build's bin
 * folder with a configuration folder of the test's own): the console host starts the
 * product, whose Lisp reads and writes ini files (judged by configparser) and finds files;
 * failed ini writes answer nil; and the file functions keep every file they cannot change
 * whole on a full and on a read-only file system. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ovhost_run.h"

namespace {

namespace fs = std::filesystem;
using ovtest::fromEnv;
using ovtest::outputOf;
using ovtest::readFile;
using ovtest::run;

/* The folder of the installation's own files: the configuration folder and the files the
 * scripts read. */
const char kFolder[] = "install_session";

void put(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

/* Starts the product the way a user's session does: the CAD service, the start-up
 * application with the product's Lisp functions and the entity module (which loads its user
 * interface, and that its companions). */
const char kStart[] = "(arxload \"ov_cadsvc.arx\")\n(arxload \"ov_start.arx\")\n"
                      "(arxload \"ov_custdb.dbx\")\n"
                      "(defun show (name value) (princ (strcat \"\\n\" name \": \")) "
                      "(prin1 value) (princ \"\\n\") (princ))\n";

/* The line "name: value" a script's show printed; "<none>" when it printed none. */
std::string shown(const std::string& log, const std::string& name) {
    const size_t at = log.find("\n" + name + ": ");
    if (at == std::string::npos)
        return "<none>";
    const size_t start = at + name.size() + 3;
    return log.substr(start, log.find('\n', start) - start);
}

/* A Lisp form a script shows under a name, and what it must answer. */
struct ShownForm {
    const char* name;
    const char* form;
    const char* answer;
};

/* The script lines that show each form. */
template <size_t count> std::string showLines(const ShownForm (&forms)[count]) {
    std::string lines;
    for (const ShownForm& f : forms)
        lines += std::string("(show \"") + f.name + "\" " + f.form + ")\n";
    return lines;
}

/* Checks that the log shows each form's answer. */
template <size_t count> void expectShown(const std::string& log, const ShownForm (&forms)[count]) {
    for (const ShownForm& f : forms)
        EXPECT_EQ(shown(log, f.name), f.answer) << f.name << "\n" << log;
}

class InstalledProduct : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fs::remove_all(kFolder);
        put(std::string(kFolder) + "/cfg/ov.ini", "[PLANT]\nUnits = mm\n");
        put(std::string(kFolder) + "/b.ini", "[S]\nK=OLD\n");
        put(std::string(kFolder) + "/Data/Pipe.TXT", "pipe");
        setenv("OV_REGISTRY_FILE", (fs::current_path() / kFolder / "registry.txt").c_str(), 1);
        installed = run("/bin/bash", {fromEnv("OV_TEST_SOURCE_DIR") + "/scripts/install",
                                      fromEnv("OV_BIN_DIR"), std::string(kFolder) + "/cfg"});
    }
    static void TearDownTestSuite() { unsetenv("OV_REGISTRY_FILE"); }

    /* Runs the console host on the product's start and the lines; its log. */
    static std::string session(const std::string& name, const std::string& lines) {
        const std::string script = std::string(kFolder) + "/" + name + ".scr";
        const std::string log = std::string(kFolder) + "/" + name + ".log";
        put(script, kStart + lines);
        EXPECT_EQ(ovtest::runHost({"--log", log, script}), 0) << readFile(log);
        return readFile(log);
    }

    /* What configparser reads in an ini file: each section's items, sorted. */
    static std::string iniRead(const std::string& path) {
        return outputOf("/usr/bin/python3",
                        {"-c",
                         "import configparser, sys; c = configparser.ConfigParser(); "
                         "c.read(sys.argv[1]); print(sorted((s, sorted(c[s].items())) "
                         "for s in c.sections()))",
                         path});
    }

    static int installed;
};

int InstalledProduct::installed = -1;

TEST_F(InstalledProduct, StartsWithoutAFailedLoadReadsAndWritesIniFilesAndFindsFiles) {
    ASSERT_EQ(installed, 0);
    const ShownForm forms[] = {
        {"main ini", "(ov_Env_getIni \"PLANT\" \"Units\")", "\"mm\""},
        {"ini get", "(ov_Ini_get \"install_session/b.ini\" \"S\" \"K\")", "\"OLD\""},
        {"file", "(ov_File_exists \"install_session/Data/Pipe.TXT\")", "T"},
        {"folder", "(ov_Dir_exists \"install_session/Data\")", "T"},
        {"no file", "(ov_File_exists \"install_session/none.txt\")", "nil"},
        {"ini set", "(ov_Ini_set \"install_session/a.ini\" \"S\" \"K\" \"V\")", "\"V\""},
        {"main ini set", "(ov_Env_setIni \"S\" \"K2\" \"V2\")", "\"V2\""},
    };
    const std::string log =
        session("files", "(show \"cfg dir\" (ov_Sys_getCfgDir))\n" + showLines(forms));
    // Release 16 hosts have no Properties palette: the product loads it on releases 17 and 18
    // only, and says on the others that it is not loaded.
    EXPECT_EQ(log.find("failed to load") == std::string::npos, OV_RELEASE != 16) << log;
    expectShown(log, forms);
    // The configuration folder the installation registered, as a Windows path spelt as
    // registered.
    const std::string cfg = shown(log, "cfg dir");
    EXPECT_EQ(cfg.rfind("\"C:\\\\", 0), 0u) << cfg;
    const std::string end = "\\\\install_session\\\\cfg\\\\\"";
    EXPECT_TRUE(cfg.size() > end.size() &&
                cfg.compare(cfg.size() - end.size(), end.size(), end) == 0)
        << cfg;
    EXPECT_EQ(iniRead(std::string(kFolder) + "/a.ini"), "[('S', [('k', 'V')])]\n");
    EXPECT_EQ(iniRead(std::string(kFolder) + "/cfg/ov.ini"),
              "[('PLANT', [('units', 'mm')]), ('S', [('k2', 'V2')])]\n");
}

/* The registry file damaged: gone, not a registry, read-only. The product says once at start
 * what is wrong and where; the Properties palette (releases 17 and 18) is either loaded or said
 * not to be, with the reason, and stays so. */
TEST_F(InstalledProduct, ADamagedRegistryIsSaidOnceAtStart) {
    ASSERT_EQ(installed, 0);
    const std::string registry = (fs::current_path() / kFolder / "damaged_registry.txt").string();
    const std::string release = std::to_string(OV_RELEASE);
    const bool palettes = OV_RELEASE != 16;
    const struct {
        const char* name;
        const char* content; // null: no file; empty: the installation as made
        bool readOnly;
        bool paletteLoaded;               // on releases 17 and 18
        std::vector<std::string> said;    // on every release
        std::vector<std::string> palette; // on releases 17 and 18
    } cases[] = {
        {"missing",
         nullptr,
         false,
         false,
         {"The product's settings cannot be read or kept as they should: the registry file " +
          registry + " does not exist, so no configuration folder is registered.\n"},
         {"Ov_CadProperties.arx failed to load: the registry names no folder of the user "
          "interface (Software\\Autodesk\\ObjectDBX\\R" +
          release + ".0\\Applications\\Ov_VelkoidsUI\\Self, MODULE).\n"}},
        {"not a registry",
         "[HKEY_CURRENT_USER]\n",
         false,
         false,
         {"The registry file cannot be read whole, so it is left as it is and no setting is "
          "kept: " +
          registry + ": line 1: not the heading"},
         {"Ov_CadProperties.arx failed to load: the registry file cannot be read whole.\n"}},
        {"read-only",
         "",
         true,
         true,
         {},
         {"The palette's switch (SHOWPROPS of HKEY_CURRENT_USER) could not be stored in the "
          "registry: the palette stays off until it can be.",
          "The registry file " + registry + " cannot be written: Permission denied.\n"}},
    };
    const auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(registry);
        setenv("OV_REGISTRY_FILE", registry.c_str(), 1);
        if (c.content != nullptr && *c.content != 0) {
            put(registry, c.content);
        } else if (c.content != nullptr) { // installed as made, without the palette's switch yet
            ASSERT_EQ(run("/bin/bash", {fromEnv("OV_TEST_SOURCE_DIR") + "/scripts/install",
                                        fromEnv("OV_BIN_DIR"), std::string(kFolder) + "/cfg"}),
                      0);
        }
        if (c.readOnly)
            fs::permissions(registry, writable, fs::perm_options::remove);
        const std::string before = readFile(registry);
        const std::string log = session("registry", "(princ \"\\nstarted \")\n(prin1 (arx))\n");
        setenv("OV_REGISTRY_FILE", (fs::current_path() / kFolder / "registry.txt").c_str(), 1);
        EXPECT_NE(log.find("\nstarted "), std::string::npos) << log;
        EXPECT_EQ(log.find("\"Ov_CadProperties.arx\"") != std::string::npos,
                  palettes && c.paletteLoaded)
            << log;
        for (const std::string& said : c.said)
            EXPECT_EQ(ovtest::countOf(log, said), 1u) << said << "\n" << log;
        for (const std::string& said : c.palette)
            EXPECT_EQ(ovtest::countOf(log, said), palettes ? 1u : 0u) << said << "\n" << log;
        EXPECT_EQ(readFile(registry), before); // said, and left as it was
    }
}

/* A configuration folder, or its ov.ini, damaged: the product says once at start what keeps its
 * settings from being read or kept, naming the file; mended, it says nothing. */
TEST_F(InstalledProduct, DamagedSettingsAreSaidOnceAtStart) {
    ASSERT_EQ(installed, 0);
    const fs::path cfg = fs::absolute(std::string(kFolder) + "/cfg");
    const fs::path kept = cfg.string() + ".kept";
    fs::rename(cfg, kept);
    const struct {
        const char* name;
        void (*damage)(const fs::path& cfg, const fs::path& kept);
        const char* said; // after the folder's or the file's path
    } cases[] = {
        {"folder missing", [](const fs::path&, const fs::path&) {}, " does not exist"},
        {"folder a file", [](const fs::path& c, const fs::path&) { put(c.string(), "x"); },
         " is a file, not a folder"},
        {"folder a loop",
         [](const fs::path& c, const fs::path&) { fs::create_directory_symlink(c, c); },
         " is a loop of links"},
        {"folder read-only",
         [](const fs::path& c, const fs::path& k) {
             fs::copy(k, c, fs::copy_options::recursive);
             fs::permissions(
                 c, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                 fs::perm_options::remove);
         },
         " cannot be written: settings are read but not kept"},
        {"ini a loop",
         [](const fs::path& c, const fs::path&) {
             fs::create_directory(c);
             fs::create_symlink(c / "ov.ini", c / "ov.ini");
         },
         "/ov.ini is a loop of links"},
        {"ini binary",
         [](const fs::path& c, const fs::path&) {
             put((c / "ov.ini").string(), std::string("[PLANT]\0\x01\xff garbage", 18));
         },
         "/ov.ini holds binary data, not settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage(cfg, kept);
        const std::string log = session("damaged", "(princ \"\\nstarted\")\n");
        const std::string said = "The product's settings cannot be read or kept as they should: ";
        EXPECT_EQ(ovtest::countOf(log, said), 1u) << log;
        EXPECT_NE(log.find(cfg.string() + c.said + ".\n"), std::string::npos) << log;
        EXPECT_NE(log.find("\nstarted"), std::string::npos) << log;
        if (fs::is_directory(fs::symlink_status(cfg)))
            fs::permissions(cfg, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(cfg);
    }
    fs::rename(kept, cfg);
    EXPECT_EQ(session("mended", "").find("settings cannot be read"), std::string::npos);
}

/* A write that did not happen answers nil, whichever form made it, and leaves the file. */
TEST_F(InstalledProduct, FailedIniWritesAnswerNil) {
    ASSERT_EQ(installed, 0);
    const std::string readOnly = std::string(kFolder) + "/ro.ini";
    const std::string mainIni = std::string(kFolder) + "/cfg/ov.ini";
    put(readOnly, "[S]\nK=OLD\n");
    const std::string mainBefore = readFile(mainIni);
    const auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const std::string& file : {readOnly, mainIni})
        fs::permissions(file, writable, fs::perm_options::remove);
    const ShownForm cases[] = {
        {"read-only file", "(ov_Ini_set \"install_session/ro.ini\" \"S\" \"K\" \"NEW\")", "nil"},
        {"missing folder", "(ov_Ini_set \"install_session/none/x.ini\" \"S\" \"K\" \"NEW\")",
         "nil"},
        {"read-only main ini", "(ov_Env_setIni \"S\" \"K3\" \"V3\")", "nil"},
        {"group on read-only file",
         "(ov_Ini_setGroup \"install_session/ro.ini\" \"S\" '((\"K\" \"NEW\")))", "nil"},
    };
    const std::string log = session("failed", showLines(cases));
    for (const std::string& file : {readOnly, mainIni})
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    expectShown(log, cases);
    EXPECT_EQ(readFile(readOnly), "[S]\nK=OLD\n");
    EXPECT_EQ(readFile(mainIni), mainBefore);
    EXPECT_FALSE(fs::exists(std::string(kFolder) + "/none"));
}

/* The file functions where a write cannot be made whole: a full file system and a read-only
 * one, mounted where only the host sees them (a mount namespace of its own). Each answers
 * its failure, and every file stays as it was. The registry lies on the full disk too: the
 * palette's switch, which cannot be stored there as the palette loads, is said with the
 * system's reason (releases 17 and 18). */
TEST_F(InstalledProduct, FileFunctionsOnFullAndReadOnlyFileSystemsAnswerFailureAndKeepFiles) {
    ASSERT_EQ(installed, 0);
    const char kUnshare[] = "/usr/bin/unshare";
    int probe = -1;
    if (fs::exists(kUnshare))
        outputOf(kUnshare, {"-rm", "/bin/true"}, &probe, ovtest::Streams::withErrors);
    if (probe != 0)
        GTEST_SKIP() << "no mount namespace of the test's own here";
    const std::string folder = std::string(kFolder) + "/disks";
    fs::remove_all(folder);
    put(folder + "/ro/src.txt", "source");
    put(folder + "/ro/a.ini", "[S]\nK=OLD\n");
    put(folder + "/big.txt", std::string(100000, 'b'));
    fs::create_directories(folder + "/full");
    // The installation as made, without the palette's switch yet, to be copied onto the disk.
    setenv("OV_REGISTRY_FILE", (fs::absolute(folder) / "installed.txt").c_str(), 1);
    const int reinstalled =
        run("/bin/bash", {fromEnv("OV_TEST_SOURCE_DIR") + "/scripts/install", fromEnv("OV_BIN_DIR"),
                          std::string(kFolder) + "/cfg"});
    setenv("OV_REGISTRY_FILE", (fs::current_path() / kFolder / "registry.txt").c_str(), 1);
    ASSERT_EQ(reinstalled, 0);
    const std::string installedRegistry = readFile(folder + "/installed.txt");
    /* The full disk holds target.txt and a filler that takes the rest; after the host, the
     * shell lists what both disks hold, with sizes. */
    const std::string shell = "cd \"$0\" || exit 97\n"
                              "mount -t tmpfs -o size=64k tmpfs full || exit 97\n"
                              "mount --bind ro ro && mount -o remount,bind,ro ro || exit 97\n"
                              "printf old > full/target.txt\n"
                              "cp installed.txt full/registry.txt\n"
                              "export OV_REGISTRY_FILE=\"$PWD/full/registry.txt\"\n"
                              "dd if=/dev/zero of=full/filler bs=4096 2>/dev/null\n"
                              "\"$@\"\nstatus=$?\n"
                              "for f in full/* ro/*; do echo \"held: $f $(wc -c < \"$f\")\"; done\n"
                              "exit $status\n";
    const ShownForm cases[] = {
        {"append onto a full disk", "(ov_File_append \"full/target.txt\" \"big.txt\")", "1"},
        {"copy onto a full disk", "(ov_File_copy \"big.txt\" \"full/copy.txt\")", "1"},
        {"move onto a full disk", "(ov_File_move \"big.txt\" \"full/moved.txt\")", "-1"},
        {"move from a read-only disk", "(ov_File_move \"ro/src.txt\" \"moved.txt\")", "-1"},
        {"append onto a read-only disk", "(ov_File_append \"ro/src.txt\" \"big.txt\")", "1"},
        {"delete on a read-only disk", "(ov_File_delete \"ro/*.txt\")", "0"},
        {"folder on a read-only disk", "(ov_Dir_create \"ro/new\")", "-1"},
        {"ini on a read-only disk", "(ov_Ini_set \"ro/a.ini\" \"S\" \"K\" \"NEW\")", "nil"},
    };
    put(folder + "/disks.scr", kStart + showLines(cases));
    int status = -1;
    const std::string log = outputOf(
        kUnshare,
        {"-rm", "/bin/sh", "-c", shell, folder, fromEnv("OV_BIN_DIR") + "/ovhost", "disks.scr"},
        &status, ovtest::Streams::withErrors);
    if (status == 97)
        GTEST_SKIP() << "no small or read-only file system of the test's own here";
    EXPECT_EQ(status, 0) << log;
    expectShown(log, cases);
    for (const std::string& kept :
         {std::string("held: full/target.txt 3"), std::string("held: ro/src.txt 6"),
          std::string("held: ro/a.ini 10"),
          "held: full/registry.txt " + std::to_string(installedRegistry.size())})
        EXPECT_NE(log.find(kept), std::string::npos) << kept << "\n" << log;
    EXPECT_EQ(ovtest::countOf(log, "held: "), 5u) << log; // only the filler beside them
    const std::string notStored =
        "The registry file " + fs::absolute(folder).string() +
        "/full/registry.txt cannot be written: No space left on device.\n";
    EXPECT_EQ(ovtest::countOf(log, notStored), OV_RELEASE != 16 ? 1u : 0u) << log;
    EXPECT_EQ(readFile(folder + "/big.txt").size(), 100000u);
    EXPECT_FALSE(fs::exists(folder + "/moved.txt"));
}

} // namespace
