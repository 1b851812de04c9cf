/*
 * Fills tables for colours, amounts, ranges and paths once in the constructor, then composes
 * titles, labels and asset names from them by index. A position in a table is the meaning of a
 * card's number, so tables that describe the same property must keep the same order. Text lookups
 * mostly go through entryOf, whose empty result is how the composing methods notice a bad index.
 */
#include "card_vocabulary.h"

#include <algorithm>
#include <cctype>

namespace {

// Indexed by colour in the order of colorWords, so the first text belongs to Red and the last to
// Purple.
const char* const kEffectTexts[] = {
    "This attack causes damage over time.",
    "Slows the enemies movement speed for a short duration of time.",
    "Displaces the enemy, pushing them away to the direction from which they were hit.",
    "This attack does not disappear on first impact and can hit multiple enemies in it's path.",
    "When hitting an enemy heal for a small percentage of the damage inflicted.",
    "Displaces the enemy, pulling them in to the direction from which they were hit.",
};

const std::string& entryOf(const std::vector<std::string>& table, int index) {
    // Static because the function returns a reference, and one to a local string would dangle.
    static const std::string none;
    return index >= 0 && static_cast<std::size_t>(index) < table.size()
               ? table[static_cast<std::size_t>(index)]
               : none;
}

std::string lowerCase(std::string text) {
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

CardVocabulary::CardVocabulary() {
    initCardColors();
    initCardAmounts();
    initCardRanges();
    initCardPaths();
}

void CardVocabulary::initCardColors() {
    colorWords = {"Red", "Yellow", "Brown", "Blue", "Green", "Purple"};
    cardColors = {
        {0.85f, 0.25f, 0.25f, 0.75f}, {0.85f, 0.85f, 0.25f, 0.75f}, {0.45f, 0.25f, 0.0f, 0.75f},
        {0.25f, 0.85f, 0.85f, 0.75f}, {0.45f, 0.85f, 0.45f, 0.75f}, {0.45f, 0.25f, 0.85f, 0.75f},
    };
}

void CardVocabulary::initCardAmounts() {
    amountWords = {"Single",       "Double",       "Triple",      "Quadruple",  "Fivefold",   "Sixfold",
                   "Sevenfold",    "Eightfold",    "Ninefold",    "Tenfold",    "Elevenfold", "Twelvefold",
                   "Thirteenfold", "Fourteenfold", "Fifteenfold", "Sixteenfold"};
    for (int number = 1; number <= 16; ++number) {
        // Index 0 holds "1", in step with "Single" in amountWords. This appends where the other
        // tables are assigned, so it must run only once per object.
        amountNumbers.push_back(std::to_string(number));
    }
}

void CardVocabulary::initCardRanges() {
    rangeWords = {"Short", "Medium", "Long"};
    rangeLetters = {"S", "M", "L"};
}

void CardVocabulary::initCardPaths() {
    pathWords = {"Angled Straight", "Offset Straight", "Linear Curved", "Dynamic Curved", "Spiral"};
    pathSymbols = {"\\/", "||", "()", "db", "@"};
}

std::vector<std::string> CardVocabulary::iconPictures() {
    // The empty slot takes position 0, so path index p is found at p + 1 and the skills begin at
    // 6.
    std::vector<std::string> pictures{"../data/none.png"};
    for (const char* path :
         {"angled_straight", "offset_straight", "linear_curved", "dynamic_curved", "spiral"}) {
        pictures.push_back(std::string("../data/kivel_card_path_ico_") + path + ".png");
    }
    for (const char* skill : {"auto", "dash", "shield", "flash"}) {
        pictures.push_back(std::string("../data/kivel_skill_ico_") + skill + ".png");
    }
    return pictures;
}

std::string CardVocabulary::getCardTitle(int colorIndex, int amountIndex, int rangeIndex,
                                         int pathIndex) const {
    // These checks are what permit the unchecked indexing in the return below. The range needs
    // none, as its letter is chosen by comparison.
    if (entryOf(colorWords, colorIndex).empty() || entryOf(amountWords, amountIndex).empty() ||
        entryOf(pathWords, pathIndex).empty()) {
        return "";
    }
    const char* const letter = rangeIndex == 0 ? "S" : rangeIndex == 1 ? "M" : "L";
    // Colour 0, amount 2, range 1 and path 4 give "3x Spiral Red Shot M".
    return std::to_string(amountIndex + 1) + "x " + pathWords[static_cast<std::size_t>(pathIndex)] + " " +
           colorWords[static_cast<std::size_t>(colorIndex)] + " Shot " + letter;
}

std::string CardVocabulary::getEffectText(int colorIndex) const {
    return colorIndex >= 0 && colorIndex < static_cast<int>(std::size(kEffectTexts))
               ? kEffectTexts[colorIndex]
               : "";
}

std::string CardVocabulary::getColorAssetName(int colorIndex) const {
    return lowerCase(entryOf(colorWords, colorIndex));
}

std::string CardVocabulary::getPathAssetName(int pathIndex) const {
    std::string name = entryOf(pathWords, pathIndex);
    // Path 0 becomes "angled_straight", the same stem iconPictures uses in that path's file name.
    std::replace(name.begin(), name.end(), ' ', '_');
    return lowerCase(std::move(name));
}

std::string CardVocabulary::getSkillName(int colorIndex, int amountIndex, int rangeIndex,
                                         int pathIndex) const {
    const std::string& amount = entryOf(amountWords, amountIndex);
    const std::string& path = entryOf(pathWords, pathIndex);
    const std::string& range = entryOf(rangeWords, rangeIndex);
    const std::string& color = entryOf(colorWords, colorIndex);
    // Unlike in getCardTitle, an unknown range empties the whole name too.
    if (amount.empty() || path.empty() || range.empty() || color.empty()) {
        return "";
    }
    // The name begins with a space: colour 3, amount 1, range 2 and path 0 give " Double Angled
    // Straight Long Blue Shot".
    return " " + amount + " " + path + " " + range + " " + color + " Shot";
}

ImVec4 CardVocabulary::getCardColor(int colorIndex) const {
    return colorIndex >= 0 && static_cast<std::size_t>(colorIndex) < cardColors.size()
               ? cardColors[static_cast<std::size_t>(colorIndex)]
               : ImVec4(0.0f, 0.0f, 0.0f, 0.0f);
}

std::string CardVocabulary::getShortLabel(int amountIndex, int rangeIndex) const {
    // Each half is looked up by itself, so a bad index drops only its own part: amount 2 with
    // range 7 gives "3".
    return entryOf(amountNumbers, amountIndex) + entryOf(rangeLetters, rangeIndex);
}
