#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "base64.h"
#include "imgui_interface.h"
#include "web_flow_window_support.h"
#include "window_shot_support.h"

namespace {

using namespace std::chrono_literals;

using WebFlowLobbyGuiTest = WebFlowWindowTest;

// Colours as the lobby lays them over the clear colour: the grey panels, and what lies on them.
const Rgb kPanel = over(kGreyDark, 0.75f, kClear);
const Rgb kButtonFace = over(kWhite, 0.25f, kPanel);
const Rgb kPending = over({235, 211, 94}, 0.75f, kPanel);
constexpr Rgb kGold{235, 211, 94};
constexpr Rgb kOwnBubble{37, 72, 122};
constexpr Rgb kOtherBubble{24, 24, 24};

GuiRect rect(float left, float top, float right, float bottom) {
    return {{left, top}, {right, bottom}};
}

float area(const GuiRect& region) {
    return region.width() * region.height();
}

// The share of a region's pixels near a colour.
float share(const Screenshot& shot, const GuiRect& region, const Rgb& color, int tolerance = 12) {
    return static_cast<float>(shot.countNear(region, color, tolerance)) / area(region);
}

// Places in the 1280 x 720 lobby window at 96 DPI. The friends list lies 300 from the right edge
// plus 8, under the 8 + 128 of the panel above it; its rows are 32 high and 4 apart, 4 in.
constexpr float kListLeft = 1280 - 300 + 8 + 4;
constexpr float kListRight = 1280 - 300 + 8 + 260 - 4;
constexpr float rowTop(int row) {
    return 8 + 128 + 4 + 36 * row;
}
// The groups panel lies 504 from the right edge plus 8, 200 wide; its header row and member rows
// are 32 high and 4 apart, the header 4 below the panel's top at 8.
constexpr float kGroupLeft = 1280 - 504 + 8 + 4;
constexpr float kGroupRight = 1280 - 504 + 8 + 200 - 4;
constexpr float groupRowTop(int row) {
    return 8 + 4 + 36 * row;
}
// The conversation takes the tab content's place: 8 in, below the play area (8 + 60) and the
// tab row (4 + 32 + 4); 340 wide, its first line 8 down.
constexpr float kConversationLeft = 8;
constexpr float kConversationRight = 8 + 340;
constexpr float kConversationTop = 8 + 60 + 40;

TEST_F(WebFlowLobbyGuiTest, RequestBadgeDuoGroupAndConversationLookAsPlaced) {
    // alice has bob and dave as friends, carol asks her; she invited bob to a party he has not
    // answered, and both friends wrote to her.
    for (const char* friendName : {"bob", "dave"}) {
        service->actAs("alice", "requestFriend", {{"targetUsername", friendName}, {"action", "0"}});
        service->actAs(friendName, "requestFriend", {{"targetUsername", "alice"}, {"action", "0"}});
    }
    service->actAs("carol", "requestFriend", {{"targetUsername", "alice"}, {"action", "0"}});
    service->actAs("alice", "requestParty", {{"targetUsername", "bob"}});
    for (const char* text : {"hi alice", "ready?"}) {
        service->actAs("bob", "messageFriend",
                       {{"targetUsername", "alice"}, {"message", base64Encode(text)}});
    }
    for (const char* text : {"one", "two"}) {
        service->actAs("dave", "messageFriend",
                       {{"targetUsername", "alice"}, {"message", base64Encode(text)}});
    }
    signIn("alice");
    const auto polled = [this] {
        const auto& friends = flow().getFriends().getFriends();
        const auto dave = friends.find("dave");
        return friends.size() == 3 && dave != friends.end() && dave->second.unreadCount == 2 &&
               flow().getFriends().conversation("bob").size() == 2 &&
               flow().getGroups().getGroups().size() == 1;
    };
    ASSERT_TRUE(framesUntil(polled, 5s));
    // bob's conversation open, with a line of her own below his two.
    interface().openConversation("bob");
    ASSERT_TRUE(flow().sendFriendMessage("on my way"));
    frames(3);
    const Screenshot shot = shoot();
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);

