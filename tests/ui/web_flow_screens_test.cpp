#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <unistd.h>

#include "engine/input.h"
#include "engine/testing.h"
#include "engine/window_manager.h"
#include "imgui_interface.h"
#include "interface_fixture_support.h"
#include "main_thread_mailbox.h"
#include "palette.h"
#include "recording_web_flow_view.h"
#include "test_certificates.h"
#include "web_flow_screens.h"
#include "web_service_peer.h"
#include "web_service_stand_in.h"

namespace {

using namespace std::chrono_literals;

// The interface with its web flow against the stand-in web service, drawn headless.
class WebFlowScreensTest : public InterfaceTest {
  protected:
    static void SetUpTestSuite() {
        InterfaceTest::SetUpTestSuite();
        // The process id keeps test processes running at the same time from sharing one
        // certificate directory.
        certificates = TestCertificates::create(std::filesystem::temp_directory_path() /
                                                ("web_flow_screens_" + std::to_string(getpid())));
    }
    static void TearDownTestSuite() {
        certificates.reset();
        InterfaceTest::TearDownTestSuite();
    }
    void SetUp() override {
        InterfaceTest::SetUp();
        ASSERT_NE(certificates, nullptr);
        // The password holds printf conversions on purpose: text that passed through a format
        // string on its way to the screen or the service would not come out unchanged.
        service = startWebServiceStandIn(*certificates, {{"alice", "pass%s%nword"}});
        ASSERT_NE(service, nullptr);
        auto recording = std::make_unique<RecordingWebFlowView>();
        // The pointer is taken before the move because the interface then owns the view. It is
        // valid only as long as that interface lives.
        flowView = recording.get();
        interface = std::make_unique<ImguiInterface>(view, std::move(recording), mailbox,
                                                     standInEndpoint(*service, *certificates));
        // The logic has to be pointed at the interface built here, or its frames would not reach
        // the one under test.
        logic_.interface = interface.get();
    }
    // The reverse of SetUp: the base fixture is torn down first, then leftover mail is drained,
    // and the service the flow talks to goes last.
    void TearDown() override {
        InterfaceTest::TearDown();
        mailbox.drain();
        service.reset();
    }

    WebFlow& flow() { return *interface->getWebFlow(); }
    // Frames, draining the mailbox first as the view does, until `done`.
    bool framesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        // The condition is asked before the first frame, so one that already holds returns true
        // without drawing anything. A caller that needs a fresh frame has to draw it itself.
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            mailbox.drain();
            frame();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    void pumpFrames(std::chrono::milliseconds duration) {
        const auto end = std::chrono::steady_clock::now() + duration;
        // The condition ends the loop once the duration has passed; the doubled timeout only keeps
        // framesUntil's own limit out of the way. For 200 ms the condition holds after 200 while
        // the limit stands at 400.
        framesUntil([end] { return std::chrono::steady_clock::now() > end; }, duration * 2);
    }
    void clickText(const GuiFrame& shown, const std::string& text) {
        const TextRun* run = shown.findText(text);
        ASSERT_NE(run, nullptr) << text;
        click(run->rect.centre());
    }

