/*
 * Hands the character's name and team on to its EntityConfig base.
 */
#include "character.h"

#include <utility>

Character::Character(std::string name, int team) : EntityConfig(std::move(name), team) {}
