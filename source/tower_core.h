#pragma once

#include "entity_config.h"

// A tower core, carried by the entity that holds it. The holder is kept by
// name, so a holder that has been removed is simply no longer found.
class TowerCore : public EntityConfig {
  public:
    TowerCore(std::string name, int team, std::string holderName);

    int getType() const override { return kTowerCore; }
    virtual void setHolder(const EntityClient& holder);

    // Empty while no holder was named.
    const std::string& getHolderName() const { return holderName; }

  protected:
    std::string holderName;
};
