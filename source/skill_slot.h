#pragma once

#include <imgui.h>

#include <string>

#include "skill_record.h"

// A skill card as the interface shows it: in the owned list or in a loadout slot.
struct SkillSlot {
    ImVec4 color{0.0f, 0.0f, 0.0f, 0.0f};
    // Index into the icon pictures: 0 the empty picture, typeIndex + 1 for a card.
    int icon = 0;
    int amountIndex = 0;
    int rangeIndex = 0;
    // Position 0 to 2 of a loadout slot; unused for owned cards.
    int slotIndex = 0;
    // The record's id text; empty for an empty slot.
    std::string id;
    SkillRecord record;
};
