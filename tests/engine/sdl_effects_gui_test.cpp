#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/object_mesh_static.h"
#include "engine/object_particles.h"
#include "engine/object_text.h"
#include "engine/object_volume_box.h"
#include "engine/player_spectator.h"
#include "engine/render_preset.h"
#include "engine/testing.h"
#include "engine/window_manager.h"
#include "engine/world.h"
#include "screenshot_test_support.h"

namespace {

using namespace engine;

constexpr ivec2 kWindow{320, 240};

const Rgb kBackground{13, 15, 23};

// The window backend started through engine/testing.h, so frames run the whole engine frame
// (particle steps included); every frame is also the screenshot, read back from its PNG.
class SdlEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const EngineWindowViewportPtr window = makePtr<EngineWindowViewport>();
        window->setClientSize(kWindow);
        WindowManager::setMainWindow(window);
        shotPath_ =
            (std::filesystem::temp_directory_path() / ("sdl_effects_" + std::to_string(getpid()) + ".png"))
                .string();
        // With a limit of one frame every frame counts as the last, so each writes the picture.
        ASSERT_TRUE(
            engine::testing::startSdl(BRACKWATER_DATA_DIR, {"--frames", "1", "--screenshot", shotPath_}));
        World::clear();  // the shipped world's nodes would stand in the picture
        camera_ = PlayerSpectator::create();
        camera_->setWorldPosition({0, -6, 0});
        camera_->setViewDirection({0, 1, 0});
        Game::setPlayer(camera_);
    }
    void TearDown() override {
        engine::testing::stop();
        WindowManager::setMainWindow({});
        std::filesystem::remove(shotPath_);
    }

    void frame() {
        engine::testing::stepFrame();
        shot_.load(shotPath_, kWindow);
    }
    Rgb at(int x, int y) const { return shot_.at(x, y); }
    int countNear(Rgb colour, int tolerance) const {
        return shot_.countNear(colour, tolerance, 0, kWindow.x);
    }

    // An 8 x 8 x 8 yellow volume whose alpha depends on the texel's x.
    static ImagePtr yellowVolume(uint8_t (*alphaAt)(int x)) {
        const ImagePtr image = Image::create();
        image->create3D(8, 8, 8, Image::FORMAT_RGBA8);
        for (int z = 0; z < 8; ++z) {
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    image->set3D(x, y, z, {255, 255, 0, alphaAt(x)});
                }
            }
        }
        return image;
    }
    // A box of edge 3 at the origin drawn by a volume material, which the caller gets to fill.
    static MaterialPtr volumeBox() {
        const MaterialPtr fog = Material::create("fog");
        fog->setKind(Material::KIND_VOLUME);
        const ObjectVolumeBoxPtr box = ObjectVolumeBox::create(vec3(3.0f));
        box->setMaterial(fog, 0);
        return fog;
    }
    static ObjectMeshStaticPtr blueCube(const vec3& position) {
        const MeshPtr mesh = Mesh::create();
        mesh->addBoxSurface("box", vec3(1.0f));
        const ObjectMeshStaticPtr cube = ObjectMeshStatic::create(mesh);
        const MaterialPtr blue = Material::create("blue");
        blue->setParameterColor("albedo_color", {0, 0, 1, 1});
        cube->setMaterial(blue, 0);
        cube->setWorldPosition(position);
        return cube;
    }

    std::string shotPath_;
    PlayerSpectatorPtr camera_;
    Screenshot shot_;
};

TEST_F(SdlEffectsTest, ParticlesShowTheEmitterColourUntilDisabled) {
    const ObjectParticlesPtr effect = ObjectParticles::create();
    ObjectParticles::Settings settings;
    settings.spawnRate = 200.0f;
    settings.life = 2.0f;
    settings.size = 0.4f;
    settings.speed = 0.5f;
    settings.color = {1.0f, 0.1f, 0.1f, 1.0f};
    effect->setSettings(settings);
    frame();
    for (int i = 0; i < 30; ++i) {
        engine::testing::stepFrame();
    }
    frame();
    // Fresh particles near the emitter are nearly opaque red over the background.
    const int red = countNear({230, 30, 30}, 60);
    EXPECT_GT(red, 400);
    EXPECT_TRUE(at(3, 3).near(kBackground, 2)) << at(3, 3);

    effect->setEnabled(false);
    frame();
    EXPECT_EQ(countNear({230, 30, 30}, 60), 0);
}

