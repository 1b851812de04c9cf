/*
 * Runs the engine for three frames, saves a screenshot and checks single pixels in it.
 * SceneWithGui sets up the camera, cube and picture in init, and in update builds both windows
 * between the back end's new-frame and render calls. The test decodes the image after the engine
 * has shut down and compares points chosen from the window positions, so moving a window means
 * moving its points too.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/blob.h"
#include "engine/engine.h"
#include "engine/game.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/object_mesh_static.h"
#include "engine/player_spectator.h"
#include "engine/texture.h"
#include "engine/world_logic.h"
#include "imgui_impl_unigine.h"

namespace {

struct Rgb {
    int r;
    int g;
    int b;
    // A channel may be off by up to 8 either way, so (6, 250, 3) still passes as green.
    bool near(const Rgb& other) const {
        return std::abs(r - other.r) <= 8 && std::abs(g - other.g) <= 8 && std::abs(b - other.b) <= 8;
    }
    int brightness() const { return (r + g + b) / 3; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};

// A window with a solid background and no frame, at a fixed place on the display.
void beginSolidWindow(const char* name, ImVec2 position, ImVec2 size, ImVec4 background) {
    // Position, size and style must be set before Begin, which draws the background with them. The
    // style is popped straight after it so that the contents keep the normal one. The caller ends
    // the window.
    ImGui::SetNextWindowPos(position);
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, background);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
}

engine::TexturePtr solidTexture(unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> pixels;
    // Sixteen pixels of 4 bytes make the 64 bytes of a 4 by 4 RGBA8 texture.
    for (int i = 0; i < 16; ++i) {
        pixels.insert(pixels.end(), {r, g, b, 255});
    }
    engine::TexturePtr texture = engine::Texture::create();
    texture->create2D(4, 4, engine::Texture::FORMAT_RGBA8, engine::TEXTURE_SAMPLER_FILTER_LINEAR);
    engine::BlobPtr blob = engine::Blob::create(0);
    blob->setData(pixels.data(), pixels.size());
    texture->setBlob(blob);
    return texture;
}

// A red cube in the middle of the scene, and over it the GUI: a green window holding a blue
// picture, and a black window with large white text.
class SceneWithGui : public engine::WorldLogic {
  public:
    int init() override {
        camera_ = engine::PlayerSpectator::create();
        camera_->setWorldPosition({0, -6, 0});
        camera_->setViewDirection({0, 1, 0});
        engine::Game::setPlayer(camera_);
        const engine::MeshPtr mesh = engine::Mesh::create();
        mesh->addBoxSurface("box", engine::vec3(2.0f));
        cube_ = engine::ObjectMeshStatic::create(mesh);
        const engine::MaterialPtr material = engine::Material::create("red");
        material->setParameterColor("albedo_color", {1, 0, 0, 1});
        cube_->setMaterial(material, 0);
        // Held as a member because the GUI records only the raw pointer, which must stay valid
        // until the frame is rendered.
        picture_ = solidTexture(0, 0, 255);
        return ImGui_ImplUnigine_Init() ? 1 : 0;
    }
    int update() override {
        ImGui_ImplUnigine_NewFrame();
        beginSolidWindow("over the cube", ImVec2(540, 260), ImVec2(100, 100), ImVec4(0, 1, 0, 1));
        // The picture covers x 550 to 580 and y 270 to 300 on the display, so the test point (565,
        // 285) is its centre.
        ImGui::SetCursorPos(ImVec2(10, 10));
        ImGui::Image(static_cast<ImTextureID>(picture_.get()), ImVec2(30, 30));
        ImGui::End();
        beginSolidWindow("text", ImVec2(100, 100), ImVec2(300, 120), ImVec4(0, 0, 0, 1));
        // Index 71 is the regular face at 72 pixels, since sizes start at 1 pixel.
        ImGui::PushFont(ImGui::GetIO().Fonts->Fonts[71]);
        ImGui::TextUnformatted("WWW");
        ImGui::PopFont();
        ImGui::End();
        ImGui_ImplUnigine_Render();
        return 1;
    }
    int shutdown() override {
        ImGui_ImplUnigine_Shutdown();
        return 1;
    }

  private:
    engine::PlayerSpectatorPtr camera_;
    engine::ObjectMeshStaticPtr cube_;
    engine::TexturePtr picture_;
};

TEST(ImguiImplUnigineGuiTest, TheGuiIsDrawnOverTheSceneWhereItsWindowsAre) {
    // SDL reads this variable when audio starts, so it has to be set before the engine does.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string shot =
        (std::filesystem::temp_directory_path() / ("imgui_over_scene_" + std::to_string(getpid()) + ".png"))
            .string();
    const char* argv[] = {"ui_gui_tests", "--frames",         "3", "--screenshot", shot.c_str(),
                          "--data",       BRACKWATER_DATA_DIR};
    ASSERT_TRUE(engine::Engine::init(7, argv));
    SceneWithGui logic;
    engine::Engine::get()->main(&logic);
    engine::Engine::shutdown();

    int width = 0;
    int height = 0;
    // The last argument forces three channels whatever the file holds, which the index in `at`
    // relies on. The pixels are copied so that the buffer can be freed before a later check ends
    // the test early.
    unsigned char* data = stbi_load(shot.c_str(), &width, &height, nullptr, 3);
    ASSERT_NE(data, nullptr) << "no screenshot at " << shot;
    const std::vector<unsigned char> pixels(data, data + static_cast<size_t>(width) * height * 3);
    stbi_image_free(data);
    std::filesystem::remove(shot);
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
    const auto at = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    };

    // The cube shows where no window covers it, the window's colour where one does.
    const Rgb cube = at(700, 420);
    EXPECT_GT(cube.r, 100) << cube;
    EXPECT_LT(cube.g + cube.b, 40) << cube;
    EXPECT_TRUE(at(630, 350).near(kGreen)) << at(630, 350);
    EXPECT_TRUE(at(545, 265).near(kGreen)) << at(545, 265);
    // This point and the one at x 545 lie 5 pixels either side of the window's left edge at 540,
    // so a larger shift shows up in one of them.
    EXPECT_FALSE(at(535, 265).near(kGreen)) << "left of the window " << at(535, 265);
    // The picture is the engine texture the GUI was given.
    EXPECT_TRUE(at(565, 285).near(kBlue)) << at(565, 285);

    // The text window is black but for the glyphs baked into the font atlas.
    EXPECT_TRUE(at(395, 215).near(kBlack)) << at(395, 215);
    int lit = 0;
    for (int y = 100; y < 220; ++y) {
        for (int x = 100; x < 400; ++x) {
            lit += at(x, y).brightness() > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 500);
}

}  // namespace
