/*
 * Starts the client as a child process with both output streams on one pipe, and collects what it
 * writes until the pipe ends or the deadline passes. Arguments and environment are laid out before
 * the fork, the child only rewires its streams and executes the program, and the parent reads,
 * then reaps it. Reading comes before waiting because a child facing a full pipe would block and
 * never exit.
 */
#include "staged_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

extern char** environ;

StagedProgramRun runStagedClient(const std::vector<std::string>& arguments,
                                 const std::map<std::string, std::string>& environment,
                                 std::chrono::seconds limit) {
    StagedProgramRun run;
    const std::filesystem::path folder = BRACKWATER_RUN_DIR;
    const std::string program = (folder / "brackwater").string();
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        // An inherited variable that the caller also sets is dropped, so each overridden name
        // reaches the child once, with the caller's value.
        if (environment.find(entry.substr(0, entry.find('='))) == environment.end()) {
            variables.push_back(entry);
        }
    }
    for (const auto& [name, value] : environment) {
        variables.push_back(name + "=" + value);
    }
    // These pointers lead into the strings of `words`, which must not grow or change from here
    // until execve. The same holds for `envp` and `variables`.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    int pipeEnds[2];
    // Close-on-exec drops both original ends in the new program, while the copies made by dup2
    // lose the flag and stay open as its output.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return run;
    }
    run.started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        if (chdir(folder.c_str()) != 0) {
            // _exit leaves without running the test program's exit handlers or flushing its copied
            // buffers. A failed chdir or execve thus shows up as status 127.
            _exit(127);
        }
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The parent's own writing end has to go, or read would never report the end of the output.
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return run;
    }
    const auto deadline = run.started + limit;
    char buffer[4096];
    // Reads until the program closes its end: it has exited (or handed its output to a child).
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(child, SIGKILL);
            break;
        }
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            // A timeout or an interrupted poll goes back to the deadline check, which alone
            // decides that the time is up.
            continue;
        }
        const ssize_t got = read(pipeEnds[0], buffer, sizeof(buffer));
        if (got <= 0) {
            break;
        }
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int waited = 0;
    waitpid(child, &waited, 0);
    run.ended = std::chrono::steady_clock::now();
    // A child ended by a signal keeps the status -1.
    if (!run.timedOut && WIFEXITED(waited)) {
        run.status = WEXITSTATUS(waited);
    }
    return run;
}
