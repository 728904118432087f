/* script_library.h - test support: libraries made while a test runs that carry one registry
 * script, for ovreg runs of the test's own. Header only; needs objcopy (binutils) on PATH
 * and OV_BIN_DIR naming the build's bin folder, where ov_regtest.so lies. */
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include <fstream>
#include <string>

#include "ovhost_run.h"

namespace ovtest {

/* A library of the test's own: a copy of the test library whose only resource is the
 * registry script given (objcopy puts it in the copy's resource section). */
inline std::string libraryWithScript(const std::string& folder, const std::string& name,
                                     const std::string& script) {
    std::string section = "OVRS";
    for (const std::string& part : {std::string("REGISTRY"), std::string("#101"), script}) {
        const uint32_t length = static_cast<uint32_t>(part.size());
        for (int shift : {0, 8, 16, 24})
            section += static_cast<char>((length >> shift) & 0xff);
        section += part;
    }
    const std::string blob = folder + "/" + name + ".section", made = folder + "/" + name;
    std::ofstream(blob, std::ios::binary) << section;
    int status = -1;
    const std::string output =
        ovtest::outputOf("objcopy",
                         {"--remove-section=.ov_resources", "--add-section=.ov_resources=" + blob,
                          ovtest::fromEnv("OV_BIN_DIR") + "/ov_regtest.so", made},
                         &status, ovtest::Streams::withErrors);
    EXPECT_EQ(status, 0) << output;
    return made;
}

} // namespace ovtest
