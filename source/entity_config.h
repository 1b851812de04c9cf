#pragma once

#include "entity_client.h"

// The configurable entity: the base of every kind, and the object created for
// kinds without a class of their own and for the lobby's skin models.
class EntityConfig : public EntityClient {
  public:
    EntityConfig(std::string name, int team);

    const std::string& getText2Copy() const { return text2Copy; }
    const std::string& getPreviousAnimationState() const { return previousAnimationState; }
};
