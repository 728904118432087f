/* child_process.h - runs a piece of a test in a forked child process, for state that a
 * process decides once and keeps until it ends (the translation decision, the
 * operating-system facts). The child hands back a text that the parent test compares. */
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

/* Everything read from the descriptor until its end (or an error). */
inline std::string readToEnd(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

/* Runs body() in a child process and returns the text it returned. The test fails when the
 * child does not end normally. */
template <class Body> std::string inChildProcess(Body body) {
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return std::string();
    }
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "no child process";
        close(channel[0]);
        close(channel[1]);
        return std::string();
    }
    if (child == 0) {
        close(channel[0]);
        std::string result = body();
        for (size_t done = 0; done < result.size();) {
            ssize_t n = write(channel[1], result.data() + done, result.size() - done);
            if (n <= 0)
                _exit(2);
            done += static_cast<size_t>(n);
        }
        fflush(stdout);
        _exit(0);
    }
    close(channel[1]);
    const std::string result = readToEnd(channel[0]);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return result;
}
