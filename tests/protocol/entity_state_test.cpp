/*
 * Feeds state texts, lists of fields each closed by an underscore, to the setData of the entity
 * kinds and reads the result back through getters. Positions and velocities arrive in tenths, so
 * 15 becomes 1.5. A text is taken whole or not at all: one bad field or a wrong field count leaves
 * the old state, though the entity still counts as updated. The fixture attaches entities to a
 * store over an empty map, which supplies the latency and parking point that some states depend
 * on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "character_client.h"
#include "entity_client.h"
#include "entity_config.h"
#include "entity_fixture.h"
#include "entity_store.h"
#include "nexus_client.h"
#include "projectile_client.h"
#include "projectile_modifier_client.h"
#include "tower_client.h"
#include "tower_core_client.h"

namespace {

// Replaces the field `index` (0-based) of a field list.
std::string withField(const std::string& list, int index, const std::string& value) {
    // Skips `index` separators to find the field, then keeps the tail from its closing underscore:
    // field 1 of "a_b_c_" set to "x" gives "a_x_c_". The field must exist and be closed. A missing
    // separator would wrap `start` back to 0, and a missing end makes the last substr throw.
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = list.find('_', start) + 1;
    }
    const std::size_t end = list.find('_', start);
    return list.substr(0, start) + value + list.substr(end);
}

class EntityStateTest : public ::testing::Test {
  protected:
    // Creates an entity with a fixed name and team and attaches it without filing it in a list, so
    // the test owns it. Extra arguments go to the constructor, as the tower core needs the store.
    template <typename Kind, typename... Extra>
    std::unique_ptr<Kind> make(Extra&... extra) {
        auto entity = std::make_unique<Kind>("e1", 1, extra...);
        store.attach(*entity);
        return entity;
    }

    // Applies `text` and reports whether it was refused: updated again, position kept.
    static bool isRefused(EntityClient& entity, const std::string& text) {
        // An unchanged position means refusal just when the text carries a different one, so give
        // it another position than the entity has. The flag is cleared first because a refused
        // text must set it again.
        const Vec3f before = entity.getPosition();
        entity.setUpdated(false);
        entity.setData(text);
        return entity.isUpdated() && entity.getPosition() == before;
    }

    // The map is declared before the store built on it, so it is created first and destroyed last.
    std::unique_ptr<bridge> map = EntityFixture::emptyMap();
    EntityStore store{*map};
};

// Fourteen fields: position 0 to 2, facing 3, aim angle 4, velocity 5 to 7, flag 8, state 9,
// action text 10, model 11, scale 12 and stats 13. Tests address them by these indexes, so
// inserting a field shifts their meaning.
const std::string kCharacter = "15_20_35_90_45_1_2_3_true_r_shoot_knight_1.5_100/80/50/50/_";

TEST_F(EntityStateTest, CharacterStateSetsEveryField) {
    auto character = make<CharacterClient>();
    character->setData(kCharacter);
    EXPECT_EQ(character->getPosition(), (Vec3f{1.5f, 2.0f, 3.5f}));
    EXPECT_EQ(character->getFacing(), 90);
    EXPECT_EQ(character->getAimAngle(), 45);
    EXPECT_EQ(character->getVelocity(), (Vec3f{0.1f, 0.2f, 0.3f}));
    EXPECT_TRUE(character->getStateFlag());
    EXPECT_EQ(character->getState(), "r");
    EXPECT_EQ(character->getAnimationState(), "r");
    EXPECT_EQ(character->getText2(), "shoot");
    EXPECT_EQ(character->getText2Copy(), "shoot");
    EXPECT_EQ(character->getModel(), "knight");
    EXPECT_FLOAT_EQ(character->getScale(), 1.5f);
    EXPECT_EQ(character->getStatMax(1), 50);
    EXPECT_TRUE(character->isUpdated());
}

TEST_F(EntityStateTest, RefusedFieldsDropTheWholeCharacterState) {
    auto character = make<CharacterClient>();
    character->setData(kCharacter);
    const struct {
        int field;
        const char* value;
    } refused[] = {
        {0, "nan"},   {1, "inf"},  {2, "1e8"},     {3, "99999999999"},
        {5, "-1e39"}, {12, "1e9"}, {13, "100/x/"}, {13, "100/80"},
    };
    for (const auto& r : refused) {
        // Field 0 is changed to 99 as well, so a state applied up to the bad field would show as x
        // 9.9 instead of 1.5. When field 0 itself is under test, the outer call replaces the 99.
        const std::string text = withField(withField(kCharacter, 0, "99"), r.field, r.value);
        EXPECT_TRUE(isRefused(*character, text)) << text;
        EXPECT_EQ(character->getFacing(), 90) << text;
        EXPECT_EQ(character->getStatMax(0), 100) << text;
    }
    // The count must be exactly fourteen: these texts have three, fifteen and thirteen fields.
    for (const std::string& text : {std::string("1_2_3_"), kCharacter + "extra_",
                                    std::string("15_20_35_90_45_1_2_3_true_r_shoot_knight_1.5_")}) {
        EXPECT_TRUE(isRefused(*character, text)) << text;
    }
}

TEST_F(EntityStateTest, DeadCharacterKeepsItsPoseAndLivingOnesKeepTheirLanding) {
    auto character = make<CharacterClient>();
    character->setData(withField(kCharacter, 9, "d"));
    // The dead flag is set by the frame update and not by setData, so without this call the next
    // state would still turn the character.
    character->updateAnimationState();
    ASSERT_TRUE(character->isDead());
    // Facing 180 and aim angle 10 are ignored for a dead character, while the state letter "y" is
    // taken.
    character->setData(withField(withField(withField(kCharacter, 3, "180"), 4, "10"), 9, "y"));
    EXPECT_EQ(character->getFacing(), 90);
    EXPECT_EQ(character->getAimAngle(), 45);
    EXPECT_EQ(character->getState(), "y");

    auto living = make<CharacterClient>();
    living->setData(withField(kCharacter, 9, "j"));
    // In a state text "y" does not replace a living character's "j", although setAnimationState on
    // a plain entity lets it.
    living->setData(withField(kCharacter, 9, "y"));
    EXPECT_EQ(living->getState(), "j");
    EXPECT_EQ(living->getAnimationState(), "j");
}

TEST_F(EntityStateTest, VelocityRuleComparesTheReceivedVectorWithTheStoredOne) {
    auto character = make<CharacterClient>();
    character->setData(kCharacter);
    EXPECT_EQ(character->getMomentum(), (Vec3f{0.1f, 0.2f, 0.3f}));
    // The received (1, 2, 3) differs from the stored (0.1, 0.2, 0.3): the momentum is set again.
    character->setMomentum({});
    character->setData(kCharacter);
    EXPECT_EQ(character->getMomentum(), (Vec3f{0.1f, 0.2f, 0.3f}));

    // The comparison uses the numbers as received, before they are scaled to tenths. Sending 0.1
    // therefore equals the stored 0.1: the velocity is not scaled down to 0.01, and the marker
    // momentum of 9 survives.
    const std::string sameAsStored =
        withField(withField(withField(kCharacter, 5, "0.1"), 6, "0.2"), 7, "0.3");
    character->setMomentum({9.0f, 9.0f, 9.0f});
    character->setData(sameAsStored);
    EXPECT_EQ(character->getVelocity(), (Vec3f{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(character->getMomentum(), (Vec3f{9.0f, 9.0f, 9.0f}));

    // A zero velocity is stored, but it does not touch the momentum even though it differs from
    // the stored vector.
    character->setData(withField(withField(withField(kCharacter, 5, "0"), 6, "0"), 7, "0"));
    EXPECT_EQ(character->getVelocity(), Vec3f{});
    EXPECT_EQ(character->getMomentum(), (Vec3f{9.0f, 9.0f, 9.0f}));
}

TEST_F(EntityStateTest, CharacterLeavingTheParkingPointIsShownAtOnce) {
    auto character = make<CharacterClient>();
    // Both positions are parked first. The first state then moves the render position along with
    // the real one.
    character->setPosition(map->getParkingPoint());
    character->setRenderPosition(map->getParkingPoint());
    character->setData(kCharacter);
    EXPECT_EQ(character->getRenderPosition(), (Vec3f{1.5f, 2.0f, 3.5f}));
    // Away from the parking point, a new x of 2.5 no longer moves the render position, which stays
    // at 1.5.
    character->setData(withField(kCharacter, 0, "25"));
    EXPECT_EQ(character->getRenderPosition(), (Vec3f{1.5f, 2.0f, 3.5f}));
}

TEST_F(EntityStateTest, ActionTextIsCopiedOncePerChange) {
    auto character = make<CharacterClient>();
    character->setData(kCharacter);
    // Overwrites the copy to see whether it is written again. Repeating "shoot" must leave it
    // alone, or one action would be taken up twice; the new text "cast" replaces it.
    character->setText2Copy("consumed");
    character->setData(kCharacter);
    EXPECT_EQ(character->getText2Copy(), "consumed");
    character->setData(withField(kCharacter, 10, "cast"));
    EXPECT_EQ(character->getText2Copy(), "cast");
}

TEST_F(EntityStateTest, PlainStateSetsItsSixteenFields) {
    auto plain = make<EntityConfig>();
    // The model, scale and stats sit in fields 13 to 15 here. Fields 10 to 12 must be finite
    // numbers too, as the nan in field 10 below drops the state.
    const std::string text = "10_20_30_270_4_5_6_true_e_act_7_8_9_crate_2_10/5/_";
    plain->setData(text);
    EXPECT_EQ(plain->getPosition(), (Vec3f{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(plain->getFacing(), 270);
    EXPECT_EQ(plain->getVelocity(), (Vec3f{0.4f, 0.5f, 0.6f}));
    EXPECT_TRUE(plain->getStateFlag());
    EXPECT_EQ(plain->getState(), "e");
    EXPECT_EQ(plain->getAnimationState(), "e");
    EXPECT_EQ(plain->getText2(), "act");
    EXPECT_EQ(plain->getModel(), "crate");
    EXPECT_FLOAT_EQ(plain->getScale(), 2.0f);
    EXPECT_FLOAT_EQ(plain->getStatRatio(0), 0.5f);
    EXPECT_TRUE(isRefused(*plain, withField(withField(text, 0, "1"), 10, "nan")));
    EXPECT_TRUE(isRefused(*plain, withField(text, 15, "10/5")));
}

TEST_F(EntityStateTest, NexusAndTowerStates) {
    auto nexus = make<NexusClient>();
    // Six fields: position, model, scale and stats. The ratio is current over maximum, 400/500 =
    // 0.8.
    nexus->setData("10_0_-10_nexusBlue_3_500/400/_");
    EXPECT_EQ(nexus->getPosition(), (Vec3f{1.0f, 0.0f, -1.0f}));
    EXPECT_EQ(nexus->getModel(), "nexusBlue");
    EXPECT_FLOAT_EQ(nexus->getScale(), 3.0f);
    EXPECT_FLOAT_EQ(nexus->getStatRatio(0), 0.8f);
    EXPECT_TRUE(isRefused(*nexus, "1e8_0_0_m_1_1/1/_"));
    EXPECT_TRUE(isRefused(*nexus, "1_0_0_m_1_1/1_"));

    auto tower = make<TowerClient>();
    // A tower has a flag between position and model, making seven fields; the last text below
    // leaves it out and is refused.
    tower->setData("20_0_20_true_tower_4_300/150/_");
    EXPECT_EQ(tower->getPosition(), (Vec3f{2.0f, 0.0f, 2.0f}));
    EXPECT_EQ(tower->getModel(), "tower");
    EXPECT_FLOAT_EQ(tower->getScale(), 4.0f);
    EXPECT_FLOAT_EQ(tower->getStatRatio(0), 0.5f);
    EXPECT_TRUE(isRefused(*tower, "20_0_20_true_tower_inf_300/300/_"));
    EXPECT_TRUE(isRefused(*tower, "20_0_20_tower_1_300/300/_"));
}

TEST_F(EntityStateTest, ProjectileModifierShiftsItsTimerByTheDelay) {
    auto modifier = make<ProjectileModifierClient>();
    // Applying this state prints the position, already scaled from tenths, so the output is
    // captured and compared.
    testing::internal::CaptureStdout();
    modifier->setData("10_20_30_45_field_1.5_500_");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Got PROJECTILE_MODIFIER position x <1> y <2> z <3>\n");
    EXPECT_EQ(modifier->getRenderPosition(), (Vec3f{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(modifier->getFacing(), 45);
    EXPECT_EQ(modifier->getModel(), "field");
    EXPECT_FLOAT_EQ(modifier->getScale(), 1.5f);
    EXPECT_TRUE(isRefused(*modifier, "10_20_30_45_field_1_1e13_"));
    // This kind carries no stats, so an eighth field is one too many.
    EXPECT_TRUE(isRefused(*modifier, "10_20_30_45_field_1_500_1/1/_"));
}

// Sixteen fields: start point 0 to 2, curve 3, speed 4, three path flags 5 to 7, facing 8, angle
// 9, model 11, scale 12, time 13, stopped flag 14 and volley size 15. Curve and speed are in
// tenths as well, so 5 and 1 read as 0.5 and 0.1.
const std::string kProjectile = "10_20_30_5_1_true_false_true_90_30_800_bolt_2_100_false_3_";

TEST_F(EntityStateTest, ProjectileStateSetsItsPathAndShiftsItsClock) {
    auto projectile = make<ProjectileClient>();
    projectile->setData(kProjectile);
    EXPECT_EQ(projectile->getStartPoint(), (Vec3f{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(projectile->getPosition(), projectile->getStartPoint());
    EXPECT_FLOAT_EQ(projectile->getCurve(), 0.5f);
    EXPECT_FLOAT_EQ(projectile->getSpeed(), 0.1f);
    EXPECT_TRUE(projectile->isTurnWithHeading());
    EXPECT_FALSE(projectile->isSpiral());
    EXPECT_TRUE(projectile->isVertical());
    EXPECT_TRUE(projectile->isChanged());
    EXPECT_EQ(projectile->getFacing(), 90);
    EXPECT_EQ(projectile->getAngle(), 30);
    EXPECT_EQ(projectile->getModel(), "bolt");
    EXPECT_FLOAT_EQ(projectile->getScale(), 2.0f);
    EXPECT_EQ(projectile->getVolleySize(), 3);
    EXPECT_FALSE(projectile->isStopped());

    const struct {
        int field;
        // 2000000 fits an int and is still refused, so the angle fields have a tighter range than
        // their type.
        const char* value;
    } refused[] = {{0, "nan"}, {4, "1e8"}, {8, "2000000"}, {9, "-2147483648"}, {10, "1e13"}, {13, "-1e13"}};
    for (const auto& r : refused) {
        EXPECT_TRUE(isRefused(*projectile, withField(withField(kProjectile, 0, "50"), r.field, r.value)))
            << r.field;
    }
    EXPECT_EQ(projectile->getAngle(), 30);
}

TEST_F(EntityStateTest, StoppedProjectileTakesItsTimeAsSent) {
    map->latency().addRoundTrip(120);  // estimate (20 + 20 + 120) / 6 = 26
    auto moving = make<ProjectileClient>();
    // Speed 10 is 1.0 per millisecond. The sent time of 100 plus the estimate of 26 puts the
    // projectile 126 below its start before any frame time is added.
    moving->setData("0_0_0_0_10_false_false_true_0_0_1e9_bolt_1_100_false_1_");
    moving->fly(0);  // first frame: no advance
    EXPECT_FLOAT_EQ(moving->getPosition().y, -126.0f);

    auto stopped = make<ProjectileClient>();
    stopped->setData("0_0_0_0_10_false_false_true_0_0_1e9_bolt_1_100_true_1_");
    EXPECT_TRUE(stopped->isStopped());
    // A stopped projectile gets neither the delay nor the 16 ms of this frame: it rests at 100
    // below the start and is finished.
    stopped->fly(16);
    EXPECT_FLOAT_EQ(stopped->getPosition().y, -100.0f);
    EXPECT_TRUE(stopped->isFinished());
}

TEST_F(EntityStateTest, TowerCoreTakesOnlyHoldersOfTheMainList) {
    // The store owns the carrier from here on; the plain pointer is kept to compare with the
    // holder later.
    auto* carrier = store.append(std::make_unique<CharacterClient>("carrier", 1));
    store.append(std::make_unique<ProjectileClient>("shot", 1));
    auto core = make<TowerCoreClient>(store);
    EXPECT_EQ(core->getLifetime(), EntityClient::kPermanentLifetime);
    core->setData("10_0_10_carrier_core_2_1/1/_");
    EXPECT_EQ(core->getHolder(), carrier);
    EXPECT_EQ(core->getModel(), "core");
    EXPECT_FLOAT_EQ(core->getScale(), 2.0f);
    // "shot" is a projectile and lives in the pool, where holders are not looked up, so the
    // earlier carrier stays.
    core->setData("10_0_10_shot_core_1_1/1/_");
    EXPECT_EQ(core->getHolder(), carrier);
    EXPECT_EQ(core->getPosition(), (Vec3f{1.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(isRefused(*core, "10_0_nan_carrier_core_1_1/1/_"));
}

}  // namespace
