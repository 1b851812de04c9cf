#pragma once

#include "entity_config.h"

// A team's tower; its client twin reads the tower state text.
class Tower : public EntityConfig {
  public:
    Tower(std::string name, int team);

    int getType() const override { return kTower; }

  protected:
    // Sent by the server and kept; nothing on the client reads it.
    bool towerFlag = false;
};
