/* bench_lineedit.cpp - the console host's line editor taking a paste of 20,000 characters at
 * a terminal, against a paste of 1,000: the time per key, which stays flat in the line's
 * length when a key's drawing does not grow with the line. The paste is typed into a pseudo-
 * terminal by a thread of its own as fast as the terminal takes it, the editor reads it there
 * and draws to /dev/null; the time is the editor's thread's CPU time, the median of runs. */
#include <pty.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench_report.h"
#include "lineedit.h"
#include "terminal.h"

namespace {

const size_t kLongPaste = 20000, kShortPaste = 1000;
// The time per key of the long paste against the short one's: flat, with room for noise.
const double kAllowed = 1.5;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

/* The editor's CPU time per key for a paste of characters characters and Enter; negative
 * when the line read is not the paste. */
double secondsPerKey(size_t characters) {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return -1.0;
    const ovhost::TerminalMode raw(slave, ovhost::TerminalMode::kRaw); // nothing echoed
    std::FILE* screen = std::fopen("/dev/null", "w");
    std::string paste;
    for (size_t i = 0; i < characters; ++i)
        paste += char('a' + i % 26);
    std::thread typist([&] {
        const std::string keys = paste + "\r";
        for (size_t done = 0; done < keys.size();) {
            const ssize_t n = write(master, keys.data() + done, keys.size() - done);
            if (n <= 0)
                return;
            done += size_t(n);
        }
    });
    ovhost::LineEditor editor;
    std::string line;
    const double start = threadCpuSeconds();
    const ovhost::LineEditor::Outcome outcome =
        editor.readLine(slave, screen, "", "Command: ", line);
    const double seconds = threadCpuSeconds() - start;
    typist.join();
    std::fclose(screen);
    close(slave);
    close(master);
    return outcome == ovhost::LineEditor::kLine && line == paste ? seconds / double(characters)
                                                                 : -1.0;
}

double medianPerKey(size_t characters) {
    std::vector<double> times;
    for (int run = 0; run < bench::kRuns; ++run) {
        const double seconds = secondsPerKey(characters);
        if (seconds < 0.0)
            return -1.0;
        times.push_back(seconds);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main() {
    const double longPaste = medianPerKey(kLongPaste);
    const double shortPaste = medianPerKey(kShortPaste);
    bench::reportRow("line editor: a key of a 20,000-character paste", longPaste,
                     "a key of a 1,000-character paste", shortPaste, kAllowed);
    return longPaste < 0.0 || shortPaste < 0.0 ? 1 : 0;
}
