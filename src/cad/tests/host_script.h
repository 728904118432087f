/* host_script.h - running the console host on a script from the tests, and reading what it
 * printed: each value a script shows is on a line of its own as "name: value". */
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "os_process.h"
#include "os_text.h"

namespace cadtest {

inline std::string fromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/* The exit status of the program run to its end, or -1 when it could not be started. */
inline int run(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<ov::os::tstring> wide;
    for (const std::string& argument : arguments)
        wide.push_back(ov::os::fromDisk(argument));
    int status = -1, error = 0;
    if (!ov::os::startProcess(ov::os::fromDisk(program), wide, true, &status, &error))
        return -1;
    return status;
}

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
