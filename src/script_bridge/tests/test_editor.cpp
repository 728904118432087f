/* The script editor and the dialog editor: settings files, writing edited texts back. */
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

} // namespace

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
