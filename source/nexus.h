#pragma once

#include "entity_config.h"

// A team's nexus; its client twin reads the nexus state text.
class Nexus : public EntityConfig {
  public:
    Nexus(std::string name, int team);

    int getType() const override { return kNexus; }
};
