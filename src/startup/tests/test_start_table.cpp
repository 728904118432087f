/* The Lisp table: the names in the order of the fixture list, each with a handler, none
 * twice. */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "os_text.h"
#include "ovhost_run.h"
#include "start_module.h"

namespace {

/* The fixture's names, one a line, in order. */
std::vector<std::string> fixtureNames() {
    std::istringstream in(ovtest::readFile(ovtest::fromEnv("OV_TEST_SOURCE_DIR") +
                                           "/src/startup/tests/lisp_names.txt"));
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

} // namespace

TEST(StartLispTable, HoldsTheFixtureNamesInOrderWithHandlers) {
    size_t count = 0;
    const OvStartLispFunction* table = ov_Start_lispTable(&count);
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (size_t i = 0; i < count; ++i) {
        const std::string name = ov::os::toDisk(table[i].name);
        EXPECT_NE(table[i].handler, nullptr) << name;
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        names.push_back(name);
    }
    EXPECT_EQ(names, fixtureNames());
}
