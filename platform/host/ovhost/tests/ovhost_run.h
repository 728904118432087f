/* ovhost_run.h - test support for tests of any module that run the console host (or
 * another program) as a separate process and read the files it wrote. Header only: a test
 * program links the ovhost_test_support target. */
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

/* The answers that tell QUIT not to save the changes of that many drawings: No for each. */
inline std::string notSaving(size_t drawings) {
    std::string answers;
    for (size_t drawing = 0; drawing < drawings; ++drawing)
        answers += "No\n";
    return answers;
}

/* Writes the script to name.scr ended as a user ends a session whose changes are not to be
 * kept (input that ends while drawings have unsaved changes fails the run): QUIT, answered No
 * for each of the drawings changed; and its answers to name.answers, those of the script's own
 * questions first. Answers the host's arguments that run it, after the leading ones. */
inline std::vector<std::string> quitting(std::vector<std::string> leading, const std::string& name,
                                         const std::string& script, size_t changed = 1,
                                         const std::string& answers = std::string()) {
    std::ofstream(name + ".scr") << script << "QUIT\n";
    std::ofstream(name + ".answers") << answers << notSaving(changed);
    leading.insert(leading.end(), {"--answers", name + ".answers", name + ".scr"});
    return leading;
}

/* Which of a program's output streams outputOf reads: its standard output alone, its
 * standard error as well (in the order they were written), or a judge's findings: what it
 * reports on its standard output, its standard error (a library's warnings) shown on the
 * test's own standard error and not counted, unless the judge failed (an exit status not 0):
 * then its failure is a finding whatever it printed before, a line naming the program and
 * its status followed by its standard error (a crash's trace). */
enum class Streams { output, withErrors, findings };

/* What the program printed, run with the arguments as they stand: no shell reads them, so a
 * path with spaces, quotes or a dollar sign passes whole. The program is a path or a name
 * looked up on PATH. Its exit status goes to *status when asked (128 + the signal when a
 * signal ended it, -1 when it did not start). */
inline std::string outputOf(const std::string& program, const std::vector<std::string>& arguments,
                            int* status = nullptr, Streams streams = Streams::output) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    std::string out;
    int ended = -1, ends[2];
    // A judge's standard error goes to a file of its own, read when it has ended.
    FILE* errors = streams == Streams::findings ? std::tmpfile() : nullptr;
    if (pipe2(ends, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        if (streams == Streams::withErrors)
            posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
        else if (errors != nullptr)
            posix_spawn_file_actions_adddup2(&actions, fileno(errors), STDERR_FILENO);
        pid_t child = -1;
        const bool spawned =
            posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        char chunk[512];
        for (ssize_t n; spawned && (n = read(ends[0], chunk, sizeof chunk)) != 0;) {
            if (n > 0)
                out.append(chunk, static_cast<size_t>(n));
            else if (errno != EINTR)
                break;
        }
        close(ends[0]); // before the wait: a program still writing then ends on a broken pipe
        if (spawned) {
            int wait = 0;
            pid_t waited;
            while ((waited = waitpid(child, &wait, 0)) < 0 && errno == EINTR) {
            }
            if (waited == child)
                ended = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
        }
    }
    if (errors != nullptr) {
        std::string warned;
        char chunk[512];
        std::rewind(errors);
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, errors)) > 0;)
            warned.append(chunk, n);
        std::fclose(errors);
        if (ended != 0) {
            if (!out.empty() && out.back() != '\n')
                out += '\n';
            out += program + " failed with exit status " + std::to_string(ended) + "\n" + warned;
        } else if (!warned.empty())
            std::fprintf(stderr, "%s (not counted as findings):\n%s", program.c_str(),
                         warned.c_str());
    }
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

/* What a Python script of the source tree (its path below OV_TEST_SOURCE_DIR) printed, run by
 * /usr/bin/python3 with the arguments; as outputOf. */
inline std::string scriptOutput(const std::string& script, std::vector<std::string> arguments,
                                int* status = nullptr, Streams streams = Streams::output) {
    arguments.insert(arguments.begin(), fromEnv("OV_TEST_SOURCE_DIR") + "/" + script);
    return outputOf("/usr/bin/python3", arguments, status, streams);
}

/* The saves that judge an edit with its undo: the commands that follow the edit before each
 * save (none, U, U and REDO) and the suffix of the save's file name. */
struct AfterEdit {
    const char* commands;
    const char* suffix;
};
inline constexpr AfterEdit kUndoRedoSaves[] = {{"", ""}, {"U\n", "_u"}, {"U\nREDO\n", "_redo"}};

} // namespace ovtest
