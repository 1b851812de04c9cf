#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "engine/event_connections.h"
#include "engine/gui.h"
#include "engine/image.h"
#include "engine/material.h"
#include "engine/materials.h"
#include "engine/mesh_dynamic.h"
#include "engine/render.h"
#include "engine/render_preset.h"
#include "engine/render_state.h"
#include "engine/renderer.h"
#include "engine/sdl/pixel_projection.h"
#include "engine/widget_sprite.h"
#include "engine/window_manager.h"
#include "screenshot_test_support.h"
#include "sdl_window_support.h"

namespace {

using namespace engine;

constexpr ivec2 kSmall{1280, 720};
constexpr ivec2 kLarge{1920, 1080};  // the Xvfb screen, so desktop fullscreen has this size too

const Rgb kBackground{13, 15, 23};
const Rgb kGuiColour{255, 255, 0};
const Rgb kSpriteColour{255, 0, 255};

// A window whose size changes between frames: every later frame fills the new size, the scene
// and both GUI passes (end-of-screen draws and the engine's own sprites) reaching its far corners.
// Run with the scene drawn straight to the window and through each offscreen target (a scaled
// resolution, multisampling), as the render presets choose.
class SdlWindowSizeTest : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() { SdlWindowSession::start(kSmall, "sdl_window_size"); }
    static void TearDownTestSuite() { SdlWindowSession::stop(); }

    void SetUp() override {
        if (*GetParam() != '\0') {
            ASSERT_TRUE(RenderPreset::load(DataFolder::resolve(GetParam())));
        }
        window_ = WindowManager::getMainWindow();
        ASSERT_TRUE(window_);
        setUpGui();
    }
    void TearDown() override {
        RenderPreset::reset();
        connections_.disconnectAll();
        Gui::getCurrent()->removeChild(sprite_);
        window_->disableFullscreen();
        window_->setClientSize(kSmall);
        SdlWindowSession::backend().pumpEvents();
        SdlWindowSession::expectFrameSize(kSmall);
    }

