#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "skill_record.h"

// The skill-card lists of the web service: the inventory after sign-in and
// after a match, and the new cards of the periodic poll. Entries with the wrong
// number of fields or an index outside the card vocabulary are skipped with a
// warning; an empty entry ends the list.
class CardListReader {
  public:
    struct InventoryCard {
        SkillRecord record;
        // Equipped in loadout slots 0, 1 and 2.
        std::array<bool, 3> equipped{};
    };

    // Entries of eight numbers: unused, amount, colour, path, range, then one per slot.
    static std::vector<InventoryCard> readInventory(std::string_view list);
    // Entries of five numbers: unused, amount, colour, path, range.
    static std::vector<SkillRecord> readNewCards(std::string_view list);

    static bool isValidCard(int amountIndex, int colorIndex, int typeIndex, int rangeIndex);
};
