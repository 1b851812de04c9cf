/*
 * Stores the holder as a copy of its name, not as a pointer.
 */
#include "tower_core.h"

#include <utility>

TowerCore::TowerCore(std::string name, int team, std::string holderName)
    : EntityConfig(std::move(name), team), holderName(std::move(holderName)) {}

void TowerCore::setHolder(const EntityClient& holder) {
    holderName = holder.getName();
}