    static std::unique_ptr<TestCertificates> certificates;
    std::unique_ptr<WebServicePeer> service;
    MainThreadMailbox mailbox;
    RecordingWebFlowView* flowView = nullptr;
};

std::unique_ptr<TestCertificates> WebFlowScreensTest::certificates;

TEST_F(WebFlowScreensTest, TabMovesToThePasswordAndEnterSignsInWithTheBufferWiped) {
    // Nothing is clicked before typing, so the name field has to take the keyboard focus by itself
    // during these frames.
    frame();
    frame();
    engine::testing::typeText("alice");
    frame();
    tapKey(engine::Input::KEY_TAB);
    engine::testing::typeText("pass%s%nword");
    const GuiFrame typed = frame();
    // The user field shows the name; the password field only masking characters.
    EXPECT_NE(typed.findText("alice"), nullptr);
    // Twelve masking characters, one for each character of the password, with %s and %n counting
    // as two each.
    EXPECT_NE(typed.findText("************"), nullptr);
    // Looks through every string drawn in the frame, so the password showing up outside its own
    // field would fail too.
    for (const std::string& text : typed.textStrings()) {
        EXPECT_EQ(text.find("pass"), std::string::npos) << text;
    }
    tapKey(engine::Input::KEY_ENTER);
    const auto& password = interface->getWebScreens()->getPasswordInput();
    // Checks the whole buffer and not just its first byte, since a terminator at the front would
    // make the field look empty while the rest of the password stayed in memory. It is read right
    // after Enter, before the wait for the service's answer.
    EXPECT_TRUE(std::all_of(password.begin(), password.end(), [](char byte) { return byte == '\0'; }));
    ASSERT_TRUE(framesUntil([this] { return flowView->screen == 1; }, 5s));
    std::string sentUser;
    std::string sentPassword;
    for (const RecordedRequest& request : service->requests()) {
        if (request.method == "POST") {
            sentUser = request.arguments.find("username")->second;
            sentPassword = request.arguments.find("password")->second;
        }
    }
    EXPECT_EQ(sentUser, "alice");
    EXPECT_EQ(sentPassword, "pass%s%nword");
}

TEST_F(WebFlowScreensTest, AnEmptyPasswordShowsTheErrorLine) {
    frame();
    engine::testing::typeText("alice");
    frame();
    tapKey(engine::Input::KEY_ENTER);
    const GuiFrame shown = frame();
    const TextRun* error = shown.findText("MISSING CREDENTIALS");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->color, ImGui::ColorConvertFloat4ToU32(palette::colorRedLight));
    // The missing password is caught before anything goes out: the service has seen no request at
    // all.
    EXPECT_TRUE(service->requests().empty());
    // The logo above the form: 480 x 480 around the middle at a third of the display's height.
    const auto logo = std::find_if(shown.pictures.begin(), shown.pictures.end(),
                                   [](const SeenPicture& picture) { return picture.window == "##signin.logo"; });
    ASSERT_NE(logo, shown.pictures.end());
    EXPECT_NEAR(logo->rect.width(), 480.0f, 0.5f);
    EXPECT_NEAR(logo->rect.height(), 480.0f, 0.5f);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    EXPECT_NEAR(logo->rect.centre().x, display.x / 2.0f, 0.5f);
    // On a display 720 high the centre is at 240, so the logo spans 0 to 480 and the error line
    // has to start below 480.
    EXPECT_NEAR(logo->rect.centre().y, display.y / 3.0f, 0.5f);
    EXPECT_GT(error->rect.min.y, logo->rect.max.y);
}

TEST_F(WebFlowScreensTest, NamesAreShownAsWrittenAndNoLeavesTheListOfItsFrameWhole) {
    interface->setScreen(ImguiInterface::kLobbyScreen);
    // Each name ends with a star, and the flag tells requests (true) from friends (false). The
    // names carry what could upset drawing: printf conversions, and the ## after which ImGui hides
    // the rest of a label.
    flow().getFriends().applyNames("%s%n*", false);
    flow().getFriends().applyNames("a##b*zed*", true);
    const GuiFrame shown = frame();
    EXPECT_NE(shown.findText("%s%n"), nullptr);
    EXPECT_NE(shown.findText("Add a##b?"), nullptr);
    EXPECT_NE(shown.findText("Add zed?"), nullptr);
    // NO on the first request: the row after it is still drawn in that frame, and gone from the book after.
    const TextRun* first = shown.findText("Add a##b?");
    ASSERT_NE(first, nullptr);
    const std::vector<std::string> before = shown.textStrings();
    const auto noCount = std::count(before.begin(), before.end(), "NO");
    ASSERT_EQ(noCount, 2);
    const TextRun* no = nullptr;
    // Both requests have a button reading NO, so the right one is found by height: its centre must
    // lie within 4 pixels of the centre of the a##b line.
    for (const TextRun& run : shown.texts) {
        if (run.text == "NO" && std::abs(run.rect.centre().y - first->rect.centre().y) < 4.0f) {
            no = &run;
        }
    }
    ASSERT_NE(no, nullptr);
    // The frame returned by the click is the one to check for the second request: removing an
    // entry while the list is being walked could lose or break the rows after it.
    const GuiFrame clicked = click(no->rect.centre());
    EXPECT_NE(clicked.findText("Add zed?"), nullptr);
    const GuiFrame after = frame();
    EXPECT_EQ(after.findText("Add a##b?"), nullptr);
    EXPECT_NE(after.findText("Add zed?"), nullptr);
    EXPECT_EQ(flow().getFriends().getFriends().count("a##b"), 0u);
}

