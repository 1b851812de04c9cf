/*
 * Draws small scenes in a real window through the sdl backend and judges them by the colours in
 * the screenshot. One backend serves the whole suite, and most tests hand frame() a callback that
 * adds surfaces or text. frame() takes that scene through event pumping, rendering, the
 * end-of-screen event and presenting, then reads the PNG back into a Screenshot. The sampled
 * positions follow from the camera distance, the 60 degree view and the window size, so changing
 * one of these means working out the expected pixels again.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/render.h"
#include "engine/sdl/sdl_devices.h"
#include "engine/texture.h"

namespace {

using engine::mat4;
using engine::vec3;
using engine::vec4;
using engine::sdl::MeshGeometry;
using engine::sdl::SceneRenderer;
using engine::sdl::SurfaceLook;

constexpr engine::ivec2 kWindow{320, 240};

struct Rgb {
    int r, g, b;
};

// A screenshot read back from its PNG file, as a player would see it.
class Screenshot {
  public:
    // The last argument makes stb_image deliver three channels whatever the file holds, and at()
    // relies on that for its stride. If loading fails the vector stays empty and loaded() is
    // false.
    explicit Screenshot(const std::string& path) {
        unsigned char* data = stbi_load(path.c_str(), &width_, &height_, nullptr, 3);
        if (data != nullptr) {
            pixels_.assign(data, data + static_cast<size_t>(width_) * height_ * 3);
            stbi_image_free(data);
        }
    }
    bool loaded() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows run from the top, with pixels packed as r, g, b: in a 320 wide shot, pixel (2, 1)
    // starts at (1 * 320 + 2) * 3 = 966. There is no range check, so tests assert loaded() first
    // and stay inside the picture.
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> pixels_;
};

// The tolerance holds for each channel by itself, not for the sum: with 12, (134, 8, 12) still
// matches (128, 0, 0).
bool near(Rgb actual, Rgb expected, int tolerance = 12) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

std::string describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A unit cube about the origin with outward normals.
void appendCube(MeshGeometry& geometry) {
    auto& vertices = geometry.vertices;
    auto& indices = geometry.indices;
    const vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const vec3& n : normals) {
        // u must not be parallel to n, or the cross product would be zero and the face would
        // collapse. For n = (0, 0, 1) this gives u = (1, 0, 0) and v = (0, 1, 0). As v is n x u, u
        // x v gives n back, so the corners below run counter-clockwise seen from outside.
        const vec3 u = std::abs(n.z) > 0.5f ? vec3(1, 0, 0) : vec3(0, 0, 1);
        const vec3 v = n.cross(u);
        // Faces share no vertices, because a corner of the cube needs three different normals.
        // This offset moves the index pattern to the current face: the second one starts at 4 and
        // gets 4, 5, 6, 4, 6, 7.
        const auto first = static_cast<uint32_t>(vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            // n and the corners reach one unit from the centre, so halving puts the faces at 0.5:
            // n = (0, 0, 1) with corner (-1, -1) becomes (-0.5, -0.5, 0.5). Texture coordinates
            // shift the corner range -1..1 to 0..1.
            const vec3 p = (n + u * c[0] + v * c[1]) * 0.5f;
            vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {(c[0] + 1) / 2, (c[1] + 1) / 2}});
        }
        for (const uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(first + k);
        }
    }
    engine::sdl::SurfaceShape whole;
    // A single surface spans the whole index list, 6 faces * 6 = 36 for a geometry that starts out
    // empty.
    whole.range.count = static_cast<int>(indices.size());
    geometry.surfaces.push_back(whole);
}

// A unit square in the x/y plane facing +z.
void appendQuad(MeshGeometry& geometry) {
    // Counter-clockwise seen from +z, with the texture's first coordinate growing to the right and
    // its second upwards. These lists are assigned, so they replace what the geometry held.
    geometry.vertices = {{{-0.5f, -0.5f, 0}, {0, 0, 1}, {0, 0}},
                {{0.5f, -0.5f, 0}, {0, 0, 1}, {1, 0}},
                {{0.5f, 0.5f, 0}, {0, 0, 1}, {1, 1}},
                {{-0.5f, 0.5f, 0}, {0, 0, 1}, {0, 1}}};
    geometry.indices = {0, 1, 2, 0, 2, 3};
    engine::sdl::SurfaceShape whole;
    whole.range.count = 6;
    geometry.surfaces.push_back(whole);
}

// Scales evenly and then moves, without rotation; the translation sits in the last column.
// Elements not set here keep what the mat4 default constructor gives them.
mat4 placed(vec3 position, float scale = 1.0f) {
    mat4 m;
    m(0, 0) = m(1, 1) = m(2, 2) = scale;
    m(0, 3) = position.x;
    m(1, 3) = position.y;
    m(2, 3) = position.z;
    return m;
}

// OpenGL perspective for aspect 1; the renderer applies the window's aspect.
mat4 perspective(float fovDegrees, float nearPlane, float farPlane) {
    // Multiplying by pi / 360 gives half the angle in radians. For 60 degrees f = 1 / tan(30) =
    // 1.73, so in a window 240 high one unit at distance d covers 1.73 * 120 / d pixels, about 42
    // at distance 5.
    const float f = 1.0f / std::tan(fovDegrees * 3.14159265f / 360.0f);
    mat4 m;
    m(0, 0) = f;
    m(1, 1) = f;
    m(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    m(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    // This row copies -z into w, so the later division by w shrinks what is farther away. m(3, 3)
    // has to be cleared for w to be the distance alone.
    m(3, 2) = -1.0f;
    m(3, 3) = 0.0f;
    return m;
}

// Mesa keeps a few bytes per process that it never frees, and SDL unloads the driver when it
// quits, which leaves those leaks without a module name to suppress them by. Pinning the
// software driver keeps it loaded so the sanitizer suppressions can name it. Every gui test of
// this program shares the environment.
class ResidentGlDriver : public ::testing::Environment {
  public:
    // RTLD_NODELETE keeps the library mapped even after its handles are closed. The result is not
    // checked, so where this file is absent the tests still run, just without the pinning.
    void SetUp() override { dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE); }
};

// A namespace-scope initialiser registers the environment before main runs the tests. GoogleTest
// takes ownership of the object and deletes it.
const auto* const kResidentGlDriver = ::testing::AddGlobalTestEnvironment(new ResidentGlDriver());

class SdlRenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Must be set before the backend starts, so that SDL picks its dummy audio driver and
        // needs no sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend_ = new engine::sdl::SdlDevices();
        ASSERT_TRUE(
            backend_->start("render test", kWindow, std::string(BRACKWATER_DATA_DIR) + "/Inter-Regular.ttf"))
            << backend_->error();
    }
    static void TearDownTestSuite() {
        delete backend_;
        backend_ = nullptr;
    }

    // Draws one frame whose scene `fill` adds, seen from a camera at `eye` looking down -z,
    // and returns what reached the window.
    Screenshot frame(const std::function<void(SceneRenderer&)>& fill, float eyeZ = 5.0f,
                     const engine::RenderPreset::Values& settings = {}) {
        backend_->pumpEvents();
        SceneRenderer& scene = backend_->beginScene(settings);
        // The view matrix undoes the camera's placement: an eye at z = 5 moves the world by -5.
        // The eye position is passed as well and has to agree with the matrix.
        scene.setCamera(placed({0, 0, -eyeZ}), perspective(60.0f, 0.1f, 100.0f), {0, 0, eyeZ});
        fill(scene);
        backend_->renderScene();
        // Runs between the scene and the presenting, so that handlers connected to the event can
        // still draw into this frame.
        engine::Render::getEventEndScreen().run();
        // The process id keeps test programs running side by side from overwriting each other's
        // picture.
        const std::string path =
            (std::filesystem::temp_directory_path() / ("sdl_render_" + std::to_string(getpid()) + ".png"))
                .string();
        // A fatal assertion is not possible in a function that returns a value. If no file was
        // written the shot comes back unloaded, and the calling test stops at its own ASSERT.
        EXPECT_TRUE(backend_->presentFrame(mat4(), path));
        Screenshot shot(path);
        std::filesystem::remove(path);
        return shot;
    }

    // Geometry owned by the test, uploaded once per frame's cache lookup.
    static const engine::sdl::GpuMesh* cube(SceneRenderer& scene) {
        // Static, so the same owner is passed in each frame and test and stays alive between them.
        // quad() holds a separate one, which keeps the two shapes apart.
        static const auto owner = std::make_shared<int>(1);
        return scene.meshes().meshFor(owner, 1, appendCube);
    }
    static const engine::sdl::GpuMesh* quad(SceneRenderer& scene) {
        static const auto owner = std::make_shared<int>(2);
        return scene.meshes().meshFor(owner, 1, appendQuad);
    }

    static SurfaceLook plain(vec4 colour, bool lit = false) {
        SurfaceLook look;
        look.colour = colour;
        look.lit = lit;
        // Transparency follows from alpha: 0.5 marks the look transparent, 1 leaves it opaque.
        look.transparent = colour.w < 1.0f;
        return look;
    }

    static engine::sdl::SdlDevices* backend_;
};

engine::sdl::SdlDevices* SdlRenderTest::backend_ = nullptr;

const Rgb kBackground{13, 15, 23};

TEST_F(SdlRenderTest, ALitCubeFillsTheMiddleAndTheCornersShowTheBackground) {
    const SurfaceLook red = plain({1, 0, 0, 1}, true);
    const Screenshot shot = frame([&](SceneRenderer& scene) {
        const auto* mesh = cube(scene);
        // Scaled by 2, the cube has its front face at z = 1, four units from the eye. It reaches
        // about 1.73 * 120 / 4 = 52 pixels from the middle, well clear of the corners.
        scene.addSurface(mesh, mesh->surfaces().front(), &red, red, placed({0, 0, 0}, 2.0f));
    });
    ASSERT_TRUE(shot.loaded());
    ASSERT_EQ(shot.width(), kWindow.x);
    ASSERT_EQ(shot.height(), kWindow.y);
    const Rgb middle = shot.at(kWindow.x / 2, kWindow.y / 2);
    EXPECT_GT(middle.r, 180) << describe(middle);
    EXPECT_LT(middle.g, 30) << describe(middle);
    EXPECT_LT(middle.b, 30) << describe(middle);
    for (const auto& [x, y] :
         {std::pair{2, 2}, {kWindow.x - 3, 2}, {2, kWindow.y - 3}, {kWindow.x - 3, kWindow.y - 3}}) {
        EXPECT_TRUE(near(shot.at(x, y), kBackground, 2)) << x << "," << y << " " << describe(shot.at(x, y));
    }
}

TEST_F(SdlRenderTest, ATexturedQuadShowsItsTexelsInPlace) {
    // Two texels: red on the left, blue on the right.
    const engine::TexturePtr texture = engine::Texture::create();
    const unsigned char texels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    const engine::BlobPtr blob = engine::Blob::create();
    blob->setData(texels, sizeof(texels));
    ASSERT_TRUE(
        texture->create2D(2, 1, engine::Texture::FORMAT_RGBA8, engine::TEXTURE_SAMPLER_FILTER_LINEAR));
    ASSERT_TRUE(texture->setBlob(blob));
    const Screenshot shot = frame([&](SceneRenderer& scene) {
        SurfaceLook look = plain({1, 1, 1, 1});
        look.texture = backend_->textures().get(texture);
        // The assertion leaves the lambda, not the test; the checks on the picture still run
        // afterwards.
        ASSERT_NE(look.texture, 0u);
        const auto* mesh = quad(scene);
        scene.addSurface(mesh, mesh->surfaces().front(), texture.get(), look, placed({0, 0, 0}, 4.0f));
    });
    ASSERT_TRUE(shot.loaded());
    // Half the quad's size in pixels: 2 / (5 * 0.577) * 240 / 2 = 83. Sampling 41 pixels either
    // side of the middle hits the centres of the two texels, where linear filtering mixes in
    // almost nothing of the neighbour. Column 3 lies outside the quad, whose left edge is near 77.
    const int quadHalf = static_cast<int>(2.0f / (5.0f * std::tan(3.14159265f / 6.0f)) * kWindow.y / 2);
    const Rgb left = shot.at(kWindow.x / 2 - quadHalf / 2, kWindow.y / 2);
    const Rgb right = shot.at(kWindow.x / 2 + quadHalf / 2, kWindow.y / 2);
    EXPECT_TRUE(near(left, {255, 0, 0}, 20)) << describe(left);
    EXPECT_TRUE(near(right, {0, 0, 255}, 20)) << describe(right);
    EXPECT_TRUE(near(shot.at(3, kWindow.y / 2), kBackground, 2));
}

TEST_F(SdlRenderTest, ATransparentSurfaceBlendsOverTheOpaqueOneBehindIt) {
    const SurfaceLook blue = plain({0, 0, 1, 1});
    const SurfaceLook glass = plain({1, 0, 0, 0.5f});
    const Screenshot shot = frame([&](SceneRenderer& scene) {
        const auto* mesh = quad(scene);
        // Added first but nearer: the blend must still happen over the opaque quad.
        scene.addSurface(mesh, mesh->surfaces().front(), &glass, glass, placed({0.5f, 0, 1}, 2.0f));
        // Blue covers columns 98 to 180 or so at distance 5, and the glass 134 to 237 at distance
        // 4. Column 160 therefore shows both, 110 just blue and 220 just glass.
        scene.addSurface(mesh, mesh->surfaces().front(), &blue, blue, placed({-0.5f, 0, 0}, 2.0f));
    });
    ASSERT_TRUE(shot.loaded());
    const Rgb overlap = shot.at(kWindow.x / 2, kWindow.y / 2);
    // Half of red 255 plus half of blue 255 gives 128 in both channels. Drawn in the order added,
    // the blue would not end up mixed like this.
    EXPECT_TRUE(near(overlap, {128, 0, 128}, 12)) << describe(overlap);
    const Rgb blueOnly = shot.at(kWindow.x / 2 - 50, kWindow.y / 2);
    EXPECT_TRUE(near(blueOnly, {0, 0, 255}, 4)) << describe(blueOnly);
    const Rgb glassOnly = shot.at(kWindow.x / 2 + 60, kWindow.y / 2);
    // Half glass, half background: 127.5 + 13 / 2 = 134, 15 / 2 = 8 and 23 / 2 = 12, rounded.
    EXPECT_TRUE(near(glassOnly, {134, 8, 12}, 12)) << describe(glassOnly);
}

TEST_F(SdlRenderTest, EightThousandCubesSharingMeshAndMaterialAreOneInstancedDraw) {
    const SurfaceLook green = plain({0, 1, 0, 1});
    const SurfaceLook red = plain({1, 0, 0, 1});
    constexpr int kColumns = 128;
    constexpr int kRows = 64;
    const Screenshot shot = frame(
        [&](SceneRenderer& scene) {
            const auto* mesh = cube(scene);
            // Cubes of half a unit on a one-unit grid; the view shows the middle of it.
            for (int row = 0; row < kRows; ++row) {
                for (int column = 0; column < kColumns; ++column) {
                    const vec3 at(static_cast<float>(column - kColumns / 2),
                                  static_cast<float>(row - kRows / 2), 0);
                    scene.addSurface(mesh, mesh->surfaces().front(), &green, green, placed(at, 0.5f));
                }
            }
            // A second batch after the grid's instances must find its own.
            scene.addSurface(mesh, mesh->surfaces().front(), &red, red, placed({0.5f, 0.5f, 1.0f}, 0.5f));
        },
        20.0f);
    ASSERT_TRUE(shot.loaded());
    // One draw for the green grid and one for the red marker. The instance count is 128 * 64 + 1 =
    // 8193, so cubes outside the view are counted too.
    EXPECT_EQ(backend_->scene().lastDrawCalls(), 2);
    EXPECT_EQ(backend_->scene().lastInstances(), kColumns * kRows + 1);
    // Along a row of cubes the grid alternates cube and gap across the whole window.
    const int cubeRowY = kWindow.y / 2;
    int cubePixels = 0;
    int gapPixels = 0;
    int changes = 0;
    bool wasCube = false;
    for (int x = 0; x < kWindow.x; ++x) {
        const bool isCube = near(shot.at(x, cubeRowY), {0, 255, 0}, 30);
        cubePixels += isCube;
        gapPixels += near(shot.at(x, cubeRowY), kBackground, 4);
        // The first column has no left neighbour to compare with, so it never counts as a change.
        changes += x > 0 && isCube != wasCube;
        wasCube = isCube;
    }
    EXPECT_GT(cubePixels, 100);
    EXPECT_GT(gapPixels, 60);
    EXPECT_GT(changes, 40) << "about thirty cubes in view, each with two edges";
    // The marker's front face is 18.75 units from the eye, where a unit covers about 11 pixels.
    // Its centre at (0.5, 0.5) thus lands some 5 pixels right of and above the middle, and above
    // means a smaller y in the picture.
    const Rgb marker = shot.at(kWindow.x / 2 + 5, kWindow.y / 2 - 5);
    EXPECT_TRUE(near(marker, {255, 0, 0}, 4)) << describe(marker);
}

TEST_F(SdlRenderTest, TextLeavesGlyphPixelsWhereItStands) {
    const SurfaceLook white = plain({1, 1, 1, 1});
    const auto owner = std::make_shared<int>(3);
    const Screenshot shot = frame([&](SceneRenderer& scene) {
        scene.addText(owner, "HH", white, placed({-1.5f, -0.6f, 0}, 2.0f));
    });
    ASSERT_TRUE(shot.loaded());
    int glyphPixels = 0;
    int halfCovered = 0;
    for (int y = 0; y < kWindow.y; ++y) {
        for (int x = 0; x < kWindow.x; ++x) {
            const Rgb c = shot.at(x, y);
            glyphPixels += near(c, {255, 255, 255}, 20);
            // Red is 13 in the background and 255 in the glyphs, so a value between 60 and 200
            // means a partly covered pixel.
            halfCovered += c.r > 60 && c.r < 200;
        }
    }
    EXPECT_GT(glyphPixels, 500) << "two capital H, each about 60 pixels high";
    EXPECT_GT(halfCovered, 0) << "glyph edges are smoothed";
    EXPECT_TRUE(near(shot.at(2, 2), kBackground, 2));
    EXPECT_TRUE(near(shot.at(kWindow.x - 3, kWindow.y - 3), kBackground, 2));
}

TEST_F(SdlRenderTest, MultisamplingFromTheRenderPresetSmoothsEdges) {
    const SurfaceLook red = plain({1, 0, 0, 1});
    auto tilted = [&](SceneRenderer& scene) {
        mat4 world = placed({0, 0, 0}, 3.0f);
        // The tilt makes the edges cross the pixel grid at a slant, so that multisampling has
        // partly covered pixels to show. The rotated corners reach about 88 pixels from the middle
        // and stay in the window.
        const float angle = 0.5f;
        world(0, 0) = 3.0f * std::cos(angle);
        world(0, 1) = -3.0f * std::sin(angle);
        world(1, 0) = 3.0f * std::sin(angle);
        world(1, 1) = 3.0f * std::cos(angle);
        const auto* mesh = quad(scene);
        scene.addSurface(mesh, mesh->surfaces().front(), &red, red, world);
    };
    auto partlyCovered = [](const Screenshot& shot) {
        int count = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                count += shot.at(x, y).r > 60 && shot.at(x, y).r < 200;
            }
        }
        return count;
    };
    const Screenshot aliased = frame(tilted);
    engine::RenderPreset::Values smooth;
    smooth.samples = 4;
    const Screenshot antialiased = frame(tilted, 5.0f, smooth);
    engine::RenderPreset::Values half;
    half.resolutionScale = 0.5f;
    const Screenshot scaled = frame(tilted, 5.0f, half);
    ASSERT_TRUE(aliased.loaded() && antialiased.loaded() && scaled.loaded());
    // With the default settings a pixel is either quad or background, which gives the smoothed
    // picture a baseline of zero.
    EXPECT_EQ(partlyCovered(aliased), 0);
    EXPECT_GT(partlyCovered(antialiased), 100);
    EXPECT_EQ(scaled.width(), kWindow.x) << "a lower resolution is stretched back to the window";
    EXPECT_TRUE(near(scaled.at(kWindow.x / 2, kWindow.y / 2), {255, 0, 0}, 4));
}

TEST_F(SdlRenderTest, AScreenshotThatCannotBeWrittenIsReported) {
    backend_->pumpEvents();
    backend_->beginScene({});
    backend_->renderScene();
    // Capturing starts after rendering, so the text searched below comes from presentFrame, which
    // must name the path it failed to write as well as return false.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(backend_->presentFrame(mat4(), std::string("/no/such/folder/shot.png")));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("/no/such/folder/shot.png"), std::string::npos);
}

}  // namespace
