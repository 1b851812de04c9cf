/*
 * Checks a first-in, first-out pool of projectiles that removes entries at the head and keeps them
 * in two lists, changing from one to the other after a fixed number of removals, the phase length.
 * push appends, advance drops the head, and get counts from the current head, so an entry's index
 * shrinks with each removal. Lookup and replacement by name must see live entries only, the one
 * nearest the head first. The last test compares the lookup with a plain walk over many random
 * steps.
 */
#include "projectile_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "projectile_client.h"

namespace {

// The raw pointers are noted before ownership moves into the pool. The tests only compare them as
// addresses, since an entry may be gone after advance. Names restart at "p0" with each call, so a
// second call repeats them.
std::vector<EntityClient*> pushMany(ProjectilePool& pool, int count) {
    std::vector<EntityClient*> pushed;
    for (int i = 0; i < count; ++i) {
        auto entity = std::make_unique<ProjectileClient>("p" + std::to_string(i), 1);
        pushed.push_back(entity.get());
        pool.push(std::move(entity));
    }
    return pushed;
}

TEST(ProjectilePoolTest, RemovalAtTheHeadKeepsTheSlotUntilThePhaseEnds) {
    ProjectilePool pool;
    const auto pushed = pushMany(pool, 3);
    pool.advance();
    EXPECT_EQ(pool.get(0), pushed[1]);
    EXPECT_EQ(pool.get(1), pushed[2]);
    EXPECT_EQ(pool.get(2), nullptr);
    // count still includes the removed head, as its slot stays until the phase ends, while
    // liveCount and get leave it out.
    EXPECT_EQ(pool.count(), 3);
    EXPECT_EQ(pool.liveCount(), 2);
    EXPECT_EQ(pool.findByName("p0"), nullptr);
    EXPECT_EQ(pool.findByName("p2"), pushed[2]);
}

TEST(ProjectilePoolTest, PhasesSwitchListsAndKeepTheQueueOrder) {
    constexpr int kPhase = ProjectilePool::kPhaseLength;
    ProjectilePool pool;
    auto pushed = pushMany(pool, kPhase + 5);
    for (int i = 0; i < kPhase; ++i) {
        pool.advance();
    }
    // After a full phase the count covers only the five entries that were queued behind it; the
    // removed slots went with the old list.
    EXPECT_EQ(pool.count(), 5);
    EXPECT_EQ(pool.get(0), pushed[kPhase]);
    EXPECT_EQ(pool.get(4), pushed[kPhase + 4]);
    EXPECT_EQ(pool.get(5), nullptr);

    // Fill the second list past its phase, then drain it: the first list takes over.
    const auto more = pushMany(pool, kPhase);
    // Ahead of the new entries are five older ones, so these removals take those and the first
    // kPhase - 5 new ones. The head is then more[kPhase - 5], with five entries left.
    for (int i = 0; i < kPhase; ++i) {
        pool.advance();
    }
    EXPECT_EQ(pool.count(), 5);
    EXPECT_EQ(pool.get(0), more[kPhase - 5]);
    EXPECT_EQ(pool.liveCount(), 5);
    const auto tail = pushMany(pool, 1);
    EXPECT_EQ(pool.get(5), tail[0]);
}

TEST(ProjectilePoolTest, AdvanceOnAnEmptyPoolChangesNothing) {
    ProjectilePool pool;
    pool.advance();
    EXPECT_EQ(pool.count(), 0);
    // An advance on the empty pool must not be counted as a removal, or this entry would not be
    // found at index 0.
    const auto pushed = pushMany(pool, 1);
    EXPECT_EQ(pool.get(0), pushed[0]);
    // The capture has to start before the call, because get reports a negative index on standard
    // output besides returning null.
    testing::internal::CaptureStdout();
    EXPECT_EQ(pool.get(-1), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "why index? -1\n");
}

TEST(ProjectilePoolTest, ReplaceByNameTakesTheLiveSlot) {
    ProjectilePool pool;
    pushMany(pool, 3);
    auto fresh = std::make_unique<ProjectileClient>("p1", 2);
    EntityClient* replacement = fresh.get();
    EXPECT_TRUE(pool.replaceByName("p1", std::move(fresh)));
    EXPECT_EQ(pool.get(1), replacement);
    pool.advance();
    // "p0" was removed by the advance, so its name no longer matches, although its slot still
    // exists within the phase.
    EXPECT_FALSE(pool.replaceByName("p0", std::make_unique<ProjectileClient>("p0", 2)));
}

TEST(ProjectilePoolTest, FindsTheFirstLiveEntryOfARepeatedOrReusedName) {
    // With a phase of two, the five entries span more than one switch, so a name's next holder may
    // be in the other list.
    ProjectilePool pool(2);
    std::vector<EntityClient*> pushed;
    for (const char* name : {"a", "b", "a", "c", "a"}) {
        auto entity = std::make_unique<ProjectileClient>(name, 1);
        pushed.push_back(entity.get());
        pool.push(std::move(entity));
    }
    EXPECT_EQ(pool.findByName("a"), pushed[0]);
    pool.advance();
    EXPECT_EQ(pool.findByName("a"), pushed[2]);
    // Past a phase switch the later entries have moved to the other list.
    pool.advance();
    EXPECT_EQ(pool.findByName("a"), pushed[2]);
    pool.advance();
    EXPECT_EQ(pool.findByName("a"), pushed[4]);
    EXPECT_EQ(pool.findByName("b"), nullptr);

    auto again = std::make_unique<ProjectileClient>("b", 1);
    EntityClient* reused = again.get();
    // The queue is now "c", "a" and the new "b", which puts it at index 2. A name whose earlier
    // holder was removed can be used again.
    pool.push(std::move(again));
    EXPECT_EQ(pool.findByName("b"), reused);
    EXPECT_EQ(pool.get(2), reused);
}

TEST(ProjectilePoolTest, AReplacementIsFoundUnderItsOwnName) {
    ProjectilePool pool(2);
    pushMany(pool, 3);
    auto renamed = std::make_unique<ProjectileClient>("q", 1);
    EntityClient* replacement = renamed.get();
    // "p2" is third and so lies beyond the first phase of two. The two removals below switch lists
    // with the replacement still waiting, and its new name must survive that.
    ASSERT_TRUE(pool.replaceByName("p2", std::move(renamed)));
    EXPECT_EQ(pool.findByName("p2"), nullptr);
    EXPECT_EQ(pool.findByName("q"), replacement);
    pool.advance();
    pool.advance();
    EXPECT_EQ(pool.findByName("q"), replacement);
    pool.advance();
    EXPECT_EQ(pool.findByName("q"), nullptr);
    EXPECT_EQ(pool.liveCount(), 0);
}

// Random pushes, removals and replacements over a few names and short phases:
// every lookup must agree with a walk of the live entries from the head.
TEST(ProjectilePoolTest, LookupsAgreeWithAWalkFromTheHead) {
    ProjectilePool pool(3);
    // A fixed seed and plain remainders give the same sequence on each run and platform, so a
    // failing step can be repeated.
    std::mt19937 random(7);
    // The reference answer: get(i) returns null behind the last live entry, which ends the walk,
    // and the first match is the one nearest the head.
    const auto walkFind = [&pool](const std::string& name) -> EntityClient* {
        for (int i = 0; EntityClient* entry = pool.get(i); ++i) {
            if (entry->getName() == name) {
                return entry;
            }
        }
        return nullptr;
    };
    for (int step = 0; step < 4000; ++step) {
        const std::string name = "n" + std::to_string(random() % 5);
        switch (random() % 3) {
            case 0:
                pool.push(std::make_unique<ProjectileClient>(name, 1));
                break;
            case 1:
                pool.advance();
                break;
            default: {
                auto fresh = std::make_unique<ProjectileClient>(name, 2);
                EntityClient* replacement = fresh.get();
                // Looked up before the replacement, since afterwards the old entry can no longer
                // be found. Null means the pool must refuse.
                EntityClient* replaced = walkFind(name);
                EXPECT_EQ(pool.replaceByName(name, std::move(fresh)), replaced != nullptr);
                if (replaced != nullptr) {
                    EXPECT_EQ(walkFind(name), replacement);
                }
            }
        }
        for (int n = 0; n < 5; ++n) {
            const std::string probe = "n" + std::to_string(n);
            // All five names are probed after each step, also those with no live entry, where both
            // sides must give null. The ASSERT stops at the first difference and names the step.
            ASSERT_EQ(pool.findByName(probe), walkFind(probe)) << "step " << step << ", " << probe;
        }
    }
}

}  // namespace