TEST_F(SdlEffectsTest, VolumeBoxSamplesIts3DTextureAlongTheViewRay) {
    const MaterialPtr fog = volumeBox();
    fog->setParameterColor("albedo_color", {1.0f, 0.5f, 1.0f, 1.0f});

    // Without a 3D image the box draws nothing.
    fog->setTextureImage(0, [] {
        ImagePtr flat = Image::create();
        flat->create2D(4, 4, Image::FORMAT_RGBA8);
        return flat;
    }());
    frame();
    EXPECT_TRUE(at(kWindow.x / 2 - 30, kWindow.y / 2).near(kBackground, 2));

    // Opaque in the left half (small x), clear in the right one.
    fog->setTextureImage(0, yellowVolume([](int x) -> uint8_t { return x < 4 ? 255 : 0; }));
    frame();
    const Rgb left = at(kWindow.x / 2 - 30, kWindow.y / 2);
    const Rgb right = at(kWindow.x / 2 + 30, kWindow.y / 2);
    // Colour times texel: yellow x (1, 0.5, 1) is orange.
    EXPECT_TRUE(left.near({255, 128, 0}, 30)) << left;
    EXPECT_TRUE(right.near(kBackground, 4)) << right;

    // From inside the box, in its clear half, the march starts at the camera: rays to the left
    // reach the opaque half, rays to the right stay clear.
    camera_->setWorldPosition({0.3f, -1.0f, 0});
    frame();
    EXPECT_TRUE(at(kWindow.x / 2 - 100, kWindow.y / 2).near({255, 128, 0}, 30))
        << at(kWindow.x / 2 - 100, kWindow.y / 2);
    EXPECT_TRUE(at(kWindow.x / 2 + 60, kWindow.y / 2).near(kBackground, 4))
        << at(kWindow.x / 2 + 60, kWindow.y / 2);
    camera_->setWorldPosition({0, -6, 0});

    // An opaque cube in front of the left half hides it: the box is depth-tested.
    const ObjectMeshStaticPtr cube = blueCube({-0.55f, -3.0f, 0.0f});
    frame();
    const Rgb hidden = at(kWindow.x / 2 - 30, kWindow.y / 2);
    EXPECT_LT(hidden.r, 40) << hidden;
    EXPECT_GT(hidden.b, 60) << hidden;
}

TEST_F(SdlEffectsTest, TheMarchStopsAtSurfacesInsideTheBox) {
    // Thin yellow fog: through the whole box about three quarters opaque.
    volumeBox()->setTextureImage(0, yellowVolume([](int) -> uint8_t { return 40; }));
    // A blue cube inside the box, just behind its near face, on the left.
    const ObjectMeshStaticPtr cube = blueCube({-0.75f, -0.8f, 0.0f});
    // The scene's depth comes from the window, a multisampled buffer or a scaled one.
    const std::string preset = shotPath_ + ".render";
    for (const char* settings : {R"({})", R"({"samples": 4})", R"({"resolution_scale": 0.5})"}) {
        SCOPED_TRACE(settings);
        std::ofstream(preset) << settings;
        ASSERT_TRUE(RenderPreset::load(preset));
        frame();
        const Rgb open = at(kWindow.x / 2 + 35, kWindow.y / 2);
        const Rgb overCube = at(kWindow.x / 2 - 33, kWindow.y / 2);
        EXPECT_GT(open.r, 140) << open;
        EXPECT_LT(open.b, 40) << open;
        // Only the thin layer in front of the cube tints it.
        EXPECT_LT(overCube.r, 60) << overCube;
        EXPECT_GT(overCube.b, 60) << overCube;
    }
    RenderPreset::reset();
    std::filesystem::remove(preset);
}

