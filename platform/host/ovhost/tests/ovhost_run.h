/* ovhost_run.h - test support for tests of any module that run the console host (or
 * another program) as a separate process and read the files it wrote. Header only: a test
 * program links the ovhost_test_support target. */
#pragma once

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "os_process.h"
#include "os_text.h"

namespace ovtest {

/* The value of an environment variable; empty when it is not set. */
inline std::string fromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/* The whole content of a file, byte for byte; empty when it cannot be read. */
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/* Runs the program with the arguments and waits for it; answers its exit status, -1 when
 * it did not start. */
inline int run(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<ov::os::tstring> wide;
    for (const std::string& argument : arguments)
        wide.push_back(ov::os::fromDisk(argument));
    int status = -1, error = 0;
    if (!ov::os::startProcess(ov::os::fromDisk(program), wide, true, &status, &error))
        return -1;
    return status;
}

/* How many processors this process may run on (its affinity, as `taskset` or a CI runner's
 * limits set it), at least 1: how many hosts a test runs side by side. */
inline size_t coresAvailable() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    return static_cast<size_t>(std::max(1, CPU_COUNT(&cores)));
}

/* Runs the console host of the build (OV_BIN_DIR) with the arguments; as run. */
inline int runHost(const std::vector<std::string>& arguments) {
    return run(fromEnv("OV_BIN_DIR") + "/ovhost", arguments);
}

/* What a command run through the shell printed on its standard output. Its exit status goes
 * to *status when asked (-1 when the shell did not start). */
inline std::string outputOf(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe != nullptr) {
        char chunk[512];
        while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
            out.append(chunk, n);
    }
    const int ended = pipe != nullptr ? pclose(pipe) : -1;
    if (status != nullptr)
        *status = ended;
    return out;
}

/* The number of times part occurs in text. */
inline size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace ovtest
