/* Tests of the diagnostics log: settings, the line format on console and in the file, the
 * "too big" rule and the bounded formatter. */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <fstream>
#include <sstream>
#include <string>

#include "child_process.h"
#include "ov_diag.h"
#include "os_text.h"

namespace {

std::string readFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/* Catches what is written on descriptor fd in a pipe (gtest's capture writes a file, which a
 * file size limit would cut). What is caught must fit the pipe's buffer. */
class PipeCatch {
public:
    explicit PipeCatch(int fd) : fd_(fd) {
        fflush(nullptr);
        if (pipe(ends_) != 0)
            ends_[0] = ends_[1] = -1;
        saved_ = dup(fd);
        dup2(ends_[1], fd);
        close(ends_[1]);
    }
    /* Ends the catch: the descriptor is restored and what was written is answered. */
    std::string caught() {
        fflush(nullptr);
        dup2(saved_, fd_);
        close(saved_);
        const std::string text = readToEnd(ends_[0]);
        close(ends_[0]);
        return text;
    }

private:
    int fd_, saved_, ends_[2];
};

class Diag : public ::testing::Test {
protected:
    void SetUp() override {
        ov_Diag_disable();
        ov_Diag_setOutput(1, nullptr);
        ov_Diag_setFileName(nullptr);
    }
    void TearDown() override { SetUp(); }
};

} // namespace

TEST_F(Diag, StartsOnTheConsoleWithNothingEnabled) {
    EXPECT_EQ(ov_Diag_getLevel(), 0);
    EXPECT_EQ(ov_Diag_getCondition(), 0u);
    TCHAR name[64] = _T("junk");
    EXPECT_EQ(ov_Diag_getOutput(name), 1);
    EXPECT_EQ(name[0], 0);
    ov_Diag_setCondition(~0u);
    EXPECT_FALSE(OV_DIAG_ON(1, OV_DIAG_LNKLIST)); /* level 0 writes nothing */
}

TEST_F(Diag, LevelOutsideZeroToThreeChangesNothing) {
    EXPECT_EQ(ov_Diag_setLevel(2), 0);
    EXPECT_EQ(ov_Diag_setLevel(4), 2);
    EXPECT_EQ(ov_Diag_setLevel(-1), 2);
    EXPECT_EQ(ov_Diag_getLevel(), 2);
    EXPECT_EQ(ov_Diag_setCondition(0x4), 0u);
    EXPECT_EQ(ov_Diag_disable(), 0x4u);
    EXPECT_EQ(ov_Diag_getLevel(), 0);
}

TEST_F(Diag, UnknownModeFallsBackToConsole) {
    EXPECT_EQ(ov_Diag_setOutput(0, nullptr), 1);
    EXPECT_EQ(ov_Diag_getDiagOutput(), 0);
    EXPECT_EQ(ov_Diag_setOutput(5, nullptr), 0);
    EXPECT_EQ(ov_Diag_getDiagOutput(), 1);
}

TEST_F(Diag, EmptyNameDefaultsToOvDiagLog) {
    {
        std::ofstream old("OV_DIAG.LOG");
        old << "old content\n";
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(ov_Diag_setOutput(2, _T("")), 1);
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console, "\nov_Diag_setOutput: Diagnostics log file name specified is invalid."
                       "\nDefaulting to log file: OV_DIAG.LOG\n");
    EXPECT_EQ(readFile("OV_DIAG.LOG"), ""); /* emptied */
    TCHAR name[64];
    EXPECT_EQ(ov_Diag_getOutput(name), 2);
    EXPECT_EQ(ov::os::tstring(name), _T("OV_DIAG.LOG"));
}

TEST_F(Diag, BothModeWritesTheSameLineToConsoleAndFile) {
    ASSERT_EQ(ov_Diag_setOutput(3, _T("both.log")), 1);
    ov_Diag_setLevel(2);
    ov_Diag_setCondition(OV_DIAG_MSG);
    testing::internal::CaptureStdout();
    const int line = __LINE__ + 1;
    OV_DIAG(2, OV_DIAG_MSG, _T("value %d of %s"), 7, _T("x"));
    OV_DIAG(3, OV_DIAG_MSG, _T("too detailed"));
    OV_DIAG(1, OV_DIAG_LNKLIST, _T("other module"));
    ov_Diag_putOutputMsg(_T(""), _T("C:\\Src\\Some.CPP"), 1); /* empty: nothing */
    ov_Diag_putOutputMsg(_T("plain"), _T("C:\\Src\\Some.CPP"), 12);
    std::string console = testing::internal::GetCapturedStdout();
    std::string expected =
        "test_diag.cpp (" + std::to_string(line) + ") value 7 of x\nsome.cpp (12) plain\n";
    EXPECT_EQ(console, expected);
    EXPECT_EQ(readFile("both.log"), expected);
}