    // Friends, in name order: bob, carol's request, dave. The request's box is yellow from the
    // list's left edge, YES and NO faces at its right end.
    const GuiRect requestBox = rect(kListLeft + 4, rowTop(1) + 4, kListLeft + 100, rowTop(1) + 28);
    EXPECT_GT(share(shot, requestBox, kPending), 0.6f) << shot.at(requestBox.centre());
    const GuiRect answerButtons = rect(kListRight - 50, rowTop(1) + 4, kListRight - 4, rowTop(1) + 28);
    EXPECT_GT(share(shot, answerButtons, kButtonFace), 0.5f) << shot.at(answerButtons.centre());
    EXPECT_LT(share(shot, answerButtons, kPending), 0.05f);
    // Friend rows are button faces; dave's unread count is a yellow number in the 32 by 32 square
    // at his name's left end, and bob, whose conversation is open, has none.
    for (const int row : {0, 2}) {
        const GuiRect nameButton = rect(kListLeft + 36, rowTop(row) + 4, kListLeft + 100, rowTop(row) + 28);
        EXPECT_GT(share(shot, nameButton, kButtonFace), 0.6f) << row << " " << shot.at(nameButton.centre());
    }
    const auto badgeSquare = [](int row) {
        return rect(kListLeft, rowTop(row), kListLeft + 32, rowTop(row) + 32);
    };
    EXPECT_GT(shot.countNear(badgeSquare(2), kGold, 40), 8) << "dave's unread badge";
    EXPECT_EQ(shot.countNear(badgeSquare(0), kGold, 40), 0) << "bob has nothing unread";

    // The DUO group: alice leads, so the header starts with DISBAND for bob; her row is a plain
    // face, bob's is yellow while his invitation is pending.
    const GuiRect disband = rect(kGroupLeft + 2, groupRowTop(0) + 2, kGroupLeft + 78, groupRowTop(0) + 30);
    EXPECT_GT(share(shot, disband, kButtonFace), 0.4f) << shot.at(disband.centre());
    const GuiRect kindLabel =
        rect(kGroupRight - 12 - 80, groupRowTop(0), kGroupRight - 12, groupRowTop(0) + 32);
    EXPECT_GT(shot.countNear(kindLabel, kWhite, 40), 15) << "the DUO label";
    // The names are centred in the rows; both ends show the row colour alone, and nothing lies
    // left of the panel or below its last row.
    for (const auto& [row, color] : {std::pair{1, kButtonFace}, std::pair{2, kPending}}) {
        const float top = groupRowTop(row) + 4;
        for (const GuiRect& end : {rect(kGroupLeft + 4, top, kGroupLeft + 60, top + 24),
                                   rect(kGroupRight - 60, top, kGroupRight - 4, top + 24)}) {
            EXPECT_GT(share(shot, end, color), 0.9f) << row << " " << shot.at(end.centre());
        }
    }
    EXPECT_GT(share(shot, rect(kGroupLeft - 44, groupRowTop(0), kGroupLeft - 12, groupRowTop(3)), kClear),
              0.95f);
    EXPECT_GT(share(shot, rect(kGroupLeft, groupRowTop(3) + 8, kGroupRight, groupRowTop(3) + 40), kClear),
              0.95f);

    // The conversation: bob's two lines on the left in dark grey bubbles, alice's own on the right in
    // dark blue, below them.
    const float middle = (kConversationLeft + kConversationRight) / 2.0f;
    const GuiRect lines =
        rect(kConversationLeft, kConversationTop, kConversationRight, kConversationTop + 200);
    const GuiRect leftHalf = rect(lines.min.x, lines.min.y, middle, lines.max.y);
    const GuiRect rightHalf = rect(middle, lines.min.y, lines.max.x, lines.max.y);
    EXPECT_GT(shot.countNear(leftHalf, kOtherBubble, 6), 1000);
    EXPECT_LT(shot.countNear(rightHalf, kOtherBubble, 6), 20);
    EXPECT_GT(shot.countNear(rightHalf, kOwnBubble), 500);
    EXPECT_LT(shot.countNear(leftHalf, kOwnBubble), 20);
    const auto lowest = [&shot](const GuiRect& region, const Rgb& color, int tolerance) {
        int found = -1;
        for (int y = static_cast<int>(region.min.y); y < static_cast<int>(region.max.y); ++y) {
            found =
                shot.countNear(rect(region.min.x, y, region.max.x, y + 1), color, tolerance) > 0 ? y : found;
        }
        return found;
    };
    EXPECT_GT(lowest(rightHalf, kOwnBubble, 12), lowest(leftHalf, kOtherBubble, 6))
        << "the newest line is last";
    // Below the lines the panel fills the window from edge to edge.
    EXPECT_GT(share(shot, rect(kConversationLeft + 1, 500, kConversationRight - 1, 640), kPanel), 0.95f);
    EXPECT_GT(share(shot, rect(kConversationRight + 4, 500, kConversationRight + 40, 640), kClear), 0.95f);
}

}  // namespace
