/* The start-up application in the console host: OV_START_DISPLAYLISP lists the Lisp
 * functions of the fixture list in the sorted order the framework defines them in. */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ovhost_run.h"

namespace {

using ovtest::readFile;

const char kModule[] = "ov_start.arx";

std::vector<std::string> lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

std::vector<std::string> fixtureNames() {
    std::vector<std::string> names;
    for (const std::string& line : lines(
             readFile(ovtest::fromEnv("OV_TEST_SOURCE_DIR") + "/src/startup/tests/lisp_names.txt")))
        if (!line.empty())
            names.push_back(line);
    return names;
}

/* Runs the host with the application loaded on the script; the log's text. */
std::string runScript(const std::string& name, const std::string& script, int* status) {
    std::ofstream(name + ".scr") << script;
    std::remove((name + ".log").c_str());
    *status = ovtest::runHost({"--load", kModule, "--log", name + ".log", name + ".scr"});
    return readFile(name + ".log");
}

} // namespace

TEST(StartInHost, DisplayLispListsEveryFunctionSorted) {
    int status = -1;
    const std::string log = runScript("display", "OV_START_DISPLAYLISP\n", &status);
    ASSERT_EQ(status, 0) << log;
    std::vector<std::string> expected = fixtureNames();
    std::sort(expected.begin(), expected.end());
    const std::vector<std::string> logged = lines(log);
    auto first = std::find(logged.begin(), logged.end(), expected.front());
    ASSERT_NE(first, logged.end()) << log;
    const std::vector<std::string> printed(
        first, first + std::min<std::ptrdiff_t>(expected.size(), logged.end() - first));
    EXPECT_EQ(printed, expected) << log;
}
