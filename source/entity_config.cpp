/*
 * Passes the name, moved, and the team to EntityClient's constructor.
 */
#include "entity_config.h"

#include <utility>

EntityConfig::EntityConfig(std::string name, int team) : EntityClient(std::move(name), team) {}
