/*
 * Feeds literal replies and section strings to the web flow's parsers, books and pacing rules,
 * with no service behind them. A reply is an error digit, a status digit and a payload; the digits
 * go on to the status board, which decides whether a status is taken, and to the texts and colours
 * shown for it. Cards, friends and groups arrive as strings cut by underscores and stars, and
 * short, malformed or repeated entries are part of the input. Each test builds its own objects, so
 * none depends on another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base64.h"
#include "card_list_reader.h"
#include "friend_book.h"
#include "group_book.h"
#include "web_communication.h"
#include "web_pacer.h"
#include "web_reply.h"
#include "web_status_board.h"
#include "web_status_texts.h"

namespace {

TEST(WebReplyTest, DigitsPayloadAndTheConsoleForm) {
    struct Case {
        std::string reply;
        int error;
        int status;
        std::string payload;
        std::string masked;
    };
    // Each digit is read on its own, and a missing or non-digit character gives -1: "x7" has no
    // error digit but still status 7. The masked form keeps two characters and writes sixteen
    // stars for whatever follows, so "07a" and a long key look alike and even the length stays
    // hidden. A line break is escaped, which keeps a reply on one console line.
    const std::vector<Case> cases = {
        {"", -1, -1, "", ""},
        {"0", 0, -1, "", "0"},
        {"02", 0, 2, "", "02"},
        {"13", 1, 3, "", "13"},
        {"x7", -1, 7, "", "x7"},
        {"0x", 0, -1, "", "0x"},
        {"07KEY0123456789ABCDEF", 0, 7, "KEY0123456789ABCDEF", "07****************"},
        {"07a", 0, 7, "a", "07****************"},
        {"\n7", -1, 7, "", "\\n7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(WebReply::errorDigit(c.reply), c.error);
        EXPECT_EQ(WebReply::statusDigit(c.reply), c.status);
        EXPECT_EQ(WebReply::payload(c.reply), c.payload);
        EXPECT_EQ(WebReply::masked(c.reply), c.masked);
    }
}

TEST(WebStatusTextsTest, TextsAndColoursOfEveryDigit) {
    const std::vector<std::pair<int, const char*>> errors = {
        {-1, "Unknown"}, {1, "Timeout"}, {2, "Offline"}, {3, "Game invalid"}, {4, "Character invalid"},
        {5, "Unknown"},  {9, "Unknown"}};
    for (const auto& [digit, text] : errors) {
        EXPECT_EQ(WebStatusTexts::errorText(digit), text) << digit;
    }
    struct Row {
        int status;
        const char* text;
        int red, green, blue;
    };
    const std::vector<Row> rows = {{0, "Unknown", 117, 42, 42},        {1, "Online", 132, 197, 144},
                                   {2, "In queue", 235, 211, 94},      {3, "Found game", 115, 155, 213},
                                   {4, "Accepted game", 75, 158, 90},  {5, "Rejected game", 208, 121, 121},
                                   {6, "In game", 54, 105, 179},       {7, "Connected game", 206, 175, 26},
                                   {8, "Leaving game", 141, 120, 18},  {9, "Unknown", 117, 42, 42},
                                   {-1, "Unknown", 117, 42, 42}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        EXPECT_EQ(WebStatusTexts::statusText(row.status), row.text);
        const ImVec4 color = WebStatusTexts::statusColor(row.status);
        EXPECT_FLOAT_EQ(color.x * 255.0f, static_cast<float>(row.red));
        EXPECT_FLOAT_EQ(color.y * 255.0f, static_cast<float>(row.green));
        EXPECT_FLOAT_EQ(color.z * 255.0f, static_cast<float>(row.blue));
        EXPECT_FLOAT_EQ(color.w, 1.0f);
    }
}

TEST(WebStatusBoardTest, PolledStatusRulesInAndOutOfAGame) {
    using Outcome = WebStatusBoard::Outcome;
    struct Case {
        int current;
        int polled;
        Outcome outcome;
        int after;
    };
    // From 5, 0 or 6 the polled status is taken as it comes. From 7, a poll of 6, 7 or 8 leaves
    // the 7 standing, while 1 or 5 no longer fits a running game: the board takes the new status
    // and the outcome calls for an unload.
    const std::vector<Case> cases = {
        {5, 1, Outcome::applied, 1},     {0, 4, Outcome::applied, 4},     {7, 6, Outcome::unchanged, 7},
        {7, 7, Outcome::unchanged, 7},   {7, 8, Outcome::unchanged, 7},   {7, 1, Outcome::forceUnload, 1},
        {7, 5, Outcome::forceUnload, 5}, {6, 1, Outcome::applied, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " <- " + std::to_string(c.polled));
        WebStatusBoard board;
        board.setWebStatus(c.current);
        board.setWebErrorText("Timeout");
        EXPECT_EQ(board.applyPolledStatus(board.nextSequence(), c.polled), c.outcome);
        EXPECT_EQ(board.getWebStatus(), c.after);
        EXPECT_EQ(board.getWebErrorText().empty(), c.after != c.current || c.outcome == Outcome::applied);
    }
}

TEST(WebStatusBoardTest, AReplyOlderThanOneAppliedIsDropped) {
    WebStatusBoard board;
    board.setWebStatus(6);
    // The numbers give the order in which requests start, not the order of their answers. The join
    // starts second but is answered first and puts the board on 7; the late 4 describes the time
    // before it, so taking it would undo newer state.
    const auto slowStatus = board.nextSequence();
    const auto join = board.nextSequence();
    EXPECT_EQ(board.applyCommandStatus(join, 7), WebStatusBoard::Outcome::applied);
    EXPECT_EQ(board.applyPolledStatus(slowStatus, 4), WebStatusBoard::Outcome::stale);
    EXPECT_EQ(board.getWebStatus(), 7);
    // A later request counts again.
    EXPECT_EQ(board.applyPolledStatus(board.nextSequence(), 1), WebStatusBoard::Outcome::forceUnload);
    EXPECT_EQ(board.getWebStatus(), 1);
}

TEST(WebPacerTest, MillisecondsCarryTheirRestOnlyAboveAWholeMillisecond) {
    WebPacer pacer;
    // 33,333 µs steps: 33 ms each, the 333 µs rests add a millisecond at the fourth step (1332 > 1000).
    EXPECT_EQ(pacer.stepMilliseconds(33333), 33);
    EXPECT_EQ(pacer.stepMilliseconds(33333), 33);
    EXPECT_EQ(pacer.stepMilliseconds(33333), 33);
    EXPECT_EQ(pacer.stepMilliseconds(33333), 34);
    // 1000 exactly is kept, not handed on.
    WebPacer exact;
    EXPECT_EQ(exact.stepMilliseconds(500), 0);
    EXPECT_EQ(exact.stepMilliseconds(500), 0);
    // The rest is now 1001, above 1000, so one millisecond goes out and 1 µs stays behind.
    EXPECT_EQ(exact.stepMilliseconds(1), 1);
    // Over a second of steps, nothing drifts.
    WebPacer second;
    int total = 0;
    for (int step = 0; step < 30; ++step) {
        total += second.stepMilliseconds(33333);
    }
    // Thirty steps make 999,990 µs: 30 × 33 = 990 whole milliseconds, plus nine more out of the 30
    // × 333 = 9,990 µs of rests, with 990 µs still held.
    EXPECT_EQ(total, 999);
    // The pause is what is left of a 33,333 µs step after the time already spent. A step that took
    // 40,000 µs gets 0, not a negative pause.
    EXPECT_EQ(WebPacer::sleepMicros(1000), 32333);
    EXPECT_EQ(WebPacer::sleepMicros(40000), 0);
}

TEST(WebCommunicationTest, OnlyShortPrintableKeysAreHandedOver) {
    EXPECT_TRUE(WebCommunication::isUsableKey("KEY0123456789ABC"));
    // The limit of 64 is inclusive. Bytes outside printable ASCII are refused as well: the line
    // break, DEL, and the two UTF-8 bytes of an accented letter.
    EXPECT_TRUE(WebCommunication::isUsableKey(std::string(64, 'k')));
    EXPECT_FALSE(WebCommunication::isUsableKey(std::string(65, 'k')));
    EXPECT_FALSE(WebCommunication::isUsableKey("KEY\n1"));
    EXPECT_FALSE(WebCommunication::isUsableKey("KEY\x7f"));
    EXPECT_FALSE(WebCommunication::isUsableKey("KEY\xc3\xa9"));
}

TEST(CardListReaderTest, InventoryEntriesAndTheOnesRefused) {
    // An entry has eight fields, each closed by an underscore: one that does not reach the record,
    // then amount, colour, path, range and three equipped flags. The refused values sit one past
    // the limits, so 15, 5, 4 and 2 are the highest accepted. A refused entry does not stop the
    // ones after it.
    const auto cards = CardListReader::readInventory(
        "7_2_3_4_1_0_1_0_*"      // amount 2, colour 3, path 4, range 1, slot 1
        "1_2_3_4_5_6_7_*"        // seven fields: skipped
        "1_16_0_0_0_0_0_0_*"     // amount out of range
        "1_0_6_0_0_0_0_0_*"      // colour out of range
        "1_0_0_5_0_0_0_0_*"      // path out of range
        "1_0_0_0_3_0_0_0_*"      // range out of range
        "1_15_5_0_2_1_0_1_*"     // the largest indices, slots 0 and 2
        "**"                     // an empty entry ends the list
        "1_1_1_1_1_0_0_0_*");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].record, SkillRecord::make(2, 3, 4, 1));
    EXPECT_EQ(cards[0].equipped, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(cards[1].record, SkillRecord::make(15, 5, 0, 2));
    EXPECT_EQ(cards[1].equipped, (std::array<bool, 3>{true, false, true}));
    // Without its "*" the only entry is not read.
    EXPECT_TRUE(CardListReader::readInventory("7_2_3_4_1_0_1_0_").empty());
}

TEST(CardListReaderTest, NewCardsInOrder) {
    const auto cards = CardListReader::readNewCards("1_0_1_2_0_*1_3_2_1_1_*1_a_b_c_d_e_*1_9_9_9_9_*");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0], SkillRecord::make(0, 1, 2, 0));
    EXPECT_EQ(cards[1], SkillRecord::make(3, 2, 1, 1));
}

TEST(FriendBookTest, SectionsAddAndFlipButNeverRemove) {
    FriendBook book;
    book.receiveFriendMessage("carol", base64Encode("one"));
    book.receiveFriendMessage("carol", base64Encode("two"));
    book.receiveFriendMessage("carol", base64Encode("three"));
    // The second argument marks the listed names as requests. b is listed both ways, so its single
    // entry changes its flag instead of being doubled.
    book.applyNames("b*a*c*", false);
    book.applyNames("carol*b*", true);
    std::vector<std::string> order;
    for (const auto& [name, entry] : book.getFriends()) {
        order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "carol"}));
    EXPECT_TRUE(book.getFriends().at("b").isRequest);
    // Lines that came before the entry count as unread.
    EXPECT_EQ(book.getFriends().at("carol").unreadCount, 3);
    EXPECT_TRUE(book.getFriends().at("carol").isRequest);
    book.applyNames("carol*", false);
    book.applyNames("", true);
    EXPECT_FALSE(book.getFriends().at("carol").isRequest);
    EXPECT_EQ(book.getFriends().size(), 4u);
}

TEST(FriendBookTest, MessagesAlternateUserAndTextsAndCountUnlessShown) {
    FriendBook book;
    book.applyNames("alice*bob*", false);
    book.openConversation("bob");
    // Pieces between underscores alternate between a user and that user's texts, each text closed
    // by a star. The %s%n has to come back unchanged, so a text must not pass through printf-style
    // formatting on its way in.
    const std::string section = "alice_" + base64Encode("hi %s%n") + "*" + base64Encode("x") + "*_bob_" +
                                base64Encode("yo") + "*_" + "dave_" + base64Encode("stranger") + "*_";
    book.applyMessages(section);
    ASSERT_EQ(book.conversation("alice").size(), 2u);
    EXPECT_EQ(book.conversation("alice")[0].text, "hi %s%n");
    EXPECT_EQ(book.conversation("alice")[0].sender, "alice");
    EXPECT_EQ(book.getFriends().at("alice").unreadCount, 2);
    EXPECT_EQ(book.conversation("bob").size(), 1u);
    EXPECT_EQ(book.getFriends().at("bob").unreadCount, 0);
    // A message from somebody who is no friend stays in that conversation, and makes no entry.
    EXPECT_EQ(book.conversation("dave").size(), 1u);
    EXPECT_EQ(book.getFriends().count("dave"), 0u);
    // Bad Base64 shows as ERROR; an empty piece ends the section.
    book.applyMessages("alice_abc*__bob_" + base64Encode("late") + "*_");
    EXPECT_EQ(book.conversation("alice").back().text, "ERROR");
    EXPECT_EQ(book.conversation("bob").size(), 1u);
    book.openConversation("alice");
    EXPECT_EQ(book.getFriends().at("alice").unreadCount, 0);
}

TEST(FriendBookTest, ARemovalWaitsForTheEndOfTheFrame) {
    FriendBook book;
    book.applyNames("alice*bob*", true);
    int drawn = 0;
    for (const auto& entry : book.getFriends()) {
        (void)entry;
        // The loop is still walking the friends, so erasing alice at once could leave it on a
        // destroyed entry. The removal is only noted, and noting it twice, as here, does no harm.
        book.removeAfterFrame("alice");
        ++drawn;
    }
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(book.getFriends().count("alice"), 1u);
    book.endFrame();
    EXPECT_EQ(book.getFriends().count("alice"), 0u);
    // The next poll brings it back while the service still lists it.
    book.applyNames("alice*", true);
    EXPECT_EQ(book.getFriends().count("alice"), 1u);
}

TEST(GroupBookTest, PartiesAndCustomGamesWithTheirFlags) {
    struct Case {
        const char* name;
        std::string party;
        std::string custom;
        bool joinedParty;
        bool joinedCustom;
    };
    // A party entry is owner, member and accepted flag; a custom game entry adds the team. Joined
    // means accepted in somebody else's group, so owning one does not count. "alice_me_1_" is
    // complete for a party but one field short for a custom game, and is ignored there.
    const std::vector<Case> cases = {
        {"accepted in alice's party", "alice_me_1_*", "", true, false},
        {"invited to alice's party", "alice_me_0_*", "", false, false},
        {"own party", "me_bob_1_*", "", false, false},
        {"accepted in alice's custom game", "", "alice_alice_1_1_*alice_me_1_2_*", false, true},
        {"invited to alice's custom game", "", "alice_me_0_2_*", false, false},
        {"nothing", "", "", false, false},
        {"an entry with a field missing", "alice_me_*", "alice_me_1_*", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupBook book;
        book.rebuild("zed_me_1_*", "", "me");  // a group from an earlier poll
        book.rebuild(c.party, c.custom, "me");
        EXPECT_EQ(book.isJoinedParty(), c.joinedParty);
        EXPECT_EQ(book.isJoinedCustom(), c.joinedCustom);
        EXPECT_EQ(book.getGroups().count({"zed", "DUO"}), 0u);
    }
    GroupBook book;
    book.rebuild("alice_me_1_*", "me_me_1_1_*me_bob_1_2_*me_carol_0_0_*", "me");
    // The party text names only me, yet two members come out: the owner alice is put first and
    // counts as accepted. An owner who is listed, as in the custom game, is not added twice.
    const auto& party = book.getGroups().at({"alice", "DUO"});
    ASSERT_EQ(party.size(), 2u);
    EXPECT_EQ(party[0].name, "alice");
    EXPECT_TRUE(party[0].accepted);
    EXPECT_EQ(party[1].name, "me");
    const auto& custom = book.getGroups().at({"me", "CUSTOM"});
    ASSERT_EQ(custom.size(), 3u);
    EXPECT_TRUE(custom[0].redTeam);
    EXPECT_TRUE(custom[1].blueTeam);
    EXPECT_FALSE(custom[2].accepted);
    EXPECT_FALSE(custom[2].blueTeam || custom[2].redTeam);
}

TEST(GroupBookTest, HeaderAndTeamButtons) {
    using Buttons = std::vector<GroupButton>;
    const GroupMember alice{"alice", true};
    const GroupMember me{"me", true};
    const GroupMember meInvited{"me", false};
    const GroupMember bob{"bob", true};
    struct Case {
        const char* name;
        std::string source;
        std::string kind;
        std::vector<GroupMember> members;
        Buttons buttons;
    };
    // A button holds its label, the user it is aimed at and an action number. Disbanding a party
    // aims at the other member, bob, while disbanding a custom game aims at the owner.
    const std::vector<Case> cases = {
        {"member of alice's party", "alice", "DUO", {alice, me}, {{"LEAVE", "alice", 1}}},
        {"invited to alice's party", "alice", "DUO", {alice, meInvited}, {{"JOIN", "alice", 0}, {"LEAVE", "alice", 1}}},
        {"own party", "me", "DUO", {me, bob}, {{"DISBAND", "bob", 1}}},
        {"own custom game", "me", "CUSTOM", {me, bob}, {{"DISBAND", "me", 1}}},
        {"member of alice's custom game", "alice", "CUSTOM", {alice, me}, {{"LEAVE", "alice", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GroupBook::headerButtons(c.source, c.kind, c.members, "me"), c.buttons);
    }
    // These numbers are not the team numbers of the section text: red is 1 there, but the RED
    // button carries 3. A member without a team gets an empty label.
    EXPECT_EQ(GroupBook::teamButton(GroupMember{"bob", true, true, false}), (GroupButton{"RED", "bob", 3}));
    EXPECT_EQ(GroupBook::teamButton(GroupMember{"bob", true, false, true}), (GroupButton{"BLUE", "bob", 2}));
    EXPECT_TRUE(GroupBook::teamButton(GroupMember{"bob", true}).label.empty());
}

}  // namespace
