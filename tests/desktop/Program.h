#pragma once
// Runs a program to its end (or a time limit) and collects its exit code and output.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktoptest {

struct ProgramRun {
    // The exit status; -1 when it was killed by a signal or the time limit.
    int exitCode = -1;
    bool timedOut = false;
    std::string out;
    std::string err;
};

struct ProgramOptions {
    std::string workingDirectory;
    // Variables to set (a value) or to remove (nullopt) in the inherited environment.
    std::map<std::string, std::optional<std::string>> environment;
    int timeoutSeconds = 120;
    // Checked while the program runs: the first time it answers true the program gets SIGINT.
    std::function<bool()> interruptWhen;
};

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramOptions& options);

}  // namespace desktoptest
