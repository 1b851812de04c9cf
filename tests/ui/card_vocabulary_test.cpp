/*
 * Checks how card and skill texts are built from small table indices, and how those indices form a
 * skill's id. CardVocabulary turns colour, amount, range and path into titles, names, labels,
 * colours and asset names, with empty text as the usual answer for an index outside its table. The
 * order of the tables is part of what is checked, because the same index is used across several of
 * them.
 */
#include "card_vocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skill_record.h"

namespace {

// The fields follow the argument order of getCardTitle and getSkillName, so a row can be passed on
// as it stands.
struct TitleCase {
    int color;
    int amount;
    int range;
    int path;
    std::string title;
    std::string skillName;
};

TEST(CardVocabularyTest, TitlesAndSkillNamesFromTheFourIndices) {
    const CardVocabulary vocabulary;
    // Amounts count from 0, so index 2 reads "3x" and "Triple" and index 15 is the last, "16x".
    // The title puts the range letter at the end; the skill name has the range word before the
    // colour and begins with a space.
    const std::vector<TitleCase> cases = {
        {0, 2, 1, 4, "3x Spiral Red Shot M", " Triple Spiral Medium Red Shot"},
        {3, 15, 0, 0, "16x Angled Straight Blue Shot S", " Sixteenfold Angled Straight Short Blue Shot"},
        {5, 0, 2, 3, "1x Dynamic Curved Purple Shot L", " Single Dynamic Curved Long Purple Shot"},
        // A range past the table still reads "L" in the title; the skill name has no word for it.
        {1, 1, 7, 2, "2x Linear Curved Yellow Shot L", ""},
        {6, 0, 0, 0, "", ""},
        {0, 16, 0, 0, "", ""},
        {0, 0, 0, 5, "", ""},
        {-1, 0, 0, 0, "", ""},
    };
    for (const TitleCase& c : cases) {
        EXPECT_EQ(vocabulary.getCardTitle(c.color, c.amount, c.range, c.path), c.title)
            << c.color << " " << c.amount << " " << c.range << " " << c.path;
        EXPECT_EQ(vocabulary.getSkillName(c.color, c.amount, c.range, c.path), c.skillName)
            << c.color << " " << c.amount << " " << c.range << " " << c.path;
    }
}

TEST(CardVocabularyTest, EffectTextsAndAssetNamesPerIndex) {
    const CardVocabulary vocabulary;
    // Effects and colours share one index: 0 is both the damage over time and "red". The closing
    // empty entry stands for index 6, the first one past the table; for the paths below that is
    // index 5.
    const std::vector<std::string> effects = {
        "This attack causes damage over time.",
        "Slows the enemies movement speed for a short duration of time.",
        "Displaces the enemy, pushing them away to the direction from which they were hit.",
        "This attack does not disappear on first impact and can hit multiple enemies in it's path.",
        "When hitting an enemy heal for a small percentage of the damage inflicted.",
        "Displaces the enemy, pulling them in to the direction from which they were hit.",
        "",
    };
    const std::vector<std::string> colors = {"red", "yellow", "brown", "blue", "green", "purple", ""};
    const std::vector<std::string> paths = {"angled_straight", "offset_straight", "linear_curved",
                                            "dynamic_curved",  "spiral",          ""};
    for (int i = 0; i < static_cast<int>(effects.size()); ++i) {
        EXPECT_EQ(vocabulary.getEffectText(i), effects[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(vocabulary.getColorAssetName(i), colors[static_cast<std::size_t>(i)]) << i;
    }
    for (int i = 0; i < static_cast<int>(paths.size()); ++i) {
        EXPECT_EQ(vocabulary.getPathAssetName(i), paths[static_cast<std::size_t>(i)]) << i;
    }
    // Negative indices are tried apart from the loop, which starts at 0, and must give empty text
    // as well.
    EXPECT_EQ(vocabulary.getEffectText(-1), "");
    EXPECT_EQ(vocabulary.getPathAssetName(-1), "");
}

TEST(CardVocabularyTest, ShortFormsColoursAndIconsInTableOrder) {
    const CardVocabulary vocabulary;
    EXPECT_EQ(vocabulary.amountNumbers.size(), 16u);
    EXPECT_EQ(vocabulary.amountNumbers.front(), "1");
    EXPECT_EQ(vocabulary.amountNumbers.back(), "16");
    EXPECT_EQ(vocabulary.amountWords[12], "Thirteenfold");
    EXPECT_EQ(vocabulary.rangeLetters, (std::vector<std::string>{"S", "M", "L"}));
    EXPECT_EQ(vocabulary.rangeWords, (std::vector<std::string>{"Short", "Medium", "Long"}));
    EXPECT_EQ(vocabulary.pathSymbols, (std::vector<std::string>{"\\/", "||", "()", "db", "@"}));
    // The label joins the amount number, index plus one, and the range letter: indices 2 and 1
    // give "3" and "M".
    EXPECT_EQ(vocabulary.getShortLabel(2, 1), "3M");
    EXPECT_EQ(vocabulary.getShortLabel(15, 2), "16L");

    const ImVec4 brown = vocabulary.getCardColor(2);
    EXPECT_FLOAT_EQ(brown.x, 0.45f);
    EXPECT_FLOAT_EQ(brown.y, 0.25f);
    EXPECT_FLOAT_EQ(brown.z, 0.0f);
    EXPECT_FLOAT_EQ(brown.w, 0.75f);
    // Past the last colour the alpha is 0, so a card with an unknown colour index is fully
    // transparent.
    EXPECT_FLOAT_EQ(vocabulary.getCardColor(6).w, 0.0f);

    // The first picture is the empty one, so path i has its icon at i + 1: "spiral", path 4, is at
    // index 5. The four skill icons follow. Inserting a picture before the end shifts the ones
    // behind it.
    EXPECT_EQ(CardVocabulary::iconPictures(),
              (std::vector<std::string>{
                  "../data/none.png", "../data/kivel_card_path_ico_angled_straight.png",
                  "../data/kivel_card_path_ico_offset_straight.png",
                  "../data/kivel_card_path_ico_linear_curved.png",
                  "../data/kivel_card_path_ico_dynamic_curved.png", "../data/kivel_card_path_ico_spiral.png",
                  "../data/kivel_skill_ico_auto.png", "../data/kivel_skill_ico_dash.png",
                  "../data/kivel_skill_ico_shield.png", "../data/kivel_skill_ico_flash.png"}));
}

TEST(SkillRecordTest, TheIdPadsEachValueToTwoDigitsInAmountColourTypeRangeOrder) {
    // make takes amount, colour, type and range, while the vocabulary's functions take colour
    // first. All four are ints, so swapped arguments compile without complaint and only show in
    // the id. Padding to two digits keeps ids of these index ranges equally long: 2 becomes "02_".
    EXPECT_EQ(SkillRecord::make(2, 0, 4, 1).id, "02_00_04_01_");
    const SkillRecord record = SkillRecord::make(15, 5, 4, 2);
    EXPECT_EQ(record.id, "15_05_04_02_");
    EXPECT_EQ(record.amountIndex, 15);
    EXPECT_EQ(record.colorIndex, 5);
    EXPECT_EQ(record.typeIndex, 4);
    EXPECT_EQ(record.rangeIndex, 2);
}

}  // namespace
