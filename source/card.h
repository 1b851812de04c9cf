#pragma once

#include <string>

#include "skill_record.h"
#include "vec3f.h"

class CardVocabulary;

// One skill card as the lobby scene shows it: the texts on its face, the keys of its three
// pictures, where its node comes to rest (engine axes) and the record it shows.
struct Card {
    // The mark of the selected card; booster cards carry their entry's first number.
    static constexpr int kSelectedMark = 255;

    std::string mark;
    std::string title;
    std::string type;
    std::string effectText;
    // The four values as two digits each, amount, colour, type, range: what identifies the card.
    std::string number;
    std::string code;
    std::string smallPrint;
    std::string backgroundKey;
    std::string typeBackgroundKey;
    std::string pathBackgroundKey;
    Vec3f position;
    SkillRecord record;

    static Card make(int mark, const SkillRecord& record, const Vec3f& position, const CardVocabulary& words);
};
