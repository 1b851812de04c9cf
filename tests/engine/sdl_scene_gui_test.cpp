/*
 * Builds scenes through the engine's own API and checks what the sdl backend puts in the window.
 * The fixture shares one window session across its tests, sets up a fresh camera for each and
 * clears the world afterwards; frame() stores the picture in pixels_, which at() then reads. The
 * scenes use z as up, with the camera at y = -6 looking along +y. The final test stands apart from
 * the fixture: it starts the engine from command line arguments, runs the real loop and reads the
 * screenshot that leaves behind.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/engine_options.h"
#include "engine/game.h"
#include "engine/gui.h"
#include "engine/image.h"
#include "engine/material.h"
#include "engine/materials.h"
#include "engine/mesh.h"
#include "engine/mesh_dynamic.h"
#include "engine/node_dummy.h"
#include "engine/object_mesh_static.h"
#include "engine/object_text.h"
#include "engine/player_spectator.h"
#include "engine/render.h"
#include "engine/render_state.h"
#include "engine/renderer.h"
#include "engine/sdl/pixel_projection.h"
#include "engine/sdl/sdl_engine_backend.h"
#include "engine/widget_sprite.h"
#include "engine/window_manager.h"
#include "engine/world.h"
#include "engine/world_logic.h"
#include "sdl_window_support.h"

namespace {

using namespace engine;

constexpr ivec2 kWindow{320, 240};

struct Rgb {
    int r, g, b;
    // Compares channel by channel, so the tolerance is not shared between the three.
    bool near(Rgb o, int tolerance) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};

// Lets the expectations below stream a colour into their failure messages.
std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const Rgb kBackground{13, 15, 23};

// The sdl backend driven frame by frame as the engine loop drives it, on a scene built
// through the engine's own API; every frame's screenshot is read back from its PNG.
class SdlSceneTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { SdlWindowSession::start(kWindow, "sdl_scene"); }
    static void TearDownTestSuite() { SdlWindowSession::stop(); }

    void SetUp() override {
        camera_ = PlayerSpectator::create();
        camera_->setWorldPosition({0, -6, 0});
        camera_->setViewDirection({0, 1, 0});
        Game::setPlayer(camera_);
    }
    // World, player and event are shared by the whole process. Handlers go first because the one
    // connected below captures locals of its test by reference and must not run in a later test's
    // frame. Clearing the world keeps one test's objects out of the next one's picture.
    void TearDown() override {
        connections_.disconnectAll();
        World::clear();
        World::updateDeletions();
    }

    // Returns nothing because a fatal assertion needs a void function; the picture goes to pixels_
    // instead. An empty result from the session counts as failure.
    void frame() {
        pixels_ = SdlWindowSession::frame();
        ASSERT_FALSE(pixels_.empty()) << "no screenshot of the window's size";
    }
    // Valid after frame() has filled pixels_. Rows start at the top and are kWindow.x wide: (3, 3)
    // begins at (3 * 320 + 3) * 3 = 2889.
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kWindow.x + x) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

    // Makes a new mesh and material per call, so boxes share nothing and one can change colour
    // without touching another. The material goes on surface 0, the one just added.
    static ObjectMeshStaticPtr box(const vec3& position, const vec4& colour) {
        const MeshPtr mesh = Mesh::create();
        mesh->addBoxSurface("box", vec3(2.0f));
        const ObjectMeshStaticPtr object = ObjectMeshStatic::create(mesh);
        const MaterialPtr material = Material::create("box");
        material->setParameterColor("albedo_color", colour);
        object->setMaterial(material, 0);
        object->setWorldPosition(position);
        return object;
    }

    PlayerSpectatorPtr camera_;
    EventConnections connections_;
    std::vector<unsigned char> pixels_;
};


TEST_F(SdlSceneTest, TheCurrentPlayerSeesEnabledObjectsOnly) {
    const ObjectMeshStaticPtr shown = box({0, 0, 0}, {1, 0, 0, 1});
    const ObjectMeshStaticPtr hidden = box({-2.6f, 0, 0}, {0, 1, 0, 1});
    hidden->setEnabled(false);
    const NodeDummyPtr hiddenParent = NodeDummy::create();
    // The parent is disabled while its child stays enabled itself, so the child can be left out
    // just by looking up the hierarchy.
    hiddenParent->setEnabled(false);
    const ObjectMeshStaticPtr underHidden = box({2.6f, 0, 0}, {0, 0, 1, 1});
    underHidden->setParent(hiddenParent);
    // The camera stands at y = -6 and looks towards +y, which puts this box behind it.
    const ObjectMeshStaticPtr behind = box({0, -12, 0}, {1, 1, 1, 1});
    frame();
    EXPECT_EQ(SdlWindowSession::backend().devices().scene().lastInstances(), 1)
        << "hidden and out-of-view objects cost no draw";
    const Rgb middle = at(kWindow.x / 2, kWindow.y / 2);
    EXPECT_GT(middle.r, 100) << middle;  // a side face, lit from above at a slant
    EXPECT_LT(middle.g + middle.b, 40) << middle;
    EXPECT_TRUE(at(3, 3).near(kBackground, 2)) << at(3, 3);
    EXPECT_TRUE(at(kWindow.x - 4, kWindow.y - 4).near(kBackground, 2));
    // The two boxes that must not appear stand 2.6 units left and right of the middle, where these
    // samples would meet them.
    EXPECT_TRUE(at(kWindow.x / 2 - 80, kWindow.y / 2).near(kBackground, 2)) << "disabled object drawn";
    EXPECT_TRUE(at(kWindow.x / 2 + 80, kWindow.y / 2).near(kBackground, 2))
        << "child of a disabled node drawn";

    // Moving the camera to the side moves the cube out of the middle.
    camera_->setWorldPosition({4, -6, 0});
    frame();
    EXPECT_TRUE(at(kWindow.x / 2, kWindow.y / 2).near(kBackground, 2)) << at(kWindow.x / 2, kWindow.y / 2);
}

TEST_F(SdlSceneTest, ATextObjectLeavesGlyphPixels) {
    const ObjectTextPtr text = ObjectText::create();
    text->setText("Hi!");
    text->setFontSize(1.5f);
    text->setTextColor({1, 1, 0, 1});
    // Text lies in its local x/y plane; stand it up to face the camera.
    text->setWorldRotation(quat(90.0f, 0.0f, 0.0f));
    // The text runs along x from this position, so starting left of and below the origin brings it
    // near the middle of the view.
    text->setWorldPosition({-1.2f, 0, -0.5f});
    frame();
    int glyphPixels = 0;
    for (int y = 0; y < kWindow.y; ++y) {
        for (int x = 0; x < kWindow.x; ++x) {
            glyphPixels += at(x, y).near({255, 255, 0}, 24);
        }
    }
    EXPECT_GT(glyphPixels, 300);
    EXPECT_TRUE(at(3, 3).near(kBackground, 2));

    // The same object has already been drawn once, so glyphs kept from the old text would show up
    // in this frame.
    text->setText("");
    frame();
    EXPECT_TRUE(at(kWindow.x / 2, kWindow.y / 2).near(kBackground, 2)) << "an emptied text leaves nothing";
}

TEST_F(SdlSceneTest, TheEndOfScreenPassDrawsADynamicMeshClippedByItsScissor) {
    // The offsets in the format below describe this layout: two floats at 0, two floats at 8 and
    // four colour bytes at 16. Changing a member means changing them too.
    struct Vertex {
        float position[2];
        float uv[2];
        unsigned char colour[4];
    };
    const MeshDynamicPtr mesh = MeshDynamic::create(MeshDynamic::USAGE_DYNAMIC_ALL);
    const MeshDynamic::Attribute format[] = {
        {0, MeshDynamic::TYPE_FLOAT, 2}, {8, MeshDynamic::TYPE_FLOAT, 2}, {16, MeshDynamic::TYPE_UCHAR, 4}};
    mesh->setVertexFormat(format, 3);
    const float w = static_cast<float>(kWindow.x);
    const float h = static_cast<float>(kWindow.y);
    // Two full-window quads: yellow, then cyan.
    const Vertex vertices[] = {{{0, 0}, {0, 0}, {255, 255, 0, 255}}, {{w, 0}, {1, 0}, {255, 255, 0, 255}},
                               {{w, h}, {1, 1}, {255, 255, 0, 255}}, {{0, h}, {0, 1}, {255, 255, 0, 255}},
                               {{0, 0}, {0, 0}, {0, 255, 255, 255}}, {{w, 0}, {1, 0}, {0, 255, 255, 255}},
                               {{w, h}, {1, 1}, {0, 255, 255, 255}}, {{0, h}, {0, 1}, {0, 255, 255, 255}}};
    // One set of six indices serves both quads. They reach just vertices 0 to 3, and the second
    // draw adds a base of 4 to get the cyan ones.
    const unsigned int indices[] = {0, 1, 2, 0, 2, 3};
    mesh->clearVertex();
    mesh->clearIndices();
    mesh->addVertexArray(vertices, 8);
    mesh->addIndicesArray(indices, 6);
    mesh->flushVertex();
    mesh->flushIndices();
    const MaterialPtr gui = Materials::findManualMaterial("imgui")->inherit();

    // Connecting draws nothing yet; the handler runs inside frame(). The local mesh and material
    // are captured by reference, which holds because frame() is called before this test returns.
    Render::getEventEndScreen().connect(connections_, [&] {
        RenderState::saveState();
        RenderState::clearStates(true);
        RenderState::setBlendFunc(RenderState::BLEND_SRC_ALPHA, RenderState::BLEND_ONE_MINUS_SRC_ALPHA,
                                  RenderState::BLEND_OP_ADD);
        RenderState::setPolygonCull(RenderState::CULL_NONE);
        RenderState::setDepthFunc(RenderState::DEPTH_NONE);
        RenderState::setViewport(0, 0, kWindow.x, kWindow.y);
        // Lets the vertices be given in window pixels, 0 to 320 across and 0 to 240 down.
        Renderer::setProjection(sdl::pixelProjection(kWindow));
        Renderer::setShaderParameters(gui->getRenderPass("imgui"), gui->getShaderForce("imgui"), gui, false);
        // The middle half of the window, as fractions from the bottom left.
        RenderState::setScissorTest(0.25f, 0.25f, 0.5f, 0.5f);
        // State changes have to be flushed before the draw that relies on them, which is why the
        // second scissor gets its own flush.
        RenderState::flushStates();
        mesh->renderInstancedSurface(MeshDynamic::MODE_TRIANGLES, 0, 0, 6, 1);
        // Reaching past the right edge: clamped to the window's last tenth, bottom strip.
        RenderState::setScissorTest(0.9f, 0.0f, 0.5f, 0.1f);
        RenderState::flushStates();
        mesh->renderInstancedSurface(MeshDynamic::MODE_TRIANGLES, 4, 0, 6, 1);
        // Opens the scissor to the whole window again before the saved state returns, so that the
        // widgets drawn afterwards are not clipped.
        RenderState::setScissorTest(0, 0, 1, 1);
        RenderState::restoreState();
    });
    // The engine's own widgets come last, over the GUI: a cursor sprite at (10, 100).
    const ImagePtr cursor = Image::create();
    cursor->create2D(4, 4, Image::FORMAT_RGBA8);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            cursor->set2D(x, y, {255, 0, 255, 255});
        }
    }
    const WidgetSpritePtr sprite = WidgetSprite::create(Gui::getCurrent());
    sprite->setImage(cursor);
    sprite->arrange();
    // The sprite covers pixels 100 to 103 both ways, inside the yellow quad. Magenta at (101, 101)
    // shows it was drawn later, and yellow at (106, 106) shows it kept its size.
    sprite->setPosition(100, 100);
    Gui::getCurrent()->addChild(sprite, Gui::ALIGN_OVERLAP);
    frame();
    // The Gui outlives this test, so a sprite left in it would appear in later frames.
    Gui::getCurrent()->removeChild(sprite);

    EXPECT_TRUE(at(160, 120).near({255, 255, 0}, 2)) << at(160, 120);
    EXPECT_TRUE(at(82, 62).near({255, 255, 0}, 2)) << at(82, 62);
    EXPECT_TRUE(at(78, 120).near(kBackground, 2)) << "left of the scissor " << at(78, 120);
    EXPECT_TRUE(at(160, 58).near(kBackground, 2)) << "above the scissor " << at(160, 58);
    EXPECT_TRUE(at(160, 182).near(kBackground, 2)) << "below the scissor " << at(160, 182);
    EXPECT_TRUE(at(315, 235).near({0, 255, 255}, 2)) << at(315, 235);
    EXPECT_TRUE(at(285, 235).near(kBackground, 2)) << at(285, 235);
    EXPECT_TRUE(at(315, 212).near(kBackground, 2)) << at(315, 212);
    EXPECT_TRUE(at(101, 101).near({255, 0, 255}, 2)) << "the sprite is on top " << at(101, 101);
    EXPECT_TRUE(at(106, 106).near({255, 255, 0}, 2)) << at(106, 106);
}

TEST_F(SdlSceneTest, TheMainWindowObjectDrivesTheSdlWindow) {
    const EngineWindowViewportPtr window = WindowManager::getMainWindow();
    ASSERT_TRUE(window);
    SDL_Window* sdlWindow = SdlWindowSession::backend().devices().window().handle();
    window->setClientSize({400, 300});
    window->setResizable(false);
    window->setBordersEnabled(true);
    // Lets the backend take in the events SDL raised for the changes before both sides are
    // compared.
    SdlWindowSession::backend().pumpEvents();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(window->getClientSize(), ivec2(400, 300)) << "the object reports what SDL has";
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_RESIZABLE, 0u);

    window->enableFullscreen(-1, -1);
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this holds for
    // either kind of fullscreen, and the zero check below rules out both.
    EXPECT_NE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    window->disableFullscreen();
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // The window belongs to the whole suite, and frame() expects pictures of kWindow's size, so
    // the size is put back.
    window->setClientSize(kWindow);
    SdlWindowSession::backend().pumpEvents();
    EXPECT_EQ(window->getClientRenderSize(), kWindow);
}

// The whole loop as the program runs it: the default backend, three frames, and the last one
// written where --screenshot says.
TEST(SdlEngineRunTest, FramesAndScreenshotOptionsEndTheLoopWithThePicture) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("sdl_run_" + std::to_string(getpid()) + ".png")).string();
    // A picture left by an earlier run with the same process id must not pass for this one's.
    std::filesystem::remove(path);
    const char* argv[] = {"brackwater", "--frames",         "3", "--screenshot", path.c_str(),
                          "--data",     BRACKWATER_DATA_DIR};
    // The count has to match argv, which holds seven entries with the program name. path must stay
    // alive, as argv points into it.
    ASSERT_TRUE(Engine::init(7, argv));

    // Stands in for the program's logic: init() sets up a camera and a green box in its view, and
    // update() counts the calls. With --frames 3 the loop should call update() three times and
    // then end by itself.
    struct Logic : WorldLogic {
        int init() override {
            camera = PlayerSpectator::create();
            camera->setWorldPosition({0, -6, 0});
            camera->setViewDirection({0, 1, 0});
            Game::setPlayer(camera);
            const MeshPtr mesh = Mesh::create();
            mesh->addBoxSurface("box", vec3(2.0f));
            cube = ObjectMeshStatic::create(mesh);
            const MaterialPtr material = Material::create("green");
            material->setParameterColor("albedo_color", {0, 1, 0, 1});
            cube->setMaterial(material, 0);
            return 1;
        }
        int update() override {
            ++updates;
            return 1;
        }
        // Members, so the handles last beyond init() while the loop is running.
        PlayerSpectatorPtr camera;
        ObjectMeshStaticPtr cube;
        int updates = 0;
    } logic;
    Engine::get()->main(&logic);
    EXPECT_EQ(logic.updates, 3);
    Engine::shutdown();

    int width = 0;
    int height = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, nullptr, 3);
    ASSERT_NE(data, nullptr) << "no screenshot at " << path;
    // Index of the middle pixel: for 1280 x 720 it is (360 * 1280 + 640) * 3 = 1384320. Green is
    // the byte after it and blue the one after that.
    const size_t middle = (static_cast<size_t>(height / 2) * width + width / 2) * 3;
    // No size is passed on the command line, so this is the window's default.
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    EXPECT_GT(data[middle + 1], 100);
    EXPECT_LT(data[middle] + data[middle + 2], 40);
    stbi_image_free(data);
    std::filesystem::remove(path);
}

}  // namespace
