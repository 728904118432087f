/* dimassoc_module.cpp - a stand-in of the host's dimension-association library for the
 * entity module's tests: it enables every class it is given, fails for the classes the test
 * names, and records the class names in a log the tests read. */
#include <string>

#include "os_text.h"
#include "rx_object.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string callLog;
std::string failing; // "|name|name|"
} // namespace

/* The names of the classes enabled since the library was loaded, joined by "|". */
TEST_EXPORT const char* ovtestDimAssoc_log() {
    return callLog.c_str();
}

/* Makes the call fail for the class of that name. */
TEST_EXPORT void ovtestDimAssoc_failFor(const char* className) {
    failing += "|" + std::string(className) + "|";
}

TEST_EXPORT Acad::ErrorStatus acdbEnableDimAssocForEntity(AcRxClass* entityClass) {
    std::string name = entityClass != nullptr ? ov::os::toDisk(entityClass->name()) : "(null)";
    callLog += callLog.empty() ? name : "|" + name;
    return failing.find("|" + name + "|") == std::string::npos ? Acad::eOk : Acad::eInvalidInput;
}
