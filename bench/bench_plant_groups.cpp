/* bench_plant_groups.cpp - plant groups as a user's script makes them in the console host, and
 * the Properties palette over them, ten times the groups against a tenth ten times, so both
 * sides do the same work and ten times the groups may cost at most 1.2 times ten times the
 * tenth. Times are the CPU times of the ovhost processes, the median of five runs, the sides
 * in turn.
 *
 * Groups: 10,000 groups of two lines (drawn, made with generated names, a field list filed on
 * each master, a third deleted, the drawing saved as DXF) in one ovhost process against ten
 * processes doing the same with 1,000; a run whose script failed or saved nothing fails.
 *
 * Palette: a drawing of 10,000 groups of six lines, each master with equipment data (its own
 * tag, a length they share), made once untimed, is opened with the palette on, all its lines
 * selected (the palette builds what it shows as the selection ends) and their properties
 * listed; the time is that process's less the same process that selects nothing (the open
 * and the module's load), against the same for ten drawings of 1,000 groups. A run whose
 * palette did not show the selection's equipment data fails. */
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_report.h"

namespace {

const int kManyGroups = 10000;
const int kFewGroups = 1000;
const int kFewProcesses = 10;
const double kAllowed = 1.2;
const char kRegistryFile[] = "palette.reg";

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
std::string writeGroupsScript(int groups) {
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

/* Writes the script that makes the palette's drawing of groups groups of six lines, a master
 * and five members, the master with equipment data; the drawing's name. */
std::string writePaletteDrawingScript(int groups) {
    const std::string name = "palette_" + std::to_string(groups);
    std::ofstream(name + ".scr")
        << "(arxload \"ovtestcad.arx\")\n(setq i 0)\n(repeat " << groups
        << " (repeat 6 (entmake (list '(0 . \"LINE\") (list 10 0.0 i 0.0)"
           " (list 11 10.0 i 0.0))) (setq i (1+ i))))\n"
           "(setq s (ssget \"X\") i 0)\n(repeat "
        << groups
        << " (setq m (ssname s i) r (ssadd))"
           " (foreach k '(1 2 3 4 5) (ssadd (ssname s (+ i k)) r))"
           " (if (not (ov_Group_createFromSelSet \"PIPE\" \"\" \"\" m r))"
           " (princ \"\\n#failed\"))"
           " (ov_XData_initFldList m (list (list \"TAG\" (strcat \"P-\" (itoa i)))"
           " '(\"LEN\" 1.5)) \"OV_EQP\")"
           " (setq i (+ 6 i)))\nSAVEAS DXF "
        << name << ".dxf\n";
    return name;
}

/* Writes the palette's script: the palette loaded and switched on, then, when asked, all
 * lines selected and the selection's properties listed; its name. */
std::string writePaletteScript(bool select) {
    const std::string name = select ? "palette_select" : "palette_open";
    std::ofstream script(name + ".scr");
    script << "(arxload \"Ov_CADProperties.arx\")\nOV_SHOW_KDXPROPSET\n";
    if (select)
        script << "(sssetfirst nil (ssget \"X\"))\nPROPERTIES\n\n";
    return name;
}

/* The CPU time of one ovhost process running the script (with its log in <script>.log) after
 * the arguments; negative when it failed or its log lacks the text expected (when one is). */
double hostSeconds(const std::string& bin, const std::vector<std::string>& arguments,
                   const std::string& script, const std::string& expected) {
    const std::string host = bin + "/ovhost", log = script + ".log";
    std::vector<std::string> words = {host, "--load", "ov_cadsvc.arx", "--log", log};
    words.insert(words.end(), arguments.begin(), arguments.end());
    words.push_back(script + ".scr");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // What the host prints goes to its log: the benchmark's own output is the rows alone.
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
    if (said.str().find("#failed") != std::string::npos ||
        said.str().find(expected) == std::string::npos)
        return -1.0;
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

/* A run of a script that saves a drawing: its time, none when it failed or saved nothing. */
std::optional<double> groupsSeconds(const std::string& bin, const std::string& name) {
    std::remove((name + ".dxf").c_str());
    const double seconds = hostSeconds(bin, {}, name, "");
    if (seconds < 0.0 || !std::ifstream(name + ".dxf"))
        return std::nullopt;
    return seconds;
}

/* The time the selection of all lines and the palette's build and listing took in a drawing:
 * a process that makes them less one that does not (a single run's difference may fall below
 * zero where the machine's load made the second slower: a measure, not a failure); none when
 * either failed or the palette did not show the equipment data. */
std::optional<double> paletteSeconds(const std::string& bin, const std::string& drawing,
                                     const std::string& select, const std::string& none) {
    const std::vector<std::string> open = {"--open", drawing + ".dxf"};
    const double selecting = hostSeconds(bin, open, select, "[OV_EQP]\n    TAG = *VARIES*");
    const double opening = hostSeconds(bin, open, none, "");
    if (selecting < 0.0 || opening < 0.0)
        return std::nullopt;
    return selecting - opening;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/* The median times of one run of many against the sum of kFewProcesses runs of few, taken in
 * turn so that a changing load on the machine falls on both alike; failed (negative) when any
 * run failed. */
template <class Run> bench::Medians tenfold(Run many, Run few) {
    std::vector<double> manyTimes, fewTimes;
    for (int run = 0; run < bench::kLongFreshRuns; ++run) {
        const std::optional<double> once = many();
        double tenth = 0.0;
        for (int process = 0; process < kFewProcesses; ++process) {
            const std::optional<double> seconds = few();
            if (!seconds)
                return bench::Medians{};
            tenth += *seconds;
        }
        if (!once)
            return bench::Medians{};
        manyTimes.push_back(*once);
        fewTimes.push_back(tenth);
    }
    return bench::Medians{median(manyTimes), median(fewTimes)};
}

} // namespace

int main() {
    const std::string bin = binFolder();
    const std::string many = writeGroupsScript(kManyGroups), few = writeGroupsScript(kFewGroups);
    using Run = std::function<std::optional<double>()>;
    const bench::Medians groups = tenfold<Run>([&] { return groupsSeconds(bin, many); },
                                               [&] { return groupsSeconds(bin, few); });
    bench::reportRow("plant groups: 10,000 in one drawing", groups.ours, "10 x 1,000 groups",
                     groups.peer, kAllowed);

    // The palette's switch is kept in a registry file of the run's own.
    setenv("OV_REGISTRY_FILE", kRegistryFile, 1);
    const std::string manyDrawing = writePaletteDrawingScript(kManyGroups),
                      fewDrawing = writePaletteDrawingScript(kFewGroups);
    const std::string select = writePaletteScript(true), none = writePaletteScript(false);
    bench::Medians palette;
    if (groupsSeconds(bin, manyDrawing) && groupsSeconds(bin, fewDrawing))
        palette = tenfold<Run>([&] { return paletteSeconds(bin, manyDrawing, select, none); },
                               [&] { return paletteSeconds(bin, fewDrawing, select, none); });
    bench::reportRow("palette: all lines of 10,000 groups", palette.ours,
                     "10 x all lines of 1,000 groups", palette.peer, kAllowed);
    return groups.ours < 0.0 || palette.ours < 0.0 ? 1 : 0;
}
