#pragma once

#include "entity_config.h"

// A field that changes the shots passing through it, for a limited time.
class ProjectileModifier : public EntityConfig {
  public:
    ProjectileModifier(std::string name, int team);

    int getType() const override { return kProjectileModifier; }

    void setTimeLeft(float milliseconds) { timeLeft = milliseconds; }

  protected:
    float timeLeft = 1e9f;
};
