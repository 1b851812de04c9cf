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

EntityClient* EntityStore::getEntity(int index) const {
    if (index >= 0 && index < getMainCount()) {
        return mainList[static_cast<std::size_t>(index)].get();
    }
    return pool.get(index - getMainCount());
}

EntityClient* EntityStore::findEntity(std::string_view name) const {
    const auto found = std::find_if(mainList.begin(), mainList.end(),
                                    [name](const auto& entity) { return entity->getName() == name; });
    return found == mainList.end() ? nullptr : found->get();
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
        mainList.push_back(std::move(entity));
    }
    return stored;
}

bool EntityStore::replacePooled(std::unique_ptr<EntityClient> entity) {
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
    auto& slot = mainList[static_cast<std::size_t>(index)];
    if (&slot != &mainList.back()) {
        std::swap(slot, mainList.back());
    }
    mainList.pop_back();
    return true;
}

void EntityStore::printEntityCounts() const {
    ConsoleOutput::write("vec_entities.size() <" + std::to_string(mainList.size()) + "> entities.count() <" +
                         std::to_string(pool.count()) + ">\n");
}

bool EntityStore::isRemovable(const EntityClient& entity, bool pooled, Clock::time_point now) const {
    if (entity.getLifetime() == EntityClient::kPermanentLifetime) {
        return false;
    }
    const int sinceUpdate = entity.msSinceUpdate(now);
    const bool ended = entity.isFinished() || (pooled && sinceUpdate > kAbandonedAfterMs);
    return ended && sinceUpdate > entity.getLifetime();
}
