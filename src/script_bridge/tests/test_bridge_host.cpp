/* End to end through the console host: the bridge's Lisp forms as a host application
 * defines them, with script errors, file dialogs, the script editor, template dialogs,
 * resident scripts and the help routing of the engine's windows. */
#include <cstdio>

#include "bsc_test_util.h"
#include "ovhost_run.h"

using bsctest::readBytes;
using bsctest::writeBytes;

namespace {

void expectIn(const std::string& text, const std::string& part) {
    EXPECT_NE(text.find(part), std::string::npos) << "missing: " << part << "\nin:\n" << text;
}

} // namespace

TEST(BridgeConsoleHost, LispFormsRunScriptsDialogsAndHelp) {
    const std::string source = ovtest::fromEnv("OV_TEST_SOURCE_DIR");
    writeBytes("bsc_error.ebs", "Sub Main\nx = 2\ny = x / 0\nEnd Sub\n");
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    writeBytes("bsc_bytes.ebs", bytes);
    writeBytes("bsc_pipe.dlg", readBytes(source + "/src/script_bridge/tests/dialogs/pipe.dlg"));
    writeBytes("bsc_resident.ebs", "Sub ResidentStatus\nov_Basic_setUserReturnStatus 3\nEnd Sub\n");
    // The run-time error box, the cancelled script dialog, the compile error box of the byte
    // script, the editor's Save, the template dialog twice and the cancelled dialog file.
    writeBytes("bsc_host.answers", "OK\nCancel\nOK\nSave\nOK; .Name=Smith\nCancel\nCancel\n");
    std::remove("bsc_host.log");
    std::remove("bsc_host.transcript");
    ASSERT_EQ(ovtest::runHost({"--answers", "bsc_host.answers", "--transcript",
                               "bsc_host.transcript", "--log", "bsc_host.log",
                               source + "/src/script_bridge/tests/bsc_host.scr"}),
              0)
        << readBytes("bsc_host.log");
    const std::string log = readBytes("bsc_host.log");
    for (const char* line : {
             "Orvane BasicScript Engine version 2.25c is active.",
             "run: nil",
             "run cancelled: nil",
             "debug: T",
             "dialog: ((\"EXITBUTTON\" \"OKButton\") (\"NAME\" \"Smith\") (\"INSULATED\" \"0\") "
             "(\"MODE\" \"0\") (\"SIZE\" \"DN80\") (\"FAST\" \"1\") (\"MEDIUM\" \"0\") "
             "(\"SLOW\" \"0\"))",
             "dialog cancelled: nil",
             "ERROR  (ov_Basic_executeDialog  [\"dialogname\"  [def_list  [\"help_file\"  "
             "\"help_topic\"]]] )",
             "no dialog: nil",
             "load: T",
             "loaded run: T",
             "status: nil",
             "ERROR  (ov_Basic_exeLoadedFunc  \"function_name\")",
             "no function: nil",
             "unload: nil",
             "missing function: nil",
             "unload all: T",
             "reset: T",
             "help debugger: T",
             "help outside table: nil",
             "help dialog editor zero: T",
         })
        expectIn(log, line);
    const std::string transcript = readBytes("bsc_host.transcript");
    expectIn(transcript, "| Orvane Message | Runtime Error...\\nDivision by zero\\nLine: 3 |");
    expectIn(transcript, "ebs_edit.chm | context 33 BasicScript Debugger Help");
    expectIn(transcript, "bscript.chm | context 20516 BasicScript Help");
    expectIn(transcript, "bscript.chm | context 2 BasicScript Help");
    expectIn(transcript, "dlg_edit.chm | context 502 BasicScript Dialog Help");
    expectIn(transcript, "dlg_edit.chm | topic BasicScript Dialog Help");
    EXPECT_EQ(readBytes("bsc_bytes.ebs"), bytes);
}
