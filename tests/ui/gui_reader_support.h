#pragma once

#include <imgui.h>

#include <string>
#include <vector>

namespace engine {
class Texture;
}

// What a player sees of the last GUI frame, read back from the GUI library's draw data: the
// windows from top to bottom, the texts as runs of glyphs, and the pictures.
struct GuiRect {
    ImVec2 min;
    ImVec2 max;
    ImVec2 centre() const { return {(min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f}; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool contains(ImVec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

struct SeenWindow {
    std::string name;
    GuiRect rect;
};

struct TextRun {
    std::string text;
    // Atlas index: regular 0 to 71, bold 72 to 143.
    int font = -1;
    GuiRect rect;
    ImU32 color = 0;
    std::string window;
};

struct SeenPicture {
    engine::Texture* texture = nullptr;
    GuiRect rect;
    ImU32 tint = 0;
    std::string window;
};

struct GuiFrame {
    // Top first; child windows and the library's own are left out.
    std::vector<SeenWindow> windows;
    std::vector<TextRun> texts;
    std::vector<SeenPicture> pictures;

    // The windows' names, top first.
    std::vector<std::string> windowNames() const;
    // The texts in drawing order.
    std::vector<std::string> textStrings() const;
    const SeenWindow* findWindow(const std::string& name) const;
    // The first run reading exactly `text`; null when none does.
    const TextRun* findText(const std::string& text) const;
    std::vector<const SeenPicture*> picturesOf(const engine::Texture* texture) const;
};

// Reads the draw data of the frame last rendered (ImGui::GetDrawData()).
GuiFrame readGuiFrame();

// One draw command of a window: its clip rectangle and the vertices its triangles use.
struct DrawnCommand {
    GuiRect clip;
    std::vector<ImDrawVert> vertices;
};

// The draw commands of a window's own draw list (not its children's), in drawing order.
std::vector<DrawnCommand> windowCommands(const std::string& windowName);
