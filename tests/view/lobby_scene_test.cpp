/*
 * Checks the lobby scene's state and nodes after hand-driven frames, without looking at a picture.
 * The fixture tests set cards, skins or a booster, run frames, then read nodes, angles and card
 * numbers back; the plain tests call functions that need no engine. Card nodes are filled by a
 * lobby frame rather than by the setter, so the frame between a change and its check matters.
 * Flights advance by the milliseconds passed in, while the ring's turn follows a clock whose start
 * the tests move back. Standard output is captured around many calls, which keeps the scene's
 * prints out of the test log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/game.h"
#include "engine/object.h"
#include "engine/object_mesh_skinned.h"
#include "engine/object_text.h"
#include "lobby_fixture.h"

namespace {

using ::testing::ElementsAreArray;

std::vector<std::string> numbersOf(const std::vector<Card>& cards) {
    std::vector<std::string> numbers;
    for (const Card& card : cards) {
        numbers.push_back(card.number);
    }
    return numbers;
}

engine::NodePtr cardChild(const engine::NodeReferencePtr& card, const std::string& name) {
    const engine::NodePtr& content = card->getReference();
    const int index = content->findChild(name);
    return index >= 0 ? content->getChild(index) : engine::NodePtr();
}

std::string cardText(const engine::NodeReferencePtr& card, const std::string& name) {
    const engine::ObjectTextPtr text = engine::ObjectText::cast(cardChild(card, name));
    // The marker names the child, so a failed comparison says which one was absent or not a text.
    return text ? text->getText() : "<no text child " + name + ">";
}

std::string cardMaterial(const engine::NodeReferencePtr& card, const std::string& name) {
    const engine::ObjectPtr object = engine::Object::cast(cardChild(card, name));
    if (!object || !object->getMaterial(0)) {
        return "<none>";
    }
    // The material's file name, without the folder it was looked up in.
    const std::string& path = object->getMaterial(0)->getName();
    // Without a slash, npos + 1 wraps round to 0 and the whole name is kept.
    return path.substr(path.find_last_of('/') + 1);
}

Vec3f positionOf(const engine::NodePtr& node) {
    const engine::vec3 p = node->getWorldPosition();
    return {p.x, p.y, p.z};
}

TEST(LobbyCards, SkillRecordsAndCardsCarryTheirIdNumberAndKeys) {
    // Fields are padded to two digits, so 5 becomes 05 and 2 becomes 02.
    EXPECT_EQ(LobbyScene::makeSkillRecord(15, 5, 4, 2).id, "15_05_04_02_");
    EXPECT_EQ(LobbyScene::makeSkillRecord(2, 0, 4, 1).id, "02_00_04_01_");
    const CardVocabulary words;
    // The second field, 5, picks the colour and the effect text, and the third, 3, picks the path.
    // The number is the four fields at two digits each, with no separators.
    const Card card = Card::make(255, {2, 5, 3, 1, {}}, {1, 2, 3}, words);
    EXPECT_EQ(card.mark, std::string(1, static_cast<char>(255)));
    EXPECT_EQ(card.number, "02050301");
    EXPECT_EQ(card.title, "3x Dynamic Curved Purple Shot M");
    EXPECT_EQ(card.type, "[Skill]");
    EXPECT_EQ(card.effectText, words.getEffectText(5));
    EXPECT_EQ(card.code, "KLO-EN001");
    EXPECT_FALSE(card.smallPrint.empty());
    EXPECT_EQ(card.backgroundKey, "kivel_card_bg_purple");
    EXPECT_EQ(card.typeBackgroundKey, "kivel_card_type_bg_purple");
    EXPECT_EQ(card.pathBackgroundKey, "kivel_card_path_bg_dynamic_curved");
}

TEST_F(LobbyTest, BoosterTextsGiveTheCardsTheyListAndKeepWhatASmallerBoosterLeaves) {
    // An entry is a mark and four fields, each followed by an underscore, and is closed by a star.
    // An empty entry stops the reading, whereas a malformed one is skipped and reading goes on: in
    // the sixth case only the last of eight entries survives. The last case shows the highest
    // values the fields accept, 15, 5, 4 and 2; one more in a field, or a negative number, drops
    // the entry.
    const struct {
        const char* name;
        std::string first;
        std::string second;
        std::vector<std::string> numbers;
    } cases[] = {
        {"two cards", "1_2_0_4_1_*9_0_3_0_0_*", "", {"02000401", "00030000"}},
        {"a smaller second booster", "1_2_0_4_1_*9_0_3_0_0_*", "3_1_1_1_1_*", {"01010101", "00030000"}},
        {"an empty entry ends the list", "1_2_0_4_1_**9_0_3_0_0_*", "", {"02000401"}},
        {"a tail without its star is no card", "1_2_0_4_1_*9_0_3_0_0_", "", {"02000401"}},
        {"an empty text", "", "", {}},
        {"wrong field counts and words are dropped",
         "1_2_0_4_*x_1_1_1_1_*1_2x_0_4_1_*1_ 2_0_4_1_*1_+2_0_4_1_*1_2_0_4_1_7_*1_2_0_4_1*9_0_3_0_0_*",
         "",
         {"00030000"}},
        {"values out of range are dropped",
         "1_16_0_0_0_*1_0_6_0_0_*1_0_0_5_0_*1_0_0_0_3_*1_-1_0_0_0_*1_15_5_4_2_*",
         "",
         {"15050402"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh lobby, because cards of an earlier booster stay in the places a
        // shorter one does not reach.
        LobbyScene lobby(assets, words, skins, characters, starsParent, carouselParent, camera);
        testing::internal::CaptureStdout();
        lobby.setCards(c.first);
        if (!c.second.empty()) {
            lobby.setCards(c.second);
        }
        testing::internal::GetCapturedStdout();
        EXPECT_THAT(numbersOf(lobby.getCards()), ElementsAreArray(c.numbers));
        // Card i is the i-th entry kept, wherever the dropped ones stood.
        for (std::size_t i = 0; i < lobby.getCards().size(); ++i) {
            const Vec3f& position = lobby.getCards()[i].position;
            // Places 0, 1 and 2 are at x -6.75, 0 and 6.75.
            EXPECT_FLOAT_EQ(position.x, 6.75f * (static_cast<float>(i) - 1.0f));
            EXPECT_FLOAT_EQ(position.y, 10.5f);
            EXPECT_FLOAT_EQ(position.z, -4.3f);
            // Booster cards leave the record's id empty, unlike records from makeSkillRecord.
            EXPECT_TRUE(lobby.getCards()[i].record.id.empty());
        }
    }
}

TEST_F(LobbyTest, BoosterCardsCarryTheirMarkTitleAndRecordAndThePrintsEscapeTheText) {
    testing::internal::CaptureStdout();
    // The tail after the last star is a terminal's clear-screen sequence. It makes no card, and
    // its escape byte must not reach the output raw.
    scene->setCards("1_2_0_4_1_*9_0_3_0_0_*\x1b[2J");
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(scene->getCards().size(), 2u);
    const Card& first = scene->getCards()[0];
    EXPECT_EQ(first.mark, "\x01");
    EXPECT_EQ(first.title, "3x Spiral Red Shot M");
    EXPECT_EQ(first.record, (SkillRecord{2, 0, 4, 1, {}}));
    EXPECT_EQ(scene->getCards()[1].mark, "\x09");
    EXPECT_NE(printed.find("added card <02000401>\n"), std::string::npos);
    EXPECT_NE(printed.find("added card <00030000>\n"), std::string::npos);
    EXPECT_EQ(printed.find('\x1b'), std::string::npos) << printed;
}

TEST_F(LobbyTest, HandNodesAreFilledFromTheirCardsAndOnlyAgainWhenTheCardChanges) {
    scene->openBooster("1_2_0_4_1_*9_3_3_0_0_*");
    frames(1, 16);
    const auto& hand = scene->getHandNodes();
    ASSERT_EQ(hand.size(), 2u);
    const engine::NodeReferencePtr first = hand[0].second;
    EXPECT_EQ(hand[0].first, "02000401");
    EXPECT_EQ(cardText(first, "kivel_card_title"), "3x Spiral Red Shot M");
    EXPECT_EQ(cardText(first, "kivel_card_type"), "[Skill]");
    EXPECT_EQ(cardText(first, "kivel_card_text"), words.getEffectText(0));
    EXPECT_EQ(cardText(first, "kivel_card_code"), "02000401");
    EXPECT_EQ(cardText(first, "kivel_card_edition"), "KLO-EN001");
    EXPECT_EQ(cardText(first, "kivel_card_copyright"), scene->getCards()[0].smallPrint);
    EXPECT_EQ(cardMaterial(first, "kivel_card_image"), "kivel_card_bg_red.mat");
    EXPECT_EQ(cardMaterial(first, "kivel_card_type_image"), "kivel_card_type_bg_red.mat");
    EXPECT_EQ(cardMaterial(first, "kivel_card_path_image"), "kivel_card_path_bg_spiral.mat");
    EXPECT_EQ(cardMaterial(hand[1].second, "kivel_card_image"), "kivel_card_bg_blue.mat");
    // Two cards must not share one content node, or filling the second would overwrite the texts
    // of the first.
    EXPECT_FALSE(first->getReference() == hand[1].second->getReference());

    // The same card on later frames is not filled again.
    engine::ObjectText::cast(cardChild(first, "kivel_card_title"))->setText("scribbled");
    frames(3, 16);
    EXPECT_EQ(cardText(first, "kivel_card_title"), "scribbled");

    // A new booster prepares every node again, with the cards it now shows.
    scene->openBooster("1_1_1_1_1_*");
    frames(1, 16);
    EXPECT_EQ(scene->getHandNodes()[0].second, first);
    EXPECT_EQ(cardText(first, "kivel_card_title"), words.getCardTitle(1, 1, 1, 1));
    // The new booster lists one card, so place 1 still holds 9_3_3_0_0.
    EXPECT_EQ(cardText(hand[1].second, "kivel_card_code"), "03030000");
}

TEST_F(LobbyTest, TheSelectedCardIsMadeFilledRefilledAndDeleted) {
    frames(1, 16);
    EXPECT_FALSE(scene->getCurrentCardNode());
    // The skill can be read straight after selecting; the node is read after a lobby frame.
    scene->setCurrentCard(2, 0, 4, 1);
    EXPECT_EQ(scene->getCurrentCardSkill().id, "02_00_04_01_");
    frames(1, 16);
    const engine::NodeReferencePtr node = scene->getCurrentCardNode();
    ASSERT_TRUE(node.isValid());
    EXPECT_EQ(positionOf(node), (Vec3f{0.0f, 10.5f, -3.85f}));
    EXPECT_FLOAT_EQ(node->getScale().x, 0.7695f);
    EXPECT_EQ(cardText(node, "kivel_card_code"), "02000401");
    EXPECT_EQ(scene->getCurrentCard().mark, std::string(1, static_cast<char>(255)));

    scene->setCurrentCard(0, 4, 2, 0);
    frames(1, 16);
    // Another selection refills the same node, so handles to it stay valid.
    EXPECT_EQ(scene->getCurrentCardNode(), node);
    EXPECT_EQ(cardText(node, "kivel_card_code"), "00040200");
    EXPECT_EQ(cardMaterial(node, "kivel_card_image"), "kivel_card_bg_green.mat");

    scene->hideCurrentCard();
    frames(1, 16);
    EXPECT_FALSE(scene->getCurrentCardNode());
    // The scene has already dropped the node; the engine step lets the deletion finish, and the
    // local handle shows the result.
    engine::testing::stepFrame();
    EXPECT_TRUE(node.isDeleted());

    // This is the same card as before the hiding: the scene must not take it for unchanged and
    // leave the node out.
    scene->setCurrentCard(0, 4, 2, 0);
    frames(1, 16);
    ASSERT_TRUE(scene->getCurrentCardNode().isValid());
    EXPECT_EQ(cardText(scene->getCurrentCardNode(), "kivel_card_code"), "00040200");
}

TEST_F(LobbyTest, TheBoosterSpinsInAndLandsExactlyFacingTheCamera) {
    // Opened before the first lobby frame made the node.
    scene->setCurrentCard(1, 1, 1, 1);
    scene->openBooster("1_2_0_4_1_*");
    const engine::NodeReferencePtr booster = scene->getBoosterNode();
    ASSERT_TRUE(booster.isValid());
    EXPECT_TRUE(booster->isEnabled());
    EXPECT_EQ(positionOf(booster), (Vec3f{0.0f, 50.0f, -5.65f}));
    EXPECT_FLOAT_EQ(booster->getScale().x, 1.35f);
    EXPECT_TRUE(scene->isCardRevealOpen());

    testing::internal::CaptureStdout();
    frames(1, 16);
    EXPECT_NE(scene->getBoosterAngle(), 180.0f);
    EXPECT_LT(positionOf(booster).y, 50.0f);
    int frameCount = 1;
    // The comparison is exact, so the flight has to set the target itself rather than stop close
    // to it. The cap of 1000 frames turns a flight that never lands into a failure instead of an
    // endless loop.
    while (!(positionOf(booster) == Vec3f{0.0f, 10.5f, -5.65f}) && frameCount < 1000) {
        frames(1, 16);
        ++frameCount;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_LT(frameCount, 1000);
    EXPECT_EQ(scene->getBoosterAngle(), 180.0f);
    const engine::quat facing = booster->getWorldRotation();
    const engine::quat expected(engine::vec3(0.0f, 0.0f, 1.0f), -180.0f);
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1; turns of -180 and 180 degrees about z agree as well.
    EXPECT_NEAR(std::abs(facing.x * expected.x + facing.y * expected.y + facing.z * expected.z +
                         facing.w * expected.w),
                1.0f, 1e-5f);
    // Landed: later frames leave it where it is.
    frames(2, 16);
    EXPECT_EQ(positionOf(booster), (Vec3f{0.0f, 10.5f, -5.65f}));

    // One very long frame lands it at once.
    scene->openBooster("1_2_0_4_1_*");
    // Ten seconds pass in one step, which is longer than the way left, so the flight has to stop
    // on the target instead of passing it.
    frames(1, 10000);
    EXPECT_EQ(positionOf(booster), (Vec3f{0.0f, 10.5f, -5.65f}));
    EXPECT_EQ(scene->getBoosterAngle(), 180.0f);
}

TEST(LobbyFlight, AFlightCloserThanItsLastStepArrivesWithoutDividingByNothing) {
    const Vec3f target{0.0f, 10.5f, -5.65f};
    // The start is 0.00005 from the target. The smallest step for 16 ms is 10 * 0.0035 * 16 =
    // 0.56, so it would overshoot and has to end on the target.
    const LobbyScene::Flight near =
        LobbyScene::flightStep({0.00005f, 10.5f, -5.65f}, target, 10.0f, 0.0035f, 16);
    EXPECT_TRUE(near.arrived);
    EXPECT_EQ(near.next, target);
    EXPECT_FALSE(std::isnan(near.speed));

    const LobbyScene::Flight far = LobbyScene::flightStep({0.0f, 50.0f, -5.65f}, target, 10.0f, 0.0035f, 10);
    EXPECT_FALSE(far.arrived);
    // The step is a share of the distance: 39.5 * 0.0035 * 10 = 1.3825, which takes y from 50 to
    // 48.6175.
    EXPECT_NEAR(far.speed, 39.5f * 0.035f, 0.01f);
    EXPECT_NEAR(far.next.y, 50.0f - far.speed, 0.01f);
    // Near the end the step never falls below the slowest speed.
    const LobbyScene::Flight slow = LobbyScene::flightStep({0.0f, 11.5f, -5.65f}, target, 10.0f, 0.0035f, 10);
    // One unit is left, and its share would be 0.035; the distance counts as at least 10, which
    // gives 0.35.
    EXPECT_NEAR(slow.speed, 0.35f, 1e-4f);
}

TEST_F(LobbyTest, TheHandOpensClosesNeverShrinksAndItsCardsFlyToTheirPlaces) {
    // The rows follow the steps below and are read by index: a booster opens the reveal alone,
    // opening the hand adds the hand, and putting it back ends both.
    const struct {
        const char* step;
        bool handShown;
        bool revealOpen;
    } expected[] = {
        {"start", false, false}, {"booster", false, true}, {"open", true, true}, {"back", false, false}};
    testing::internal::CaptureStdout();
    EXPECT_EQ(scene->isCardHandShown(), expected[0].handShown);
    EXPECT_EQ(scene->isCardRevealOpen(), expected[0].revealOpen);
    scene->openBooster("1_2_0_4_1_*9_0_3_0_0_*5_1_2_0_0_*");
    frames(1, 16);
    EXPECT_EQ(scene->isCardHandShown(), expected[1].handShown);
    EXPECT_EQ(scene->isCardRevealOpen(), expected[1].revealOpen);
    for (const auto& [key, node] : scene->getHandNodes()) {
        EXPECT_FALSE(node->isEnabled());
    }
    scene->toggleCardHand();
    // The toggle itself puts the booster away, with no lobby frame between.
    EXPECT_FALSE(scene->getBoosterNode()->isEnabled());
    EXPECT_EQ(scene->isCardHandShown(), expected[2].handShown);
    EXPECT_EQ(scene->isCardRevealOpen(), expected[2].revealOpen);
    // 400 frames of 16 ms are 6.4 seconds, time for the cards to land exactly on their places.
    frames(400, 16);
    ASSERT_EQ(scene->getHandNodes().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(scene->getHandNodes()[i].second->isEnabled());
        EXPECT_EQ(positionOf(scene->getHandNodes()[i].second), scene->getCards()[i].position);
    }
    scene->toggleCardHand();
    frames(1, 16);
    EXPECT_EQ(scene->isCardHandShown(), expected[3].handShown);
    EXPECT_EQ(scene->isCardRevealOpen(), expected[3].revealOpen);
    EXPECT_FALSE(scene->getHandNodes()[0].second->isEnabled());

    // A one-card booster keeps all three nodes and the two older cards.
    scene->openBooster("2_4_4_2_2_*");
    frames(1, 16);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(scene->getHandNodes().size(), 3u);
    EXPECT_THAT(numbersOf(scene->getCards()), ElementsAreArray({"04040202", "00030000", "01020000"}));
}

TEST_F(LobbyTest, TheRingPlacesEachSkinOnceScaledWithPedestalAndLayers) {
    // The scene reads this same list on its frames, so filling it after the scene was built works.
    // The last two names are not taken as models: both are created as none, yet their nodes are
    // found under the given names.
    skins = {{"anime01", "a.png"}, {"anime02", "b.png"}, {"anime../x", "c.png"}, {"hero", "d.png"}};
    testing::internal::CaptureStdout();
    frames(1, 16);
    frames(1, 20);
    testing::internal::GetCapturedStdout();
    EXPECT_THAT(characters.models, ElementsAreArray({"anime01", "anime02", "none", "none"}));
    // A skin gets 256 units of the circumference: 4 * 256 / (2 * pi) = 162.97. The centre lies
    // that far below 18.5 in y, at -144.47, so the front place is at 18.5.
    const float radius = 4.0f * 256.0f / (2.0f * std::numbers::pi_v<float>);
    EXPECT_NEAR(LobbyScene::carouselRadius(4), 162.97f, 0.01f);
    EXPECT_EQ(positionOf(carouselParent), (Vec3f{0.0f, 18.5f - radius, -5.25f}));
    // Local places go round in steps of 90 degrees to the negative side, starting at +x. The
    // ring's own turn of 90 degrees brings the first place to the front.
    const struct {
        const char* name;
        float factor;
        float x, y;
    } ring[] = {{"anime01", 0.75f, radius, 0.0f},
                {"anime02", 0.66f, 0.0f, -radius},
                {"anime../x", 0.7f, -radius, 0.0f},
                {"hero", 0.7f, 0.0f, radius}};
    for (const auto& skin : ring) {
        SCOPED_TRACE(skin.name);
        const engine::NodePtr node = scene->getSkinNode(skin.name);
        ASSERT_TRUE(node.isValid());
        EXPECT_EQ(node->getParent(), carouselParent);
        EXPECT_NEAR(node->getPosition().x, skin.x, 1e-3f);
        EXPECT_NEAR(node->getPosition().y, skin.y, 1e-3f);
        EXPECT_FLOAT_EQ(node->getScale().x, 13.5f * skin.factor);
        // The pedestal: a cylinder child at world scale one.
        const engine::NodePtr pedestal = node->getChild(node->getNumChildren() - 1);
        ASSERT_EQ(pedestal->getType(), engine::Node::OBJECT_MESH_DYNAMIC);
        // The parent is scaled, by 10.125 for anime01, so the pedestal has to carry the inverse
        // scale to come out at one.
        EXPECT_NEAR(pedestal->getWorldScale().x, 1.0f, 1e-5f);
        EXPECT_EQ(engine::Object::cast(pedestal)->getMesh()->getSurfaceName(0), "cylinder_surface");
        // Seven layers on the skinned mesh, layer 0 on.
        const engine::NodeReferencePtr reference = engine::NodeReference::cast(node);
        ASSERT_TRUE(reference && reference->getReference());
        const engine::ObjectMeshSkinnedPtr mesh =
            engine::ObjectMeshSkinned::cast(reference->getReference()->getChild(0));
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getNumLayers(), 7);
        EXPECT_EQ(mesh->getLayerAnimationFilePath(6), characters.clips.paths[6]);
        EXPECT_TRUE(mesh->isLayerEnabled(0));
        EXPECT_FLOAT_EQ(mesh->getLayerWeight(0), 1.0f);
        EXPECT_EQ(characters.animatedMs.size(), 4u);
    }
    // The two frames of 16 and 20 ms add up to 36.
    EXPECT_EQ(characters.animatedMs["skin0"], 36);
    // An end frame of -1 takes the clip's frame count; a set one stays.
    const engine::ObjectMeshSkinnedPtr mesh = engine::ObjectMeshSkinned::cast(
        engine::NodeReference::cast(scene->getSkinNode("hero"))->getReference()->getChild(0));
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->getLayerNumFrames(0), 1);
    EXPECT_EQ(characters.clips.endFrames[0], mesh->getLayerNumFrames(0));
    EXPECT_EQ(characters.clips.endFrames[2], 2);

    // Seen again on later frames, nobody is made twice; a new skin joins.
    skins.push_back({"anime05", "e.png"});
    frames(1, 16);
    EXPECT_EQ(characters.models.size(), 5u);
    EXPECT_FLOAT_EQ(scene->getSkinNode("anime05")->getScale().x, 13.5f * 0.8f);
}

TEST_F(LobbyTest, SelectingASkinTurnsTheRingTheShortWayInHalfASecond) {
    skins = {{"anime01", ""}, {"anime02", ""}, {"anime03", ""}, {"anime04", ""}};
    testing::internal::CaptureStdout();
    frames(1, 16);
    starsParent->setEnabled(false);
    // Selecting a skin also brings the lobby back: the stars' parent, disabled just before, is on
    // again and the lobby camera is the player.
    scene->setSkin("anime01");
    EXPECT_TRUE(starsParent->isEnabled());
    EXPECT_EQ(engine::Game::getPlayer(), camera);
    EXPECT_EQ(scene->getSkinName(), "anime01");
    EXPECT_EQ(scene->getCarouselTargetAngle(), 0.0f);

    // The fourth of four places is at 3 * 90 = 270. From 0 that is 270 forwards or 90 back, and
    // the shorter way gives -90.
    scene->setSkin("anime04");
    EXPECT_EQ(scene->getCarouselTargetAngle(), 270.0f);
    EXPECT_EQ(scene->getCarouselDelta(), -90.0f);
    // The turn runs from 270 + 90 = 360 down to 270 and eases in and out over 500 ms. After 125 ms
    // a quarter of the time has passed, progress is 4 * 0.25 * 0.25 * 0.25 = 0.0625 and the angle
    // is 354.375.
    const struct {
        int msAgo;
        float angle;
    } turn[] = {{0, 360.0f},
                {125, 270.0f + 90.0f * (1.0f - 4.0f * 0.25f * 0.25f * 0.25f)},
                {250, 315.0f},
                {500, 270.0f},
                {900, 270.0f}};
    for (const auto& step : turn) {
        // Moving the start back replaces waiting; the tolerance below covers the time that passes
        // before the angle is worked out.
        scene->setCarouselStart(LobbyScene::Clock::now() - std::chrono::milliseconds(step.msAgo));
        const float starsBefore = scene->getStarsAngle();
        scene->rotateSkinCarousel();
        EXPECT_NEAR(scene->getCarouselAngle(), step.angle, 0.05f) << step.msAgo;
        // The backdrop drifts against a turn to the negative side until the turn is done.
        if (step.msAgo < 500) {
            EXPECT_GT(scene->getStarsAngle(), starsBefore);
        } else {
            EXPECT_EQ(scene->getStarsAngle(), starsBefore);
        }
    }
    const engine::quat ring = carouselParent->getRotation();
    // The ring node is turned 90 degrees further than the carousel angle. Here that makes a full
    // turn, so the fourth skin, at +y within the ring, stands in front.
    const engine::quat expected(engine::vec3(0.0f, 0.0f, 1.0f), 90.0f + 270.0f);
    EXPECT_NEAR(
        std::abs(ring.x * expected.x + ring.y * expected.y + ring.z * expected.z + ring.w * expected.w), 1.0f,
        1e-4f);

    // The same goal again starts nothing; an unknown name sends the ring home.
    const auto before = scene->getCarouselDelta();
    scene->setSkin("anime04");
    EXPECT_EQ(scene->getCarouselDelta(), before);
    EXPECT_NEAR(scene->getCarouselAngle(), 270.0f, 1e-4f);
    scene->setSkin("stranger\n");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(scene->getCarouselTargetAngle(), 0.0f);
    // The name is kept as given, line break included, though no skin has it.
    EXPECT_EQ(scene->getSkinName(), "stranger\n");

    // Half way round counts as the negative way: 90 from 270 is -180.
    scene->setSkin("anime04");
    // One second is past the 500 ms of a turn, so this one is finished and the next starts from
    // 270.
    scene->setCarouselStart(LobbyScene::Clock::now() - std::chrono::seconds(1));
    scene->rotateSkinCarousel();
    scene->setSkin("anime02");
    EXPECT_EQ(scene->getCarouselDelta(), -180.0f);
}

TEST_F(LobbyTest, AMatchHidesEveryLobbyNodeAndTheLobbyBringsThemBackAsTheyWere) {
    skins = {{"anime01", ""}};
    testing::internal::CaptureStdout();
    scene->openBooster("1_2_0_4_1_*9_0_3_0_0_*");
    scene->setCurrentCard(1, 1, 1, 1);
    // These frames make the remaining nodes, so that hide has all of them to switch off.
    frames(2, 16);
    scene->hide();
    for (const engine::NodePtr& node :
         {engine::NodePtr(starsParent), engine::NodePtr(carouselParent),
          engine::NodePtr(scene->getBoosterNode()), engine::NodePtr(scene->getCurrentCardNode()),
          engine::NodePtr(scene->getHandNodes()[0].second)}) {
        EXPECT_FALSE(node->isEnabled());
    }
    scene->setSkin("anime01");
    frames(1, 16);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(carouselParent->isEnabled());
    EXPECT_TRUE(scene->getBoosterNode()->isEnabled());
    EXPECT_TRUE(scene->getCurrentCardNode()->isEnabled());
    // Nodes come back by the lobby's state, not simply all on: the hand was never opened, so its
    // card stays off.
    EXPECT_FALSE(scene->getHandNodes()[0].second->isEnabled());

    // An opened hand comes back open, the put-away booster stays away.
    scene->toggleCardHand();
    frames(1, 16);
    scene->hide();
    // No skin is selected this time; a lobby frame alone brings the nodes back.
    frames(1, 16);
    EXPECT_FALSE(scene->getBoosterNode()->isEnabled());
    EXPECT_TRUE(scene->getHandNodes()[1].second->isEnabled());
}

}  // namespace
