#pragma once

#include "tower.h"

// The tower as the client shows it; it stands still.
class TowerClient : public Tower {
  public:
    TowerClient(std::string name, int team);

    // Stands where the server puts it.
    void updatePhysics(Vec3f&, int) override {}
    void updateMovement(Vec3f&, int, bool) override {}
    // The 7-field tower state.
    void setData(std::string_view text) override;

    void setTowerFlag(bool flag) { towerFlag = flag; }
};
