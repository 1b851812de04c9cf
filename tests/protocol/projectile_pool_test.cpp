#include "projectile_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "projectile_client.h"

namespace {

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
    EXPECT_EQ(pool.count(), 5);
    EXPECT_EQ(pool.get(0), pushed[kPhase]);
    EXPECT_EQ(pool.get(4), pushed[kPhase + 4]);
    EXPECT_EQ(pool.get(5), nullptr);

    // Fill the second list past its phase, then drain it: the first list takes over.
    const auto more = pushMany(pool, kPhase);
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
    const auto pushed = pushMany(pool, 1);
    EXPECT_EQ(pool.get(0), pushed[0]);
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
    EXPECT_FALSE(pool.replaceByName("p0", std::make_unique<ProjectileClient>("p0", 2)));
}

}  // namespace
