#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/image.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/node_dummy.h"
#include "engine/object_mesh_static.h"
#include "engine/object_particles.h"
#include "engine/player_spectator.h"
#include "engine/quat.h"
#include "engine/world.h"
#include "sdl_window_support.h"

namespace {

using namespace engine;
using sdl::RenderShortcuts;

constexpr ivec2 kWindow{320, 240};
// Channels may differ this much (depth ties on silhouettes, rounding of lighting)...
constexpr int kChannelTolerance = 10;
// ...and this many pixels may differ by more.
constexpr int kDifferingPixels = 40;

RenderShortcuts allShortcuts() {
    return {};
}

RenderShortcuts without(bool RenderShortcuts::*shortcut) {
    RenderShortcuts shortcuts;
    shortcuts.*shortcut = false;
    return shortcuts;
}

struct Picture {
    std::vector<unsigned char> pixels;
    sdl::DrawTally tally;
};

// How many pixels of two pictures of the window differ by more than the tolerance.
int differingPixels(const Picture& a, const Picture& b) {
    int count = 0;
    for (size_t i = 0; i + 2 < a.pixels.size() && i + 2 < b.pixels.size(); i += 3) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) {
            differs = differs || std::abs(a.pixels[i + c] - b.pixels[i + c]) > kChannelTolerance;
        }
        count += differs;
    }
    return count;
}

// Pixels that are not the background, so a comparison is not between two empty pictures.
int drawnPixels(const Picture& picture) {
    int count = 0;
    for (size_t i = 0; i + 2 < picture.pixels.size(); i += 3) {
        count += std::abs(picture.pixels[i] - 13) + std::abs(picture.pixels[i + 1] - 15) +
                     std::abs(picture.pixels[i + 2] - 23) >
                 12;
    }
    return count;
}

// The same scene drawn through the sdl backend with and without each of the renderer's
// shortcuts must look the same.
class SdlShortcutsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { SdlWindowSession::start(kWindow, "sdl_shortcuts"); }
    static void TearDownTestSuite() { SdlWindowSession::stop(); }

    void SetUp() override {
        camera_ = PlayerSpectator::create();
        look(vec3(6, -9, 7), vec3());
        Game::setPlayer(camera_);
    }
    void TearDown() override {
        scene().setShortcuts(allShortcuts());
        World::clear();
        World::updateDeletions();
    }

    void look(const vec3& from, const vec3& at) {
        camera_->setWorldPosition(from);
        camera_->setViewDirection(at - from);
    }

    Picture draw(const RenderShortcuts& shortcuts) {
        scene().setShortcuts(shortcuts);
        Picture picture;
        picture.pixels = SdlWindowSession::frame();
        EXPECT_FALSE(picture.pixels.empty());
        picture.tally = scene().lastTally();
        return picture;
    }
    static sdl::SceneRenderer& scene() { return SdlWindowSession::backend().devices().scene(); }

    // Draws with all shortcuts and without `shortcut`; the pictures must agree and show
    // something.
    void expectSamePicture(bool RenderShortcuts::*shortcut, const std::string& what) {
        const Picture with = draw(allShortcuts());
        const Picture plain = draw(without(shortcut));
        EXPECT_GT(drawnPixels(with), 500) << what;
        EXPECT_LE(differingPixels(with, plain), kDifferingPixels) << what;
        with_ = with;
        plain_ = plain;
    }

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // Each change, made after two frames (so the renderer meets it with what it kept), must
    // change the picture, and the picture must agree with ones drawn without each shortcut.
    void expectChangesFollowed(const std::vector<Step>& steps,
                               const std::vector<bool RenderShortcuts::*>& shortcuts) {
        for (const Step& step : steps) {
            draw(allShortcuts());
            const Picture before = draw(allShortcuts());
            step.change();
            World::updateDeletions();
            const Picture kept = draw(allShortcuts());
            EXPECT_GT(differingPixels(kept, before), 100) << step.what << ": the picture changed";
            for (bool RenderShortcuts::*shortcut : shortcuts) {
                EXPECT_LE(differingPixels(kept, draw(without(shortcut))), kDifferingPixels) << step.what;
            }
        }
    }

    static MaterialPtr plain(const vec4& colour) {
        const MaterialPtr material = Material::create("plain");
        material->setParameterColor("albedo_color", colour);
        return material;
    }
    static ObjectMeshStaticPtr object(const MeshPtr& mesh, const MaterialPtr& material, const vec3& at) {
        const ObjectMeshStaticPtr placed = ObjectMeshStatic::create(mesh);
        placed->setMaterial(material, 0);
        placed->setWorldPosition(at);
        return placed;
    }
    // A row of the shipped sphere (a mesh of many triangles), `spacing` apart from `first` along x.
    static std::vector<ObjectMeshStaticPtr> sphereRow(int count, float first, float spacing) {
        const MaterialPtr green = plain({0.2f, 0.8f, 0.3f, 1});
        std::vector<ObjectMeshStaticPtr> spheres;
        for (int i = 0; i < count; ++i) {
            spheres.push_back(ObjectMeshStatic::create("10_sphere.mesh"));
            spheres.back()->setMaterial(green, 0);
            spheres.back()->setWorldScale(vec3(8.0f));
            spheres.back()->setWorldPosition({first + static_cast<float>(i) * spacing, 0, 0});
        }
        return spheres;
    }
    static MeshPtr box(float size) {
        const MeshPtr mesh = Mesh::create();
        mesh->addBoxSurface("box", vec3(size));
        return mesh;
    }
    // A 3 x 3 x 3 block of unit cubes about the origin in two materials, checkered.
    std::vector<ObjectMeshStaticPtr> block() {
        const MeshPtr cube = box(1.0f);
        const MaterialPtr light = plain({0.9f, 0.6f, 0.3f, 1});
        const MaterialPtr dark = plain({0.3f, 0.5f, 0.8f, 1});
        std::vector<ObjectMeshStaticPtr> cubes;
        for (int x = -1; x <= 1; ++x) {
            for (int y = -1; y <= 1; ++y) {
                for (int z = -1; z <= 1; ++z) {
                    const bool odd = ((x + y + z) & 1) != 0;
                    cubes.push_back(object(cube, odd ? light : dark, vec3(x, y, z)));
                }
            }
        }
        return cubes;
    }

    PlayerSpectatorPtr camera_;
    Picture with_;
    Picture plain_;
};


