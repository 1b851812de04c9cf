/*
 * Turns a kind number into a newly allocated entity owned by the caller. A switch picks the class,
 * and the name is moved into whichever one is built. Only the tower core also receives the entity
 * store.
 */
#include "entity_factory.h"

#include <utility>

#include "character_client.h"
#include "nexus_client.h"
#include "projectile_client.h"
#include "projectile_modifier_client.h"
#include "tower_client.h"
#include "tower_core_client.h"

std::unique_ptr<EntityClient> EntityFactory::create(int kind, std::string name, int team,
                                                    EntityStore& store) {
    switch (kind) {
        case kCharacter:
            return std::make_unique<CharacterClient>(std::move(name), team);
        case kProjectile:
            return std::make_unique<ProjectileClient>(std::move(name), team);
        case kTower:
            return std::make_unique<TowerClient>(std::move(name), team);
        case kTowerCore:
            return std::make_unique<TowerCoreClient>(std::move(name), team, store);
        case kProjectileModifier:
            return std::make_unique<ProjectileModifierClient>(std::move(name), team);
        case kNexus:
            return std::make_unique<NexusClient>(std::move(name), team);
        default:
            // A number without a case still gives a usable entity, so callers never get null for
            // an unknown kind.
            return std::make_unique<EntityConfig>(std::move(name), team);
    }
}
