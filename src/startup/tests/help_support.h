/* help_support.h - the HTML support the help library looks for on the search path: an empty
 * MSHTML.DLL in the folder "sys" of the working folder, put first on PATH once per process,
 * so that the start-up application's help start asks nothing. */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace ovstarttest {

inline void putHelpSupportOnPath() {
    namespace fs = std::filesystem;
    fs::create_directories("sys");
    std::ofstream("sys/MSHTML.DLL");
    const char* path = std::getenv("PATH");
    const std::string sys = (fs::current_path() / "sys").string();
    if (!path || std::string(path).find(sys) == std::string::npos)
        setenv("PATH", (sys + ":" + (path ? path : "")).c_str(), 1);
}

} // namespace ovstarttest