TEST_F(SdlShortcutsTest, ACubeInsideABlockAndTheBlockFromEachAxisLookTheSameWithoutCoveredSides) {
    const auto cubes = block();
    // A red cube in the middle: if any of its sides showed, red would too.
    cubes[13]->setMaterial(plain({1, 0, 0, 1}), 0);
    expectSamePicture(&RenderShortcuts::hideCoveredSides, "from a corner");
    EXPECT_LT(with_.tally.triangles * 4, plain_.tally.triangles)
        << "of 27 cubes only the outer sides facing the camera are sent";

    const vec3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const vec3& axis : axes) {
        // Slightly off the axis, so the sides next to the facing one show at a slant.
        const vec3 slant = std::abs(axis.z) > 0.5f ? vec3(0.3f, 0.2f, 0) : vec3(0, 0.2f, 0.3f);
        look(axis * 8.0f + slant, vec3());
        expectSamePicture(&RenderShortcuts::hideCoveredSides,
                          "from " + std::to_string(axis.x) + "," + std::to_string(axis.y) + "," +
                              std::to_string(axis.z));
    }
}

TEST_F(SdlShortcutsTest, MirroredTransparentAndOpenSurfacesStayTwoSidedWithCulling) {
    // Three cubes in a row: a plain one, a mirrored one beside it on the same grid, and a
    // transparent one in front of both.
    const MeshPtr cube = box(1.0f);
    const auto plainCube = object(cube, plain({0.2f, 0.8f, 0.3f, 1}), {-1, 0, 0});
    const auto mirrored = object(cube, plain({0.2f, 0.8f, 0.3f, 1}), {0, 0, 0});
    mirrored->setWorldScale({-1, 1, 1});
    const auto glass = object(box(1.5f), plain({1, 1, 1, 0.4f}), {0.5f, -2.0f, 0});
    look({2, -7, 3}, {0, 0, 0});
    expectSamePicture(&RenderShortcuts::cullBackFaces, "mirrored and transparent");
    EXPECT_GT(with_.tally.cullingTriangles, 0) << "the plain cube is culled";
    EXPECT_LT(with_.tally.cullingTriangles, with_.tally.triangles) << "the others are not";
    EXPECT_EQ(plain_.tally.cullingTriangles, 0);

    // An open quad seen from behind.
    World::clear();
    World::updateDeletions();
    camera_ = PlayerSpectator::create();
    Game::setPlayer(camera_);
    Mesh::Surface surface;
    surface.name = "quad";
    surface.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    surface.normals.assign(4, vec3(0, 0, 1));
    surface.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    surface.indices = {0, 1, 2, 0, 2, 3};
    surface.boundMin = {-1, -1, 0};
    surface.boundMax = {1, 1, 0};
    const MeshPtr quad = Mesh::create();
    quad->addSurface(surface);
    const auto open = object(quad, plain({0.9f, 0.9f, 0.2f, 1}), {0, 0, 0});
    look({0.5f, 0.5f, -5}, {0, 0, 0});
    expectSamePicture(&RenderShortcuts::cullBackFaces, "a quad from behind");
    EXPECT_EQ(with_.tally.cullingTriangles, 0);
}

