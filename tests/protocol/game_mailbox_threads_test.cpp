/*
 * Checks the order in which a MainThreadMailbox runs closures and that it loses none: with a post
 * made during a drain, after a closure that throws, and with several threads posting at once. The
 * posts may come from other threads, while drain() is called from the test's own thread alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "main_thread_mailbox.h"

namespace {

using ::testing::ElementsAre;

TEST(MainThreadMailbox, RunsWhatWasPostedInOrderAndLeavesLaterPostsForTheNextDrain) {
    MainThreadMailbox mailbox;
    std::vector<int> ran;
    mailbox.post([&] { ran.push_back(1); });
    mailbox.post([&] {
        ran.push_back(2);
        // Posted while drain() runs, so it waits for the next one; a closure that posts again thus
        // cannot keep a single drain busy for ever.
        mailbox.post([&] { ran.push_back(3); });
    });
    mailbox.drain();
    EXPECT_THAT(ran, ElementsAre(1, 2));
    mailbox.drain();
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
    mailbox.drain();
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

// The thrower runs once; what was posted behind it is neither lost nor overtaken by later posts.
TEST(MainThreadMailbox, AThrowingClosureRunsOnceAndTheWorkBehindItWaits) {
    MainThreadMailbox mailbox;
    int runs = 0;
    std::vector<int> ran;
    mailbox.post([&] {
        ++runs;
        throw std::runtime_error("fails");
    });
    mailbox.post([&] { ran.push_back(1); });
    EXPECT_THROW(mailbox.drain(), std::runtime_error);
    EXPECT_TRUE(ran.empty());
    mailbox.post([&] { ran.push_back(2); });
    mailbox.drain();
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(ran, ElementsAre(1, 2));
}

// Posting threads never lose or reorder their own work while the main thread drains.
TEST(MainThreadMailbox, TakesPostsFromManyThreadsWhileDraining) {
    constexpr int kThreads = 4;
    constexpr int kPostsEach = 2000;
    MainThreadMailbox mailbox;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> posters;
    for (int thread = 0; thread < kThreads; ++thread) {
        posters.emplace_back([&, thread] {
            for (int post = 0; post < kPostsEach; ++post) {
                // The indexes are captured by copy because the closure runs later on the main
                // thread, the only one that touches seen, which therefore needs no lock.
                mailbox.post(
                    [&seen, thread, post] { seen[static_cast<std::size_t>(thread)].push_back(post); });
            }
        });
    }
    for (int round = 0; round < 100; ++round) {
        mailbox.drain();
    }
    // Only after the joins is every post in the mailbox, so that one last drain takes all that is
    // left.
    for (std::thread& poster : posters) {
        poster.join();
    }
    mailbox.drain();
    for (const std::vector<int>& posts : seen) {
        ASSERT_EQ(posts.size(), static_cast<std::size_t>(kPostsEach));
        for (int post = 0; post < kPostsEach; ++post) {
            EXPECT_EQ(posts[static_cast<std::size_t>(post)], post);
        }
    }
}

}  // namespace
