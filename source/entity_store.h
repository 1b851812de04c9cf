#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "entity_client.h"
#include "logger.h"
#include "projectile_pool.h"

class bridge;

// Every entity object of a match: the main list of the long-lived kinds and
// the pool of projectiles and projectile modifiers. It owns the objects and
// deletes each when it leaves. One walk index covers both: the main list
// first, then the pool from its head.
class EntityStore {
  public:
    using Clock = EntityClient::Clock;

    // A pooled entity that has not been named for this long counts as
    // finished, so that a lost end message cannot hold up the pool's head.
    static constexpr int kAbandonedAfterMs = 30000;
    // Far above what a match holds, so that a server naming ever new entities
    // cannot grow the lists without bound.
    static constexpr int kMaxMainEntities = 4096;
    static constexpr int kMaxPooledEntities = 65536;

    explicit EntityStore(bridge& map);

    EntityStore(const EntityStore&) = delete;
    EntityStore& operator=(const EntityStore&) = delete;

    bridge& getMap() const { return map; }

    // The entity at walk index `index`; null past the end.
    EntityClient* getEntity(int index) const;
    int getMainCount() const { return static_cast<int>(mainList.size()); }
    // The first entity of that name in the main list; the pool is not searched.
    EntityClient* findEntity(std::string_view name) const;
    // The first live pooled entity of that name.
    EntityClient* findPooled(std::string_view name) const { return pool.findByName(name); }

    // Gives the entity the map and lets it attach to it.
    void attach(EntityClient& entity);
    // Stores an entity: the pool for projectiles and projectile modifiers, the
    // main list for every other kind. A full list drops the entity with a
    // warning and gives null.
    EntityClient* append(std::unique_ptr<EntityClient> entity);
    // Puts `entity` in the place of the live pooled entity of the same name,
    // deleting that one; false (and `entity` deleted) when there is none.
    bool replacePooled(std::unique_ptr<EntityClient> entity);
    // Takes over an entity made on the client: attached, shown at its position,
    // marked updated and stored.
    EntityClient* addEntity(std::unique_ptr<EntityClient> entity);
    // Removes and deletes the entity at walk index `index` when it is finished
    // and past its lifetime, or when forced. Pooled entities leave only from
    // the head. The last main entry takes the place of a removed one.
    bool removeEntity(int index, EntityClient* entity, bool force, Clock::time_point now = Clock::now());

    // Names for the entities made on the client; 0, 1, 2, ...
    int nextEffectId() { return effectCounter++; }
    void printEntityCounts() const;

  private:
    using MainPositions = std::unordered_multimap<std::string_view, int>;

    bool isRemovable(const EntityClient& entity, bool pooled, Clock::time_point now) const;
    // The index entry of the main list's entry at `position`.
    MainPositions::iterator mainPositionOf(int position);

    logger log;
    bridge& map;
    int effectCounter = 0;
    std::vector<std::unique_ptr<EntityClient>> mainList;
    // Main list positions by name, so that a state message finds its entity
    // without a scan. Keys view the entities' own names, which never change.
    // Entities made on the client may repeat a name; the first is the lowest.
    MainPositions mainPositions;
    ProjectilePool pool;
};
