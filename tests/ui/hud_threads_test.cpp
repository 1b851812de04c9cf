// The chat's and the minimap's locks while another thread writes during the frames that read.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "hud_fixture_support.h"
#include "palette.h"

namespace {

class HudThreadsTest : public HudTest {};

TEST_F(HudThreadsTest, ChatLinesArriveFromAnotherThreadWhileTheChatDraws) {
    match();
    std::atomic<bool> done{false};
    std::thread sender([this, &done] {
        for (int key = 1; key <= 400; ++key) {
            interface->addChatMessage(1, 2, "zed", "line " + std::to_string(key), key, key, 1);
        }
        done = true;
    });
    // Drawing goes on until the sender has added its last line, so reads and writes of the chat
    // overlap; the flag is atomic because both threads touch it.
    while (!done) {
        frame();
    }
    sender.join();
    // The region scrolls to the newest line a frame after it arrives.
    frame();
    const GuiFrame shown = frame();
    EXPECT_NE(shown.findText("line 400"), nullptr);
    // Each line's key is also its id, so ids 1 to 400 on channel 1 leave no gap to list.
    EXPECT_EQ(interface->getChatAcknowledgement(1), "1_400_/");
}

TEST_F(HudThreadsTest, MinimapCellsChangeFromAnotherThreadWhileTheMapDraws) {
    match();
    std::atomic<bool> done{false};
    std::thread builder([this, &done] {
        for (int round = 0; round < 20; ++round) {
            for (int x = 0; x < 32; ++x) {
                for (int z = 0; z < 32; ++z) {
                    interface->setMinimapCell(x, round % 4, z, 4);
                    interface->clearMinimapCell(x, round % 4, z);
                }
            }
        }
        // The loops clear each cell right after setting it, so this cell is the only one left, and
        // the check after the join can expect exactly one box in its colour.
        interface->setMinimapCell(5, 0, 6, 4);
        done = true;
    });
    while (!done) {
        frame();
    }
    builder.join();
    frame();
    EXPECT_EQ(quadsOf("##match.minimap", palette::minimapColor4).size(), 1u);
}

}  // namespace
