/* custui_host_util.h - what the console-host tests of the user-interface module share:
 * running a script and reading what it wrote. */
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host_script.h"

namespace custuitest {

/* The script lines that plot model space in wireframe to the file (SVG or PNG). */
inline std::string plot(const std::string& file) {
    return "PLOT " + file + "\n\nWireframe\n";
}

/* Runs the host on the script written to name.scr, with the extra options first; the log
 * it wrote to name.log, and its exit status in *status. */
inline std::string runScript(const std::string& name, const std::string& script, int* status,
                             std::vector<std::string> options = {}) {
    std::ofstream(name + ".scr") << script;
    std::remove((name + ".log").c_str());
    options.insert(options.end(), {"--log", name + ".log", name + ".scr"});
    *status = cadtest::runHost(options);
    return cadtest::readFile(name + ".log");
}

/* How often the part occurs in the text. */
inline size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace custuitest
