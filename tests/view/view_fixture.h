#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client_shell.h"
#include "settings.h"
#include "view.h"

// The staged program run from its folder with these arguments: exit status and everything it printed.
struct ProgramRun {
    int status = -1;
    std::string output;
};
ProgramRun runStagedProgram(const std::string& arguments);

// The program as main.cpp runs it, headless over the staged run and data folders, with frames
// stepped by hand: each frame is exactly `ms` long for both the engine and the frame clock.
class ViewTest : public ::testing::Test {
  protected:
    static constexpr int kFrameMs = 16;

    void SetUp() override;
    void TearDown() override;

    // Starts the shell and the world logic; false when the View could not be built.
    bool startProgram(const Settings& settings = {});
    void frames(int count, int ms = kFrameMs);
    // Steps frames until the condition holds or `limit` frames have run.
    template <typename Condition>
    bool framesUntil(Condition condition, int limit = 300, int ms = kFrameMs) {
        for (int i = 0; i < limit && !condition(); ++i) {
            frames(1, ms);
        }
        return condition();
    }

    View& view() { return *shell->getWorldLogic().getView(); }

    std::unique_ptr<ClientShell> shell;
    FrameClock::Clock::time_point now{};

  private:
    std::filesystem::path previousFolder;
    bool logicStarted = false;
};
