/* scratch_folder.cpp - linked into every test program (cmake/OvModule.cmake): the program
 * runs in a scratch folder of its own, made afresh under the system's temporary folder, so
 * that the logs, scripts, drawings and tables its tests write with relative names (and those
 * of the programs they start, which inherit the folder) never land in the folder the program
 * was started from. The folder goes when every test passed; after a failure it is kept and
 * its path printed, to look at what the tests wrote. */
#include <gtest/gtest.h>

#include <errno.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

/* Gives the owner every right on the folders below path (tests make some read-only), so
 * that the whole tree can be removed. */
void makeRemovable(const fs::path& path) {
    std::error_code ignored;
    if (!fs::is_directory(fs::symlink_status(path, ignored)))
        return;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const fs::directory_entry& entry : fs::directory_iterator(path, ignored))
        makeRemovable(entry.path());
}

class ScratchFolder : public ::testing::Environment {
public:
    void SetUp() override {
        start_ = fs::current_path();
        std::string pattern =
            (fs::temp_directory_path() / (std::string(program_invocation_short_name) + "-XXXXXX"))
                .string();
        if (mkdtemp(pattern.data()) == nullptr)
            GTEST_FAIL() << "no scratch folder " << pattern << ": " << std::strerror(errno);
        folder_ = pattern;
        fs::current_path(folder_);
    }

    void TearDown() override {
        if (folder_.empty())
            return;
        std::error_code ignored;
        fs::current_path(start_, ignored);
        if (!::testing::UnitTest::GetInstance()->Passed()) {
            std::printf("The scratch folder %s is kept.\n", folder_.c_str());
            return;
        }
        makeRemovable(folder_);
        fs::remove_all(folder_, ignored);
    }

private:
    fs::path start_;
    std::string folder_;
};

/* Registered before main runs, so that it is set up before any other environment. */
::testing::Environment* const theScratchFolder =
    ::testing::AddGlobalTestEnvironment(new ScratchFolder);

} // namespace
