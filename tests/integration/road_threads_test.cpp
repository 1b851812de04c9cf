// The road of a match, headless: sign-in, lobby, queue, match and back, against both stand-in peers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imgui_interface.h"
#include "lobby_scene.h"
#include "road_fixture.h"
#include "skill_record.h"
#include "view.h"
#include "web_flow.h"

namespace {

using ::testing::HasSubstr;

// The two cards the service equips for alice in slots 0 and 1, each id followed by "/", and the empty slot 2.
const std::string kLoadoutText =
    SkillRecord::make(1, 2, 0, 1).id + "/" + SkillRecord::make(2, 0, 1, 0).id + "//";

TEST_F(RoadTest, SignInThenTheLobbyPollsTheService) {
    startServer(roadMatch());
    ASSERT_TRUE(startClient());

    // Start: the sign-in form, nothing asked of either peer.
    frames(10);
    EXPECT_EQ(interface().getScreenId(), 0);
    EXPECT_TRUE(shows("SIGN IN"));
    EXPECT_TRUE(service->requests().empty());
    EXPECT_TRUE(server->records().empty());

    // Sign-in through the form: the name typed into the focused field, Tab, password, Enter.
    ASSERT_TRUE(signIn());
    EXPECT_THAT(output(), HasSubstr("setScreen, screenID <1>"));
    const std::vector<RecordedRequest> requests = service->requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/");
    EXPECT_EQ(requests[1].method, "POST");
    const auto login = requests[1].arguments.find("login");
    ASSERT_NE(login, requests[1].arguments.end());
    EXPECT_EQ(login->second, "Log+me+in");
    ASSERT_TRUE(frameUntil("user data loaded", [&] {
        return !requestsFor("getData").empty() && !requestsFor("getInventory").empty() &&
               interface().getSkins().size() == 3;
    }));
    for (const std::string word : {"loggedIn", "getData", "getInventory"}) {
        const std::vector<RecordedRequest> sent = requestsFor(word);
        ASSERT_FALSE(sent.empty()) << word;
        ASSERT_TRUE(sent.front().cookie) << word;
        EXPECT_THAT(*sent.front().cookie, HasSubstr("sid=")) << word;
    }
    EXPECT_EQ(view().getLobbyScene().getSkinName(), "anime01");
    EXPECT_EQ(interface().getSkillsText(), kLoadoutText);

    // The granted cards come as a booster first: opened, looked at, put back.
    ASSERT_TRUE(click("OPEN", "booster"));
    ASSERT_TRUE(click("BACK", "card hand"));
    ASSERT_TRUE(frameUntil("lobby after the booster", [&] { return shows("PLAY"); }));

    // The lobby: polls about once a second, "Online" and PLAY.
    const std::size_t before = requestsFor("getStatus").size();
    frames(150);
    const std::size_t polls = requestsFor("getStatus").size() - before;
    EXPECT_GE(polls, 1u);
    EXPECT_LE(polls, 4u);
    EXPECT_FALSE(requestsFor("getDataPeriodic").empty());
    EXPECT_TRUE(shows("Online")) << ::testing::PrintToString(readGuiFrame().textStrings());
    EXPECT_TRUE(shows("PLAY"));

    expectNoSecretPrinted();
    expectNoDataMissing();
}

}  // namespace
