#pragma once

#include "projectile_modifier.h"

// The projectile modifier as the client shows it, always where the server puts it.
class ProjectileModifierClient : public ProjectileModifier {
  public:
    ProjectileModifierClient(std::string name, int team);

    // Stands where the server puts it.
    void updatePhysics(Vec3f&, int) override {}
    void updateMovement(Vec3f&, int, bool) override {}
    // The 7-field modifier state; its timer is shifted by the one-way delay.
    void setData(std::string_view text) override;
};
