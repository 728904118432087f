/* End to end through the console host: a script error shows its box, and a script edited
 * in the script editor is saved with exactly its bytes. */
#include <cstdio>

#include "bsc_test_util.h"
#include "ovhost_run.h"

using bsctest::readBytes;
using bsctest::writeBytes;

TEST(BridgeConsoleHost, ScriptErrorsShowTheirBoxAndEditedScriptsKeepTheirBytes) {
    writeBytes("bsc_error.ebs", "Sub Main\nx = 2\ny = x / 0\nEnd Sub\n");
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    writeBytes("bsc_bytes.ebs", bytes);
    // The run-time error box, the compile error box of the byte script, the editor's Save.
    writeBytes("bsc_host.answers", "OK\nOK\nSave\n");
    std::remove("bsc_host.log");
    std::remove("bsc_host.transcript");
    const std::string source = ovtest::fromEnv("OV_TEST_SOURCE_DIR");
    ASSERT_EQ(ovtest::runHost({"--answers", "bsc_host.answers", "--transcript",
                               "bsc_host.transcript", "--log", "bsc_host.log",
                               source + "/src/script_bridge/tests/bsc_host.scr"}),
              0)
        << readBytes("bsc_host.log");
    const std::string log = readBytes("bsc_host.log");
    EXPECT_NE(log.find("run: nil"), std::string::npos) << log;
    EXPECT_NE(log.find("debug: T"), std::string::npos) << log;
    const std::string transcript = readBytes("bsc_host.transcript");
    EXPECT_NE(transcript.find("| Orvane Message | Runtime Error...\\nDivision by zero\\nLine: 3 |"),
              std::string::npos)
        << transcript;
    EXPECT_EQ(readBytes("bsc_bytes.ebs"), bytes);
}
