#pragma once

#include "entity_config.h"

// A player's character; its client twin reads the character state text.
class Character : public EntityConfig {
  public:
    Character(std::string name, int team);

    int getType() const override { return kCharacter; }
};
