/*
 * Checks how entities are created, filed, found, replaced and removed. The factory picks the class
 * from a kind number, attach connects the entity to the store's map, and append files projectiles
 * in a pool and the other kinds used here in the main list. One index runs over both, first the
 * main list and then the pool. Removal takes the index and the pointer together, so a stale pair
 * is refused. Times are passed in as arguments, which lets lifetimes pass without waiting.
 */
#include "entity_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "character_client.h"
#include "entity_factory.h"
#include "entity_fixture.h"
#include "projectile_client.h"
#include "tower_client.h"
#include "tower_core_client.h"

namespace {

using std::chrono::milliseconds;

class EntityStoreTest : public ::testing::Test {
  protected:
    // Goes through the same steps for any kind and returns a plain pointer to the stored entity,
    // or null when the list is full. Attaching must come before append, which takes the entity
    // away. The pointer is valid until the entity is removed.
    EntityClient* add(int kind, const std::string& name) {
        auto entity = EntityFactory::create(kind, name, 1, store);
        store.attach(*entity);
        return store.append(std::move(entity));
    }

    std::unique_ptr<bridge> map = EntityFixture::emptyMap();
    EntityStore store{*map};
};

TEST_F(EntityStoreTest, CreatesTheClientTwinOfEachKind) {
    const struct {
        int kind;
        int type;
    } cases[] = {{1, kCharacter},   {2, kProjectile},         {3, kTower},
                 {4, kTowerCore},   {5, kProjectileModifier}, {6, kNexus},
                 {0, kPlainEntity}, {7, kPlainEntity},        {-3, kPlainEntity}};
    // Kinds 1 to 6 have their own class; 0, 7 and negative numbers fall back to the plain entity
    // instead of failing.
    for (const auto& c : cases) {
        const auto entity = EntityFactory::create(c.kind, "n", 2, store);
        EXPECT_EQ(entity->getType(), c.type) << c.kind;
        EXPECT_EQ(entity->getTeam(), 2);
    }
    // The created entity lives to the end of this statement, so the cast result may be compared
    // here but not kept.
    EXPECT_NE(dynamic_cast<CharacterClient*>(EntityFactory::create(1, "c", 1, store).get()), nullptr);
    EXPECT_NE(dynamic_cast<EntityConfig*>(EntityFactory::create(9, "p", 1, store).get()), nullptr);
}

TEST_F(EntityStoreTest, WalkVisitsTheMainListThenThePool) {
    EntityClient* first = add(1, "a");
    EntityClient* shot = add(2, "shot");
    EntityClient* second = add(1, "b");
    // The shot was added second but comes last in the walk, because the pool starts where the main
    // list ends.
    EXPECT_EQ(store.getEntity(0), first);
    EXPECT_EQ(store.getEntity(1), second);
    EXPECT_EQ(store.getEntity(2), shot);
    EXPECT_EQ(store.getEntity(3), nullptr);
    EXPECT_EQ(store.findEntity("b"), second);
    EXPECT_EQ(store.findEntity("shot"), nullptr);
    EXPECT_EQ(store.findPooled("shot"), shot);
}

TEST_F(EntityStoreTest, RemovalOfAMainEntryMovesTheLastIntoItsPlace) {
    EntityClient* first = add(3, "a");
    add(3, "b");
    EntityClient* third = add(3, "c");
    // The last argument forces removal of an unfinished entity. It does not override the check
    // that the pointer matches the index, as the next line shows.
    EXPECT_FALSE(store.removeEntity(0, first, false));  // not finished
    EXPECT_FALSE(store.removeEntity(1, first, true));   // not the entity at that index
    EXPECT_TRUE(store.removeEntity(0, first, true));
    // "c" fills the gap at index 0, so main list indexes do not survive a removal. Code that
    // removes while walking must look at the same index again.
    EXPECT_EQ(store.getEntity(0), third);
    EXPECT_EQ(store.getMainCount(), 2);
}

TEST_F(EntityStoreTest, FindsTheFirstMainEntryOfARepeatedName) {
    EntityClient* first = add(kTower, "twin");
    add(kTower, "other");
    EntityClient* second = add(kTower, "twin");
    EntityClient* last = add(kTower, "last");
    EXPECT_EQ(store.findEntity("twin"), first);
    // The last entry moves to position 0, ahead of the later twin.
    ASSERT_TRUE(store.removeEntity(0, first, true));
    // The order is now last, other, twin. The name lookup has to switch to the second twin, and
    // that entity is now removed at index 2.
    EXPECT_EQ(store.findEntity("twin"), second);
    EXPECT_EQ(store.findEntity("last"), last);
    EXPECT_EQ(store.getEntity(0), last);
    ASSERT_TRUE(store.removeEntity(2, second, true));
    EXPECT_EQ(store.findEntity("twin"), nullptr);
    // A name whose entries are all gone can be used again and must lead to the new entity, not to
    // a leftover of the old ones.
    EntityClient* reused = add(kTower, "twin");
    EXPECT_EQ(store.findEntity("twin"), reused);
    EXPECT_EQ(store.findPooled("twin"), nullptr);
}

// Random stores and removals over a few names: every lookup must agree with
// a walk of the main list and of the pool from its head.
TEST_F(EntityStoreTest, LookupsAgreeWithAWalk) {
    // A fixed seed makes a failing step repeat on the next run.
    std::mt19937 random(11);
    // Slow reference lookup. The pool search starts at the main count. The main search has to stop
    // there, since getEntity would carry on into the pool and could return a pooled entity of the
    // same name.
    const auto walkFind = [this](const std::string& name, bool pooled) -> EntityClient* {
        for (int i = pooled ? store.getMainCount() : 0; EntityClient* entity = store.getEntity(i); ++i) {
            if (!pooled && i == store.getMainCount()) {
                break;
            }
            if (entity->getName() == name) {
                return entity;
            }
        }
        return nullptr;
    };
    for (int step = 0; step < 4000; ++step) {
        // Five names over 4000 steps make repeated names common, in one list and across both,
        // which is the hard case for the lookups.
        const std::string name = "n" + std::to_string(random() % 5);
        switch (random() % 5) {
            case 0:
                add(kTower, name);
                break;
            case 1:
                add(kProjectile, name);
                break;
            case 2:
                if (store.getMainCount() > 0) {
                    const int index =
                        static_cast<int>(random() % static_cast<unsigned>(store.getMainCount()));
                    ASSERT_TRUE(store.removeEntity(index, store.getEntity(index), true));
                }
                break;
            case 3:
                // The index equal to the main count is the pool's head. With an empty pool the
                // entity is null and nothing can be removed, so the result is not checked.
                store.removeEntity(store.getMainCount(), store.getEntity(store.getMainCount()), true);
                break;
            default: {
                // The expected answer is taken before the call, because replacing changes the pool
                // that is walked.
                const bool known = walkFind(name, true) != nullptr;
                EXPECT_EQ(store.replacePooled(EntityFactory::create(kProjectile, name, 2, store)), known);
            }
        }
        // All five names are looked up in both lists after each step, so a mismatch is reported at
        // the step that caused it.
        for (int n = 0; n < 5; ++n) {
            const std::string probe = "n" + std::to_string(n);
            ASSERT_EQ(store.findEntity(probe), walkFind(probe, false)) << "step " << step << ", " << probe;
            ASSERT_EQ(store.findPooled(probe), walkFind(probe, true)) << "step " << step << ", " << probe;
        }
    }
}

TEST_F(EntityStoreTest, FinishedEntitiesLeaveOnlyAfterTheirLifetime) {
    EntityClient* shot = add(2, "shot");
    shot->setFinished(true);
    shot->setUpdated(true);
    const auto at = shot->getUpdatedAt();
    // The lifetime must be exceeded: at exactly 1000 ms the shot stays, one millisecond later it
    // may go.
    EXPECT_FALSE(store.removeEntity(0, shot, false, at + milliseconds(1000)));
    EXPECT_TRUE(store.removeEntity(0, shot, false, at + milliseconds(1001)));
    EXPECT_EQ(store.getEntity(0), nullptr);

    EntityClient* core = add(4, "core");
    core->setFinished(true);
    core->setUpdated(true);
    // A tower core has a permanent lifetime, so even a finished one stays however much time
    // passes, until removal is forced.
    EXPECT_FALSE(store.removeEntity(0, core, false, core->getUpdatedAt() + milliseconds(1000000000)));
    EXPECT_TRUE(store.removeEntity(0, core, true));
}

TEST_F(EntityStoreTest, OnlyThePoolsHeadMayLeave) {
    add(1, "hero");
    EntityClient* head = add(2, "p1");
    EntityClient* next = add(2, "p2");
    // The hero has index 0, p1 index 1 and p2 index 2. Even force does not take p2 from behind the
    // head; once p1 is gone, p2 moves up to index 1.
    EXPECT_FALSE(store.removeEntity(2, next, true));
    EXPECT_TRUE(store.removeEntity(1, head, true));
    EXPECT_EQ(store.getEntity(1), next);
}

TEST_F(EntityStoreTest, AProjectileWithoutItsEndMessageDoesNotHoldUpThePool) {
    EntityClient* lost = add(2, "lost");
    lost->setUpdated(true);
    EntityClient* after = add(2, "after");
    const auto at = lost->getUpdatedAt();
    // The shot was never marked finished, so its age since the last update decides. The limit
    // itself is still too early, and one millisecond more releases it, which lets the entity
    // behind it become the head.
    EXPECT_FALSE(store.removeEntity(0, lost, false, at + milliseconds(EntityStore::kAbandonedAfterMs)));
    EXPECT_TRUE(store.removeEntity(0, lost, false, at + milliseconds(EntityStore::kAbandonedAfterMs + 1)));
    EXPECT_EQ(store.getEntity(0), after);
}

TEST_F(EntityStoreTest, ReplacesAFinishedPooledEntityInItsPlace) {
    add(2, "p1");
    EntityClient* old = add(2, "p2");
    old->setFinished(true);
    auto fresh = EntityFactory::create(2, "p2", 1, store);
    // The pointer is taken before the move, as `fresh` is empty afterwards.
    EntityClient* replacement = fresh.get();
    EXPECT_TRUE(store.replacePooled(std::move(fresh)));
    // The replacement keeps index 1, so the order in which pooled entities leave is unchanged.
    EXPECT_EQ(store.getEntity(1), replacement);
    EXPECT_FALSE(store.replacePooled(EntityFactory::create(2, "unknown", 1, store)));
}

TEST_F(EntityStoreTest, AddEntityAttachesShowsAndFiles) {
    // Covers the one-call way into the store: it attaches the entity, copies the position to the
    // render position, marks it updated and files it by type. The hero's body height of 1.3 shows
    // that the map was attached.
    auto effect = std::make_unique<ProjectileClient>("coreScore0", 1);
    effect->setPosition({1.0f, 2.0f, 3.0f});
    EntityClient* stored = store.addEntity(std::move(effect));
    EXPECT_EQ(stored->getRenderPosition(), (Vec3f{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(stored->isUpdated());
    EXPECT_EQ(store.findPooled("coreScore0"), stored);
    EntityClient* hero = store.addEntity(std::make_unique<CharacterClient>("hero", 1));
    EXPECT_FLOAT_EQ(hero->getBodyHeight(), 1.3f);
    EXPECT_EQ(store.findEntity("hero"), hero);
}

TEST_F(EntityStoreTest, RemovedHolderIsNoHolder) {
    EntityClient* carrier = add(1, "carrier");
    auto* core = static_cast<TowerCoreClient*>(add(4, "core"));
    core->setHolder(*carrier);
    EXPECT_EQ(core->getHolder(), carrier);
    // Removing the carrier moves the core to index 0, but the core object itself stays where it
    // is, so its pointer remains usable. Its holder must read as null now, not as a dangling
    // pointer.
    ASSERT_TRUE(store.removeEntity(0, carrier, true));
    EXPECT_EQ(core->getHolder(), nullptr);
    core->setRenderPosition({1.0f, 1.0f, 1.0f});
    // A frame without a holder leaves the core where it was last drawn.
    core->updateFrame(16);
    EXPECT_EQ(core->getRenderPosition(), (Vec3f{1.0f, 1.0f, 1.0f}));
}

TEST_F(EntityStoreTest, FullListsDropNewEntities) {
    for (int i = 0; i < EntityStore::kMaxMainEntities; ++i) {
        ASSERT_NE(add(kTower, "t" + std::to_string(i)), nullptr);
    }
    // A full main list gives null and the new entity is dropped, so callers must check the result
    // before using it.
    EXPECT_EQ(add(kTower, "one too many"), nullptr);
    EXPECT_EQ(store.getMainCount(), EntityStore::kMaxMainEntities);
    EXPECT_EQ(store.findEntity("one too many"), nullptr);
    // The pool has its own bound.
    EXPECT_NE(add(kProjectile, "p"), nullptr);
}

TEST_F(EntityStoreTest, PrintsTheCountsAndHandsOutEffectNumbers) {
    add(1, "hero");
    add(2, "p1");
    testing::internal::CaptureStdout();
    store.printEntityCounts();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "vec_entities.size() <1> entities.count() <1>\n");
    // Numbers start at 0 and the call itself advances them, so two effects in a row get different
    // ones.
    EXPECT_EQ(store.nextEffectId(), 0);
    EXPECT_EQ(store.nextEffectId(), 1);
}

}  // namespace
