#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/object_particles.h"
#include "engine/player_spectator.h"
#include "engine/sdl_window_support.h"
#include "engine/world.h"
#include "scene_fixture.h"
#include "view_camera.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Rgb {
    int r, g, b;
};

bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A small match drawn by the sdl backend over the shipped data: a grass floor, a turret marker,
// two characters on two skins and a shot, seen from above as the match camera sees them.
class SceneGuiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { SdlWindowSession::start({kWidth, kHeight}, "scene_gui"); }
    static void TearDownTestSuite() { SdlWindowSession::stop(); }

    void SetUp() override {
        camera = engine::PlayerSpectator::create();
        camera->setWorldPosition({0.0f, -6.0f, 14.0f});
        camera->setViewDirection({0.0f, 0.45f, -1.0f});
        engine::Game::setPlayer(camera);
        world = std::make_unique<SceneWorld>();
        viewCamera = std::make_unique<ViewCamera>(*world->map);
        world->view.projection = [this](const engine::vec3& point) { return project(point); };
    }
    void TearDown() override {
        world.reset();
        engine::World::clear();
        engine::World::updateDeletions();
    }

    engine::vec3 project(const engine::vec3& point) const {
        return viewCamera->worldToScreen(point, camera->getProjection(), camera->getIWorldTransform(), kWidth,
                                         kHeight, false);
    }
    void frame() {
        world->mailbox.drain();
        world->voxels.drainQueue();
        world->entities.syncEntities(16);
        world->indicator.updateTargetIndicator();
        // The engine's frame steps the particles; this test drives the backend itself.
        engine::ObjectParticles::updateAll(1.0f / 60.0f);
        pixels = SdlWindowSession::frame();
        engine::World::updateDeletions();
    }
    Rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Rgb at(const engine::vec3& screen) const { return at(static_cast<int>(screen.x), static_cast<int>(screen.y)); }

    engine::PlayerSpectatorPtr camera;
    std::unique_ptr<SceneWorld> world;
    std::unique_ptr<ViewCamera> viewCamera;
    std::vector<unsigned char> pixels;
};

TEST_F(SceneGuiTest, FloorCharactersTowerAndShotShowWhereTheSceneSaysTheyAre) {
    std::string datagram;
    for (int x = 10; x < 23; ++x) {
        for (int z = 10; z < 23; ++z) {
            datagram += "b" + std::to_string(x) + "_0_" + std::to_string(z) + "_00101000_0*";
        }
    }
    // A blue turret marker with its top four layers up, at the floor's far edge.
    datagram += "b16_4_21_00004000_0*";
    world->game.serverInput(datagram);
    // Characters at the size the server gives its heroes.
    const std::string stats = "100/100/100/80/100/40/";
    const std::string actors =
        characterState("alice", 1, -2.5f, 0, -1.5f, 0, "x", "x", "anime01", false, -1, stats, 2.5f) +
        characterState("bob", 2, 2.5f, 0, -1.5f, 0, "x", "x", "anime02", false, -1, stats, 2.5f) +
                               shotState("shot", 1, 0.5f, 0.5f, 1.5f, "particlesRed", 1) +
        shotState("hit", 2, 0.5f, 0.5f, -2.5f, "particlesBlueHit", 1);
    for (int i = 0; i < 6; ++i) {
        world->game.serverInput(actors);
        frame();
    }
    ASSERT_FALSE(pixels.empty()) << "no screenshot of the window's size";
    const Rgb background = at(4, 4);

    // The top of the floor cube under the view's centre.
    const engine::NodePtr cube = world->voxels.findNode({16, 0, 14});
    ASSERT_TRUE(cube);
    const engine::vec3 top = project(cube->getWorldPosition() + engine::vec3(0.0f, 0.0f, 0.5f));
    const Rgb grass = at(top);
    EXPECT_FALSE(near(grass, background, 20));

    // Each character's marker point lands on the character: neither sky nor grass.
    ASSERT_EQ(world->entities.getEntityMarkers().size(), 2u);
    for (const EntityMarker& marker : world->entities.getEntityMarkers()) {
        const Rgb pixel = at({marker.screenX, marker.screenY, 0.0f});
        EXPECT_FALSE(near(pixel, background, 20)) << marker.name;
        EXPECT_FALSE(near(pixel, grass, 20)) << marker.name;
    }
    // The two skins are dressed differently.
    const engine::vec3 aliceBody =
        project(world->entities.findEntityNode("alice")->getWorldPosition() + engine::vec3(0.0f, 0.0f, 1.7f));
    const engine::vec3 bobBody =
        project(world->entities.findEntityNode("bob")->getWorldPosition() + engine::vec3(0.0f, 0.0f, 1.7f));
    EXPECT_FALSE(near(at(aliceBody), at(bobBody), 20));

    // The shot's orb is red; the turret is blue.
    const Rgb orb = at(project(world->entities.findEntityNode("shot")->getWorldPosition()));
    EXPECT_GT(orb.r, orb.g + 60);
    EXPECT_GT(orb.r, orb.b + 60);
    const Rgb tower = at(project(world->voxels.findNode({16, 4, 21})->getWorldPosition()));
    EXPECT_GT(tower.b, tower.r + 40);

    // The blue hit is particles only: its cyan sparks show around where it struck.
    const engine::vec3 hit = project(world->entities.findEntityNode("hit")->getWorldPosition());
    int sparks = 0;
    for (int y = static_cast<int>(hit.y) - 40; y < static_cast<int>(hit.y) + 40; ++y) {
        for (int x = static_cast<int>(hit.x) - 40; x < static_cast<int>(hit.x) + 40; ++x) {
            const Rgb pixel = at(x, y);
            sparks += pixel.b > pixel.r + 60 && pixel.g > pixel.r + 60 ? 1 : 0;
        }
    }
    EXPECT_GT(sparks, 10);
}

}  // namespace
