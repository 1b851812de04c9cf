#pragma once

#include <imgui.h>

#include <string>

// One interface window for as long as its content is drawn: placed and sized before it begins,
// borderless, unpadded, rounded. The window drawn first in a frame lies on top of the later ones.
class ImguiWindow {
  public:
    ImguiWindow(const std::string& title, ImGuiWindowFlags flags, ImVec2 position, ImVec2 size);
    virtual ~ImguiWindow();
    ImguiWindow(const ImguiWindow&) = delete;
    ImguiWindow& operator=(const ImguiWindow&) = delete;

    // Window flags from what a window may have; none is movable or takes focus on appearing.
    static ImGuiWindowFlags windowFlags(bool titleBar, bool background, bool scrollbar, bool menuBar,
                                        bool move, bool resize, bool collapse, bool navigation,
                                        bool bringToFront);
    // Nothing allowed: the flags of almost every window.
    static ImGuiWindowFlags standardFlags();
};
