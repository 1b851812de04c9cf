/*
 * Feeds server datagrams to the game, runs frames, and checks the engine nodes that the scene
 * keeps for the game's entities. The tests follow a node's life: its file is picked from the model
 * name, it is placed and turned each frame, and it is kept, replaced or deleted as its entity
 * respawns or leaves. Around that they check what hangs on the entities: shields, sounds, the aim
 * canvas, the listener, the camera target and the markers. Some effects show a frame after their
 * cause, so the number of frames run matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "engine/game.h"
#include "engine/node_reference.h"
#include "engine/object.h"
#include "engine/object_particles.h"
#include "engine/player_spectator.h"
#include "entity_config.h"
#include "entity_type.h"
#include "scene_fixture.h"

namespace {

using ::testing::HasSubstr;

// Yaw of a node as the scene turns it: degrees clockwise seen from above.
float yawOf(const engine::NodePtr& node) {
    // The axis points down because the engine's z points up, which makes clockwise turns positive.
    // Angles come back between -180 and 180.
    return node->getWorldRotation().getAngle(engine::vec3(0.0f, 0.0f, -1.0f));
}

class EntitySceneTest : public SceneWorldTest {
  protected:
    engine::NodePtr nodeOf(const std::string& name) { return world->entities.findEntityNode(name); }
    // A finished entity goes once a millisecond has passed since its last update.
    static void letFinishedEntitiesGo() { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
    Vec3f renderOf(const std::string& name) { return world->game.findEntity(name)->getRenderPosition(); }
    // Frames of `ms` each, with the datagram sent before every one of them.
    void frames(int count, int ms, const std::string& datagram) {
        for (int i = 0; i < count; ++i) {
            world->game.serverInput(datagram);
            // Entities deleted by the datagram must be old enough to go in the frame that follows,
            // so the wait stands between the two.
            letFinishedEntitiesGo();
            world->frame(ms);
        }
    }
};

// A model name as the server sends it, the node file it must lead to, and whether the scene
// reports it as unknown.
struct ModelCase {
    const char* model;
    const char* file;
    bool notFound;
};

TEST_F(EntitySceneTest, ModelPicksTheNodeFileAndOnlySkinNamesBecomeFileNames) {
    // "none" is a known model and gives none.node without a message, while an unknown name falls
    // back to the same file with one. "anime" counts as a skin only with a proper ending: a bare
    // "anime" or one followed by a path never becomes a file name.
    const ModelCase cases[] = {
        {"particlesRed", "particles_red_27.node", false},
        {"particlesBlackHit", "black.node", false},
        {"particlesBlueScore", "turret_blue_flash_0.node", false},
        {"turretBlueCore", "turret_blue_core_7.node", false},
        {"deflect", "deflectParticles_0.node", false},
        {"none", "none.node", false},
        {"anime01", "anime01.node", false},
        {"anime", "none.node", true},
        {"anime../../etc", "none.node", true},
        {"zzz", "none.node", true},
    };
    for (const ModelCase& entry : cases) {
        SCOPED_TRACE(entry.model);
        EntityConfig entity("e1", 1);
        entity.setModel(entry.model);
        entity.setScale(2.0f);
        // Only the creation is captured, so the text looked at below comes from this one model.
        testing::internal::CaptureStdout();
        const engine::NodePtr node = world->entities.createEntityNode(entity);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(engine::NodeReference::cast(node));
        EXPECT_EQ(engine::NodeReference::cast(node)->getNodePath(), entry.file);
        EXPECT_EQ(node->getName(), "e1");
        EXPECT_EQ(node->getWorldScale(), engine::vec3(2.0f));
        const std::string message = std::string("NODE REFERENCE for model <") + entry.model + "> NOT FOUND\n";
        EXPECT_EQ(printed.find(message) != std::string::npos, entry.notFound) << printed;
        EXPECT_EQ(world->animator.findRecord("e1") != nullptr, std::string(entry.model) == "anime01");
        // The next case uses the name "e1" again and would otherwise find this one's record.
        world->animator.eraseRecord("e1");
    }
}

TEST_F(EntitySceneTest, PrintedModelNamesCannotDriveTheTerminalAndScalesStayShowable) {
    EntityConfig entity("e1", 1);
    // The name holds a real escape byte, which a terminal would obey. It must be printed as the
    // four visible characters \x1b instead.
    entity.setModel("bad\x1b[2Jname");
    testing::internal::CaptureStdout();
    world->entities.createEntityNode(entity);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("<bad\\x1b[2Jname>"));

    const float inf = std::numeric_limits<float>::infinity();
    // Each pair is the scale received and the scale shown. Values are held between 0.01 and 100,
    // infinities included, and a value that is not a number becomes 1.
    const std::pair<float, float> scales[] = {{0.5f, 0.5f}, {0.0f, 0.01f}, {1e9f, 100.0f},
                                              {-inf, 0.01f}, {inf, 100.0f}, {std::nanf(""), 1.0f}};
    entity.setModel("none");
    for (const auto& [received, shown] : scales) {
        entity.setScale(received);
        EXPECT_EQ(world->entities.createEntityNode(entity)->getWorldScale(), engine::vec3(shown)) << received;
    }
}

TEST_F(EntitySceneTest, CharactersTurnOneDegreePerMillisecondTheShortWayOthersAtOnce) {
    // One datagram turns a character and a plain entity to the same facing, so both are compared
    // on the same frame.
    const auto datagram = [](int facing) {
        return characterState("bob", 2, 3, 0, 3, facing) + "xpost_1_0_.0_0_0_" + std::to_string(facing) +
               "_0_0_0_false_x_x_0_0_0_none_1_1/1/_*";
    };
    frames(1, 16, datagram(0));
    ASSERT_TRUE(nodeOf("bob") && nodeOf("post"));

    // 60 ms allow bob 60 of the 90 degrees, while the post is there at once.
    frames(2, 30, datagram(90));
    EXPECT_NEAR(yawOf(nodeOf("bob")), 60.0f, 0.5f);
    EXPECT_NEAR(yawOf(nodeOf("post")), 90.0f, 0.5f);
    // The last 30 degrees take exactly the 30 ms of this frame.
    frames(1, 30, datagram(90));
    EXPECT_NEAR(yawOf(nodeOf("bob")), 90.0f, 0.5f);

    // From 170 to -170 is 20 degrees through 180, not 340 back through 0.
    frames(1, 100, datagram(170));
    ASSERT_NEAR(yawOf(nodeOf("bob")), 170.0f, 0.5f);
    // Ten milliseconds lead from 170 to 180. The same direction may read as 180 or -180, hence the
    // absolute value.
    frames(2, 5, datagram(-170));
    EXPECT_NEAR(std::fabs(yawOf(nodeOf("bob"))), 180.0f, 0.5f);
    frames(2, 5, datagram(-170));
    EXPECT_NEAR(yawOf(nodeOf("bob")), -170.0f, 0.5f);
    // The way back also crosses 180: five degrees from -170 is -175, not -165.
    frames(1, 5, datagram(170));
    EXPECT_NEAR(std::fabs(yawOf(nodeOf("bob"))), 175.0f, 0.5f);
}

TEST_F(EntitySceneTest, ShieldsFollowTheCoreCountOfTheNexusTeam) {
    // Three cores belong to the nexus's team and one to the other, which must not add a shield.
    const std::string nexus = buildingState("nexusB", 2, kNexus, 4, 2, 4, 100);
    const std::string threeCores = buildingState("c1", 2, kTowerCore, 1, 0, 1, 1) +
                                   buildingState("c2", 2, kTowerCore, 2, 0, 1, 1) +
                                   buildingState("c3", 2, kTowerCore, 3, 0, 1, 1) +
                                   buildingState("red", 1, kTowerCore, 4, 0, 1, 1);
    frames(1, 16, nexus + threeCores);
    EXPECT_EQ(world->entities.getCoreCount(2), 3);
    EXPECT_EQ(world->entities.getCoreCount(1), 1);
    // The shields lag behind the count by a frame, so there are none yet although three cores are
    // already counted.
    EXPECT_TRUE(world->entities.getNexusShields("nexusB").empty());
    // The cores are not named again, yet they stay: buildings leave only when they are deleted.
    frames(1, 16, nexus);
    std::vector<engine::NodePtr> shields = world->entities.getNexusShields("nexusB");
    ASSERT_EQ(shields.size(), 3u);
    const engine::vec3 at = nodeOf("nexusB")->getWorldPosition();
    for (std::size_t k = 0; k < shields.size(); ++k) {
        EXPECT_EQ(shields[k]->getWorldPosition(), at - engine::vec3(0.0f, 0.0f, 1.5f));
        // Three shields stand 120 degrees apart and turn together, in whole degrees. With a shield
        // angle of 30 the third is at 240 + 30 = 270, which yawOf reads as -90.
        const float expected = std::floor(120.0f * static_cast<float>(k) + world->entities.getShieldAngle());
        EXPECT_NEAR(yawOf(shields[k]), expected > 180.0f ? expected - 360.0f : expected, 0.5f) << k;
        EXPECT_NEAR(shields[k]->getWorldScale().x, world->entities.getShieldPulse(), 1e-4f);
    }

    // One core is taken away: it still counts on the frame it leaves, and its shield goes the
    // frame after the count dropped.
    testing::internal::CaptureStdout();
    frames(1, 16, nexus + "dc3*");
    frames(2, 16, nexus);
    // Noted here but checked after the capture ends, because a failure message printed during the
    // capture would be swallowed with the rest.
    const std::size_t left = world->entities.getNexusShields("nexusB").size();
    const bool lastGone = shields[2].isDeleted();
    // No cores at all: no shields, and nothing divides by the count.
    frames(1, 16, nexus + "dc1*dc2*");
    frames(2, 16, nexus);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(left, 2u);
    EXPECT_TRUE(lastGone);
    EXPECT_TRUE(world->entities.getNexusShields("nexusB").empty());
    std::size_t removals = 0;
    // Counts each printed removal by searching on from one character past the last find. One
    // shield goes with the first core and two with the others, three in all.
    for (std::size_t at = printed.find("remove nexus shield\n"); at != std::string::npos;
         at = printed.find("remove nexus shield\n", at + 1)) {
        ++removals;
    }
    EXPECT_EQ(removals, 3u);
}

TEST_F(EntitySceneTest, CreationSoundGainIsSharedByTheVolley) {
    frames(1, 16,
           shotState("single", 1, 1, 1, 1, "particlesRed", 1) + shotState("four", 1, 2, 1, 1, "particlesRed", 4) +
               shotState("none", 1, 3, 1, 1, "particlesRed", 0) + shotState("quiet", 1, 4, 1, 1, "turretRedCore", 1));
    // The gain 0.3 is divided by the size of the volley: four shots get 0.3 / 4 = 0.075 each. A
    // size of 0 counts as one shot, so nothing is divided by zero.
    const std::pair<const char*, float> gains[] = {{"single", 0.3f}, {"four", 0.075f}, {"none", 0.3f}};
    for (const auto& [name, gain] : gains) {
        const engine::SoundSourcePtr sound = world->sounds.find(name);
        ASSERT_TRUE(sound) << name;
        EXPECT_FLOAT_EQ(sound->getGain(), gain) << name;
        EXPECT_EQ(sound->getSampleName().find("red.wav") != std::string::npos, true);
        EXPECT_EQ(sound->getParent(), nodeOf(name));
        EXPECT_EQ(sound->getLoop(), 0);
        EXPECT_FLOAT_EQ(sound->getMaxDistance(), 12.0f);
    }
    // This model has no creation sound, so no source is made under the shot's name.
    EXPECT_FALSE(world->sounds.find("quiet"));
}

TEST_F(EntitySceneTest, LocalPlayerGetsTheAimCanvasListenerAndCamera) {
    frames(1, 16, characterState("alice", 1, 2, 3, 4, 45) + characterState("bob", 2, 5, 0, 5));
    const engine::NodePtr alice = nodeOf("alice");
    ASSERT_TRUE(alice);
    const engine::ObjectMeshStaticPtr& canvas = world->entities.getAimCanvas();
    ASSERT_TRUE(canvas.isValid());
    // Canvas and listener are children of the player's node, so they follow it without being
    // placed each frame.
    EXPECT_EQ(canvas->getParent(), alice);
    EXPECT_EQ(canvas->getPosition(), engine::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(canvas->getWorldScale().x, 64.0f, 1e-3f);
    EXPECT_NEAR(canvas->getWorldScale().z, 1.0f, 1e-3f);
    EXPECT_TRUE(canvas->getIntersection(0));
    EXPECT_TRUE(canvas->isEnabled());
    EXPECT_EQ(world->entities.getListener()->getParent(), alice);
    EXPECT_EQ(engine::Game::getPlayerListener(), world->entities.getListener());
    EXPECT_EQ(world->entities.getOwnTeam(), 1);
    EXPECT_EQ(world->entities.getLocalEntity(), world->game.findEntity("alice"));
    EXPECT_EQ(world->entities.getLocalNode(), alice);
    const Vec3f render = renderOf("alice");
    EXPECT_EQ(world->entities.getCameraTarget(), render);
    // The last aim starts from the facing in the player's own state, 45 here.
    EXPECT_EQ(world->entities.getLastAim(), 45);
    // Nodes stand one cell above the render position, in engine axes.
    EXPECT_EQ(alice->getWorldPosition(), engine::vec3(render.x, render.z, render.y + 1.0f));
}

TEST_F(EntitySceneTest, AimCanvasStaysOffInTheEditor) {
    // Set before the first frame, since the canvas appears together with the local player's node.
    world->view.editorOn = true;
    frames(1, 16, characterState("alice", 1, 2, 0, 4));
    EXPECT_FALSE(world->entities.getAimCanvas()->isEnabled());
}

TEST_F(EntitySceneTest, FollowPointTakesTheCameraOnlyWhileTheLocalPlayerIsParkedOrDead) {
    // A follow point is named "-f" plus the user's name. The camera looks one below its height, so
    // a point at 4 gives a target at 3.
    const std::string follow = shotState("-falice", 1, 6, 4, 6, "none", 1);
    frames(1, 16, characterState("alice", 1, 2, 0, 4) + follow);
    EXPECT_EQ(world->entities.getCameraTarget(), renderOf("alice"));

    // Not named: parked at the parking point.
    frames(2, 16, follow);
    EXPECT_EQ(world->entities.getCameraTarget(), (Vec3f{6, 3, 6}));
    EXPECT_EQ(world->entities.getListener()->getParent(), nodeOf("-falice"));

    // As soon as she is named again, both return to her although the follow point is still there.
    frames(1, 16, characterState("alice", 1, 2, 0, 4) + follow);
    EXPECT_EQ(world->entities.getCameraTarget(), renderOf("alice"));
    EXPECT_EQ(world->entities.getListener()->getParent(), nodeOf("alice"));

    // Dead where it fell.
    frames(3, 16, characterState("alice", 1, 2, 0, 4, 0, "d") + follow);
    EXPECT_EQ(world->entities.getCameraTarget(), (Vec3f{6, 3, 6}));
    // Another user's follow point is not ours.
    frames(1, 16, characterState("alice", 1, 2, 0, 4, 0, "d") + shotState("-fbob", 1, 9, 9, 9, "none", 1));
    // (9, 8, 9) is where the camera would look if bob's point were taken, its height less one.
    EXPECT_NE(world->entities.getCameraTarget(), (Vec3f{9, 8, 9}));
}

TEST_F(EntitySceneTest, RemovalsDoNotShiftTheWalk) {
    // The position is sent in tenths, so x is multiplied by 10: "30" puts the entity at 3.
    const auto plain = [](const std::string& name, int x) {
        return "x" + name + "_1_0_." + std::to_string(x * 10) + "_0_0_0_0_0_0_false_x_x_0_0_0_none_1_1/1/_*";
    };
    world->game.serverInput(plain("a", 1) + plain("b", 2) + plain("c", 3) + "da*db*");
    // Three entities arrive and two are deleted before any frame has run. The walk goes by index,
    // so removing the first two must not make it pass over the third.
    letFinishedEntitiesGo();
    world->frame();
    EXPECT_FALSE(world->game.findEntity("a"));
    EXPECT_FALSE(world->game.findEntity("b"));
    EXPECT_FALSE(nodeOf("a"));
    EXPECT_FALSE(nodeOf("b"));
    ASSERT_TRUE(nodeOf("c"));
    EXPECT_EQ(nodeOf("c")->getWorldPosition(), engine::vec3(3.0f, 0.0f, 1.0f));
}

TEST_F(EntitySceneTest, RespawnedEffectKeepsItsNodeAndStartsAgainAtTheNewPlace) {
    // Ten frames leave a trail of particles at the old place, which the end of the test looks for.
    frames(10, 16, shotState("s1", 1, 1, 1, 1, "particlesRed", 1));
    const engine::NodePtr first = nodeOf("s1");
    ASSERT_TRUE(first);
    // The server ends the shot and fires it again under the same name.
    world->game.serverInput("as1*" + shotState("s1", 1, 6, 2, 5, "particlesRed", 1));
    // Shots live in the pool, which only the walk by index reaches.
    EntityClient* again = nullptr;
    // The walk ends at the first null. The last entity of that name is kept.
    for (int i = 0; EntityClient* entity = world->game.getEntity(i); ++i) {
        again = entity->getName() == "s1" ? entity : again;
    }
    ASSERT_TRUE(again && again->isRespawned());
    world->frame();
    // The frame uses up the respawn mark: it moves the existing node to the new place and clears
    // the flag, so the effect is not started again each frame.
    EXPECT_EQ(nodeOf("s1"), first);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(again->isRespawned());
    EXPECT_EQ(first->getWorldPosition(), engine::vec3(6.0f, 5.0f, 3.0f));

    // The trail starts again there: none of the old place's particles are left.
    frames(3, 16, shotState("s1", 1, 6, 2, 5, "particlesRed", 1));
    std::vector<engine::vec3> particles;
    // The particle objects lie somewhere below the entity's node, so the whole subtree is
    // searched.
    first->forEachInSubtree([&particles](engine::Node& node) {
        if (const auto* effect = dynamic_cast<const engine::ObjectParticles*>(&node)) {
            for (const engine::ObjectParticles::Particle& particle : effect->getParticles()) {
                particles.push_back(particle.position);
            }
        }
    });
    ASSERT_FALSE(particles.empty());
    for (const engine::vec3& position : particles) {
        // The old place, (1, 1, 2) in engine axes, is more than 6 away, so a single particle left
        // from there would fail this.
        EXPECT_LT((position - engine::vec3(6.0f, 5.0f, 3.0f)).length(), 0.5f);
    }
}

// The game deletes a replaced shot without the scene seeing it go; new shots, which may live in
// its memory, must each get a node of their own.
TEST_F(EntitySceneTest, ShotsMadeAfterAReplacedOneGetNodesOfTheirOwn) {
    frames(2, 16, shotState("s1", 1, 1, 1, 1, "particlesRed", 1));
    const engine::NodePtr first = nodeOf("s1");
    ASSERT_TRUE(first);
    world->game.serverInput("as1*" + shotState("s1", 1, 6, 2, 5, "particlesRed", 1));
    world->frame();
    ASSERT_EQ(nodeOf("s1"), first);

    // s1 is named along with the new shots so that it stays alive, and its node must stay where it
    // is.
    std::string shots = shotState("s1", 1, 6, 2, 5, "particlesRed", 1);
    // Several shots are made at once, which makes it likelier that one lands in the freed memory.
    // If nodes were found by the entity's address alone, that shot would get s1's node.
    for (int k = 2; k < 10; ++k) {
        shots += shotState("s" + std::to_string(k), 1, k, 1, 1, "particlesRed", 1);
    }
    frames(1, 16, shots);
    for (int k = 2; k < 10; ++k) {
        const std::string name = "s" + std::to_string(k);
        const engine::NodePtr node = nodeOf(name);
        ASSERT_TRUE(node) << name;
        EXPECT_EQ(node->getName(), name);
        EXPECT_FALSE(node == first) << name;
    }
    EXPECT_EQ(first->getWorldPosition(), engine::vec3(6.0f, 5.0f, 3.0f));
}

TEST_F(EntitySceneTest, MarkersDescribeTheShownCharactersTowersCoresAndNexus) {
    const engine::PlayerSpectatorPtr camera = engine::PlayerSpectator::create();
    // The expected screen position below uses this height of 30.
    camera->setWorldPosition(engine::vec3(0.0f, -10.0f, 30.0f));
    engine::Game::setPlayer(camera);
    frames(1, 16,
           characterState("alice", 1, 8, 0, -16) + buildingState("t2", 2, kTower, 4, 3, 4, 0) +
               buildingState("core", 1, kTowerCore, 1, 0, 1, 1) + buildingState("nexusB", 2, kNexus, 0, 2, 0, 50) +
               shotState("s", 1, 1, 1, 1, "particlesRed", 1) + characterState("bob", 2, 5, 0, 5, 0, "d"));
    frames(1, 16, characterState("alice", 1, 8, 0, -16) + characterState("bob", 2, 5, 0, 5, 0, "d"));
    const std::vector<EntityMarker>& markers = world->entities.getEntityMarkers();
    // Markers are looked up by name, so the test does not depend on their order.
    std::map<std::string, EntityMarker> byName;
    for (const EntityMarker& marker : markers) {
        byName[marker.name] = marker;
    }
    ASSERT_EQ(byName.size(), 5u);
    EXPECT_EQ(byName.count("s"), 0u);

    const EntityMarker& alice = byName["alice"];
    EXPECT_EQ(alice.type, kCharacter);
    // Map places are fractions of 32: 8 / 32 = 0.25, and for z -16 / 32 = -0.5.
    EXPECT_FLOAT_EQ(alice.mapX, 0.25f);
    EXPECT_FLOAT_EQ(alice.mapZ, -0.5f);
    EXPECT_FLOAT_EQ(alice.health, 0.8f);
    EXPECT_FLOAT_EQ(alice.second, 0.4f);
    EXPECT_FALSE(alice.enemy);
    EXPECT_FALSE(alice.down);
    EXPECT_FALSE(alice.parked);
    // The fake projection of the point 1.5 above the node, leaning toward the camera with height.
    const engine::vec3 at = nodeOf("alice")->getWorldPosition();
    EXPECT_FLOAT_EQ(alice.screenX, 100.0f + 10.0f * at.x);
    // For a node at y -16 and height 1 this is 200 + 10 * (-16 + 0.725) + 2.5 = 49.75.
    EXPECT_NEAR(alice.screenY, 200.0f + 10.0f * (at.y + 0.025f * (30.0f - at.z)) + at.z + 1.5f, 1e-3f);
    EXPECT_EQ(world->entities.getLocalEntityMarker().name, "alice");

    // The tower is down because its health is 0, bob because his state is "d". Both are enemies of
    // the local player's team, 1.
    EXPECT_TRUE(byName["t2"].down);
    EXPECT_TRUE(byName["t2"].enemy);
    EXPECT_FLOAT_EQ(byName["t2"].health, 0.0f);
    EXPECT_FLOAT_EQ(byName["nexusB"].health, 0.5f);
    EXPECT_FALSE(byName["nexusB"].down);
    // The core was sent with health 1 and still shows an empty bar, unlike the nexus, whose 50
    // becomes 0.5.
    EXPECT_FLOAT_EQ(byName["core"].health, 0.0f);
    EXPECT_TRUE(byName["bob"].down);
    EXPECT_FLOAT_EQ(byName["bob"].second, 0.4f);
}

TEST_F(EntitySceneTest, EntitiesOfAnEarlierNameAndMatchGetFreshNodes) {
    const std::string match = characterState("alice", 1, 2, 0, 2) + characterState("bob", 2, 3, 0, 3) +
                              buildingState("nexusB", 2, kNexus, 4, 2, 4, 100) +
                              buildingState("c1", 2, kTowerCore, 1, 0, 1, 1);
    // The second frame is needed for the shield, which follows the count of the first.
    frames(2, 16, match);
    const engine::NodePtr firstBob = nodeOf("bob");
    const engine::NodePtr firstNexus = nodeOf("nexusB");
    const engine::NodePtr firstAlice = nodeOf("alice");
    const std::vector<engine::NodePtr> firstShields = world->entities.getNexusShields("nexusB");
    ASSERT_EQ(firstShields.size(), 1u);

    // Deleting an entity must take with it what the scene made for it: the node, the shields of a
    // nexus, the animation record and the pointer to the local player.
    frames(1, 16, characterState("alice", 1, 2, 0, 2) + "dbob*dnexusB*dalice*");
    EXPECT_TRUE(firstBob.isDeleted());
    EXPECT_TRUE(firstNexus.isDeleted());
    EXPECT_TRUE(firstShields[0].isDeleted());
    EXPECT_FALSE(world->animator.findRecord("bob"));
    EXPECT_EQ(world->entities.getLocalEntity(), nullptr);

    // The same names come back, so anything still filed under a name would be found again. The
    // core was not deleted, so the nexus gets its one shield back.
    frames(2, 16, match);
    ASSERT_TRUE(nodeOf("bob") && nodeOf("nexusB") && nodeOf("alice"));
    EXPECT_FALSE(nodeOf("bob") == firstBob);
    EXPECT_EQ(world->entities.getNexusShields("nexusB").size(), 1u);
    EXPECT_TRUE(world->animator.findRecord("bob"));
    EXPECT_EQ(world->entities.getLocalEntity(), world->game.findEntity("alice"));
    // The listener hung on alice's first node, which is gone, and must nevertheless be usable for
    // the new one.
    EXPECT_TRUE(world->entities.getListener().isValid());

    const engine::NodePtr secondAlice = nodeOf("alice");
    // Here the scene forgets its nodes although no entity was deleted by the server, so the next
    // match has to build them anew.
    world->entities.clearMatch();
    world->frame();
    EXPECT_TRUE(secondAlice.isDeleted());
    frames(2, 16, match);
    ASSERT_TRUE(nodeOf("alice"));
    EXPECT_FALSE(nodeOf("alice") == secondAlice);
    // It must hang on the new node, not on one that went with the old match.
    EXPECT_EQ(world->entities.getListener()->getParent(), nodeOf("alice"));
    EXPECT_EQ(world->entities.getNexusShields("nexusB").size(), 1u);
    EXPECT_TRUE(firstAlice.isDeleted());
}

TEST_F(EntitySceneTest, ClearingTheMatchLeavesTheLobbysSkinCharactersAnimated) {
    // The lobby's character is made directly through the scene and is unknown to the game, while
    // bob comes from a datagram. Clearing the match may erase only bob's record; without its own,
    // the lobby's skin would stand still.
    EntityConfig lobbySkin("skin0", 0);
    lobbySkin.setModel("anime01");
    world->entities.createEntityNode(lobbySkin);
    frames(1, 16, characterState("bob", 2, 3, 0, 3));
    ASSERT_TRUE(world->animator.findRecord("bob"));
    world->entities.clearMatch();
    EXPECT_FALSE(world->animator.findRecord("bob"));
    EXPECT_TRUE(world->animator.findRecord("skin0"));
}

}  // namespace
