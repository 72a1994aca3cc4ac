#pragma once

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Running a program as a user does from a shell, with arguments and an
// environment of the test's choosing, all as bytes.

namespace tests {

struct ProgramRun {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;    // what it wrote on standard output
    std::string err;    // what it wrote on standard error
};

// Runs program with arguments (argv[0] is the program's path) and exactly the
// given environment ("NAME=value" each), in folder workDir. prepareChild, when
// given, runs in the program's process before it starts (to give up root or
// lower a limit, as tests/support/child_process.h does).
inline ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::vector<std::string>& environment, const std::filesystem::path& workDir,
    const std::function<void()>& prepareChild = {})
{
    TempDir capture;
    const std::filesystem::path outPath = capture.path() / "out";
    const std::filesystem::path errPath = capture.path() / "err";

    std::vector<std::string> argStrings{program.string()};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argStrings)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings(environment);
    std::vector<char*> envp;
    for (std::string& entry : envStrings)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0
            || ::chdir(workDir.c_str()) != 0)
            ::_exit(126);
        if (prepareChild)
            prepareChild();
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

}  // namespace tests
