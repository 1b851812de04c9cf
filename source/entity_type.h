#pragma once

// The kind number of an entity, as the server names it and `Entity::getType` returns it.
enum EntityType : int {
    kPlainEntity = 0,
    kCharacter = 1,
    kProjectile = 2,
    kTower = 3,
    kTowerCore = 4,
    kProjectileModifier = 5,
    kNexus = 6,
};
