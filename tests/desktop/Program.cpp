/*
 * Spawns a program with posix_spawn, sends its stdout and stderr to files in a temporary
 * directory, and polls it until it ends or passes its deadline. The environment and argument
 * strings are built first, because the pointer arrays given to the spawn call point into them.
 * Files rather than pipes take the output, so a talkative child never blocks while the parent is
 * busy polling.
 */
#include "Program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/TempDir.h"

extern char** environ;

namespace desktoptest {
namespace {

// Overrides are applied after the inherited variables, so they win. An entry is split at its first
// '=': "A=b=c" gives the name "A" and the value "b=c".
std::vector<std::string> environmentFor(const ProgramOptions& options) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string text = *entry;
        size_t equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : options.environment) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : variables) out.push_back(name + "=" + value);
    return out;
}

// The result points into the given strings, so they must stay alive and unchanged while it is
// used. The closing null marks the end of the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramOptions& options) {
    ProgramRun run;
    testsupport::TempDir capture;
    std::string outPath = capture.file("stdout"), errPath = capture.file("stderr");

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = environmentFor(options);
    std::vector<char*> argvPointers = pointers(argv), envPointers = pointers(envp);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!options.workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
    }
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so strerror gets that and not errno; exitCode
    // stays -1.
    if (spawned != 0) {
        run.err = std::string("cannot start ") + program + ": " + std::strerror(spawned);
        return run;
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    int status = 0;
    bool interrupted = false;
    while (true) {
        // With WNOHANG this returns 0 while the child still runs. It comes before the deadline
        // check, so a child that has just ended is not counted as timed out.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        if (!interrupted && options.interruptWhen && options.interruptWhen()) {
            kill(pid, SIGINT);
            interrupted = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Waits for the killed child to be reaped, so that it leaves no zombie and writes
            // nothing more to its files.
            waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = testsupport::TempDir::read(outPath);
    run.err = testsupport::TempDir::read(errPath);
    return run;
}

}  // namespace desktoptest
