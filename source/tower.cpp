/*
 * Passes the tower's name and team to the entity base.
 */
#include "tower.h"

#include <utility>

Tower::Tower(std::string name, int team) : EntityConfig(std::move(name), team) {}
