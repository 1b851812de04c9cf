#pragma once

#include "character.h"

// The character as the client shows it: falls, walks and dashes locally
// between the server's character states.
class CharacterClient : public Character {
  public:
    CharacterClient(std::string name, int team);

    // A body 1.3 cells high, probed at its head when walking.
    void attachToMap(bridge& map) override;
    // The 14-field character state.
    void setData(std::string_view text) override;

    // The facing from the first three characters of an input text; 0 when they are no number.
    void setFacingFromText(std::string_view text);
};
