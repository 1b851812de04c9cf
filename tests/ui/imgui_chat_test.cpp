/*
 * Checks the chat at two levels: the acknowledgement tests drive an ImguiChat directly with ids,
 * while the fixture tests go through the whole interface with messages, key presses and drawn
 * frames. Ids are kept per channel and apart from the lines, so clearing the lines does not lose
 * them. The fixture tests start with match(), feed in messages or keys, and run a frame before
 * they look for texts, because those come from what a frame drew. What the player sends is read
 * back from the recording view.
 */
#include "imgui_chat.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "engine/testing.h"
#include "hud_fixture_support.h"
#include "interface_sizing.h"
#include "palette.h"
#include "recording_interface_view.h"

namespace {

struct AckCase {
    const char* what;
    // (id, channel) in arrival order.
    std::vector<std::pair<int, int>> ids;
    int channel;
    // The form is channel, highest id, then each missing id with a comma, and a closing slash: ids
    // 3, 1 and 5 on channel 0 give "0_5_2,4,/". A channel without ids gives an empty text.
    std::string expected;
};

// Both ends are included and every id is followed by a comma, the last one too: 2 to 4 gives
// "2,3,4,". Called with 2000000000 - 64 and 2000000000 - 1, it lists exactly 64 ids.
std::string missingFrom(long long first, long long last) {
    std::string text;
    for (long long id = first; id <= last; ++id) {
        text += std::to_string(id) + ",";
    }
    return text;
}

TEST(ImguiChatAcknowledgement, NamesTheHighestIdAndTheGapsBelowIt) {
    std::vector<std::pair<int, int>> twelve;
    for (int id = 1; id <= 12; ++id) {
        twelve.emplace_back(id, 1);
    }
    const std::vector<AckCase> cases = {
        {"gaps", {{3, 0}, {1, 0}, {5, 0}}, 0, "0_5_2,4,/"},
        {"no gap", {{7, 2}, {8, 2}}, 2, "2_8_/"},
        {"ten highest kept", twelve, 1, "1_12_/"},
        {"duplicates", {{5, 0}, {5, 0}}, 0, "0_5_/"},
        {"duplicates beside a gap", {{2, 0}, {2, 0}, {4, 0}}, 0, "0_4_3,/"},
        {"no ids", {}, 3, ""},
        {"other channel only", {{4, 0}}, 2, ""},
        {"huge gap: the 64 nearest below the highest", {{1, 0}, {2000000000, 0}}, 0,
         "0_2000000000_" + missingFrom(2000000000LL - 64, 2000000000LL - 1) + "/"},
        {"extreme ids", {{INT_MIN, 0}, {INT_MAX, 0}}, 0,
         "0_" + std::to_string(INT_MAX) + "_" + missingFrom(INT_MAX - 64LL, INT_MAX - 1LL) + "/"},
    };
    for (const AckCase& c : cases) {
        RecordingInterfaceView view;
        InterfaceSizing sizing;
        ImguiChat chat(view, sizing);
        for (const auto& [id, channel] : c.ids) {
            chat.recordId(id, channel);
        }
        EXPECT_EQ(chat.buildAckString(c.channel), c.expected) << c.what;
        // What was trimmed stays trimmed; a repeat gives the same.
        EXPECT_EQ(chat.buildAckString(c.channel), c.expected) << c.what;
    }
}

TEST(ImguiChatAcknowledgement, OnlyTheTenHighestIdsStaySoOldGapsAreForgotten) {
    RecordingInterfaceView view;
    InterfaceSizing sizing;
    ImguiChat chat(view, sizing);
    for (int id : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        chat.recordId(id, 0);
    }
    // Id 2 was missing, but 1 is trimmed away with it.
    EXPECT_EQ(chat.buildAckString(0), "0_12_/");
    // The ids 3 to 12 already fill the ten places, so a late 2 falls below them and neither counts
    // nor opens a gap.
    chat.recordId(2, 0);
    EXPECT_EQ(chat.buildAckString(0), "0_12_/");
}

TEST(ImguiChatAcknowledgement, ALineWithAKnownKeyIsNotRecordedAgainAndClearingKeepsTheIds) {
    RecordingInterfaceView view;
    InterfaceSizing sizing;
    ImguiChat chat(view, sizing);
    chat.addMessage(1, 1, "ann", "hello", 10, 5, 1);
    chat.addMessage(1, 1, "ann", "hello", 10, 7, 1);
    // The second line has the known key 10, so its id 7 is dropped with it; had it counted, the
    // result would be "1_7_6,/".
    EXPECT_EQ(chat.buildAckString(1), "1_5_/");
    chat.clear();
    EXPECT_EQ(chat.buildAckString(1), "1_5_/");
    // After clearing, the key may come again in the next match.
    chat.addMessage(1, 1, "ann", "again", 10, 7, 1);
    EXPECT_EQ(chat.buildAckString(1), "1_7_6,/");
}

class ImguiChatTest : public HudTest {
  protected:
    void typeLine(const std::string& text) {
        engine::testing::typeText(text);
        frame();
    }
};

TEST_F(ImguiChatTest, TheAcknowledgementJoinsTheAllChannelAndTheTeamChannel) {
    match();
    interface->addChatMessage(2, 1, "zed", "hi", 1, 3, 0);
    interface->addChatMessage(2, 1, "zed", "hi", 2, 1, 0);
    interface->addChatMessage(2, 1, "zed", "hi", 3, 5, 0);
    interface->addChatMessage(2, 2, "bob", "yo", 4, 8, 2);
    interface->recordChatId(7, 2);
    EXPECT_EQ(interface->getChatAcknowledgement(2), "0_5_2,4,/2_8_/");
    EXPECT_EQ(interface->getChatAcknowledgement(1), "0_5_2,4,/");
    // Without a team only the all channel counts.
    interface->recordChatId(4, 0);
    // Id 4 closes one of the two gaps, leaving 2.
    EXPECT_EQ(interface->getChatAcknowledgement(0), "0_5_2,/");
}

TEST_F(ImguiChatTest, LinesShowMarkerSenderAndTextAsWrittenInKeyOrder) {
    match();
    interface->addChatMessage(1, 2, "bob", "%s%n", 20, 1, 0);
    interface->addChatMessage(1, 1, "ann", "first", 10, 2, 1);
    const GuiFrame shown = frame();
    const std::vector<std::string> texts = shown.textStrings();
    // Gives the place in drawing order, or the number of texts when nothing matches. A missing
    // text would therefore seem to come last, which is why the presence checks stand before the
    // comparisons.
    const auto at = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) - texts.begin();
    };
    ASSERT_NE(shown.findText("%s%n"), nullptr);
    ASSERT_NE(shown.findText("o"), nullptr);
    EXPECT_LT(at("first"), at("%s%n"));
    EXPECT_LT(at("bob"), at("%s%n"));
    EXPECT_EQ(shown.findText("bob")->color, ImGui::ColorConvertFloat4ToU32(palette::colorRed));
    EXPECT_EQ(shown.findText("ann")->color, ImGui::ColorConvertFloat4ToU32(palette::colorGreen));
    // Only the all-chat line has the marker.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "o"), 1);
}

