#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

// The staged client program run as a player starts it, from the staged run folder, with its
// standard output and error read together. A run that outlives its time limit is killed and
// reported as such.
struct StagedProgramRun {
    // The exit status; -1 when it did not exit by itself.
    int status = -1;
    bool timedOut = false;
    std::string output;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point ended;
};

StagedProgramRun runStagedClient(const std::vector<std::string>& arguments,
                                 const std::map<std::string, std::string>& environment,
                                 std::chrono::seconds limit);
