/*
 * Posts a booster opening from a worker thread and checks that it stays queued until the mailbox
 * is drained. Joining the worker first makes the empty card list prove that drain(), not timing,
 * runs the callback.
 */
#include <gtest/gtest.h>

#include <thread>

#include "lobby_fixture.h"
#include "main_thread_mailbox.h"

namespace {

TEST_F(LobbyTest, ABoosterPostedFromTheWebThreadOpensOnTheNextFrame) {
    MainThreadMailbox mailbox;
    testing::internal::CaptureStdout();
    frames(1, 16);
    std::thread web([&] { mailbox.post([this] { scene->openBooster("1_2_0_4_1_*9_0_3_0_0_*"); }); });
    web.join();
    EXPECT_TRUE(scene->getCards().empty());
    mailbox.drain();
    frames(1, 16);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(scene->getCards().size(), 2u);
    EXPECT_TRUE(scene->getBoosterNode()->isEnabled());
    EXPECT_EQ(scene->getHandNodes().size(), 2u);
    EXPECT_LT(scene->getBoosterNode()->getWorldPosition().y, 50.0f);
}

}  // namespace
