/* Tests of the error queue: the general group's texts, the outputs to the command line and
 * the log file, the default mask, and the bounded status formatters. */
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "cad_test_util.h"
#include "os_path.h"
#include "os_wholefile.h"
#include "ov_error.h"

using cadtest::printed;

namespace {

// Each test starts with an empty queue inside a fresh scratch folder. TearDown restores the
// starting folder, deletes the scratch folder, empties the queue and puts the default mask back to
// the command line. The queue and the mask are process-wide, so a test that changed them would
// otherwise affect the tests after it.
struct ErrorQueue : cadtest::LispFixture {
    void SetUp() override {
        LispFixture::SetUp();
        ov_Error_clearAll();
        // mkdtemp overwrites the trailing XXXXXX in place, so the pattern must be a writable array
        // rather than a string literal.
        char folder[] = "/tmp/ov_error_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        scratch = folder;
        startFolder = ov::os::currentFolder();
    }
    void TearDown() override {
        ov::os::setCurrentFolder(startFolder);
        std::filesystem::remove_all(scratch);
        ov_Error_clearAll();
        ov_Error_setDefaultOutput(OV_ERROR_OUT_CMDLINE);
        LispFixture::TearDown();
    }
    // Returns whatever bytes the file holds; the log tests compare the whole content, which shows
    // the file is replaced each time rather than appended to.
    std::string readLog(const std::string& native) {
        std::string bytes;
        ov::os::readWholeFile(native, &bytes);
        return bytes;
    }
    std::string scratch;
    ov::os::tstring startFolder;
};

// Each case runs on an emptied queue, so exactly one line is printed. Code 6 has no text in the
// general group, so its line is the code, a comma and nothing after it.
TEST_F(ErrorQueue, GeneralGroupTextsReachTheCommandLineNewestFirst) {
    EXPECT_EQ(ov_Error_isOk(), 1);
    struct Case {
        int code;
        const char* line;
    } cases[] = {
        {12, "12, Invalid or missing parameter(s)\n"},
        {0, "0, OK\n"},
        {6, "6, \n"}, /* no row: empty text */
        {14, "14, Unknown data type\n"},
    };
    for (const Case& c : cases) {
        ov_Error_clearAll();
        printed().clear();
        ASSERT_EQ(ov_Error_submit(ov_ErrorGroupGeneral, c.code, nullptr, nullptr), 1);
        EXPECT_EQ(ov_Error_isOk(), 0);
        ov_Error_outputAll(OV_ERROR_OUT_CMDLINE);
        EXPECT_EQ(printed(), c.line);
    }
    ov_Error_clearAll();
    printed().clear();
    // Entries go to the front of the queue, so the custom error 77 submitted second is printed
    // before code 4.
    ov_Error_submit(ov_ErrorGroupGeneral, 4, _T("help.chm"), _T("12"));
    ov_Error_submitCustomError(_T("Pipe too short"), 77, nullptr, nullptr);
    ov_Error_outputAll(0); /* the default mask: the command line */
    EXPECT_EQ(printed(), "77, Pipe too short\n4, Invalid input\n");
    printed().clear();
    // outputCurr prints only the newest entry and returns 1. On an empty queue it returns 0 and
    // prints nothing.
    EXPECT_EQ(ov_Error_outputCurr(OV_ERROR_OUT_CMDLINE), 1);
    EXPECT_EQ(printed(), "77, Pipe too short\n");
    ov_Error_clearAll();
    EXPECT_EQ(ov_Error_isOk(), 1);
    EXPECT_EQ(ov_Error_outputCurr(OV_ERROR_OUT_CMDLINE), 0);
    // A null group, or a code without a row such as 11, gives a null text.
    EXPECT_EQ(ov_ErrorMsg_getFromTable(nullptr, 1), nullptr);
    EXPECT_EQ(ov_ErrorMsg_getFromTable(ov_ErrorGroupGeneral, 11), nullptr);
}

// Each call returns the mask that was in effect before it. The values 8, 0 and -3 are refused, so
// the command line stays the default until the log-file mask is accepted.
TEST_F(ErrorQueue, DefaultMaskTakesOnlyMasksOneToSeven) {
    EXPECT_EQ(ov_Error_setDefaultOutput(8), OV_ERROR_OUT_CMDLINE);
    EXPECT_EQ(ov_Error_setDefaultOutput(0), OV_ERROR_OUT_CMDLINE);
    EXPECT_EQ(ov_Error_setDefaultOutput(-3), OV_ERROR_OUT_CMDLINE);
    EXPECT_EQ(ov_Error_setDefaultOutput(OV_ERROR_OUT_LOGFILE), OV_ERROR_OUT_CMDLINE);
    EXPECT_EQ(ov_Error_setDefaultOutput(OV_ERROR_OUT_CMDLINE), OV_ERROR_OUT_LOGFILE);
}

TEST_F(ErrorQueue, LogFileIsReplacedByTheQueuedLines) {
    // The default log name has no folder, so making the scratch folder current puts OV_ERROR.LOG
    // inside it.
    ASSERT_TRUE(ov::os::setCurrentFolder(ov::os::windowsPath(scratch)));
    // An empty name prints two warnings and falls back to the default name, yet the call still
    // returns 1.
    ASSERT_EQ(ov_ErrorLogFile_set(_T("")), 1);
    EXPECT_NE(printed().find("Error log file name specified is invalid."), std::string::npos);
    EXPECT_NE(printed().find("Defaulting to log file: OV_ERROR.LOG"), std::string::npos);
    ov_Error_submit(ov_ErrorGroupGeneral, 12, nullptr, nullptr);
    ov_Error_submit(ov_ErrorGroupGeneral, 9, nullptr, nullptr);
    ov_Error_outputAll(OV_ERROR_OUT_LOGFILE);
    EXPECT_EQ(readLog(scratch + "/OV_ERROR.LOG"),
              "9, Invalid entity name\n12, Invalid or missing parameter(s)\n");
    // Writing only the newest entry replaces the two lines already in the file with one.
    ov_Error_outputCurr(OV_ERROR_OUT_LOGFILE);
    EXPECT_EQ(readLog(scratch + "/OV_ERROR.LOG"), "9, Invalid entity name\n");

    std::string named = scratch + "/errors.log";
    ASSERT_EQ(ov_ErrorLogFile_set(ov::os::windowsPath(named).c_str()), 1);
    ov_Error_outputAllToLogFile();
    EXPECT_EQ(readLog(named), "9, Invalid entity name\n12, Invalid or missing parameter(s)\n");

    /* a log that cannot be written is skipped */
    ASSERT_EQ(ov_ErrorLogFile_set(ov::os::windowsPath(scratch + "/missing/e.log").c_str()), 1);
    // The missing folder makes the write fail. The file is skipped, and errors.log keeps its
    // earlier content.
    ov_Error_outputAllToLogFile();
    EXPECT_EQ(readLog(named), "9, Invalid entity name\n12, Invalid or missing parameter(s)\n");
}

TEST_F(ErrorQueue, StatusFormattersAreBoundedByTheBuffer) {
    TCHAR text[80];
    // A null function name shows as <Unknown>. Status -5002 shows as RTCAN, while 42 is written as
    // a plain number.
    ov_Error_getADSErrorMsg(text, 80, nullptr, -5002);
    EXPECT_EQ(cadtest::narrow(text), "ADS function <Unknown> returned RTCAN.");
    ov_Error_getADSErrorMsg(text, 80, _T("acedGetPoint"), 42);
    EXPECT_EQ(cadtest::narrow(text), "ADS function acedGetPoint returned 42.");
    ov_Error_getARXErrorMsg(text, 80, _T("open"), 3);
    EXPECT_EQ(cadtest::narrow(text), "ARX function open returned error status: 3.");
    // Only 6 of the 8 slots are offered. "ADS f" is 5 characters plus its terminator, and the
    // untouched 'x' at index 6 shows nothing was written past the given size.
    TCHAR small[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    ov_Error_getADSErrorMsg(small, 6, _T("f"), 5100);
    EXPECT_EQ(cadtest::narrow(small), "ADS f");
    EXPECT_EQ(small[6], 'x');
}

} // namespace
