/* host_script.h - running the console host on a script from the tests, and reading what it
 * printed: each value a script shows is on a line of its own as "name: value". */
#pragma once

#include <string>

#include "ovhost_run.h"

namespace cadtest {

using ovtest::fromEnv;
using ovtest::outputOf;
using ovtest::readFile;
using ovtest::run;
using ovtest::runHost;

/* The value printed after "name: " on a line of the log. */
inline std::string shown(const std::string& log, const std::string& name) {
    std::string key = "\n" + name + ": ";
    size_t at = log.find(key);
    if (at == std::string::npos)
        return "<not shown>";
    at += key.size();
    return log.substr(at, log.find('\n', at) - at);
}

} // namespace cadtest
