#include "projectile_pool.h"

#include <iterator>
#include <string>
#include <utility>

#include "console_output.h"

ProjectilePool::ProjectilePool(int phaseLength) : phaseLength(phaseLength), cycleLength(2 * phaseLength) {
    listA.reserve(static_cast<std::size_t>(phaseLength));
    listB.reserve(static_cast<std::size_t>(phaseLength));
}

void ProjectilePool::push(std::unique_ptr<EntityClient> entity) {
    currentList().push_back(std::move(entity));
}

EntityClient* ProjectilePool::get(int index) const {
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
    const List& list = currentList();
    for (auto entry = list.begin() + headOffset(); entry != list.end(); ++entry) {
        if ((*entry)->getName() == name) {
            return entry->get();
        }
    }
    return nullptr;
}

void ProjectilePool::advance() {
    List& list = currentList();
    const auto head = static_cast<std::size_t>(headOffset());
    if (head >= list.size()) {
        return;
    }
    list[head].reset();
    ++counter;
    if (counter == cycleLength) {
        counter = 0;
        moveTail(listB, listA);
    } else if (counter == phaseLength) {
        moveTail(listA, listB);
    }
}

bool ProjectilePool::replaceByName(std::string_view name, std::unique_ptr<EntityClient> entity) {
    List& list = currentList();
    for (auto entry = list.begin() + headOffset(); entry != list.end(); ++entry) {
        if ((*entry)->getName() == name) {
            *entry = std::move(entity);
            return true;
        }
    }
    return false;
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
