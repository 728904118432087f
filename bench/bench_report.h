/* bench_report.h - what the benchmarks share: process CPU time, the median of repeated runs
 * and the one line each comparison prints, which scripts/bench gathers into its table.
 *
 * A row is printed as
 *   ROW|<path>|<ours, seconds>|<peer>|<peer, seconds>|<ratio>|<ratio allowed>
 * on a line of its own; any other output of a benchmark is left out of the table. */
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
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
