/* bench_report.h - what the benchmarks share: process CPU time, the median of repeated runs
 * and the one line each comparison prints, which scripts/bench gathers into its table.
 *
 * A row is printed as
 *   ROW|<path>|<ours, seconds>|<peer>|<peer, seconds>|<ratio>|<ratio allowed>
 * on a line of its own; any other output of a benchmark is left out of the table.
 *
 * Work that users meet first in a process of their own (opening a drawing, a first plot) is
 * measured the same way: the benchmark runs itself again for each run of each side, and the
 * child times the work alone and prints what it measured as "FRESH|<seconds>[|<more>...]". */
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace bench {

// The process's CPU time in seconds.
inline double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

/* The process's peak resident memory so far, in bytes (VmHWM: of this program's own memory
 * since it started, where the resource usage would count the parent's before exec). */
inline double peakBytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0.0;
    char line[256];
    double kilobytes = 0.0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmHWM: %lf kB", &kilobytes) == 1)
            break;
    }
    std::fclose(status);
    return kilobytes * 1024.0;
}

const int kRuns = 5;
/* Runs of work timed in a fresh process each, short work and work of seconds: a process's
 * first work varies more from run to run than work repeated in one process (where its memory
 * comes from, the machine's load while it starts), so more runs give its median. */
const int kFreshRuns = 11;
const int kLongFreshRuns = 5;

/* The median CPU time of runs runs of work (kRuns unless told; long work runs fewer times);
 * work answers false when it failed, and then the answer is a negative time. */
template <class Work> double medianSeconds(Work work, int runs = kRuns) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double start = cpuSeconds();
        if (!work())
            return -1.0;
        times.push_back(cpuSeconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/* The median CPU times of ours and of the peer's work, their runs taken in turn so that a
 * changing load on the machine falls on both alike. prepare runs untimed before each run
 * (dropping what the run before made); a failed run gives a negative time. */
struct Medians {
    double ours = -1.0;
    double peer = -1.0;
};
template <class Prepare, class Ours, class Peer>
Medians alternateMedians(Prepare prepare, Ours ours, Peer peer, int runs = kRuns) {
    std::vector<double> oursTimes, peerTimes;
    for (int run = 0; run < runs; ++run) {
        for (int side = 0; side < 2; ++side) {
            prepare();
            const double start = cpuSeconds();
            if (!(side == 0 ? ours() : peer()))
                return Medians{};
            (side == 0 ? oursTimes : peerTimes).push_back(cpuSeconds() - start);
        }
    }
    std::sort(oursTimes.begin(), oursTimes.end());
    std::sort(peerTimes.begin(), peerTimes.end());
    return Medians{oursTimes[oursTimes.size() / 2], peerTimes[peerTimes.size() / 2]};
}

/* In a child run by freshRun: prints what it measured of the work it was asked for (its time
 * first, where the parent wants a time) on the line freshRun reads. */
inline void reportFresh(std::initializer_list<double> measures) {
    std::printf("FRESH");
    for (double measure : measures)
        std::printf("|%.6g", measure);
    std::printf("\n");
    std::fflush(stdout);
}

/* Runs this program again with args, in a process of its own, and answers the measures it
 * printed through reportFresh; empty when it failed. */
inline std::vector<double> freshRun(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0)
        return {};
    static char self[] = "/proc/self/exe";
    std::vector<char*> argv{self};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, self, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::vector<double> values;
    std::FILE* from = fdopen(out[0], "r");
    if (from == nullptr) {
        close(out[0]);
        return {};
    }
    char line[512];
    while (std::fgets(line, sizeof line, from) != nullptr) {
        if (std::strncmp(line, "FRESH|", 6) != 0)
            continue;
        for (char* at = line + 5; *at == '|';) {
            char* end = nullptr;
            const double value = std::strtod(at + 1, &end);
            if (end == at + 1)
                break;
            values.push_back(value);
            at = end;
        }
    }
    std::fclose(from);
    int status = 0;
    if (!spawned || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || values.empty())
        return {};
    return values;
}

/* The median times of ours and of the peer's work, each run in a fresh process (freshRun with
 * the arguments of each side, whose first measure is the time), their runs taken in turn and
 * in the order ours, peer, peer, ours, ...: a fresh process meets the memory the process
 * before it left (pages the system has at hand, or has to fetch anew after an idle spell), so
 * each side follows each side equally often. */
inline Medians freshMedians(const std::vector<std::string>& ours,
                            const std::vector<std::string>& peer, int runs = kRuns) {
    std::vector<double> times[2];
    for (int run = 0; run < runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const int side = turn ^ (run % 2);
            const std::vector<double> values = freshRun(side == 0 ? ours : peer);
            if (values.empty())
                return Medians{};
            times[side].push_back(values[0]);
        }
    }
    for (std::vector<double>& side : times)
        std::sort(side.begin(), side.end());
    return Medians{times[0][times[0].size() / 2], times[1][times[1].size() / 2]};
}

/* Prints the row of one comparison: our time on the path against the peer's, their ratio and
 * the ratio allowed (0: no limit set, printed as "-"). A failed measurement (negative time)
 * prints as failed. */
inline void reportRow(const char* path, double ours, const char* peer, double peerSeconds,
                      double allowed) {
    char limit[32] = "-";
    if (allowed > 0.0)
        std::snprintf(limit, sizeof limit, "%.2f", allowed);
    if (ours < 0.0 || !(peerSeconds > 0.0))
        std::printf("ROW|%s|failed|%s|failed|-|%s\n", path, peer, limit);
    else
        std::printf("ROW|%s|%.4g|%s|%.4g|%.2f|%s\n", path, ours, peer, peerSeconds,
                    ours / peerSeconds, limit);
    std::fflush(stdout);
}

} // namespace bench
