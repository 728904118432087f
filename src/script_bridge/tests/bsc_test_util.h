/* bsc_test_util.h - helpers of the bridge's tests: script files written byte for byte and
 * the engine ended after each test. */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "os_answer.h"
#include "ov_basic.h"
#include "ov_scriptbuffer.h"

namespace bsctest {

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/* A text of the build's width from ASCII. */
inline std::basic_string<TCHAR> t(const std::string& ascii) {
    return std::basic_string<TCHAR>(ascii.begin(), ascii.end());
}

/* Ends the engine, the buffer and the answerer's state after each test. */
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override { ov::os::resetAnswerer(); }
    void TearDown() override {
        ov_Basic_terminate();
        ov_ScriptBuffer_clear();
        ov::os::resetAnswerer();
    }
};

} // namespace bsctest
