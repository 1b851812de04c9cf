#pragma once

#include <imgui.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class InterfaceSizing;

// The interface's styled widgets in the current GUI window (positions relative to it): buttons
// that remember whether they were hovered, combo boxes, check boxes and text boxes.
class WidgetKit {
  public:
    // A button's colours, plain and while the mouse is over it.
    struct ButtonColors {
        ImVec4 face;
        ImVec4 hoveredFace;
        ImVec4 border;
        ImVec4 hoveredBorder;
        ImVec4 text;
        ImVec4 hoveredText;
    };
    // The usual light button with the given hovered face.
    static ButtonColors standardButton(const ImVec4& hoveredFace);

    explicit WidgetKit(InterfaceSizing& sizing) : sizing_(sizing) {}

    // The label + "##" + a running number that restarts every frame: equal labels stay apart, and
    // a widget keeps its label while the screens draw in the same order.
    std::string uniqueLabel(const std::string& label);
    void restartLabels() { labelCounter_ = 0; }

    // A button showing the label's text before its running number, in the bold font its height
    // calls for; hover colours follow the last frame's state of the label. `onClick` runs with
    // whatever values it copied when the button was drawn.
    void styledButton(const ButtonColors& colors, float x, float y, float width, float height,
                      const std::string& label, const std::function<void()>& onClick);
    // True when the selection changed. `id` keeps the list open whatever was drawn before it.
    bool styledCombo(float x, float y, const std::vector<std::string>& items, int& current, int fontIndex,
                     const std::string& label, const std::string& id);
    // True when clicked.
    bool styledCheckbox(float x, float y, bool& value, int fontIndex, const std::string& label,
                        const std::string& id);
    // A box with bold text sized for its height.
    void drawTextBox(const ImVec4& fill, float x, float y, float width, float height, const std::string& text,
                     const ImVec4& textColor, int align);
    // A box that stands for a button that cannot be pressed.
    void drawLabelBox(const ImVec4& fill, float x, float y, float width, float height,
                      const std::string& text);

  private:
    InterfaceSizing& sizing_;
    int labelCounter_ = 0;
    // Per label: 2 held, 1 hovered, 0 neither, in the last frame.
    std::map<std::string, int> buttonStates_;
};
