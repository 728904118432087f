/* bench_convert_save.cpp - the first save after a conversion, as users meet it: the console
 * host makes 600 plant entities of every class that converts to solids, replaces them with
 * solids (REPLACEWITHACIS) and saves the drawing file, against opening that file in a fresh
 * host. Each side's time is a difference of the host's CPU times in processes of their own:
 * the save the run with it less the same run without it, the open the host opening the file
 * less the host started on nothing. Runs in the folder it is started in (scripts/bench gives
 * it a scratch folder); the host and the modules it loads come from this program's folder. */
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_report.h"
#include "class_cases.h"

namespace {

const int kSolids = 600;
// The entities' places: a grid of kRow entities a row, kSpacing apart (none meets another).
const int kRow = 20;
const int kSpacing = 40;
// The save's time against the open's.
const double kAllowed = 1.5;
const char kDrawing[] = "converted.dwg";

/* This program's folder, where the host is built. */
std::string binFolder() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string self(path, static_cast<size_t>(length));
    return self.substr(0, self.rfind('/'));
}

/* The CPU time (user and system) of the host run with the arguments, or a negative time when
 * it failed. */
double hostSeconds(const std::vector<std::string>& arguments) {
    const std::string host = binFolder() + "/ovhost";
    std::vector<char*> argv{const_cast<char*>(host.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, host.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1.0;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

/* The script that makes the entities, each class in turn, and replaces them with solids; and
 * saves the drawing when told. */
std::string conversionScript(bool save) {
    std::vector<const custuitest::ClassCase*> classes;
    for (const custuitest::ClassCase& c : custuitest::kClasses) {
        // The schematic runs are no class REPLACEWITHACIS takes.
        if (c.solids > 0 && c.replaced)
            classes.push_back(&c);
    }
    std::string script = custuitest::kHelpers;
    for (int i = 0; i < kSolids; ++i)
        script += custuitest::made(*classes[i % classes.size()]) + "MOVE\n!e\n\n0,0,0\n" +
                  std::to_string(kSpacing * (i % kRow)) + "," +
                  std::to_string(kSpacing * (i / kRow)) + ",0\n";
    script += "(setq s (ssget \"X\"))\nREPLACEWITHACIS\n!s\n\n";
    if (save)
        script += std::string("SAVEAS Dwg ") + kDrawing + "\n";
    return script;
}

/* The median of the runs' times (a difference of two runs may come out below zero). */
double medianOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main() {
    std::ofstream("convert.scr") << conversionScript(false);
    std::ofstream("convert_save.scr") << conversionScript(true);
    std::ofstream("nothing.scr") << "(princ)\n";
    std::vector<double> saves, opens;
    bool failed = false;
    for (int run = 0; run < bench::kLongFreshRuns; ++run) {
        std::remove(kDrawing);
        const double withSave = hostSeconds({"--log", "convert_save.log", "convert_save.scr"});
        const double without = hostSeconds({"--log", "convert.log", "convert.scr"});
        // The entity module loaded first, which registers the solids the file holds.
        const double open = hostSeconds(
            {"--load", "ov_custdb.dbx", "--log", "open.log", "--open", kDrawing, "nothing.scr"});
        const double bare =
            hostSeconds({"--load", "ov_custdb.dbx", "--log", "bare.log", "nothing.scr"});
        failed = failed || withSave < 0.0 || without < 0.0 || open < 0.0 || bare < 0.0;
        saves.push_back(withSave - without);
        opens.push_back(open - bare);
    }
    bench::reportRow(("first save after converting " + std::to_string(kSolids) + " solids").c_str(),
                     failed ? -1.0 : medianOf(saves), "open of that file",
                     failed ? -1.0 : medianOf(opens), kAllowed);
    return 0;
}
