/*
 * Keeps entities in push order and finds them by place or by name. Each entry gets a rising push
 * number; its place after the head is that number less the removals, so the name index stays right
 * when entries change lists. Pushes and reads use the list chosen by counter, and the other one is
 * empty.
 */
#include "projectile_pool.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "console_output.h"

ProjectilePool::ProjectilePool(int phaseLength) : phaseLength(phaseLength), cycleLength(2 * phaseLength) {
    listA.reserve(static_cast<std::size_t>(phaseLength));
    listB.reserve(static_cast<std::size_t>(phaseLength));
}

void ProjectilePool::push(std::unique_ptr<EntityClient> entity) {
    // The key must view the name inside the entity, so that name must not change while the entry
    // is live.
    liveSequences.emplace(entity->getName(), pushed++);
    currentList().push_back(std::move(entity));
}

EntityClient* ProjectilePool::get(int index) const {
    // With two slots emptied, index -1 reaches an emptied slot and gives null, while -3 falls
    // before the list and is reported.
    const long long position = static_cast<long long>(headOffset()) + index;
    if (position < 0) {
        ConsoleOutput::write("why index? " + std::to_string(index) + "\n");
        return nullptr;
    }
    const List& list = currentList();
    return position < static_cast<long long>(list.size()) ? list[static_cast<std::size_t>(position)].get()
                                                          : nullptr;
}

EntityClient* ProjectilePool::findByName(std::string_view name) const {
    const auto found = firstLive(name);
    return found == liveSequences.end() ? nullptr : get(static_cast<int>(found->second - removed));
}

void ProjectilePool::advance() {
    List& list = currentList();
    const auto head = static_cast<std::size_t>(headOffset());
    if (head >= list.size()) {
        return;
    }
    // The head has the lowest live number, so firstLive finds exactly its entry. Erasing must come
    // before the reset, which destroys the name the key views.
    liveSequences.erase(firstLive(list[head]->getName()));
    list[head].reset();
    ++removed;
    ++counter;
    if (counter == cycleLength) {
        counter = 0;
        moveTail(listB, listA);
    } else if (counter == phaseLength) {
        // With N = 3 and five pushed, the third removal moves entries 3 and 4 to the front of
        // listB.
        moveTail(listA, listB);
    }
}

bool ProjectilePool::replaceByName(std::string_view name, std::unique_ptr<EntityClient> entity) {
    const auto found = firstLive(name);
    if (found == liveSequences.end()) {
        return false;
    }
    const long long sequence = found->second;
    // The key views the name of the entry about to be deleted.
    liveSequences.erase(found);
    // Keeping the old number keeps the place in the queue.
    liveSequences.emplace(entity->getName(), sequence);
    slotOf(sequence) = std::move(entity);
    return true;
}

int ProjectilePool::count() const {
    return static_cast<int>(listA.size() + listB.size());
}

int ProjectilePool::liveCount() const {
    return static_cast<int>(currentList().size()) - headOffset();
}

void ProjectilePool::moveTail(List& from, List& to) {
    to.insert(to.end(), std::make_move_iterator(from.begin() + phaseLength),
              std::make_move_iterator(from.end()));
    from.clear();
    from.reserve(static_cast<std::size_t>(phaseLength));
}

ProjectilePool::LiveSequences::const_iterator ProjectilePool::firstLive(std::string_view name) const {
    const auto [first, last] = liveSequences.equal_range(name);
    // Equal keys come in no dependable order, so the lowest number is searched for.
    const auto lowest =
        std::min_element(first, last, [](const auto& a, const auto& b) { return a.second < b.second; });
    return lowest == last ? liveSequences.end() : lowest;
}

std::unique_ptr<EntityClient>& ProjectilePool::slotOf(long long sequence) {
    return currentList()[static_cast<std::size_t>(headOffset() + (sequence - removed))];
}
