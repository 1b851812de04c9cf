/*
 * Draws a panel of choice buttons in the top-left corner and turns clicks into changes of one
 * stored card. Each row is given a pointer to its select method, so a click writes a single field
 * of editorSkill, and the row frames the button whose number equals that field. The card stays in
 * this window until a slot button is clicked; slotCallback then hands the four indices to the
 * view. Rows are placed in call order, since each one moves y down for the next.
 */
#include "skill_editor.h"

#include <imgui.h>

#include <functional>
#include <string>

#include "card_vocabulary.h"
#include "drawing_kit.h"
#include "imgui_window.h"
#include "interface_sizing.h"
#include "interface_view.h"
#include "palette.h"
#include "widget_kit.h"

namespace {

// A choice button: its fill, and the selected one framed.
WidgetKit::ButtonColors choiceColors(const ImVec4& face, bool selected) {
    // The face is set again after the standard colours are made, so the fill is exactly the colour
    // given.
    WidgetKit::ButtonColors colors = WidgetKit::standardButton(face);
    colors.face = face;
    colors.border = selected ? palette::colorCharcoal : palette::colorTransparent;
    return colors;
}

}  // namespace

void SkillEditor::slotCallback(int slot) {
    // The order here is colour, amount, range, type, unlike SkillRecord::make. All four are ints,
    // so a swapped pair would still compile.
    view.clientEquipSkill(slot, editorSkill.colorIndex, editorSkill.amountIndex, editorSkill.rangeIndex,
                          editorSkill.typeIndex);
}

void SkillEditor::draw(const CardVocabulary& vocabulary, const std::vector<SkillSlot>& loadout) {
    const float margin = sizing.scaled(8);
    const float gap = sizing.scaled(4);
    const float button = sizing.scaled(32);
    const float step = button + gap;
    // Eight buttons across and six rows down, with a gap on both sides: before scaling, 4 + 8 * 36
    // = 292 wide and 4 + 6 * 36 = 220 high.
    const float panelWidth = gap + 8.0f * step;
    const float panelHeight = gap + 6.0f * step;
    const ImguiWindow window("##match.skilleditor", ImguiWindow::standardFlags(), {margin, margin},
                             {panelWidth + 2.0f * margin, panelHeight + 2.0f * margin});
    DrawingKit::drawBox(margin, margin, panelWidth, panelHeight, palette::colorGreyDark75, 0.0f,
                        DrawingKit::kAllCorners, palette::colorGreyDark75);
    const float left = margin + gap;
    float y = margin + gap;
    int rowNumber = 0;
    // One row of choices: the button of the current choice is framed.
    const auto row = [&](std::size_t count, int selected, const std::function<ImVec4(std::size_t)>& face,
                         const std::function<std::string(std::size_t)>& text, void (SkillEditor::*select)(int),
                         std::size_t first = 0) {
        float x = left;
        // Colour buttons have no text, so each is known by its row and place.
        ImGui::PushID(rowNumber++);
        for (std::size_t index = first; index < count; ++index) {
            const int choice = static_cast<int>(index);
            ImGui::PushID(choice);
            // The callback holds copies of the choice and the method pointer, so it does not
            // depend on the loop variable.
            widgets.styledButton(choiceColors(face(index), choice == selected), x, y, button,
                                 button, widgets.uniqueLabel(text(index)),
                                 [this, select, choice] { (this->*select)(choice); });
            ImGui::PopID();
            x += step;
        }
        ImGui::PopID();
        y += step;
    };
    const auto white = [](std::size_t) { return palette::colorWhite25; };
    row(vocabulary.cardColors.size(), editorSkill.colorIndex,
        [&](std::size_t index) { return vocabulary.cardColors[index]; }, [](std::size_t) { return std::string(); },
        &SkillEditor::selectEditorColor);
    const auto amount = [](std::size_t index) { return std::to_string(index + 1); };
    row(kAmountsPerRow, editorSkill.amountIndex, white, amount, &SkillEditor::selectEditorAmount);
    // The count is an end index, not a length: this row runs from 8 to 15 and shows 9 to 16. Both
    // amount rows compare with the same amountIndex, so one frame is shared between them.
    row(kAmounts, editorSkill.amountIndex, white, amount, &SkillEditor::selectEditorAmount, kAmountsPerRow);
    row(vocabulary.pathSymbols.size(), editorSkill.typeIndex, white,
        [&](std::size_t index) { return vocabulary.pathSymbols[index]; }, &SkillEditor::selectEditorPath);
    row(vocabulary.rangeLetters.size(), editorSkill.rangeIndex, white,
        [&](std::size_t index) { return vocabulary.rangeLetters[index]; }, &SkillEditor::selectEditorRange);
    float x = left;
    const float slotWidth = sizing.scaled(80);
    for (const SkillSlot& slot : loadout) {
        // The slot's own number is used for the label and the callback, not its place in the list.
        const int index = slot.slotIndex;
        widgets.styledButton(WidgetKit::standardButton(palette::colorCharcoal), x, y, slotWidth, button,
                             widgets.uniqueLabel("SLOT " + std::to_string(index + 1)),
                             [this, index] { slotCallback(index); });
        x += slotWidth + gap;
    }
}
