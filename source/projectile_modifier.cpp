/*
 * Passes a modifier's name and team on to EntityConfig.
 */
#include "projectile_modifier.h"

#include <utility>

ProjectileModifier::ProjectileModifier(std::string name, int team) : EntityConfig(std::move(name), team) {}
