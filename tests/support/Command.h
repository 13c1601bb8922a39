// Running a program through the shell and taking what it writes.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace divan::testing {

struct CommandRun {
    int status = -1;  // as pclose() gives it; -1 when the shell did not start
    std::string output;

    bool succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    // The exit code, -1 when the program did not exit by itself.
    int exitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// Runs `command` with /bin/sh and reads its standard output to the end.
inline CommandRun runCommand(const std::string& command) {
    CommandRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[65536];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

}  // namespace divan::testing
