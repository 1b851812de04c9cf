#pragma once

#include "entity_config.h"

// A shot: its path is flown locally from a start point and the elapsed time.
class Projectile : public EntityConfig {
  public:
    Projectile(std::string name, int team);

    int getType() const override { return kProjectile; }

  protected:
    // Milliseconds of flight at which the shot stops advancing.
    float maxFlightTime = 1e9f;
    // Lateral acceleration of a curved path.
    float curve = 0.0f;
    // World units per millisecond.
    float speed = 0.0f;
    // A curved path offsets sideways from its turned heading, not from the facing.
    bool turnWithHeading = false;
    bool spiral = false;
    // The path runs straight down.
    bool vertical = false;
    // Path angle in degrees; its sign matters.
    int angle = 0;
    Vec3f startPoint{0.0f, 100.0f, 0.0f};
};