TEST_F(SdlShortcutsTest, FacetedAndSmoothMeshesLookTheSameWeldedAndLitPerCorner) {
    const auto faceted = object(box(1.5f), plain({0.8f, 0.8f, 0.8f, 1}), {-1.2f, 0, 0});
    // Turned and mirrored, so the corners' normals go through the whole transform.
    const auto turned = object(box(0.8f), plain({0.3f, 0.8f, 0.8f, 1}), {0.2f, -1.5f, -0.6f});
    turned->setWorldRotation(quat(25.0f, 40.0f, 15.0f));
    turned->setWorldScale({-1, 1, 1.3f});
    const MeshPtr cylinder = Mesh::create();
    cylinder->addCylinderSurface("cylinder", 0.8f, 1.5f, 2, 12);
    const auto facetedRound = object(cylinder, plain({0.7f, 0.4f, 0.9f, 1}), {1.2f, 0, -0.7f});
    // A smooth octahedron: every corner's normal points out from the centre.
    Mesh::Surface surface;
    surface.name = "smooth";
    surface.positions = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    surface.normals = surface.positions;
    surface.uvs.assign(6, vec2());
    surface.indices = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    surface.boundMin = vec3(-1);
    surface.boundMax = vec3(1);
    const MeshPtr octahedron = Mesh::create();
    octahedron->addSurface(surface);
    const auto smooth = object(octahedron, plain({0.9f, 0.5f, 0.2f, 1}), {0, 0, 1.6f});
    look({1, -7, 4}, {0, 0, 0.3f});
    expectSamePicture(&RenderShortcuts::weldCorners, "faceted boxes, cylinder and a smooth octahedron");
    expectSamePicture(&RenderShortcuts::lightCorners, "faceted boxes, cylinder and a smooth octahedron");
}

TEST_F(SdlShortcutsTest, KeptBatchesFollowAMovingParentAndEveryOtherChange) {
    // A row of cubes under one parent, as the lobby's backdrop hangs under its node.
    const NodeDummyPtr parent = NodeDummy::create();
    const MeshPtr cube = box(0.6f);
    const MaterialPtr material = plain({0.9f, 0.9f, 0.7f, 1});
    std::vector<ObjectMeshStaticPtr> children;
    for (int i = 0; i < 9; ++i) {
        children.push_back(object(cube, material, vec3(static_cast<float>(i - 4), 0, 0)));
        children.back()->setParent(parent);
    }
    look({0, -9, 2}, {0, 0, 0});

    const MaterialPtr red = plain({1, 0, 0, 1});
    const std::vector<Step> steps = {
        {"the parent moves", [&] { parent->setWorldPosition({0.7f, 0, 0.5f}); }},
        {"the parent turns", [&] { parent->setWorldRotation(quat(0, 0, 20)); }},
        {"one child moves", [&] { children[2]->setPosition({-2, 0, 1.5f}); }},
        {"a child is hidden", [&] { children[6]->setEnabled(false); }},
        {"a child turns red", [&] { children[4]->setMaterial(red, 0); }},
        {"the parent mirrors", [&] { parent->setWorldScale({-1, 1, 1}); }},
        {"a child is deleted", [&] { children[0]->deleteLater(); }},
        {"a child is added", [&] { object(cube, red, {0, 0, -1.5f})->setParent(parent); }},
        {"a cube is made at the root", [&] { object(cube, material, {2, 0, 1.5f}); }},
        {"a child moves to another parent", [&] {
             const NodeDummyPtr other = NodeDummy::create();
             other->setWorldPosition({0, 0, 2.5f});
             children[8]->setParent(other);
         }},
    };
    expectChangesFollowed(steps, {&RenderShortcuts::keepBatches});
}

