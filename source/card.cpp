/*
 * Fills in a card from a skill record: the vocabulary supplies the title, effect text and picture
 * names, while the type line, code and small print are fixed.
 */
#include "card.h"

#include "card_vocabulary.h"
#include "logger.h"

Card Card::make(int mark, const SkillRecord& record, const Vec3f& position, const CardVocabulary& words) {
    Card card;
    // The number becomes one raw character, not its digits: 65 gives "A".
    card.mark = std::string(1, static_cast<char>(mark));
    card.title =
        words.getCardTitle(record.colorIndex, record.amountIndex, record.rangeIndex, record.typeIndex);
    card.type = "[Skill]";
    card.effectText = words.getEffectText(record.colorIndex);
    // Amount 3, colour 1, type 2 and range 4 give "03010204".
    for (const int value : {record.amountIndex, record.colorIndex, record.typeIndex, record.rangeIndex}) {
        card.number += logger::zeroPad(value, 2);
    }
    card.code = "KLO-EN001";
    card.smallPrint = "First edition. Not for resale.";
    const std::string colour = words.getColorAssetName(record.colorIndex);
    card.backgroundKey = "kivel_card_bg_" + colour;
    card.typeBackgroundKey = "kivel_card_type_bg_" + colour;
    card.pathBackgroundKey = "kivel_card_path_bg_" + words.getPathAssetName(record.typeIndex);
    card.position = position;
    card.record = record;
    return card;
}
