/* scratch.cpp - the scratch folder fixture (see scratch.h). */
#include "scratch.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "os_path.h"

namespace fs = std::filesystem;

// Resets the process-wide path settings before anything else, so settings left by an earlier test
// cannot reach this one. The folder is named after suite and test, e.g.
// "Answer.TerminalAsksAgainUntilTheAnswerFits", below the current folder.
void ScratchTest::SetUp() {
    ov::os::resetPaths();
    startFolder = fs::current_path().string();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = startFolder + "/" + info->test_suite_name() + "." + info->name();
    std::error_code ignored;
    // Gives the folder itself every right before removal, in case an earlier run left it
    // read-only; errors are ignored because the folder is usually not there yet.
    fs::permissions(scratch, fs::perms::all, ignored);
    fs::remove_all(scratch, ignored);
    fs::create_directories(scratch);
}

// Tests may change the current folder, so it goes back to where SetUp found it.
void ScratchTest::TearDown() {
    fs::current_path(startFolder);
    ov::os::resetPaths();
}

void ScratchTest::writeFile(const std::string& relative, const std::string& content) {
    fs::path p = fs::path(scratch) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

std::string ScratchTest::readFile(const std::string& relative) {
    // Binary mode, so line ends come back byte for byte; a file that fails to open gives "".
    std::ifstream in(fs::path(scratch) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ScratchTest::existsNative(const std::string& relative) {
    return fs::exists(fs::path(scratch) / relative);
}
