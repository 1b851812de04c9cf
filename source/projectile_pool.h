#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "entity_client.h"

// The first-in, first-out store of the short-lived entities (projectiles and
// projectile modifiers). Two lists take turns: removal at the head only moves
// a counter, and once a phase of N removals the entries pushed after the first
// N move to the other list, so the live entries never shift one by one.
class ProjectilePool {
  public:
    static constexpr int kPhaseLength = 30000;

    explicit ProjectilePool(int phaseLength = kPhaseLength);

    void push(std::unique_ptr<EntityClient> entity);
    // The live entry `index` places after the head; null when there is none.
    EntityClient* get(int index) const;
    // The first live entry of that name, from the head.
    EntityClient* findByName(std::string_view name) const;
    // Deletes the head entry; nothing when the pool holds no live entry.
    void advance();
    // Deletes the live entry of that name and puts `entity` in its place; false
    // when no live entry has the name (then `entity` is deleted).
    bool replaceByName(std::string_view name, std::unique_ptr<EntityClient> entity);
    // Entries both lists hold, removed ones still waiting for a phase switch included.
    int count() const;
    // Live entries, from the head to the tail.
    int liveCount() const;

  private:
    using List = std::vector<std::unique_ptr<EntityClient>>;
    using LiveSequences = std::unordered_multimap<std::string_view, long long>;

    List& currentList() { return counter / phaseLength == 0 ? listA : listB; }
    const List& currentList() const { return counter / phaseLength == 0 ? listA : listB; }
    int headOffset() const { return counter % phaseLength; }
    // Appends the entries of `from` beyond the first phase to `to` and empties `from`.
    void moveTail(List& from, List& to);
    // The index entry of the first live entry of that name; end() when there is none.
    LiveSequences::const_iterator firstLive(std::string_view name) const;
    // The slot of the live entry with that push number.
    std::unique_ptr<EntityClient>& slotOf(long long sequence);

    int phaseLength;
    int cycleLength;
    // Removals from the head within the current cycle, 0 to 2N - 1.
    int counter = 0;
    List listA;
    List listB;
    // Entries ever pushed and removed: an entry's push number less the
    // removals is its place after the head, whichever list holds it.
    long long pushed = 0;
    long long removed = 0;
    // Push numbers of the live entries by name, so that a lookup needs no
    // scan. Keys view the entries' own names; the first is the lowest number.
    LiveSequences liveSequences;
};