TEST_F(Diag, UnwritableFileFallsBackToConsole) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(ov_Diag_setOutput(2, _T("no_such_folder/x.log")), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to open"), std::string::npos);
    EXPECT_EQ(ov_Diag_getDiagOutput(), 1);

    /* a file that disappears later: the line still reaches the console */
    ov_Diag_setDiagOutput(2);
    ov_Diag_setFileName(_T("no_such_folder/y.log"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ov_Diag_putOutputMsg(_T("kept"), _T("a.cpp"), 3);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a.cpp (3) kept\n");
    EXPECT_EQ(ov_Diag_getDiagOutput(), 1);
}

TEST_F(Diag, AFileThatFillsUpSaysSoOnceAndKeepsWholeLines) {
    /* In a child process whose files may not grow past kLimit bytes (a full disk as the log
     * meets it): the file keeps the whole lines that fit, the failure is reported once, and
     * the line that did not fit and every later one go to the console. */
    const int kLines = 200;
    const rlim_t kLimit = 1000;
    std::string outcome = inChildProcess([&] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {kLimit, kLimit};
        if (ov_Diag_setOutput(2, _T("full.log")) != 1 || setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("no limit");
        PipeCatch out(STDOUT_FILENO), err(STDERR_FILENO);
        for (int i = 0; i < kLines; ++i)
            ov_Diag_printf(_T("a.cpp"), i, _T("line %d of the log"), i);
        std::string console = out.caught();
        std::string errors = err.caught();
        TCHAR name[64];
        return std::to_string(ov_Diag_getOutput(name)) + "\n" + errors + "--\n" +
               readFile("full.log") + "--\n" + console;
    });
    std::string expected;
    for (int i = 0; i < kLines; ++i)
        expected += "a.cpp (" + std::to_string(i) + ") line " + std::to_string(i) + " of the log\n";
    size_t firstCut = outcome.find("--\n"), secondCut = outcome.find("--\n", firstCut + 3);
    ASSERT_NE(secondCut, std::string::npos) << outcome;
    std::string errors = outcome.substr(0, firstCut);
    std::string file = outcome.substr(firstCut + 3, secondCut - firstCut - 3);
    std::string console = outcome.substr(secondCut + 3);
    EXPECT_EQ(errors.find("1\nFailed to write the diagnostics output file: "), 0u) << errors;
    EXPECT_EQ(errors.find("Failed", 10), std::string::npos) << "said more than once";
    EXPECT_LE(file.size(), kLimit);
    EXPECT_GT(file.size(), kLimit - 40); /* every line that fitted */
    EXPECT_EQ(file + console, expected); /* whole lines in the file, the rest on the console */
    std::remove("full.log");
}

TEST_F(Diag, OverlongTextIsCutAndReportedTwice) {
    ov_Diag_setLevel(3);
    ov_Diag_setCondition(0x1);
    std::basic_string<TCHAR> text(5000, _T('x'));
    testing::internal::CaptureStdout();
    ov_Diag_printf(_T("caller.cpp"), 9, _T("%s"), text.c_str());
    std::string console = testing::internal::GetCapturedStdout();
    const std::string warning = "Buffer size 5000 too big for diagnostics in caller.cpp at 9\n";
    EXPECT_EQ(console.find("diag.cpp ("), 0u);
    EXPECT_NE(console.find(") " + warning), std::string::npos);
    EXPECT_NE(console.find("caller.cpp (9) " + warning), std::string::npos);
    EXPECT_EQ(console.find("xxx"), std::string::npos);
}

TEST_F(Diag, BoundedFormatterNeverOverrunsTheBuffer) {
    ov_Diag_setLevel(2); /* below 3: no warning, the cut text is written */
    ov_Diag_setCondition(0x1);
    std::basic_string<TCHAR> text(10000, _T('y'));
    testing::internal::CaptureStdout();
    ov_Diag_printf(_T("c.cpp"), 1, _T("%s"), text.c_str());
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console, "c.cpp (1) " + std::string(OV_DIAG_BUFFER_SIZE - 1, 'y') + "\n");
}

TEST_F(Diag, FileNameAccessors) {
    ov_Diag_setFileName(_T("a.log"));
    EXPECT_EQ(ov::os::tstring(ov_Diag_getFileName()), _T("a.log"));
    ov_Diag_setFileName(_T(""));
    EXPECT_EQ(ov_Diag_getFileName(), nullptr);
    FILE* stream = stdout;
    EXPECT_EQ(ov_Diag_setOutputStream(stream), stream);
    EXPECT_EQ(ov_Diag_getOutputStream(), stream);
    ov_Diag_setOutputStream(nullptr);
}

TEST_F(Diag, TracesWriteEnteringAndExiting) {
    ov_Diag_setLevel(3);
    ov_Diag_setCondition(OV_DIAG_MATRIX);
    testing::internal::CaptureStdout();
    { OV_TRACE_LEAVING(OV_DIAG_MATRIX, "ov_Matrix_create"); }
    { OV_TRACE_EXITING(OV_DIAG_LNKLIST, "ov_LnkList_create"); /* bit not set */ }
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find(") Entering ov_Matrix_create.\n"), std::string::npos);
    EXPECT_NE(console.find(") Leaving ov_Matrix_create.\n"), std::string::npos);
    EXPECT_EQ(console.find("LnkList"), std::string::npos);
}
