/*
 * Draws styled ImGui widgets at given positions: buttons, combos, checkboxes and filled text
 * boxes. The interactive ones push their font, colours and style variables, submit the ImGui item
 * and pop exactly what they pushed, so nothing leaks into the widgets drawn next. Buttons also
 * keep a per-label state from one frame to the next, which picks the border and text colours. The
 * numbers from uniqueLabel keep equal texts apart in that memory and are cut off again before the
 * text is shown.
 */
#include "widget_kit.h"

#include <string>
#include <utility>

#include "drawing_kit.h"
#include "interface_sizing.h"
#include "palette.h"

namespace {

// The text a label shows: everything before its running number.
std::string visibleText(const std::string& label) {
    // The last "##" counts, so "a##b##7" shows as "a##b"; a label without one is shown whole.
    const std::size_t number = label.rfind("##");
    return number == std::string::npos ? label : label.substr(0, number);
}

}  // namespace

// With the counter at 12, "Join" becomes "Join##12" and the next label gets 13, whatever its text.
std::string WidgetKit::uniqueLabel(const std::string& label) {
    return label + "##" + std::to_string(labelCounter_++);
}

WidgetKit::ButtonColors WidgetKit::standardButton(const ImVec4& hoveredFace) {
    // The values fill ButtonColors by position, so their order must follow its fields.
    return {palette::colorWhite25,  hoveredFace,        palette::colorTransparent, palette::colorWhite,
            palette::colorCharcoal, palette::colorWhite};
}

void WidgetKit::styledButton(const ButtonColors& colors, float x, float y, float width, float height,
                             const std::string& label, const std::function<void()>& onClick) {
    // The font size follows from the height; the label's length plays no part.
    const int font = sizing_.getFontIndex(InterfaceSizing::fontSizeFor(static_cast<int>(height)), true);
    ImGui::PushFont(DrawingKit::font(font));
    ImGui::PushStyleColor(ImGuiCol_Button, colors.face);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colors.hoveredFace);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, colors.hoveredFace);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 16.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 2.0f);
    ImGui::SetCursorPos({x, y});
    // The last frame's hover decides, as the button is drawn before this frame's is known.
    const auto state = buttonStates_.find(label);
    // A label not seen before counts as not hovered, and a held button (2) counts as hovered.
    const bool wasHovered = state != buttonStates_.end() && state->second > 0;
    ImGui::PushStyleColor(ImGuiCol_Border, wasHovered ? colors.hoveredBorder : colors.border);
    // Unlabelled: the kit draws the text. The id leaves out the running number, so a button drawn
    // conditionally before this one cannot take a press away from it.
    const std::string text = visibleText(label);
    const bool clicked = ImGui::Button(("##" + text).c_str(), {width, height});
    // Both queries refer to the last submitted item, so they must directly follow the button.
    const bool held = ImGui::IsItemActive();
    const bool hovered = ImGui::IsItemHovered();
    DrawingKit::drawText(x, y, width, height, text, wasHovered ? colors.hoveredText : colors.text,
                         kAlignCentre, font, 0);
    // The border colour was pushed on its own after the other three, so four colours come off in
    // all.
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(3);
    ImGui::PopFont();
    // Keyed by the full label with its number, so the look carries over when the caller passes the
    // same label in the next frame.
    buttonStates_[label] = held ? 2 : hovered ? 1 : 0;
    // Run after the pops, so whatever the callback draws does not inherit this button's style.
    if (clicked && onClick) {
        onClick();
    }
}

// ImGui writes the chosen index into current, and the result compares it with the earlier one, so
// picking the same entry again gives false.
bool WidgetKit::styledCombo(float x, float y, const std::vector<std::string>& items, int& current,
                            int fontIndex, const std::string& label, const std::string& id) {
    ImGui::SetCursorPos({x, y});
    ImGui::PushFont(DrawingKit::font(fontIndex));
    const std::pair<ImGuiCol, ImVec4> colors[] = {
        {ImGuiCol_FrameBg, palette::colorWhite25},
        {ImGuiCol_FrameBgActive, palette::colorWhite50},
        {ImGuiCol_FrameBgHovered, palette::colorWhite50},
        {ImGuiCol_Button, palette::colorWhite25},
        {ImGuiCol_ButtonActive, palette::colorWhite50},
        {ImGuiCol_ButtonHovered, palette::colorWhite50},
        {ImGuiCol_Header, palette::colorWhite25},
        {ImGuiCol_HeaderHovered, palette::colorWhite25},
        {ImGuiCol_HeaderActive, palette::colorWhite25},
        {ImGuiCol_PopupBg, palette::colorGreyDark75},
        {ImGuiCol_ScrollbarBg, palette::colorTransparent},
        {ImGuiCol_ScrollbarGrab, palette::colorWhite25},
        {ImGuiCol_ScrollbarGrabHovered, palette::colorWhite25},
        {ImGuiCol_ScrollbarGrabActive, palette::colorWhite25},
    };
    for (const auto& [slot, color] : colors) {
        ImGui::PushStyleColor(slot, color);
    }
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 16.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, 16.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarRounding, 16.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, sizing_.scaled(32));
    const int before = current;
    // The id stays the same whatever was drawn before, so an open list stays open.
    ImGui::Combo(
        (label + "##" + id).c_str(), &current,
        [](void* data, int index, const char** text) {
            *text = (*static_cast<const std::vector<std::string>*>(data))[static_cast<std::size_t>(index)]
                        .c_str();
            // The text pointer reaches into the caller's vector, which is read but not altered
            // despite the const_cast.
            return true;
        },
        const_cast<std::vector<std::string>*>(&items), static_cast<int>(items.size()));
    // Must equal the number of style variables pushed above; the colour count is taken from the
    // array.
    ImGui::PopStyleVar(6);
    ImGui::PopStyleColor(static_cast<int>(std::size(colors)));
    ImGui::PopFont();
    return current != before;
}

bool WidgetKit::styledCheckbox(float x, float y, bool& value, int fontIndex, const std::string& label,
                               const std::string& id) {
    ImGui::SetCursorPos({x, y});
    ImGui::PushFont(DrawingKit::font(fontIndex));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, palette::colorWhite25);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, palette::colorWhite50);
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, palette::colorWhite50);
    ImGui::PushStyleColor(ImGuiCol_CheckMark, palette::colorWhite);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 16.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    // ImGui flips value itself; the text before "##" is shown, and id keeps equal labels apart.
    const bool clicked = ImGui::Checkbox((label + "##" + id).c_str(), &value);
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(4);
    ImGui::PopFont();
    return clicked;
}

void WidgetKit::drawTextBox(const ImVec4& fill, float x, float y, float width, float height,
                            const std::string& text, const ImVec4& textColor, int align) {
    const int font = sizing_.getFontIndex(InterfaceSizing::fontSizeFor(static_cast<int>(height)), true);
    DrawingKit::drawBox(x, y, width, height, fill, 0.0f, DrawingKit::kAllCorners, fill);
    // Centred text gets no padding; other alignments get 8 scaled units, cut to a whole number.
    const int padding = align == kAlignCentre ? 0 : static_cast<int>(sizing_.scaled(8));
    DrawingKit::drawText(x, y, width, height, text, textColor, align, font, padding);
}

void WidgetKit::drawLabelBox(const ImVec4& fill, float x, float y, float width, float height,
                             const std::string& text) {
    drawTextBox(fill, x, y, width, height, text, palette::colorCharcoal, kAlignCentre);
}
