/*
 * Checks which texts count as emotes, which phrase the pressed direction picks and how it is
 * encoded, and the frame-rate average.
 */
#include "chat_phrases.h"

#include <gtest/gtest.h>

#include "base64.h"
#include "fps_ring.h"

namespace {

TEST(ChatPhrasesTest, OnlyExactEmotesAreEmotes) {
    EXPECT_EQ(ChatPhrases::emoteWord(":GG"), "GG");
    EXPECT_EQ(ChatPhrases::emoteWord(":THX"), "THX");
    for (const char* text : {":gg", "GG", ":GG ", ":", "", "ERROR"}) {
        EXPECT_FALSE(ChatPhrases::emoteWord(text)) << text;
    }
}

TEST(ChatPhrasesTest, QuickChatPicksTheFirstKeyAndDropsTheColonAfterTheMatch) {
    // With two keys down the order decides: up wins over down, and left over right.
    EXPECT_EQ(ChatPhrases::quickChatWord({.up = true, .down = true}), "WP");
    EXPECT_EQ(ChatPhrases::quickChatWord({.left = true, .right = true}), "EZ");
    EXPECT_EQ(ChatPhrases::quickChatWord({.right = true}), "THX");
    EXPECT_FALSE(ChatPhrases::quickChatWord({}));
    EXPECT_EQ(ChatPhrases::quickChatMessage("WP", false), "OldQ");
    EXPECT_EQ(ChatPhrases::quickChatMessage("GG", true), "R0c=");
    // Sent with `false`, the phrase keeps its leading colon, the form emoteWord accepts.
    EXPECT_EQ(base64Decode(ChatPhrases::quickChatMessage("THX", false)), ":THX");
}

TEST(FpsRingTest, AveragesTheLastFiveWithEmptySlotsAsZero) {
    FpsRing ring;
    // One sample among five slots: 60 / 5 = 12.
    EXPECT_EQ(ring.add(60), 12);
    ring.add(60);
    ring.add(60);
    ring.add(0);
    // Three samples of 60 give 180 / 5 = 36. The 100 then pushes out one 60, and 220 / 5 = 44.
    EXPECT_EQ(ring.add(0), 36);
    // The sixth sample replaces the first.
    EXPECT_EQ(ring.add(100), 44);
}

}  // namespace
