/*
 * Passes a shot's name and team on to EntityConfig.
 */
#include "projectile.h"

#include <utility>

Projectile::Projectile(std::string name, int team) : EntityConfig(std::move(name), team) {}
