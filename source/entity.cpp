/*
 * Stores an entity's name and team and appends to its stat list.
 */
#include "entity.h"

#include <utility>

Entity::Entity(std::string name, int team) : name(std::move(name)), team(team) {}

void Entity::addStat(std::string_view statName, int index, int current, int max) {
    // The maximum goes before the current value here, the reverse of the parameters.
    stats.push_back(EntityStat{std::string(statName), index, max, current, -1});
}
