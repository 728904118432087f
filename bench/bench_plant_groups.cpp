/* bench_plant_groups.cpp - plant groups as a user's script makes them in the console host:
 * 10,000 groups of two lines (drawn, made with generated names, a field list filed on each
 * master, a third deleted, the drawing saved as DXF) in one ovhost process against ten
 * processes doing the same with 1,000, so both sides do the same work and ten times the
 * groups may cost at most 1.2 times ten times the tenth. The time is the CPU time of the
 * ovhost processes; a run whose script failed or saved nothing fails. */
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_report.h"

namespace {

const int kManyGroups = 10000;
const int kFewGroups = 1000;
const int kFewProcesses = 10;
const double kAllowed = 1.2;

/* The folder of this program, where ovhost and the modules lie. */
std::string binFolder() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    path[length] = 0;
    std::string folder(path);
    return folder.substr(0, folder.rfind('/'));
}

/* Writes the script for groups groups; its name. */
std::string writeScript(int groups) {
    const std::string name = "groups_" + std::to_string(groups);
    const std::string count = std::to_string(groups);
    std::ofstream(name + ".scr")
        << "(arxload \"ovtestcad.arx\")\n(regapp \"OV_COMP\")\n(setq i 0)\n(repeat " << count
        << " (entmake (list '(0 . \"LINE\") (list 10 0.0 i 0.0) (list 11 10.0 i 0.0)))"
           " (entmake (list '(0 . \"LINE\") (list 10 0.0 i 1.0) (list 11 10.0 i 1.0)))"
           " (setq i (1+ i)))\n"
           "(setq s (ssget \"X\") i 0 gs nil)\n(repeat "
        << count
        << " (setq gs (cons (ov_Group_createFromSelSet \"PIPE\" \"\" \"\" (ssname s i)"
           " (ssadd (ssname s (1+ i)))) gs)) (setq i (+ 2 i)))\n"
           "(if (member nil gs) (princ \"\\n#failed\"))\n(setq i 0)\n(repeat "
        << count
        << " (ov_XData_initFldList (ssname s i) (list (list \"KIND\" \"PIPE\")) \"OV_COMP\")"
           " (setq i (+ 2 i)))\n(repeat "
        << groups / 3 << " (ov_Group_delete (car gs)) (setq gs (cdr gs)))\nSAVEAS DXF " << name
        << ".dxf\n";
    return name;
}

/* The CPU time of one ovhost process running the script; negative when it failed. */
double hostSeconds(const std::string& bin, const std::string& name) {
    std::remove((name + ".dxf").c_str());
    const std::string host = bin + "/ovhost";
    const std::string log = name + ".log", script = name + ".scr";
    std::string load = "--load", service = "ov_cadsvc.arx", logOption = "--log";
    std::vector<char*> argv = {const_cast<char*>(host.c_str()),
                               const_cast<char*>(load.c_str()),
                               const_cast<char*>(service.c_str()),
                               const_cast<char*>(logOption.c_str()),
                               const_cast<char*>(log.c_str()),
                               const_cast<char*>(script.c_str()),
                               nullptr};
    // What the host prints goes to its log: the benchmark's own output is the row alone.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const bool spawned =
        posix_spawn(&child, host.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned)
        return -1.0;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    std::stringstream said;
    said << std::ifstream(log).rdbuf();
    if (said.str().find("#failed") != std::string::npos || !std::ifstream(name + ".dxf"))
        return -1.0;
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main() {
    const std::string bin = binFolder();
    const std::string many = writeScript(kManyGroups), few = writeScript(kFewGroups);
    std::vector<double> manyTimes, fewTimes;
    bool failed = false;
    // The sides in turn, so that a changing load on the machine falls on both alike.
    for (int run = 0; run < bench::kLongFreshRuns && !failed; ++run) {
        const double once = hostSeconds(bin, many);
        double tenth = 0.0;
        for (int process = 0; process < kFewProcesses && tenth >= 0.0; ++process) {
            const double seconds = hostSeconds(bin, few);
            tenth = seconds < 0.0 ? -1.0 : tenth + seconds;
        }
        failed = once < 0.0 || tenth < 0.0;
        manyTimes.push_back(once);
        fewTimes.push_back(tenth);
    }
    bench::reportRow("plant groups: 10,000 in one drawing", failed ? -1.0 : median(manyTimes),
                     "10 x 1,000 groups", failed ? -1.0 : median(fewTimes), kAllowed);
    return failed ? 1 : 0;
}
