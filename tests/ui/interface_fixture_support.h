#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/world_logic.h"
#include "gui_reader_support.h"
#include "imgui_interface.h"
#include "recording_interface_view.h"

// Draws the interface in the engine frame's logic step, as the client does.
// Without an interface, draws `gui` in a GUI frame of its own (kit and gauge tests).
class InterfaceLogic : public engine::WorldLogic {
  public:
    int update() override;
    ImguiInterface* interface = nullptr;
    std::function<void()> gui;
    int elapsedMs = 16;
};

// The headless engine and GUI back end start once per test suite (one font bake); each test gets a
// fresh interface over a recording view, in a temporary run folder as working directory, on a
// 1920 x 1080 desktop with a 40-pixel task bar at 96 DPI.
class InterfaceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Makes the interface (after a test has prepared the run folder or the desktop).
    ImguiInterface& makeInterface();
    // One engine frame of `elapsedMs`; returns what it showed.
    GuiFrame frame(int elapsedMs = 16);
    // One engine frame drawing `gui` in place of the interface's screen.
    GuiFrame guiFrame(const std::function<void()>& gui, int elapsedMs = 16);
    void frames(int count, int elapsedMs = 16);
    // A press in one frame and the release in the next, at a point of the display.
    GuiFrame click(ImVec2 displayPoint);
    void moveMouseTo(ImVec2 displayPoint);
    // A key held for one frame and released in the next.
    void tapKey(int engineKey);
    std::string runFolderFile(const std::string& name) const;

    RecordingInterfaceView view;
    std::unique_ptr<ImguiInterface> interface;
    std::filesystem::path runFolder;

    static InterfaceLogic logic_;

  private:
    std::filesystem::path previousFolder_;
};
