/* Tests of the module loader: Windows module names, bin directory, loaded-module lookup,
 * exports, file names and the file search. */
#include <elf.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "os_module.h"
#include "os_path.h"
#include "scratch.h"

using namespace ov::os;
namespace fs = std::filesystem;

class Module : public ScratchTest {
protected:
    void TearDown() override {
        setBinDirectory(std::string());
        ScratchTest::TearDown();
    }
};

typedef int (*AnswerFunction)();

TEST_F(Module, WindowsNamesMapToSharedObjects) {
    setBinDirectory(scratch);
    writeFile("ov_custdb.dbx", "");
    writeFile("ov_mfc18an.so", "");
    struct Case {
        const TCHAR* name;
        std::string file;
    } cases[] = {
        {_T("OV_MFC18AN"), "/ov_mfc18an.so"},
        {_T("ov_mfc18an.DLL"), "/ov_mfc18an.so"},
        {_T("OV_CUSTDB.DBX"), "/ov_custdb.dbx"},
        {_T("other"), "/other.so"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moduleFile(c.name), scratch + c.file) << toDisk(c.name);
    EXPECT_EQ(moduleFile(_T("")), "");
}

TEST_F(Module, LoadsFromTheBinDirectoryAndFindsExports) {
    EXPECT_EQ(GetModuleHandle(_T("ov_testmod")), nullptr);
    HMODULE module = LoadLibrary(_T("OV_TESTMOD.dll"));
    ASSERT_NE(module, nullptr) << toDisk(moduleErrorText());
    EXPECT_EQ(GetModuleHandle(_T("Ov_TestMod")), module);
    AnswerFunction answer =
        reinterpret_cast<AnswerFunction>(GetProcAddress(module, "ov_testmod_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(module, "missing"), nullptr);
    /* A name decorated the Windows way finds the function exported by its plain name. */
    EXPECT_EQ(GetProcAddress(module, "?ov_testmod_answer@@YAHXZ"),
              reinterpret_cast<FARPROC>(answer));
    EXPECT_EQ(GetProcAddress(module, "?missing@@YAHXZ"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "?@@YAHXZ"), nullptr);
    TCHAR file[512];
    ASSERT_GT(GetModuleFileName(module, file, 512), 0u);
    EXPECT_EQ(nativePath(file), fs::canonical(binDirectory() + "/ov_testmod.so").string());
    TCHAR small[4];
    EXPECT_EQ(GetModuleFileName(module, small, 4), 3u);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandle(_T("ov_testmod")), nullptr);
    EXPECT_NE(GetModuleHandle(NULL), nullptr);
}

TEST_F(Module, FullWindowsPathsLoadThatFileOnly) {
    ASSERT_TRUE(setDriveRoot(_T('B'), binDirectory()));
    HMODULE module = LoadLibrary(_T("B:\\OV_TESTMOD.DLL"));
    ASSERT_NE(module, nullptr) << toDisk(moduleErrorText());
    EXPECT_EQ(GetModuleHandle(_T("b:\\ov_testmod.dll")), module);
    FreeLibrary(module);
    /* a copy planted in the current folder is not found by its bare name */
    fs::copy_file(binDirectory() + "/ov_testmod.so", scratch + "/ov_planted.so");
    ASSERT_TRUE(setCurrentFolder(fromDisk(scratch)));
    EXPECT_EQ(LoadLibrary(_T("ov_planted")), nullptr);
    EXPECT_NE(moduleErrorText().find(_T("could not be found")), tstring::npos);
    /* a file that is not a shared object */
    writeFile("broken.dll", "not a library");
    EXPECT_EQ(LoadLibrary((fromDisk(scratch) + _T("\\BROKEN.DLL")).c_str()), nullptr);
    EXPECT_FALSE(moduleErrorText().empty());
}

TEST_F(Module, AFileCutShortIsRefusedBeforeItIsMapped) {
    /* The system's loader would fault on the missing pages of a file cut anywhere past its
     * ELF header; every cut is refused with the reason, and the whole file still loads. */
    std::ifstream in(binDirectory() + "/ov_testmod.so", std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(image.size(), 4096u);
    /* Inside the ELF header, the program headers and the last byte, then cuts spread over
     * the file. */
    std::vector<size_t> cuts = {6, 40, 100, image.size() - 1};
    const size_t kSpread = 24;
    for (size_t i = 1; i < kSpread; ++i)
        cuts.push_back(image.size() * i / kSpread);
    const tstring file = fromDisk(scratch) + _T("\\cut.so");
    for (size_t cut : cuts) {
        writeFile("cut.so", image.substr(0, cut));
        EXPECT_EQ(LoadLibrary(file.c_str()), nullptr) << cut;
        EXPECT_NE(moduleErrorText().find(_T("the file is cut short")), tstring::npos)
            << cut << ": " << toDisk(moduleErrorText());
    }
    writeFile("cut.so", image);
    HMODULE module = LoadLibrary(file.c_str());
    ASSERT_NE(module, nullptr) << toDisk(moduleErrorText());
    FreeLibrary(module);
}

TEST_F(Module, ALibraryItNeedsFromItsFolderCutShortIsRefusedByName) {
    /* The loader maps the libraries a module needs from its folder as it maps the module: each
     * cut at a boundary of its segments (and inside its headers) is refused before anything is
     * mapped, naming the library; whole, the module passes that check. The host's application
     * library needs the editor's library beside it. */
    auto image = [](const std::string& name) {
        std::ifstream in(binDirectory() + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string needed = image("libhosted.so");
    ASSERT_GT(needed.size(), sizeof(Elf64_Ehdr));
    writeFile("module.so", image("libhostap.so"));
    Elf64_Ehdr header;
    std::memcpy(&header, needed.data(), sizeof header);
    std::vector<size_t> cuts = {40, header.e_phoff + 1};
    for (size_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, needed.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (segment.p_type == PT_LOAD && segment.p_offset > 0 && segment.p_filesz > 0)
            cuts.insert(cuts.end(),
                        {segment.p_offset + 1, segment.p_offset + segment.p_filesz - 1});
    }
    const tstring module = fromDisk(scratch) + _T("\\module.so");
    for (size_t cut : cuts) {
        writeFile("libhosted.so", needed.substr(0, cut));
        EXPECT_EQ(LoadLibrary(module.c_str()), nullptr) << cut;
        const std::string why = toDisk(moduleErrorText());
        EXPECT_NE(why.find("module.so: the library it needs " + scratch +
                           "/libhosted.so cannot be loaded: the file is cut short"),
                  std::string::npos)
            << cut << ": " << why;
    }
    writeFile("libhosted.so", needed);
    HMODULE loaded = LoadLibrary(module.c_str());
    EXPECT_EQ(toDisk(moduleErrorText()).find("cut short"), std::string::npos)
        << toDisk(moduleErrorText());
    if (loaded)
        FreeLibrary(loaded);
}

TEST_F(Module, SearchPathLooksInTheBinDirectoryTheSystemFolderAndPath) {
    writeFile("sys/VIEWER.DLL", "");
    TCHAR found[512];
    TCHAR* filePart = NULL;
    const char* oldPath = getenv("PATH");
    std::string saved = oldPath ? oldPath : "";
    setenv("PATH", "/nonexistent", 1);
    EXPECT_EQ(SearchPath(NULL, _T("viewer"), _T(".dll"), 512, found, &filePart), 0u);
    setenv("PATH", ("/nonexistent:" + scratch + "/sys").c_str(), 1);
    DWORD n = SearchPath(NULL, _T("viewer"), _T(".dll"), 512, found, &filePart);
    setenv("PATH", saved.c_str(), 1);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(nativePath(found), scratch + "/sys/VIEWER.DLL");
    EXPECT_EQ(tstring(filePart), tstring(_T("VIEWER.DLL")));
    EXPECT_GT(
        SearchPath(fromDisk(scratch + "/sys").c_str(), _T("Viewer"), _T(".dll"), 512, found, NULL),
        0u);
    /* A name with a folder is that file alone, a relative one from the current folder. */
    EXPECT_GT(SearchPath(NULL, (windowsPath(scratch) + _T("\\SYS\\viewer")).c_str(), _T(".dll"),
                         512, found, NULL),
              0u);
    EXPECT_EQ(nativePath(found), scratch + "/sys/VIEWER.DLL");
    ASSERT_TRUE(setCurrentFolder(windowsPath(scratch)));
    EXPECT_GT(SearchPath(NULL, _T(".\\sys\\viewer.dll"), NULL, 512, found, NULL), 0u);
    EXPECT_EQ(nativePath(found), scratch + "/sys/VIEWER.DLL");
    EXPECT_EQ(SearchPath(NULL, _T(".\\viewer.dll"), NULL, 512, found, NULL), 0u);
    /* The platform's own modules are in the system folder, found whatever PATH holds. */
    setenv("PATH", "/nonexistent", 1);
    n = SearchPath(NULL, _T("MSHTML"), _T(".dll"), 512, found, NULL);
    setenv("PATH", saved.c_str(), 1);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(nativePath(found), systemDirectory() + "/mshtml.dll");
    setSystemDirectory(scratch + "/sys");
    EXPECT_GT(SearchPath(NULL, _T("viewer"), _T(".dll"), 512, found, NULL), 0u);
    EXPECT_EQ(SearchPath(NULL, _T("mshtml"), _T(".dll"), 512, found, NULL), 0u);
    setSystemDirectory(std::string());
}

namespace {
int programAnswer() {
    return 7;
}
} // namespace

TEST_F(Module, TheProgramExportsDecoratedNamesItSets) {
    const char* decorated = "?answer@@YAHXZ";
    HMODULE program = GetModuleHandle(NULL);
    EXPECT_EQ(GetProcAddress(program, decorated), nullptr);
    setProgramExport(decorated, reinterpret_cast<FARPROC>(&programAnswer));
    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(program, decorated));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 7);
    HMODULE module = LoadLibrary(_T("ov_testmod"));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, decorated), nullptr) << "only the program exports it";
    FreeLibrary(module);
    setProgramExport(decorated, nullptr);
    EXPECT_EQ(GetProcAddress(program, decorated), nullptr);
}

/* Observers hear of every load and release, once each however often they were added, and no
 * more once removed. */
TEST_F(Module, ObserversAreToldOfLoadsAndReleases) {
    int told = 0;
    auto count = [](void* context) { ++*static_cast<int*>(context); };
    addModuleObserver(count, &told);
    addModuleObserver(count, &told);
    HMODULE module = LoadLibrary(_T("ov_testmod"));
    ASSERT_NE(module, nullptr) << toDisk(moduleErrorText());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(LoadLibrary(_T("ov_missing")), nullptr);
    EXPECT_EQ(told, 1);
    ASSERT_TRUE(FreeLibrary(module));
    EXPECT_EQ(told, 2);
    removeModuleObserver(count, &told);
    module = LoadLibrary(_T("ov_testmod"));
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(told, 2);
}