TEST_F(SdlShortcutsTest, SpheresFollowTheirParentsAndRootsMoves) {
    // Spheres, not boxes: a kept batch of boxes on a grid is built anew when one of them moves.
    const NodeDummyPtr parent = NodeDummy::create();
    const std::vector<ObjectMeshStaticPtr> spheres = sphereRow(3, -2.5f, 2.5f);
    for (const ObjectMeshStaticPtr& sphere : spheres) {
        sphere->setParent(parent);
    }
    // Two spheres that are roots of their own, in one batch.
    const std::vector<ObjectMeshStaticPtr> roots = sphereRow(2, -1.5f, 3.0f);
    for (const ObjectMeshStaticPtr& root : roots) {
        root->setWorldPosition(root->getWorldPosition() + vec3(0, 0, 2));
    }
    look({0, -8, 1}, {0, 0, 0.5f});
    const std::vector<Step> steps = {
        // Drawn in between, so that the child moves in a batch that saw the parent move.
        {"the parent moves, then a child", [&] {
             parent->setWorldPosition({0.8f, 0, 0.6f});
             draw(allShortcuts());
             spheres[1]->setPosition({0, 0, -1.5f});
         }},
        {"one of the roots moves", [&] { roots[1]->setWorldPosition({2.5f, 0, 3.0f}); }},
    };
    expectChangesFollowed(steps, {&RenderShortcuts::keepBatches});
}

TEST_F(SdlShortcutsTest, SmallInstancesLookTheSameBakedAsInstancedAndFollowChanges) {
    // A block of cubes, drawn side by side from its grid, and under a parent cubes drawn whole:
    // turned, scaled unevenly and mirrored, so positions and normals go through whole matrices.
    const auto cubes = block();
    const NodeDummyPtr parent = NodeDummy::create();
    parent->setWorldPosition({0, -2.2f, 1.2f});
    const MeshPtr small = box(0.5f);
    std::vector<ObjectMeshStaticPtr> turned;
    for (int i = 0; i < 3; ++i) {
        turned.push_back(object(small, plain({0.3f, 0.8f, 0.8f, 1}), {static_cast<float>(i) - 1.0f, 0, 0}));
        turned.back()->setParent(parent);
        turned.back()->setRotation(quat(25.0f * static_cast<float>(i), 40.0f, 15.0f));
    }
    turned[1]->setScale({-1, 1, 1.3f});
    look({3, -9, 5}, {0, -1, 0.5f});
    expectSamePicture(&RenderShortcuts::bakeSmallInstances, "a block and turned, mirrored cubes");
    EXPECT_GT(with_.tally.bakedInstances, 0);
    EXPECT_EQ(plain_.tally.bakedInstances, 0);

    const std::vector<Step> steps = {
        {"the parent moves", [&] { parent->setWorldPosition({0.6f, -2.4f, 1.5f}); }},
        {"one of its cubes turns", [&] { turned[2]->setRotation(quat(0, 60.0f, 0)); }},
        {"a cube of the block is deleted", [&] { cubes[19]->deleteLater(); }},
        {"a cube is added beside the block",
         [&] { object(cubes[0]->getMesh(), plain({0.9f, 0.9f, 0.9f, 1}), {2, 0, 1}); }},
    };
    expectChangesFollowed(steps, {&RenderShortcuts::bakeSmallInstances});
}

TEST_F(SdlShortcutsTest, ABlockLosingAndGainingCubesShowsTheSidesThatOpen) {
    const auto cubes = block();
    cubes[13]->setMaterial(plain({1, 0, 0, 1}), 0);
    look({3, -9, 5}, {0, 0, 0});
    std::vector<ObjectMeshStaticPtr> added;
    const std::vector<Step> steps = {
        // The front middle cube: the red one behind it shows.
        {"a cube is deleted", [&] { cubes[10]->deleteLater(); }},
        {"a cube in another material is hidden", [&] { cubes[19]->setEnabled(false); }},
        {"a cube is put back", [&] { added.push_back(object(box(1.0f), plain({0.2f, 0.9f, 0.9f, 1}), {0, -1, 0})); }},
        {"a cube is replaced in one frame", [&] {
             cubes[22]->deleteLater();
             added.push_back(object(cubes[0]->getMesh(), plain({0.9f, 0.2f, 0.6f, 1}), {1, 0, 1}));
         }},
        // Beyond the cells the grid held so far; it covers the side of the cube it touches.
        {"a cube is added beside the block",
         [&] { added.push_back(object(cubes[0]->getMesh(), plain({0.9f, 0.9f, 0.9f, 1}), {2, -1, 1})); }},
    };
    expectChangesFollowed(steps, {&RenderShortcuts::keepBatches, &RenderShortcuts::hideCoveredSides});
}