    // Each frame, a yellow 8 x 8 square at the window's top-right corner drawn at the end of the
    // screen, placed from the window's size as a GUI pass places itself, and a magenta 8 x 8
    // sprite that each check moves to the bottom-right corner.
    void setUpGui() {
        struct Vertex {
            float position[2];
            float uv[2];
            unsigned char colour[4];
        };
        mesh_ = MeshDynamic::create(MeshDynamic::USAGE_DYNAMIC_ALL);
        const MeshDynamic::Attribute format[] = {{0, MeshDynamic::TYPE_FLOAT, 2},
                                                 {8, MeshDynamic::TYPE_FLOAT, 2},
                                                 {16, MeshDynamic::TYPE_UCHAR, 4}};
        mesh_->setVertexFormat(format, 3);
        const MaterialPtr gui = Materials::findManualMaterial("imgui")->inherit();
        Render::getEventEndScreen().connect(connections_, [this, gui] {
            const ivec2 size = window_->getClientRenderSize();
            const auto right = static_cast<float>(size.x);
            const Vertex vertices[] = {{{right - 8, 0}, {0, 0}, {255, 255, 0, 255}},
                                       {{right, 0}, {1, 0}, {255, 255, 0, 255}},
                                       {{right, 8}, {1, 1}, {255, 255, 0, 255}},
                                       {{right - 8, 8}, {0, 1}, {255, 255, 0, 255}}};
            const unsigned int indices[] = {0, 1, 2, 0, 2, 3};
            mesh_->clearVertex();
            mesh_->clearIndices();
            mesh_->addVertexArray(vertices, 4);
            mesh_->addIndicesArray(indices, 6);
            mesh_->flushVertex();
            mesh_->flushIndices();
            RenderState::saveState();
            RenderState::clearStates(true);
            RenderState::setPolygonCull(RenderState::CULL_NONE);
            RenderState::setDepthFunc(RenderState::DEPTH_NONE);
            RenderState::setViewport(0, 0, size.x, size.y);
            Renderer::setProjection(sdl::pixelProjection(size));
            Renderer::setShaderParameters(gui->getRenderPass("imgui"), gui->getShaderForce("imgui"), gui,
                                          false);
            RenderState::flushStates();
            mesh_->renderInstancedSurface(MeshDynamic::MODE_TRIANGLES, 0, 0, 6, 1);
            RenderState::restoreState();
        });
        const ImagePtr picture = Image::create();
        picture->create2D(8, 8, Image::FORMAT_RGBA8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                picture->set2D(x, y, {255, 0, 255, 255});
            }
        }
        sprite_ = WidgetSprite::create(Gui::getCurrent());
        sprite_->setImage(picture);
        sprite_->arrange();
        Gui::getCurrent()->addChild(sprite_, Gui::ALIGN_OVERLAP);
    }

    // A frame at `size`, checked at its far corners and just inside the old size's edge.
    void expectFrameFills(ivec2 size, const std::string& step) {
        SCOPED_TRACE(step);
        SdlWindowSession::expectFrameSize(size);
        sprite_->setPosition(size.x - 8, size.y - 8);
        pixels_ = SdlWindowSession::frame();
        ASSERT_FALSE(pixels_.empty()) << "no screenshot of " << size.x << " x " << size.y;
        auto at = [&](int x, int y) {
            const size_t i = (static_cast<size_t>(y) * size.x + x) * 3;
            return Rgb{pixels_[i], pixels_[i + 1], pixels_[i + 2]};
        };
        EXPECT_TRUE(at(size.x - 2, 1).near(kGuiColour, 2))
            << "end-of-screen GUI, top right " << at(size.x - 2, 1);
        EXPECT_TRUE(at(size.x - 2, size.y - 2).near(kSpriteColour, 2))
            << "sprite, bottom right " << at(size.x - 2, size.y - 2);
        EXPECT_TRUE(at(size.x - 12, 1).near(kBackground, 2)) << "scene, top right " << at(size.x - 12, 1);
        EXPECT_TRUE(at(1, 1).near(kBackground, 2)) << "scene, top left " << at(1, 1);
        EXPECT_TRUE(at(size.x - 12, size.y - 2).near(kBackground, 2))
            << "scene, bottom right " << at(size.x - 12, size.y - 2);
        EXPECT_TRUE(at(size.x / 2, size.y / 2).near(kBackground, 2))
            << "scene, middle " << at(size.x / 2, size.y / 2);
    }

    EngineWindowViewportPtr window_;
    MeshDynamicPtr mesh_;
    WidgetSpritePtr sprite_;
    EventConnections connections_;
    std::vector<unsigned char> pixels_;
};

TEST_P(SdlWindowSizeTest, FramesFillTheWindowAfterEveryWayItsSizeChanges) {
    SDL_Window* sdlWindow = SdlWindowSession::backend().devices().window().handle();
    struct Step {
        const char* name;
        std::function<void()> change;
        ivec2 size;
    };
    const Step steps[] = {
        {"first frame", [] {}, kSmall},
        {"bigger client size", [&] { window_->setClientSize(kLarge); }, kLarge},
        {"smaller client size", [&] { window_->setClientSize(kSmall); }, kSmall},
        {"fullscreen on", [&] { window_->enableFullscreen(-1, -1); }, kLarge},
        {"fullscreen off", [&] { window_->disableFullscreen(); }, kSmall},
        // As a user's drag does it: SDL's window changes with no call through the engine.
        {"resized from outside", [&] { SDL_SetWindowSize(sdlWindow, 1600, 900); }, ivec2(1600, 900)},
        {"back through the engine", [&] { window_->setClientSize(kSmall); }, kSmall},
    };
    for (const Step& step : steps) {
        step.change();
        expectFrameFills(step.size, step.name);
        EXPECT_EQ(window_->getClientRenderSize(), step.size) << step.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, SdlWindowSizeTest,
                         ::testing::Values("", "lowlowlow.render", "highhighhigh.render"));

}  // namespace
