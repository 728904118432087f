/* settings_per_test.cpp - every test of the module's test program starts from the module
 * settings as the module loads them: a listener keeps them at the start of each test and sets
 * them back at its end, so that no test depends on what an earlier one left behind. */
#include <gtest/gtest.h>

#include <memory>

#include "cust_test_util.h"

namespace {

class SettingsPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        mKeeper = std::make_unique<ModuleSettingsKeeper>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { mKeeper.reset(); }

    std::unique_ptr<ModuleSettingsKeeper> mKeeper;
};

[[maybe_unused]] const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SettingsPerTest);
    return true;
}();

} // namespace
