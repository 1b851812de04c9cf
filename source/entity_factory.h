#pragma once

#include <memory>
#include <string>

#include "entity_client.h"

class EntityStore;

// Makes the entity object for a kind number the server names: the client twin
// of the kind, or a plain configurable entity for any other number.
class EntityFactory {
  public:
    static std::unique_ptr<EntityClient> create(int kind, std::string name, int team, EntityStore& store);
};
