/*
 * Ties an ImGui window to the lifetime of an object: the constructor begins it, the destructor
 * ends it, and what is drawn in between becomes its content. The flag helpers turn a list of
 * permissions into ImGui's mostly negative flags.
 */
#include "imgui_window.h"

#include <imgui_internal.h>

ImguiWindow::ImguiWindow(const std::string& title, ImGuiWindowFlags flags, ImVec2 position, ImVec2 size) {
    // Set before the window begins, so its content is laid out and clipped where it is shown.
    ImGui::SetNextWindowPos(position);
    ImGui::SetNextWindowSize(size);
    // Begin reads these three styles, so they are pushed before it and popped right after;
    // otherwise they would also reach child windows and popups in the content.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 16.0f);
    ImGui::Begin(title.c_str(), nullptr, flags);
    ImGui::PopStyleVar(3);
    // Each later window goes behind this one.
    ImGui::BringWindowToDisplayBack(ImGui::GetCurrentWindow());
}

ImguiWindow::~ImguiWindow() {
    // ImGui wants End for each Begin, whatever Begin returned, so the result is not kept.
    ImGui::End();
}

ImGuiWindowFlags ImguiWindow::windowFlags(bool titleBar, bool background, bool scrollbar, bool menuBar,
                                          bool move, bool resize, bool collapse, bool navigation,
                                          bool bringToFront) {
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoMove;
    if (!titleBar) {
        flags |= ImGuiWindowFlags_NoTitleBar;
    }
    if (!background) {
        flags |= ImGuiWindowFlags_NoBackground;
    }
    if (!scrollbar) {
        flags |= ImGuiWindowFlags_NoScrollbar;
    }
    // The one flag here that grants something; the others forbid, hence their negated tests.
    if (menuBar) {
        flags |= ImGuiWindowFlags_MenuBar;
    }
    if (!move) {
        flags |= ImGuiWindowFlags_NoMove;
    }
    if (!resize) {
        flags |= ImGuiWindowFlags_NoResize;
    }
    if (!collapse) {
        flags |= ImGuiWindowFlags_NoCollapse;
    }
    if (!navigation) {
        flags |= ImGuiWindowFlags_NoNav;
    }
    if (!bringToFront) {
        flags |= ImGuiWindowFlags_NoBringToFrontOnFocus;
    }
    return flags;
}

ImGuiWindowFlags ImguiWindow::standardFlags() {
    return windowFlags(false, false, false, false, false, false, false, false, false);
}
