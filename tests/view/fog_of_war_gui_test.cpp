/*
 * Renders the fog material in a window and judges the result by the pixels of a saved screenshot.
 * The camera looks along +y at a box volume around the origin, with a dark quad behind it at y =
 * 3. The volume's image is opaque for low x and clear for high x, so one frame holds fog, clear
 * volume and bare quad side by side. Brightness at three points on the middle row is then
 * compared.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/game.h"
#include "engine/image.h"
#include "engine/material.h"
#include "engine/materials.h"
#include "engine/object_mesh_static.h"
#include "engine/object_volume_box.h"
#include "engine/player_spectator.h"
#include "engine/testing.h"

namespace {

// The fog's material over a dark quad in the window: a 3D image opaque in its low-x half and
// clear in the other shows white fog on one side and the quad on the other.
TEST(FogWindowTest, TheFogVolumeShowsItsImageOpaqueHalfOverTheQuad) {
    // SDL reads this variable when audio starts, so it has to be set before the engine's init; the
    // dummy driver needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* argv[] = {"fog_gui", "--data", BRACKWATER_DATA_DIR};
    ASSERT_TRUE(engine::Engine::init(3, argv));
    const engine::PlayerSpectatorPtr camera = engine::PlayerSpectator::create();
    camera->setWorldPosition({0.0f, -8.0f, 0.0f});
    camera->setViewDirection({0.0f, 1.0f, 0.0f});
    engine::Game::setPlayer(camera);

    const engine::MaterialPtr dark = engine::Material::create("dark_quad");
    dark->setParameterColor("albedo_color", {0.05f, 0.05f, 0.08f, 1.0f});
    const engine::ObjectMeshStaticPtr quad = engine::ObjectMeshStatic::create("canvas.mesh");
    quad->setMaterial(dark, 0);
    quad->setWorldPosition({0.0f, 3.0f, 0.0f});
    quad->setWorldRotation(engine::quat(90.0f, 0.0f, 0.0f));
    quad->setWorldScale({12.0f, 12.0f, 1.0f});

    const engine::MaterialPtr fog = engine::Materials::findMaterialByPath("fog_of_war.mat");
    ASSERT_TRUE(fog);
    const engine::ImagePtr image = engine::Image::create();
    ASSERT_TRUE(image->create3D(16, 16, 16, engine::Image::FORMAT_RGBA8));
    for (int z = 0; z < 16; ++z) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Colour is white throughout and alpha alone carries the fog: x 0 to 7 is opaque,
                // 8 to 15 clear.
                image->set3D(x, y, z, {255, 255, 255, static_cast<std::uint8_t>(x < 8 ? 255 : 0)});
            }
        }
    }
    fog->setTextureImage(0, image);
    const engine::ObjectVolumeBoxPtr volume = engine::ObjectVolumeBox::create(engine::vec3(4.0f));
    volume->setMaterial(fog, 0);

    const std::string shot =
        (std::filesystem::temp_directory_path() / ("fog_gui_" + std::to_string(getpid()) + ".png")).string();
    engine::testing::stepFrame();
    ASSERT_TRUE(engine::testing::saveNextFrame(shot));
    engine::testing::stepFrame();
    int width = 0;
    int height = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, nullptr, 3);
    // Removed before the check below, so a failed load leaves no file behind in the temporary
    // directory.
    std::filesystem::remove(shot);
    ASSERT_NE(pixels, nullptr);
    const auto brightness = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
        return p[0] + p[1] + p[2];
    };
    // Sample well inside each half of the box as the camera sees it.
    const int middleY = height / 2;
    const int left = brightness(width / 2 - width / 16, middleY);
    const int right = brightness(width / 2 + width / 16, middleY);
    const int quadOnly = brightness(width / 2 + width / 4, middleY);
    stbi_image_free(pixels);
    // Brightness sums three channels, 0 to 765, so 150 is a gap of about 50 per channel and the 40
    // below allows about 13.
    EXPECT_GT(left, right + 150) << left << " " << right;
    EXPECT_LT(std::abs(right - quadOnly), 40) << right << " " << quadOnly;
    engine::testing::stop();
}

}  // namespace
