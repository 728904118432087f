/* dcl_test.cpp - the fixture of the dialog tests (dcl_test.h). */
#include "dcl_test.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// The scratch folder is named after the suite and test under the current directory. It is removed
// and made again so files from an earlier run never remain. The answerer and the dialog state are
// reset before and after, so queued answers and loaded dialogs never carry over between tests.
void DclTest::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch =
        (fs::current_path() / (std::string(info->test_suite_name()) + "." + info->name())).string();
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    ov::os::resetAnswerer();
    ov::dcl::resetDialogs();
}

void DclTest::TearDown() {
    ov::dcl::resetDialogs();
    ov::os::resetAnswerer();
}

tstring DclTest::writeDcl(const std::string& name, const std::string& text) {
    std::string path = scratch + "/" + name;
    // The file is written in binary mode so each "\n" stays a single newline, and error line
    // numbers match the text as given.
    std::ofstream(path, std::ios::binary) << text;
    return ov::os::fromDisk(path);
}

tstring DclTest::dataFile(const std::string& name) {
    // OV_TEST_SOURCE_DIR points at the source tree. Without it, paths are taken from the current
    // directory.
    const char* source = getenv("OV_TEST_SOURCE_DIR");
    return ov::os::fromDisk(std::string(source ? source : ".") + "/platform/host/dcl/tests/data/" +
                            name);
}

int DclTest::load(const tstring& path) {
    int id = 0;
    // EXPECT rather than ASSERT lets the test go on; the id returned is whatever the failed call
    // left, starting from 0.
    EXPECT_EQ(ads_load_dialog(path.c_str(), &id), RTNORM)
        << ov::os::toDisk(ov::dcl::lastLoadError());
    return id;
}

ads_hdlg DclTest::open(int id, const TCHAR* name, CLIENTFUNC defaultAction) {
    ads_hdlg dialog = nullptr;
    EXPECT_EQ(ads_new_dialog(name, id, defaultAction, &dialog), RTNORM);
    return dialog;
}

tstring DclTest::tile(ads_hdlg dialog, const TCHAR* key) {
    TCHAR value[256];
    // The value must fit in 256 characters. Any failure, such as a missing key, gives "<error>" so
    // tests can compare it as text.
    if (ads_get_tile(dialog, key, value, 256) != RTNORM)
        return _T("<error>");
    return value;
}

void DclTest::answers(std::initializer_list<const TCHAR*> lines) {
    for (const TCHAR* line : lines)
        ov::os::addAnswer(line);
}
