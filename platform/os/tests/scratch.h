/* scratch.h - a fresh scratch folder for each test of the platform layer, and the reset of
 * the process-wide path settings around it. */
#pragma once

#include <gtest/gtest.h>

#include <string>

class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /* Writes a native file below the scratch folder, creating its folders. */
    void writeFile(const std::string& relative, const std::string& content);
    /* Reads a native file below the scratch folder ("" when missing). */
    std::string readFile(const std::string& relative);
    bool existsNative(const std::string& relative);

    std::string scratch; /* native absolute folder, emptied for each test */
    std::string startFolder;
};
