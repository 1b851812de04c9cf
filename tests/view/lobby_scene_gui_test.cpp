/*
 * Renders the lobby through the full engine and judges the saved picture by its pixels. The
 * fixture starts the engine and takes the camera from the loaded world; the test builds backdrop
 * and scene, runs them for forty steps, then saves one frame and reads it back. Engine points are
 * projected to window pixels, and small rectangles around them are searched for pixels of an
 * expected colour. The thresholds are pixel counts rather than a reference picture, so small
 * drawing differences pass.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "card_vocabulary.h"
#include "engine/engine.h"
#include "engine/game.h"
#include "engine/image.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/node_dummy.h"
#include "engine/object_mesh_static.h"
#include "engine/player.h"
#include "engine/testing.h"
#include "engine/world.h"
#include "lobby_scene.h"
#include "scene_assets.h"
#include "star_backdrop.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Stand-in characters: a tall white block on each pedestal.
class BlockCharacters : public SkinCharacterScene {
  public:
    engine::NodePtr createEntityNode(EntityClient&) override {
        const engine::MeshPtr mesh = engine::Mesh::create();
        mesh->addBoxSurface("body", engine::vec3(0.3f, 0.3f, 0.8f));
        const engine::ObjectMeshStaticPtr body = engine::ObjectMeshStatic::create(mesh);
        const engine::MaterialPtr material = engine::Material::create("skin_block");
        material->setParameterColor("albedo_color", {0.95f, 0.95f, 0.95f, 1.0f});
        body->setMaterial(material, 0);
        // Raised by half its height, the 0.8 block has its foot at the root's origin, the point
        // the scene places and scales.
        body->setPosition({0.0f, 0.0f, 0.4f});
        const engine::NodeDummyPtr root = engine::NodeDummy::create();
        body->setParent(root);
        return root;
    }
    // A block has no layers to animate, so the scene has to cope with null here.
    SkinClips* skinClips(EntityClient&) override { return nullptr; }
    void animateCharacter(int, EntityClient&, const engine::NodePtr&) override {}
};

struct Pixel {
    int x, y;
};

// Where an engine point lands in the window for the lobby camera: at the world file's "cam",
// looking along +y with z up.
Pixel project(const engine::Player& camera, float x, float y, float z) {
    const engine::vec3 eye = camera.getWorldPosition();
    const float depth = y - eye.y;
    // The field of view is vertical and in degrees, so dividing by 360 instead of 180 gives the
    // half angle in radians. The point must lie in front of the eye, with depth above zero; one
    // level with the eye in x and z lands at 640, 360.
    const float halfHeight = std::tan(camera.getFov() * 3.14159265f / 360.0f) * depth;
    const float halfWidth = halfHeight * static_cast<float>(kWidth) / static_cast<float>(kHeight);
    return {static_cast<int>(std::lround((1.0f + (x - eye.x) / halfWidth) * kWidth / 2.0f)),
            static_cast<int>(std::lround((1.0f - (z - eye.z) / halfHeight) * kHeight / 2.0f))};
}

class LobbyWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads this when audio starts, so it has to be set before the engine comes up; no
        // sound device is needed then.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const char* argv[] = {"lobby_gui", "--data", BRACKWATER_DATA_DIR};
        ASSERT_TRUE(engine::Engine::init(3, argv));
        camera = engine::Player::cast(engine::World::getNodeByName("cam"));
        ASSERT_TRUE(camera);
        // The process id keeps runs at the same time from writing over each other's picture.
        shot = (std::filesystem::temp_directory_path() / ("lobby_gui_" + std::to_string(getpid()) + ".png"))
                   .string();
    }
    void TearDown() override {
        // The scene was given the backdrop's parent node, so it goes first; both work with engine
        // nodes and go before the engine stops.
        scene.reset();
        stars.reset();
        engine::testing::stop();
        std::filesystem::remove(shot);
    }

    engine::PlayerPtr camera;
    SceneAssets assets;
    CardVocabulary words;
    LobbyScene::Skins skins{{"anime01", ""}, {"anime02", ""}, {"anime03", ""}};
    BlockCharacters characters;
    std::unique_ptr<StarBackdrop> stars;
    std::unique_ptr<LobbyScene> scene;
    std::string shot;
};

TEST_F(LobbyWindowTest, StarsSkinsTheSelectedCardAndTheOpenedHand) {
    stars = std::make_unique<StarBackdrop>(assets);
    const engine::NodeDummyPtr ring = engine::NodeDummy::create();
    scene = std::make_unique<LobbyScene>(assets, words, skins, characters, stars->getParent(), ring, camera);
    scene->setSkin("anime01");
    // Blue, green and purple in the hand, red selected.
    scene->openBooster("1_3_3_0_0_*2_4_4_1_1_*3_5_5_2_2_*");
    scene->toggleCardHand();
    scene->setCurrentCard(2, 0, 4, 1);
    testing::internal::CaptureStdout();
    // Four seconds in steps of 100 ms let the cards finish their flight before the picture; scene
    // and engine advance by the same time.
    for (int i = 0; i < 40; ++i) {
        scene->update(100);
        engine::testing::stepFrame(0.1);
    }
    testing::internal::GetCapturedStdout();
    for (const auto& [key, node] : scene->getHandNodes()) {
        ASSERT_TRUE(node->isEnabled());
    }
    // The save is asked for first, and the next step draws the frame it takes.
    ASSERT_TRUE(engine::testing::saveNextFrame(shot));
    engine::testing::stepFrame(0.1);
    // Read directly: the engine opens pictures of its data folder only.
    int width = 0;
    int height = 0;
    // Four channels are forced so the bytes match the RGBA8 image they are copied into: 1280 * 720
    // * 4 = 3686400.
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, nullptr, 4);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    const engine::ImagePtr image = engine::Image::create();
    image->create2D(width, height, engine::Image::FORMAT_RGBA8);
    std::memcpy(image->getPixels(), pixels, image->getSize());
    stbi_image_free(pixels);

    // The lower left corner sets the background colour, and the other three corners must match it
    // exactly.
    const engine::Image::Pixel background = image->get2D(2, kHeight - 3);
    for (const Pixel corner : {Pixel{2, 2}, Pixel{kWidth - 3, 2}, Pixel{kWidth - 3, kHeight - 3}}) {
        EXPECT_EQ(image->get2D(corner.x, corner.y), background) << corner.x << "," << corner.y;
    }
    // The channel differences are summed: 20 + 20 + 20 = 60 still counts as background, 61 does
    // not.
    const auto differs = [&background](const engine::Image::Pixel& p) {
        return std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) >
               60;
    };
    const auto count = [&](int left, int top, int right, int bottom, auto&& test) {
        int n = 0;
        // Right and bottom are exclusive, and the rectangle is cut to the window, so a part
        // outside adds nothing.
        for (int y = std::max(top, 0); y < std::min(bottom, kHeight); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, kWidth); ++x) {
                n += test(image->get2D(x, y)) ? 1 : 0;
            }
        }
        return n;
    };

    // Stars beside the cards: each is a few pixels across.
    const Pixel handLeft = project(*camera, -6.75f - 3.0f, 10.5f, -4.3f);
    EXPECT_GT(count(0, 0, handLeft.x - 10, kHeight, differs), 4);

    // Each hand card's frame shows its colour just inside its left and right edges.
    const struct {
        float x;
        bool (*colour)(const engine::Image::Pixel&);
        const char* name;
    } hand[] = {
        {-6.75f, [](const engine::Image::Pixel& p) { return p.b > p.r + 40 && p.g > p.r + 40; }, "blue"},
        {6.75f, [](const engine::Image::Pixel& p) { return p.b > p.g + 60 && p.b > p.r + 20; }, "purple"},
    };
    const float halfWidth = 3.25f * LobbyScene::kCardScale;
    const float halfHeight = 4.5f * LobbyScene::kCardScale;
    for (const auto& card : hand) {
        SCOPED_TRACE(card.name);
        const Pixel topLeft = project(*camera, card.x - halfWidth, 10.5f, -4.3f + halfHeight);
        const Pixel bottomRight = project(*camera, card.x + halfWidth, 10.5f, -4.3f - halfHeight);
        const int middle = (topLeft.y + bottomRight.y) / 2;
        // Seven columns by 80 rows are 560 pixels, of which more than 200 must match.
        EXPECT_GT(count(topLeft.x + 2, middle - 40, topLeft.x + 9, middle + 40, card.colour), 200);
        EXPECT_GT(count(bottomRight.x - 9, middle - 40, bottomRight.x - 2, middle + 40, card.colour), 200);
        const auto bright = [](const engine::Image::Pixel& p) { return p.r > 170 && p.g > 170 && p.b > 170; };
        // The title: bright glyphs on the dark panel near the top.
        const Pixel title = project(*camera, card.x, 10.5f, -4.3f + 3.75f * LobbyScene::kCardScale);
        EXPECT_GT(count(topLeft.x + 12, title.y - 16, bottomRight.x - 12, title.y + 4, bright), 15);
        // The effect text wraps onto a second line and stays inside the card.
        const float firstLine = -4.3f - 1.35f * LobbyScene::kCardScale;
        // The second line sits 1.2 * 0.26 = 0.312 unscaled card units under the first.
        const float lineStep = 1.2f * 0.26f * LobbyScene::kCardScale;
        const Pixel first = project(*camera, card.x, 10.5f, firstLine);
        const Pixel second = project(*camera, card.x, 10.5f, firstLine - lineStep);
        EXPECT_GT(count(topLeft.x + 12, second.y - 8, bottomRight.x - 12, second.y + 2, bright), 15);
        EXPECT_EQ(count(bottomRight.x + 2, first.y - 10, bottomRight.x + 60, second.y + 4, bright), 0);
        EXPECT_EQ(count(topLeft.x - 60, first.y - 10, topLeft.x - 2, second.y + 4, bright), 0);
        // Nothing of the card beyond its edges.
        EXPECT_EQ(count(topLeft.x - 12, middle - 40, topLeft.x - 6, middle + 40, card.colour), 0);
    }

    // The selected card stands higher than the middle hand card: its red top edge shows above it.
    const Pixel selectedTop = project(*camera, 0.0f, 10.5f, -3.85f + halfHeight);
    // The 0.45 between the two centres, -3.85 and -4.3, leaves this strip to the selected card;
    // columns 600 to 680 surround the window's middle.
    EXPECT_GT(count(600, selectedTop.y + 2, 680, selectedTop.y + 8,
                    [](const engine::Image::Pixel& p) { return p.r > p.g + 60 && p.r > p.b + 60; }),
              100);

    // The front skin rises above the cards.
    const Pixel skinTop = project(*camera, 0.0f, 18.5f, -5.25f + 0.8f * 13.5f * 0.75f);
    EXPECT_GT(count(610, skinTop.y + 4, 670, selectedTop.y - 4,
                    [](const engine::Image::Pixel& p) { return p.r > 120 && p.g > 120 && p.b > 120; }),
              200);
}

}  // namespace
