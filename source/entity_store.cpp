/*
 * Keeps entities in two containers that callers walk as one sequence, main entries first and
 * pooled ones after them. A name index shadows the main list, so storing and removing must change
 * both together. Entities enter through append, which picks the container by kind, and leave
 * through removeEntity, after which the same walk index may name another entity.
 */
#include "entity_store.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console_output.h"

namespace {

bool isPooledKind(int kind) {
    return kind == kProjectile || kind == kProjectileModifier;
}

}  // namespace

EntityStore::EntityStore(bridge& map) : map(map) {}

// With 3 main entries, index 2 is the last of them and index 4 becomes pool position 1.
EntityClient* EntityStore::getEntity(int index) const {
    if (index >= 0 && index < getMainCount()) {
        return mainList[static_cast<std::size_t>(index)].get();
    }
    return pool.get(index - getMainCount());
}

EntityClient* EntityStore::findEntity(std::string_view name) const {
    const auto [first, last] = mainPositions.equal_range(name);
    if (first == last) {
        return nullptr;
    }
    // Equal keys come in no set order, so the lowest position is picked: positions 7 and 2 under
    // one name give entry 2.
    const auto lowest =
        std::min_element(first, last, [](const auto& a, const auto& b) { return a.second < b.second; });
    return mainList[static_cast<std::size_t>(lowest->second)].get();
}

void EntityStore::attach(EntityClient& entity) {
    entity.setMap(map);
    entity.attachToMap(map);
}

EntityClient* EntityStore::append(std::unique_ptr<EntityClient> entity) {
    EntityClient* stored = entity.get();
    const bool pooled = isPooledKind(entity->getType());
    const bool full = pooled ? pool.count() >= kMaxPooledEntities : getMainCount() >= kMaxMainEntities;
    if (full) {
        BW_LOG(log, "entity " + entity->getName() + " dropped, the entity list is full", logger::kWarning);
        return nullptr;
    }
    if (pooled) {
        pool.push(std::move(entity));
    } else {
        // Runs before the push, while getMainCount() still equals the position the entity is about
        // to take.
        mainPositions.emplace(stored->getName(), getMainCount());
        mainList.push_back(std::move(entity));
    }
    return stored;
}

bool EntityStore::replacePooled(std::unique_ptr<EntityClient> entity) {
    // Copied out first, because the entity is moved away in the call that needs its name.
    const std::string name = entity->getName();
    return pool.replaceByName(name, std::move(entity));
}

EntityClient* EntityStore::addEntity(std::unique_ptr<EntityClient> entity) {
    attach(*entity);
    entity->setRenderPosition(entity->getPosition());
    entity->setUpdated(true);
    return append(std::move(entity));
}

bool EntityStore::removeEntity(int index, EntityClient* entity, bool force, Clock::time_point now) {
    if (entity == nullptr || index < 0 || getEntity(index) != entity) {
        return false;
    }
    const bool pooled = index >= getMainCount();
    if (!force && !isRemovable(*entity, pooled, now)) {
        return false;
    }
    if (pooled) {
        // Only the head may leave the pool.
        if (index != getMainCount()) {
            return false;
        }
        pool.advance();
        return true;
    }
    const int lastIndex = getMainCount() - 1;
    // Goes before the pop, since the entry's key views the name held by the entity that the pop
    // deletes.
    mainPositions.erase(mainPositionOf(index));
    if (index != lastIndex) {
        // Must precede the swap, as mainPositionOf reads the name found at lastIndex.
        mainPositionOf(lastIndex)->second = index;
        std::swap(mainList[static_cast<std::size_t>(index)], mainList.back());
    }
    mainList.pop_back();
    return true;
}

void EntityStore::printEntityCounts() const {
    ConsoleOutput::write("vec_entities.size() <" + std::to_string(mainList.size()) + "> entities.count() <" +
                         std::to_string(pool.count()) + ">\n");
}

EntityStore::MainPositions::iterator EntityStore::mainPositionOf(int position) {
    const auto [first, last] =
        mainPositions.equal_range(mainList[static_cast<std::size_t>(position)]->getName());
    return std::find_if(first, last, [position](const auto& entry) { return entry.second == position; });
}

bool EntityStore::isRemovable(const EntityClient& entity, bool pooled, Clock::time_point now) const {
    if (entity.getLifetime() == EntityClient::kPermanentLifetime) {
        return false;
    }
    const int sinceUpdate = entity.msSinceUpdate(now);
    // An unfinished main entity never qualifies; an unfinished pooled one with a lifetime of 500
    // does at 30001 ms, not at 30000.
    const bool ended = entity.isFinished() || (pooled && sinceUpdate > kAbandonedAfterMs);
    return ended && sinceUpdate > entity.getLifetime();
}
