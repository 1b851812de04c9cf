#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "interface_fixture_support.h"

// A running match on the interface with the game's key bindings, drawn without anti-aliasing
// so that every filled box and line of a window comes out as plain vertices.
class HudTest : public InterfaceTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The match screen with the map in the scene.
    ImguiInterface& match();
    // Enter typed alone, or with Shift held.
    void pressEnter(bool shift = false);

  private:
    ImGuiStyle savedStyle_;
};

// Bounding boxes of the window's runs of consecutive vertices in `color`, each run cut into
// groups of four (one box or line each).
std::vector<GuiRect> quadsOf(const std::string& window, const ImVec4& color);
// Bounding boxes of the window's whole runs of consecutive vertices in `color` (rounded boxes).
std::vector<GuiRect> runsOf(const std::string& window, const ImVec4& color);
