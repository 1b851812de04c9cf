#pragma once

#include <vector>

#include "skill_record.h"
#include "skill_slot.h"

class CardVocabulary;
class InterfaceSizing;
class InterfaceView;
class WidgetKit;

// The editor user's window that builds any card from colour, amount, path and range and equips
// it to a loadout slot.
class SkillEditor {
  public:
    static constexpr int kAmounts = 16;
    static constexpr int kAmountsPerRow = 8;

    SkillEditor(InterfaceSizing& sizing, WidgetKit& widgets, InterfaceView& view)
        : sizing(sizing), widgets(widgets), view(view) {}

    void draw(const CardVocabulary& vocabulary, const std::vector<SkillSlot>& loadout);

    void selectEditorColor(int index) { editorSkill.colorIndex = index; }
    void selectEditorAmount(int index) { editorSkill.amountIndex = index; }
    void selectEditorRange(int index) { editorSkill.rangeIndex = index; }
    void selectEditorPath(int index) { editorSkill.typeIndex = index; }
    // Equips the chosen card to the slot.
    void slotCallback(int slot);
    const SkillRecord& getEditorSkill() const { return editorSkill; }

  private:
    InterfaceSizing& sizing;
    WidgetKit& widgets;
    InterfaceView& view;
    SkillRecord editorSkill;
};
