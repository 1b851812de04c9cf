/*
 * Splits a '*'-separated text into entries, parses each into integers and turns the ones that pass
 * isValidCard into SkillRecords. Both readers keep the order of the list and drop a bad entry
 * without giving up on the rest.
 */
#include "card_list_reader.h"

#include "logger.h"
#include "messages.h"
#include "separated_list.h"

namespace {

const logger log;

}  // namespace

std::vector<CardListReader::InventoryCard> CardListReader::readInventory(std::string_view list) {
    const Messages messages;
    std::vector<InventoryCard> cards;
    SeparatedList entries(list, '*');
    std::string_view entry;
    while (entries.next(entry)) {
        int unused = 0, amount = 0, color = 0, path = 0, range = 0, slot0 = 0, slot1 = 0, slot2 = 0;
        if (!messages.parse(entry, unused, amount, color, path, range, slot0, slot1, slot2) ||
            !isValidCard(amount, color, path, range)) {
            BW_LOG(log, "an inventory entry that is no card is skipped", logger::kWarning);
            continue;
        }
        // Any positive slot number counts as equipped: slot fields 1, 0, 2 give {true, false,
        // true}.
        cards.push_back({SkillRecord::make(amount, color, path, range), {slot0 > 0, slot1 > 0, slot2 > 0}});
    }
    return cards;
}

std::vector<SkillRecord> CardListReader::readNewCards(std::string_view list) {
    const Messages messages;
    std::vector<SkillRecord> cards;
    SeparatedList entries(list, '*');
    std::string_view entry;
    while (entries.next(entry)) {
        int unused = 0, amount = 0, color = 0, path = 0, range = 0;
        if (!messages.parse(entry, unused, amount, color, path, range) || !isValidCard(amount, color, path, range)) {
            BW_LOG(log, "a new-card entry that is no card is skipped", logger::kWarning);
            continue;
        }
        cards.push_back(SkillRecord::make(amount, color, path, range));
    }
    return cards;
}

bool CardListReader::isValidCard(int amountIndex, int colorIndex, int typeIndex, int rangeIndex) {
    // The upper bounds are the last indexes of CardVocabulary's tables: 16 amounts, 6 colours, 5
    // paths and 3 ranges. A table extended there needs its bound raised here, or the new cards are
    // skipped.
    return amountIndex >= 0 && amountIndex <= 15 && colorIndex >= 0 && colorIndex <= 5 && typeIndex >= 0 &&
           typeIndex <= 4 && rangeIndex >= 0 && rangeIndex <= 2;
}
