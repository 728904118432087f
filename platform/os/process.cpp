/* process.cpp - starting programs without a shell (see os_process.h). */
#include "os_process.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "os_module.h"
#include "os_path.h"

namespace ov::os {

namespace {

bool isProgram(const std::string& native) {
    struct stat st;
    return !native.empty() && stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           access(native.c_str(), X_OK) == 0;
}

/* The native file of a program name, or "" when none is found. */
std::string findProgram(const tstring& program) {
    std::vector<std::string> candidates;
    if (program.find_first_of(_T("\\/:")) != tstring::npos) {
        candidates.push_back(nativePath(program));
    } else {
        std::vector<std::string> folders = {binDirectory()};
        const char* path = getenv("PATH");
        std::string list = path ? path : "";
        for (size_t start = 0; start <= list.size();) {
            size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            if (end > start && list[start] == '/')
                folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
        for (const std::string& folder : folders)
            candidates.push_back(resolveNative(folder + "/" + toDisk(program)));
    }
    for (const std::string& c : candidates) {
        if (isProgram(c))
            return c;
        if (c.size() > 4 && strcasecmp(c.c_str() + c.size() - 4, ".exe") == 0) {
            std::string bare = resolveNative(c.substr(0, c.size() - 4));
            if (isProgram(bare))
                return bare;
        }
    }
    return std::string();
}

/* Owns one of posix_spawn's objects: made at its start, destroyed at its end. */
template <typename T, int (*make)(T*), int (*destroy)(T*)> class SpawnObject {
public:
    SpawnObject() { make(&m_object); }
    ~SpawnObject() { destroy(&m_object); }
    SpawnObject(const SpawnObject&) = delete;
    SpawnObject& operator=(const SpawnObject&) = delete;
    T* get() { return &m_object; }

private:
    T m_object;
};
using FileActions = SpawnObject<posix_spawn_file_actions_t, posix_spawn_file_actions_init,
                                posix_spawn_file_actions_destroy>;
using SpawnAttributes =
    SpawnObject<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

/* Starts a program with none of the caller's files open but its standard input, output and
 * error, so that no file the caller opened (a log written, a drawing read) is left open in it,
 * whichever way the caller opened it. Apart, it runs apart from the caller's terminal, as one
 * with a window of its own does: in a session of its own (no controlling terminal, so neither
 * the terminal's keys nor its signals reach it), its standard input, output and error the
 * null device, and the caller goes on reading the terminal and writing its own lines
 * undisturbed. posix_spawn's result. */
int spawnProgram(pid_t& pid, const std::string& file, char* const* argv, bool apart) {
    FileActions actions;
    SpawnAttributes attributes;
    int rc = posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    if (apart) {
        if (rc == 0)
            rc = posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSID);
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            if (rc == 0)
                rc = posix_spawn_file_actions_addopen(actions.get(), fd, "/dev/null",
                                                      fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }
    return rc != 0
               ? rc
               : posix_spawn(&pid, file.c_str(), actions.get(), attributes.get(), argv, environ);
}

} // namespace

std::vector<tstring> splitCommandLine(const tstring& line) {
    std::vector<tstring> arguments;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == _T(' ') || line[i] == _T('\t')))
            i++;
        if (i == line.size())
            break;
        tstring argument;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != _T(' ') && line[i] != _T('\t')))) {
            if (line[i] == _T('\\')) {
                size_t slashes = 0;
                while (i < line.size() && line[i] == _T('\\'))
                    slashes++, i++;
                if (i < line.size() && line[i] == _T('"')) {
                    /* 2n backslashes and a quote: n backslashes, the quote toggles;
                       2n + 1: n backslashes and a literal quote */
                    argument.append(slashes / 2, _T('\\'));
                    if (slashes % 2) {
                        argument += _T('"');
                        i++;
                    }
                } else {
                    argument.append(slashes, _T('\\'));
                }
            } else if (line[i] == _T('"')) {
                if (quoted && i + 1 < line.size() && line[i + 1] == _T('"')) {
                    argument += _T('"'); /* "" inside quotes is a literal quote */
                    i += 2;
                } else {
                    quoted = !quoted;
                    i++;
                }
            } else {
                argument += line[i++];
            }
        }
        arguments.push_back(argument);
    }
    return arguments;
}

bool startProcess(const tstring& program, const std::vector<tstring>& arguments, bool wait,
                  int* exitCode, int* error) {
    int ignored;
    if (!error)
        error = &ignored;
    std::string file = findProgram(program);
    if (file.empty()) {
        *error = ENOENT;
        return false;
    }
    std::vector<std::string> text = {file};
    for (const tstring& a : arguments)
        text.push_back(toDisk(a));
    std::vector<char*> argv;
    for (std::string& t : text)
        argv.push_back(&t[0]);
    argv.push_back(NULL);
    pid_t pid;
    int rc = spawnProgram(pid, file, argv.data(), !wait);
    if (rc != 0) {
        *error = rc;
        return false;
    }
    if (!wait) {
        std::thread([pid] {
            int status;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            *error = errno;
            return false;
        }
    }
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool startCommandLine(const tstring& commandLine, bool wait, int* exitCode, int* error) {
    std::vector<tstring> arguments = splitCommandLine(commandLine);
    if (arguments.empty()) {
        if (error)
            *error = EINVAL;
        return false;
    }
    tstring program = arguments.front();
    arguments.erase(arguments.begin());
    return startProcess(program, arguments, wait, exitCode, error);
}

tstring systemErrorText(int error) {
    char buf[256];
    const char* text = strerror_r(error, buf, sizeof buf);
    return fromDisk(text);
}

} // namespace ov::os
