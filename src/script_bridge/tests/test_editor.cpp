/* The script editor and the dialog editor: settings files, writing edited texts back. */
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "bsc_test_util.h"
#include "ov_basic_editor.h"
#include "ov_sys.h"

using bsctest::BridgeTest;
using bsctest::readBytes;
using bsctest::writeBytes;

namespace {

std::string localFile(const TCHAR* name) {
    TCHAR path[1024] = {0};
    ov_Sys_getLocalName(path, name);
    return ov::os::toDisk(path);
}

/* Every byte value but NUL, which ends a text. */
std::string allBytes() {
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

/* While it lives, files are read and written by their permissions even as root: the
 * capabilities that override them leave the process's effective set (they stay permitted and
 * come back at the end). */
class PermissionsHold {
public:
    PermissionsHold() {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct held[2] = {saved_[0], saved_[1]};
        held[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header_, held);
    }
    ~PermissionsHold() { syscall(SYS_capset, &header_, saved_); }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

private:
    __user_cap_header_struct header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
};

/* What a call printed on the command line. */
template <typename Call> std::string printedBy(Call call) {
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

/* A script with a NUL byte before a second routine, and one whose lines end in CR LF. */
const std::string kNulScript = std::string("Sub Main\nEnd Sub\n") + '\0' + "Sub Later\nEnd Sub\n";
const std::string kCrLfScript = "Sub Main\r\n  x = 1\r\nEnd Sub\r\n";

} // namespace

TEST_F(BridgeTest, EditorsSaveUnchangedFilesByteForByteAndRefuseWhatTheyCannotKeep) {
    writeBytes("crlf.ebs", kCrLfScript);
    ov::os::addAnswer(_T("Save"));
    EXPECT_EQ(ov_Basic_debugScript(_T("crlf"), nullptr), 1);
    EXPECT_EQ(readBytes("crlf.ebs"), kCrLfScript);
    writeBytes("crlf.dlg", kCrLfScript);
    ov::os::addAnswer(_T("Save"));
    EXPECT_EQ(ov_Basic_editDialogFile(_T("crlf")), 1);
    EXPECT_EQ(readBytes("crlf.dlg"), kCrLfScript);

    // The editors' texts end at a NUL: such a file is not opened, so never cut on Save.
    writeBytes("nul.ebs", kNulScript);
    writeBytes("nul.dlg", kNulScript);
    ov::os::addAnswer(_T("Save"));
    std::string printed = printedBy([] { EXPECT_EQ(ov_Basic_debugScript(_T("nul"), nullptr), 0); });
    EXPECT_NE(printed.find("holds a NUL byte"), std::string::npos) << printed;
    printed = printedBy([] { EXPECT_EQ(ov_Basic_editDialogFile(_T("nul")), 0); });
    EXPECT_NE(printed.find("holds a NUL byte"), std::string::npos) << printed;
    EXPECT_EQ(readBytes("nul.ebs"), kNulScript);
    EXPECT_EQ(readBytes("nul.dlg"), kNulScript);
    ov::os::resetAnswerer(); // the Save no editor asked for
}

TEST_F(BridgeTest, ADialogFileThatCannotBeReadIsRefusedNotReplaced) {
    const std::string dialog = "Begin Dialog UserDialog 0,0,200,100, \"Kept\"\nEnd Dialog\n";
    writeBytes("locked.dlg", dialog);
    chmod("locked.dlg", 0200);
    std::string printed;
    {
        PermissionsHold byPermissions;
        ov::os::addAnswer(_T("Save"));
        printed = printedBy([] { EXPECT_EQ(ov_Basic_editDialogFile(_T("locked")), 0); });
    }
    ov::os::resetAnswerer();
    EXPECT_NE(printed.find("Dialog file 'locked.dlg' cannot be read: Permission denied."),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("new file will be created"), std::string::npos) << printed;
    chmod("locked.dlg", 0600);
    EXPECT_EQ(readBytes("locked.dlg"), dialog);
}

/* Folders, pipes, devices and huge files named as scripts and dialogs are refused at once
 * with the reason, without waiting for a writer or reading; an empty script says so. */
TEST_F(BridgeTest, OnlyRegularFilesWithinTheLimitAreReadAsScriptsOrDialogs) {
    namespace fs = std::filesystem;
    for (const char* name : {"odd_folder.ebs", "odd_folder.dlg"})
        fs::create_directories(name);
    for (const char* name : {"odd_pipe.ebs", "odd_pipe.dlg", "odd_zero.ebs", "odd_zero.dlg",
                             "odd_big.ebs", "odd_big.dlg"})
        std::remove(name);
    mkfifo("odd_pipe.ebs", 0644);
    mkfifo("odd_pipe.dlg", 0644);
    fs::create_symlink("/dev/zero", "odd_zero.ebs");
    fs::create_symlink("/dev/zero", "odd_zero.dlg");
    constexpr off_t kHundredMegabytes = off_t(100) << 20;
    for (const char* name : {"odd_big.ebs", "odd_big.dlg"}) {
        writeBytes(name, "");
        ASSERT_EQ(truncate(name, kHundredMegabytes), 0);
    }
    writeBytes("odd_empty.ebs", "");
    const struct {
        const TCHAR* name;
        const char* reason;
    } cases[] = {{_T("odd_folder"), "it is a folder"},
                 {_T("odd_pipe"), "it is not a regular file"},
                 {_T("odd_zero"), "it is not a regular file"},
                 {_T("odd_big"), "it holds more than 2097152 bytes"}};
    for (const auto& c : cases) {
        const std::string reason = std::string(": ") + c.reason + ".";
        std::string printed =
            printedBy([&] { EXPECT_EQ(ov_Basic_executeScript(c.name, nullptr), 0); });
        EXPECT_NE(printed.find("cannot be read" + reason), std::string::npos) << printed;
        printed = printedBy([&] { EXPECT_EQ(ov_Basic_debugScript(c.name, nullptr), 0); });
        EXPECT_NE(printed.find("cannot be read" + reason), std::string::npos) << printed;
        printed = printedBy([&] { EXPECT_EQ(ov_Basic_editDialogFile(c.name), 0); });
        EXPECT_NE(printed.find("cannot be read" + reason), std::string::npos) << printed;
    }
    EXPECT_TRUE(fs::is_fifo("odd_pipe.dlg"));
    EXPECT_EQ(fs::file_size("odd_big.dlg"), static_cast<uintmax_t>(kHundredMegabytes));
    const std::string printed =
        printedBy([] { EXPECT_EQ(ov_Basic_executeScript(_T("odd_empty"), nullptr), 0); });
    EXPECT_NE(printed.find("Script file odd_empty.ebs is empty."), std::string::npos) << printed;
}

TEST_F(BridgeTest, DebuggerSavesTheScriptByteForByteAndKeepsItsPlacement) {
    const std::string settings = localFile(_T("ebsdbg.cfg"));
    writeBytes(settings, std::string(19, '\x01'));
    int32_t placement[5];
    dbgSettInitValues(placement);
    EXPECT_EQ(placement[0], OV_BASIC_DEFAULT_PLACEMENT) << "a 19-byte file is ignored";
    EXPECT_EQ(placement[4], 0);

    writeBytes("edited.ebs", allBytes());
    // The script does not compile: its box is answered, and the window still opens on it.
    ov::os::addAnswer(_T("OK"));
    ov::os::addAnswer(_T("Save"));
    EXPECT_EQ(ov_Basic_debugScript(_T("edited"), _T("main")), 1);
    EXPECT_EQ(readBytes("edited.ebs"), allBytes());
    EXPECT_EQ(readBytes(settings).size(), 20u);
    dbgSettInitValues(placement);
    EXPECT_EQ(placement[2], 640) << "the window's placement was kept";

    // Closing without saving leaves the file alone.
    writeBytes("kept.ebs", "Sub Main\nEnd Sub\n");
    ov::os::addAnswer(_T("Close"));
    EXPECT_EQ(ov_Basic_debugScript(_T("kept.ebs"), nullptr), 1);
    EXPECT_EQ(readBytes("kept.ebs"), "Sub Main\nEnd Sub\n");
}

TEST_F(BridgeTest, DialogFilesAreEditedByteForByteOrCreated) {
    writeBytes("form.dlg", allBytes());
    ov::os::addAnswer(_T("Save"));
    EXPECT_EQ(ov_Basic_editDialogFile(_T("form")), 1);
    EXPECT_EQ(readBytes("form.dlg"), allBytes());
    EXPECT_EQ(readBytes(localFile(_T("ebsdlg.cfg"))).size(), 32u);

    std::remove("new_form.dlg");
    ov::os::addAnswer(_T("Save"));
    EXPECT_EQ(ov_Basic_editDialogFile(_T("new_form.dlg")), 1);
    EXPECT_FALSE(readBytes("new_form.dlg").empty());

    // Closing hands back no text: nothing is written.
    std::remove("closed.dlg");
    ov::os::addAnswer(_T("Close"));
    EXPECT_EQ(ov_Basic_editDialogFile(_T("closed")), 0);
    EXPECT_EQ(master_dlg_buffer, nullptr);
}
