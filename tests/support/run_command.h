#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <string>

// Running a command line through the shell in tests.

namespace tests {

struct CommandResult {
    int exitCode = -1;   // -1 when the command did not end normally
    std::string output;  // its standard output
};

inline CommandResult runCommand(const std::string& commandLine)
{
    CommandResult result;
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    for (std::size_t got; (got = ::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.output.append(buffer, got);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace tests
