/* host_script.h - running the console host on a script from the tests, and reading what it
 * printed: each value a script shows is on a line of its own as "name: value". */
#pragma once

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "ovhost_run.h"

namespace cadtest {

using ovtest::fromEnv;
using ovtest::outputOf;
using ovtest::readFile;
using ovtest::run;
using ovtest::runHost;
using ovtest::scriptOutput;

/* How a drawing is kept between a script's edit and its checks: unsaved, or saved as DXF or
 * as a drawing file and opened again. */
struct Reopen {
    const char* label;
    const char* format; // SAVEAS's format; none stays unsaved
    const char* extension;
};
inline constexpr Reopen kReopens[] = {
    {"unsaved", nullptr, nullptr}, {"dxf", "DXf", "dxf"}, {"dwg", "Dwg", "dwg"}};

/* The script lines that save the drawing as the file named from stem and index, removed first,
 * and open it again; none for a drawing kept unsaved. */
inline std::string reopenedLines(const Reopen& reopen, const std::string& stem, size_t index) {
    if (reopen.format == nullptr)
        return std::string();
    const std::string file = stem + std::to_string(index) + "." + reopen.extension;
    std::remove(file.c_str());
    return std::string("SAVEAS ") + reopen.format + " " + file + "\nOPEN " + file + "\n";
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

/* Runs the console host, with the CAD service loaded, on a script of src/cad (its path below that
 * folder), writing its log to logFile; the log and the files the script writes are removed first.
 * A script that leaves drawings changed ends with QUIT: the answers (in logFile.answers) say No
 * to saving each of the unsaved drawings. Answers the host's exit status. */
inline int runCadScript(const std::string& script, const std::string& logFile,
                        std::initializer_list<const char*> written, size_t unsaved = 0) {
    std::remove(logFile.c_str());
    for (const char* file : written)
        std::remove(file);
    std::ofstream(logFile + ".answers") << ovtest::notSaving(unsaved);
    return runHost({"--load", "ov_cadsvc.arx", "--answers", logFile + ".answers", "--log", logFile,
                    fromEnv("OV_TEST_SOURCE_DIR") + "/src/cad/" + script});
}

/* What a python judge of src/cad (its path below that folder) found (ovtest::Streams::findings)
 * for the arguments; its exit status goes to *status. */
inline std::string judged(const std::string& judge, const std::vector<std::string>& arguments,
                          int* status) {
    return ovtest::scriptOutput("src/cad/" + judge, arguments, status, ovtest::Streams::findings);
}

/* "label=handle" for each of the quoted handles of a shown list, paired in order with the
 * labels, after the leading arguments; empty when the list holds fewer handles than labels. */
inline std::vector<std::string> labelled(std::vector<std::string> leading,
                                         const std::string& handles,
                                         const std::vector<const char*>& labels) {
    size_t at = 0;
    for (const char* label : labels) {
        size_t open = handles.find('"', at), close = handles.find('"', open + 1);
        if (open == std::string::npos || close == std::string::npos)
            return {};
        leading.push_back(std::string(label) + "=" + handles.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return leading;
}

} // namespace cadtest