TEST_F(WebFlowScreensTest, TypingGoesOnWhileAPollAddsAFriendAbove) {
    interface->setScreen(ImguiInterface::kLobbyScreen);
    flow().getFriends().applyNames("mia*", false);
    const GuiFrame shown = frame();
    const SeenWindow* panel = shown.findWindow("##lobby.friends");
    ASSERT_NE(panel, nullptr);
    // The add-friend field: the row's left part, under "Friends".
    const TextRun* label = shown.findText("Friends");
    ASSERT_NE(label, nullptr);
    // The field has no text to search for yet, so the click is placed relative to the heading, 40
    // right of its left edge and 20 below its bottom.
    click({label->rect.min.x + 40.0f, label->rect.max.y + 20.0f});
    engine::testing::typeText("car");
    frame();
    // Friends are listed by name, so bea lands above mia and moves the rows in the middle of
    // typing. If the field lost focus or its contents here, "ol" would not complete "carol".
    flow().getFriends().applyNames("bea*", false);
    frame();
    engine::testing::typeText("ol");
    const GuiFrame typed = frame();
    EXPECT_NE(typed.findText("carol"), nullptr);
    EXPECT_NE(typed.findText("bea"), nullptr);
}

}  // namespace

namespace {

// Builds a custom game on the service first and lets the flow's polls bring it in. The order
// matters: bob must exist before he can act, the two become friends by asking each other, and bob
// can answer only once alice has invited him.
TEST_F(WebFlowScreensTest, OwnCustomGameRowsOfferTheOtherTeamAndAKickOnlyWhileHovered) {
    flow().submitLogin("alice", "pass%s%nword");
    ASSERT_TRUE(framesUntil([this] { return flowView->screen == 1; }, 5s));
    service->withLobby([](WebServiceLobby& lobby) { lobby.addUser("bob", "bob-password"); });
    service->actAs("alice", "requestFriend", {{"targetUsername", "bob"}, {"action", "0"}});
    service->actAs("bob", "requestFriend", {{"targetUsername", "alice"}, {"action", "0"}});
    service->actAs("alice", "requestCustom", {{"targetUsername", "bob"}});
    service->actAs("bob", "answerCustom", {{"targetUsername", "alice"}, {"action", "0"}});
    interface->setScreen(ImguiInterface::kLobbyScreen);
    const auto bobListed = [this] {
        const auto& groups = flow().getGroups().getGroups();
        const auto found = groups.find({"alice", "CUSTOM"});
        // Two members means that bob's acceptance has arrived, not merely that alice's group
        // exists.
        return found != groups.end() && found->second.size() == 2;
    };
    ASSERT_TRUE(framesUntil(bobListed, 5s));
    const GuiFrame shown = frame();
    // Searches the groups panel alone, because a name such as bob is also drawn in the friends
    // list.
    const auto inGroups = [&shown](const std::string& text) -> const TextRun* {
        for (const TextRun& run : shown.texts) {
            if (run.text == text && run.window == "##lobby.groups") {
                return &run;
            }
        }
        return nullptr;
    };
    ASSERT_NE(inGroups("CUSTOM"), nullptr);
    ASSERT_NE(inGroups("DISBAND"), nullptr);
    // alice leads on red, bob joined on blue: BLUE for her, RED for him, and KICK over him alone.
    ASSERT_NE(inGroups("BLUE"), nullptr);
    const TextRun* red = inGroups("RED");
    ASSERT_NE(red, nullptr);
    // Until it is hovered, KICK shows nothing over bob's name.
    EXPECT_EQ(inGroups("KICK"), nullptr);
    const TextRun* bob = inGroups("bob");
    ASSERT_NE(bob, nullptr);
    // Taken before the click, so that the later hover aims at bob's row as it was laid out in this
    // frame.
    const ImVec2 bobCentre = bob->rect.centre();
    click(red->rect.centre());
    // The polls go on meanwhile, so wait for this request itself rather than for any request.
    const auto movedBobToRed = [this] {
        for (const RecordedRequest& request : service->requests()) {
            // Both arguments are needed to single out the move: bob's own acceptance above is also
            // an answerCustom, but with alice as its target and action 0.
            if (request.command == "answerCustom" && request.arguments.find("targetUsername")->second == "bob" &&
                request.arguments.find("action")->second == "3") {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(framesUntil(movedBobToRed, 3s));
    moveMouseTo(bobCentre);
    // Two frames follow the mouse move so that the hover has taken effect by the frame that is
    // checked.
    frame();
    const GuiFrame hovered = frame();
    const TextRun* shownKick = hovered.findText("KICK");
    ASSERT_NE(shownKick, nullptr);
    EXPECT_EQ(shownKick->color, ImGui::ColorConvertFloat4ToU32(palette::colorWhite));
}

TEST_F(WebFlowScreensTest, EquipShowsWithTheSelectedCardAndSendsItsIdToTheSlot) {
    flow().submitLogin("alice", "pass%s%nword");
    ASSERT_TRUE(framesUntil([this] { return flowView->screen == 1; }, 5s));
    interface->setScreen(ImguiInterface::kLobbyScreen);
    const auto equipButtons = [](const GuiFrame& shown) {
        std::vector<ImVec2> centres;
        for (const TextRun& run : shown.texts) {
            if (run.text == "EQUIP" && run.window == "##lobby.loadout") {
                centres.push_back(run.rect.centre());
            }
        }
        // Sorting from left to right makes the index the slot number: buttons[0] belongs to slot 0
        // and buttons[1] to slot 1, whatever order the texts were drawn in.
        std::sort(centres.begin(), centres.end(), [](ImVec2 a, ImVec2 b) { return a.x < b.x; });
        return centres;
    };
    // With no card shown there is nothing to equip, so no slot offers the button.
    EXPECT_TRUE(equipButtons(frame()).empty());

    view.currentCardShown = true;
    frame();
    const std::vector<ImVec2> buttons = equipButtons(frame());
    ASSERT_EQ(buttons.size(), 3u);
    // A card without an id (one from a booster) changes the slot here and sends nothing.
    flowView->currentCard = SkillRecord{};
    click(buttons[0]);
    const SkillRecord card = SkillRecord::make(2, 0, 4, 1);
    flowView->currentCard = card;
    click(buttons[1]);
    ASSERT_TRUE(framesUntil([this] { return service->countRequests("equipSkill") == 1; }, 3s));
    // Keeps pumping after the first request has arrived, so that a late second one, such as one
    // caused by the card without an id, would still be counted.
    pumpFrames(200ms);
    EXPECT_EQ(service->countRequests("equipSkill"), 1u);
    for (const RecordedRequest& request : service->requests()) {
        if (request.command == "equipSkill") {
            EXPECT_EQ(request.arguments.find("skill")->second, card.id);
            EXPECT_EQ(request.arguments.find("slot")->second, "1");
        }
    }
    // Both clicks reach the local view in order, though only the second was sent to the service.
    EXPECT_EQ(flowView->equips, (std::vector<std::pair<int, SkillRecord>>{{0, SkillRecord{}}, {1, card}}));
}

}  // namespace
