#pragma once

#include "tower_core.h"

class EntityStore;

// The tower core as the client shows it: it follows its holder, and marks a
// score with a short effect when it reaches an enemy tower or nexus.
class TowerCoreClient : public TowerCore {
  public:
    TowerCoreClient(std::string name, int team, EntityStore& store);

    void updatePhysics(Vec3f& serverPosition, int milliseconds) override;
    // Never walks.
    void updateMovement(Vec3f&, int, bool) override {}
    // The 7-field tower-core state; a holder that is not in the main list is not taken.
    void setData(std::string_view text) override;

    // The holder while it is still in the main list; null otherwise.
    EntityClient* getHolder() const;
    // One frame of following the holder.
    void followHolder(int milliseconds);

  private:
    void spawnScoreEffect(const EntityClient& holder, const Vec3f& at);

    EntityStore& store;
};
