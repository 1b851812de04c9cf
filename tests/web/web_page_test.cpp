/*
 * Checks how the three kinds of text are cut out of a page's body: the reply, the inventory and
 * the named sections. The reply sits in a script string and ends at a quote followed by a
 * semicolon, while the other two end at a plain semicolon. Each is looked up in the whole body, so
 * one may be absent without affecting the others.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "web_page.h"

namespace {

// Ends inside the quoted script string, so a test body adds the reply and then the closing quote
// and semicolon.
const std::string kMarker = "location.hash = \"result:";

// `reply` is nullopt when the page has no complete reply and "" when it has an empty one; the two
// must stay distinct.
struct ReplyCase {
    const char* name;
    std::string body;
    std::optional<std::string> reply;
};

class WebPageReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(WebPageReply, IsCutBetweenTheMarkerAndTheClosingQuote) {
    EXPECT_EQ(WebPage(GetParam().body).reply(), GetParam().reply);
}

// Case names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Bodies, WebPageReply,
    ::testing::Values(ReplyCase{"TextAroundTheReply", "<html><script>" + kMarker + "01abc\";</script></html>",
                                "01abc"},
                      ReplyCase{"BodyStartsWithTheMarker", kMarker + "07KEY\";", "07KEY"},
                      ReplyCase{"NoMarker", "<html>result:01\";</html>", std::nullopt},
                      ReplyCase{"MarkerWithoutClosing", kMarker + "01abc\"", std::nullopt},
                      ReplyCase{"ClosingOnlyBeforeTheMarker", "\";" + kMarker + "01", std::nullopt},
                      ReplyCase{"EmptyReply", kMarker + "\";", ""},
                      ReplyCase{"SpacingMustMatch", "location.hash=\"result:01\";", std::nullopt},
                      ReplyCase{"FirstMarkerCounts", kMarker + "first\";" + kMarker + "second\";", "first"},
                      ReplyCase{"EndsAtTheFirstClosing", kMarker + "a\"b\";c\";", "a\"b"},
                      // A list entry that names a player "result:" must not move the cut.
                      ReplyCase{"MarkerTextInsideAName", kMarker + "bob_result:x_1_*\";", "bob_result:x_1_*"},
                      ReplyCase{"EmptyBody", "", std::nullopt}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

// Unlike the reply, a missing or unterminated inventory gives an empty string, so callers cannot
// tell it from an empty one.
TEST(WebPage, InventoryIsTheTextAfterTheFirstDataMarker) {
    EXPECT_EQ(WebPage("<pre>data:1_2_3_4_5_6_7_8_*;</pre>").inventory(), "1_2_3_4_5_6_7_8_*");
    EXPECT_EQ(WebPage("data:first;data:second;").inventory(), "first");
    EXPECT_EQ(WebPage("data:no end").inventory(), "");
    const std::string replyOnly = kMarker + "01\";";
    EXPECT_EQ(WebPage(replyOnly).inventory(), "");
}

// "custom:;" is present but empty, so it returns true and clears the old text. "party:" is absent,
// so it returns false and leaves "kept".
TEST(WebPage, SectionsAreFoundIndependentlyAndAMissingOneLeavesItsText) {
    const std::string body = kMarker + "7_2_3_4_1_*\";friendlist:alice*bob*;custom:;messages:alice_SGk=*_;";
    const WebPage page(body);
    std::string friends = "old";
    std::string party = "kept";
    std::string custom = "old";
    std::string messages;
    EXPECT_TRUE(page.section("friendlist:", friends));
    EXPECT_FALSE(page.section("party:", party));
    EXPECT_TRUE(page.section("custom:", custom));
    EXPECT_TRUE(page.section("messages:", messages));
    EXPECT_EQ(friends, "alice*bob*");
    EXPECT_EQ(party, "kept");
    EXPECT_EQ(custom, "");
    EXPECT_EQ(messages, "alice_SGk=*_");
    EXPECT_EQ(page.reply(), "7_2_3_4_1_*");

    std::string unterminated = "kept";
    EXPECT_FALSE(WebPage("party:alice_bob_1_*").section("party:", unterminated));
    EXPECT_EQ(unterminated, "kept");
}

}  // namespace