// The height of what the chat's line region holds.
float chatContentHeight() {
    // ImGui builds a child window's name from its parent's, so only a part of it is matched.
    // Without such a window the result is -1.
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (std::string(window->Name).find("ScrollingText") != std::string::npos) {
            return window->ContentSize.y;
        }
    }
    return -1.0f;
}

TEST_F(ImguiChatTest, TheNewestTwoHundredLinesStayAndTheNewestIsInView) {
    match();
    const auto add = [this](int key) {
        interface->addChatMessage(1, 1, "ann", "line" + std::to_string(key), key, key, 1);
    };
    for (int key = 1; key <= 199; ++key) {
        add(key);
    }
    // ImGui works out a window's content size at the start of the next frame, so the height is up
    // to date only after a second one.
    frames(2);
    const float below = chatContentHeight();
    add(200);
    frames(2);
    const float full = chatContentHeight();
    EXPECT_GT(full, below);
    add(201);
    frame();
    const GuiFrame shown = frame();
    EXPECT_FLOAT_EQ(chatContentHeight(), full);
    EXPECT_NE(shown.findText("line201"), nullptr);
    EXPECT_EQ(shown.findText("line2"), nullptr);
}

TEST_F(ImguiChatTest, EnterOpensTheFieldAndSendsTheLineAsTeamChat) {
    match();
    EXPECT_FALSE(interface->isChatActive());
    pressEnter();
    EXPECT_TRUE(interface->isChatActive());
    EXPECT_EQ(view.neutralInputs, 1);
    typeLine("hi");
    pressEnter();
    // The view gets the text in Base64, so "hi" arrives as "aGk="; false marks team chat.
    EXPECT_EQ(view.chatsSent, (std::vector<std::pair<std::string, bool>>{{"aGk=", false}}));
    EXPECT_FALSE(interface->isChatActive());
    // Enter held after sending does not open the field again.
    engine::testing::pressKey(engine::Input::KEY_ENTER);
    frames(3);
    engine::testing::releaseKey(engine::Input::KEY_ENTER);
    frame();
    EXPECT_FALSE(interface->isChatActive());
    EXPECT_EQ(view.chatsSent.size(), 1u);
}

TEST_F(ImguiChatTest, ShiftEnterTagsTheLineForEverybodyAndBackspaceOnAnEmptyLineDropsTheTag) {
    match();
    pressEnter(true);
    EXPECT_NE(frame().findText("ALL"), nullptr);
    tapKey(engine::Input::KEY_BACKSPACE);
    EXPECT_EQ(frame().findText("ALL"), nullptr);
    EXPECT_TRUE(interface->isChatActive());

    pressEnter();
    EXPECT_FALSE(interface->isChatActive());
    // The controls come back on a frame after the field lets the keyboard go.
    frame();
    pressEnter(true);
    EXPECT_TRUE(interface->isChatActive());
    typeLine("%s%n");
    EXPECT_NE(frame().findText("%s%n"), nullptr);
    // Backspace with text in the field deletes a character but keeps the tag.
    tapKey(engine::Input::KEY_BACKSPACE);
    EXPECT_NE(frame().findText("ALL"), nullptr);
    pressEnter();
    // Backspace took the n from "%s%n", and the remaining "%s%" is "JXMl" in Base64; true marks a
    // line for everybody.
    EXPECT_EQ(view.chatsSent, (std::vector<std::pair<std::string, bool>>{{"JXMl", true}}));
    EXPECT_EQ(frame().findText("ALL"), nullptr);
}

TEST_F(ImguiChatTest, EnterOnAnEmptyLineSendsNothingDropsTheTagAndLeavesTheField) {
    match();
    pressEnter(true);
    pressEnter();
    EXPECT_TRUE(view.chatsSent.empty());
    EXPECT_FALSE(interface->isChatActive());
    EXPECT_EQ(frame().findText("ALL"), nullptr);
}

}  // namespace
