#pragma once

#include <imgui.h>

#include <string>
#include <vector>

// The words, short forms and colours that turn a skill card's four numbers into what the player
// reads. Filled once; every text operation returns a new text and changes nothing. An index
// outside a table gives "" (a range other than 0 or 1 still gives the letter "L").
class CardVocabulary {
  public:
    CardVocabulary();

    std::string getCardTitle(int colorIndex, int amountIndex, int rangeIndex, int pathIndex) const;
    std::string getEffectText(int colorIndex) const;
    std::string getColorAssetName(int colorIndex) const;
    std::string getPathAssetName(int pathIndex) const;
    std::string getSkillName(int colorIndex, int amountIndex, int rangeIndex, int pathIndex) const;
    // The card colour; transparent outside the table.
    ImVec4 getCardColor(int colorIndex) const;
    // The amount number followed by the range letter, as a card's small label shows it ("3M").
    std::string getShortLabel(int amountIndex, int rangeIndex) const;

    // The ten icon pictures, in the order of the icon textures: the empty slot, the five paths,
    // then the auto, dash, shield and flash skills.
    static std::vector<std::string> iconPictures();

    std::vector<ImVec4> cardColors;
    std::vector<std::string> colorWords;
    std::vector<std::string> amountWords;
    std::vector<std::string> amountNumbers;
    std::vector<std::string> rangeWords;
    std::vector<std::string> rangeLetters;
    std::vector<std::string> pathWords;
    std::vector<std::string> pathSymbols;

  private:
    void initCardColors();
    void initCardAmounts();
    void initCardRanges();
    void initCardPaths();
};
