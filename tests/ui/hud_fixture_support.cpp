/*
 * Prepares the match screen for HUD tests and finds drawn shapes by their colour. The fixture
 * turns anti-aliasing off so that shapes have plain vertices, and the box functions then cut the
 * vertices from windowCommands into rectangles, either four at a time or by unbroken stretches of
 * one colour.
 */
#include "hud_fixture_support.h"

#include <algorithm>

#include "control_bindings.h"
#include "engine/input.h"
#include "engine/testing.h"

void HudTest::SetUp() {
    InterfaceTest::SetUp();
    ControlBindings::initControls();
    ImGuiStyle& style = ImGui::GetStyle();
    // The style belongs to the GUI context, so it is saved after the base SetUp and put back
    // before the base TearDown.
    savedStyle_ = style;
    // Anti-aliasing adds edge vertices with a transparent colour, which would break up the colour
    // stretches and the groups of four.
    style.AntiAliasedLines = false;
    style.AntiAliasedLinesUseTex = false;
    style.AntiAliasedFill = false;
}

void HudTest::TearDown() {
    ImGui::GetStyle() = savedStyle_;
    InterfaceTest::TearDown();
}

ImguiInterface& HudTest::match() {
    makeInterface();
    interface->setScreen(ImguiInterface::kMatchScreen);
    view.sceneBuilt = true;
    return *interface;
}

void HudTest::pressEnter(bool shift) {
    if (shift) {
        engine::testing::pressKey(engine::Input::KEY_LEFT_SHIFT);
    }
    // Enter is held for one whole frame with shift already down, and the last frame lets the GUI
    // see the release.
    engine::testing::pressKey(engine::Input::KEY_ENTER);
    frame();
    engine::testing::releaseKey(engine::Input::KEY_ENTER);
    if (shift) {
        engine::testing::releaseKey(engine::Input::KEY_LEFT_SHIFT);
    }
    frame();
}

namespace {

GuiRect boundsOf(const std::vector<ImDrawVert>& vertices, std::size_t from, std::size_t to) {
    // Starts from a real vertex, so the range must not be empty.
    GuiRect rect{vertices[from].pos, vertices[from].pos};
    for (std::size_t index = from; index < to; ++index) {
        rect.min.x = std::min(rect.min.x, vertices[index].pos.x);
        rect.min.y = std::min(rect.min.y, vertices[index].pos.y);
        rect.max.x = std::max(rect.max.x, vertices[index].pos.x);
        rect.max.y = std::max(rect.max.y, vertices[index].pos.y);
    }
    return rect;
}

std::vector<GuiRect> boxesOf(const std::string& window, const ImVec4& color, std::size_t groupSize) {
    std::vector<ImDrawVert> vertices;
    for (const DrawnCommand& command : windowCommands(window)) {
        vertices.insert(vertices.end(), command.vertices.begin(), command.vertices.end());
    }
    const ImU32 packed = ImGui::ColorConvertFloat4ToU32(color);
    std::vector<GuiRect> boxes;
    std::size_t index = 0;
    while (index < vertices.size()) {
        if (vertices[index].col != packed) {
            ++index;
            continue;
        }
        std::size_t end = index;
        // The vertices of all commands were joined first, so a stretch may cross from one command
        // into the next.
        while (end < vertices.size() && vertices[end].col == packed) {
            ++end;
        }
        // A stretch of 10 vertices in groups of 4 gives two boxes and drops the last two vertices;
        // a group size of 0 gives one box around all 10.
        const std::size_t step = groupSize == 0 ? end - index : groupSize;
        for (std::size_t from = index; from + step <= end; from += step) {
            boxes.push_back(boundsOf(vertices, from, from + step));
        }
        index = end;
    }
    return boxes;
}

}  // namespace

std::vector<GuiRect> quadsOf(const std::string& window, const ImVec4& color) {
    return boxesOf(window, color, 4);
}

// Shapes of the same colour drawn one straight after another merge into one box.
std::vector<GuiRect> runsOf(const std::string& window, const ImVec4& color) {
    return boxesOf(window, color, 0);
}