TEST_F(SdlEffectsTest, WrappedTextRunsOnMoreLinesWithinItsWidth) {
    const ObjectTextPtr text = ObjectText::create();
    text->setText("Deals two damage to every enemy");
    text->setFontSize(0.5f);
    text->setTextColor({1, 1, 0, 1});
    text->setWorldRotation(quat(90.0f, 0.0f, 0.0f));
    text->setWorldPosition({-2.0f, 0, 1.0f});
    const auto extent = [this] {
        int left = kWindow.x, right = -1, top = kWindow.y, bottom = -1;
        for (int y = 0; y < kWindow.y; ++y) {
            for (int x = 0; x < kWindow.x; ++x) {
                if (at(x, y).near({255, 255, 0}, 60)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return std::vector<int>{right - left, bottom - top, left};
    };
    frame();
    const std::vector<int> line = extent();
    ASSERT_GT(line[0], 0);
    text->setWrapWidth(2.0f);
    frame();
    const std::vector<int> wrapped = extent();
    ASSERT_GT(wrapped[0], 0);
    EXPECT_LT(wrapped[0], line[0] * 2 / 3);
    EXPECT_GT(wrapped[1], line[1] * 3);   // at least four lines of the five words' worth
    EXPECT_NEAR(wrapped[2], line[2], 3);  // lines start at the same left edge
}

// One input script for both kinds of run: in the window it travels as SDL events through the
// event pump, headless through the backend's queue.
void driveInputScript() {
    engine::testing::stepFrame();  // takes what the window system queued on its own at mapping
    const ivec2 client = WindowManager::getMainWindow()->getClientPosition();
    engine::testing::pressKey(Input::KEY_A);
    engine::testing::pressMouseButton(Input::MOUSE_BUTTON_LEFT);
    engine::testing::moveMouse(client + ivec2(40, 50));
    engine::testing::scrollWheel(2);
    engine::testing::connectGamePad(0, true);
    engine::testing::setGamePadButton(0, Input::GAMEPAD_BUTTON_A, true);
    std::vector<unsigned int> characters;
    EventConnections connections;
    Input::getEventTextPress().connect(connections,
                                       [&](unsigned int character) { characters.push_back(character); });
    engine::testing::typeText("h\xC3\xA9llo, this runs past one SDL text event of 32 bytes");
    // Nothing arrives before the next frame's pump.
    EXPECT_FALSE(Input::isKeyDown(Input::KEY_A));
    engine::testing::stepFrame();
    EXPECT_TRUE(Input::isKeyDown(Input::KEY_A));
    EXPECT_TRUE(Input::isMouseButtonDown(Input::MOUSE_BUTTON_LEFT));
    EXPECT_EQ(Input::getMousePosition(), client + ivec2(40, 50));
    EXPECT_EQ(Input::getMouseWheel(), 2);
    ASSERT_TRUE(Input::getGamePad(0));
    EXPECT_TRUE(Input::getGamePad(0)->isButtonDown(Input::GAMEPAD_BUTTON_A));
    ASSERT_EQ(characters.size(), 52u);  // every code point once, the é whole
    EXPECT_EQ(characters[1], 0xE9u);

    engine::testing::releaseKey(Input::KEY_A);
    engine::testing::releaseMouseButton(Input::MOUSE_BUTTON_LEFT);
    engine::testing::stepFrame();
    EXPECT_FALSE(Input::isKeyDown(Input::KEY_A));
    EXPECT_FALSE(Input::isMouseButtonDown(Input::MOUSE_BUTTON_LEFT));
}

TEST_F(SdlEffectsTest, TestingInputTravelsAsSdlEvents) {
    driveInputScript();
}

// Tests share one display, so its pointer crosses this window whenever another test's window
// opens, closes or moves the pointer; once a script moves the mouse, that pointer has no say.
TEST_F(SdlEffectsTest, TheDisplaysOwnPointerCannotUndoAScriptedMove) {
    engine::testing::stepFrame();
    const ivec2 client = WindowManager::getMainWindow()->getClientPosition();
    engine::testing::moveMouse(client + ivec2(40, 50));
    engine::testing::stepFrame();
    ASSERT_EQ(Input::getMousePosition(), client + ivec2(40, 50));
    SDL_WarpMouseInWindow(SDL_GetMouseFocus(), 200, 150);  // as a neighbour's test would
    engine::testing::stepFrame();
    EXPECT_EQ(Input::getMousePosition(), client + ivec2(40, 50));
    engine::testing::pressMouseButton(Input::MOUSE_BUTTON_LEFT);
    engine::testing::moveMouse(client + ivec2(60, 70));
    engine::testing::stepFrame();
    EXPECT_TRUE(Input::isMouseButtonDown(Input::MOUSE_BUTTON_LEFT));
    EXPECT_EQ(Input::getMousePosition(), client + ivec2(60, 70));
}

TEST(TestingScriptTest, TheSameScriptDrivesAHeadlessRun) {
    ASSERT_TRUE(engine::testing::startHeadless(BRACKWATER_DATA_DIR));
    driveInputScript();
    engine::testing::stop();
}

}  // namespace