TEST_F(SdlShortcutsTest, ParticlesBlendInOneOrderWhetherGatheredAtOnceOrChangeByChange) {
    // Two clouds of large, still particles over one another: the one drawn last shows on top.
    auto cloud = [](const vec4& colour) {
        const ObjectParticlesPtr effect = ObjectParticles::create();
        ObjectParticles::Settings settings;
        settings.spawnRate = 200.0f;
        settings.life = 100.0f;
        settings.size = 1.5f;
        settings.speed = 0.0f;
        settings.color = colour;
        effect->setSettings(settings);
        return effect;
    };
    const ObjectParticlesPtr red = cloud({1, 0.1f, 0.1f, 0.9f});
    const ObjectParticlesPtr blue = cloud({0.1f, 0.2f, 1, 0.9f});
    ObjectParticles::updateAll(0.1f);
    look({0, -6, 0}, {0, 0, 0});
    draw(allShortcuts());
    draw(allShortcuts());
    // The red cloud is gathered again (its tree changed), after the blue one.
    const NodeDummyPtr holder = NodeDummy::create();
    red->setParent(holder);
    const Picture kept = draw(allShortcuts());
    const Picture gathered = draw(without(&RenderShortcuts::keepBatches));
    EXPECT_GT(drawnPixels(kept), 500);
    EXPECT_LE(differingPixels(kept, gathered), kDifferingPixels);
}

}  // namespace

TEST_F(SdlShortcutsTest, ACubeWithHolesInItsTextureShowsItsInsideAndTheCubeBehind) {
    // An opaque white texture whose middle texels are clear: the shader drops them, so the
    // holed cube's own far side and the red cube it touches show through.
    const ImagePtr holed = Image::create();
    holed->create2D(8, 8, Image::FORMAT_RGBA8);
    uint8_t* texel = holed->getPixels();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x, texel += 4) {
            const bool hole = x >= 2 && x < 6 && y >= 2 && y < 6;
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = hole ? 0 : 255;
        }
    }
    const MaterialPtr cutOut = plain({1, 1, 1, 1});
    cutOut->setTextureImage(0, holed);
    const MeshPtr cube = box(1.0f);
    // Two of each, so that each material's cubes share no root and all four one grid.
    const MaterialPtr red = plain({1, 0, 0, 1});
    const std::vector<ObjectMeshStaticPtr> cubes = {object(cube, cutOut, {0, 0, 0}), object(cube, cutOut, {1, 0, 0}),
                                                    object(cube, red, {0, 1, 0}), object(cube, red, {1, 1, 0})};
    look({0.8f, -4.0f, 0.4f}, {0.5f, 0, 0});
    expectSamePicture(&RenderShortcuts::cullBackFaces, "back faces through the holes");
    expectSamePicture(&RenderShortcuts::hideCoveredSides, "the covered side through the holes");
}

TEST_F(SdlShortcutsTest, KeptInstancesOfAMeshOfManyTrianglesAreLeftOutOneByOneOutOfView) {
    // A row of spheres running out of the view on the right: each is tested on its own, so the
    // kept batch sends just the ones in view.
    const std::vector<ObjectMeshStaticPtr> spheres = sphereRow(20, -2.0f, 3.0f);
    look({0, -6, 0}, {0, 0, 0});
    expectSamePicture(&RenderShortcuts::keepBatches, "a row of spheres half in view");
    EXPECT_GT(with_.tally.instances, 0);
    EXPECT_LT(with_.tally.instances, 10) << "most of the row lies out of view";
    // Each sphere in a material of its own is a batch of its own: the same spheres show.
    for (const ObjectMeshStaticPtr& sphere : spheres) {
        sphere->setMaterial(plain({0.2f, 0.8f, 0.3f, 1}), 0);
    }
    const Picture apart = draw(allShortcuts());
    EXPECT_LE(differingPixels(with_, apart), kDifferingPixels);
    EXPECT_EQ(apart.tally.instances, with_.tally.instances);
}
