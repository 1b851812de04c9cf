/*
 * Checks how the engine turns data files into live objects, and what it gives back when a file is
 * missing, malformed, looping or not a regular file. The first tests read the fixture folder that
 * the SceneTest base sets as data root; later ones start the engine on the shipped data or move
 * the root to the temporary folder and write their own files there. Loaders report problems on
 * standard output, so tests capture it around the load and then search it or drop it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "engine/game.h"
#include "engine/image.h"
#include "engine/json_file.h"
#include "engine/materials.h"
#include "engine/node_file.h"
#include "engine/node_reference.h"
#include "engine/object_mesh_skinned.h"
#include "engine/object_mesh_static.h"
#include "engine/object_particles.h"
#include "engine/object_text.h"
#include "engine/player.h"
#include "engine/render.h"
#include "engine/render_preset.h"
#include "engine/world.h"
#include "scene_test_support.h"

namespace {

using engine::NodePtr;
using engine::NodeReference;
using engine::vec3;
using engine::World;

using SceneFileTest = SceneTest;

TEST_F(SceneFileTest, NodeFileBuildsItsTreeAndDropsBadElements) {
    // The capture opens before create because the node file is read, and its warnings printed,
    // inside that call.
    testing::internal::CaptureStdout();
    auto reference = NodeReference::create("character.node");
    const std::string warnings = testing::internal::GetCapturedStdout();

    const NodePtr& root = reference->getReference();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getType(), engine::Node::NODE_DUMMY);
    EXPECT_EQ(root->getName(), "character");
    // The unknown "wobble" is dropped; the node whose mesh is missing stays, without surfaces.
    ASSERT_EQ(root->getNumChildren(), 4);
    EXPECT_NE(warnings.find("wobble"), std::string::npos);
    EXPECT_NE(warnings.find("missing.mesh"), std::string::npos);
    EXPECT_EQ(engine::ObjectMeshStatic::cast(root->getChild(3))->getNumSurfaces(), 0);

    auto figure = engine::ObjectMeshSkinned::cast(root->getChild(0));
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->getNumSurfaces(), 2);
    EXPECT_FALSE(figure->getIntersection(1));
    ASSERT_TRUE(figure->getMaterial(0));
    EXPECT_EQ(figure->getMaterial(0), figure->getMaterial(1));
    EXPECT_EQ(figure->getLayerNumFrames(0), 4);
    EXPECT_EQ(engine::ObjectText::cast(root->getChild(1))->getText(), "hello");
    // A negative lifetime from the file falls back to the default.
    EXPECT_EQ(engine::ObjectParticles::cast(root->getChild(2))->getSettings().life, 1.0f);
    EXPECT_EQ(engine::ObjectParticles::cast(root->getChild(2))->getSettings().spawnRate, 25.0f);

    // The content hangs under the reference without being one of its children.
    EXPECT_EQ(reference->getNumChildren(), 0);
    reference->setPosition(vec3(0, 0, 10));
    // 10 comes from the reference and the remaining 1 from the loaded tree. The hidden content
    // follows the reference's transform although it is not listed as a child.
    EXPECT_NEAR(figure->getWorldPosition().z, 11.0f, 1e-5f);
    reference->setEnabled(false);
    EXPECT_FALSE(figure->isEnabledInHierarchy());
}

TEST_F(SceneFileTest, MissingBrokenAndLoopingFilesGiveEmptyResults) {
    testing::internal::CaptureStdout();
    auto missing = NodeReference::create("nowhere.node");
    auto looping = NodeReference::create("loop_a.node");
    const auto nullPath = NodeReference::create(nullptr);
    const auto brokenMaterial = engine::Materials::findMaterialByPath("broken.mat");
    const auto missingMaterial = engine::Materials::findMaterialByPath("./../data/none.mat");
    const std::string output = testing::internal::GetCapturedStdout();

    // The reference exists even when its file does not, so code that needs the content must test
    // getReference, not the reference. A failed material lookup differs: it returns a null
    // pointer.
    EXPECT_TRUE(missing.isValid());
    EXPECT_FALSE(missing->getReference());
    EXPECT_FALSE(nullPath->getReference());
    EXPECT_FALSE(brokenMaterial);
    EXPECT_FALSE(missingMaterial);
    EXPECT_NE(output.find("nowhere.node"), std::string::npos);
    EXPECT_NE(output.find("nested too deep"), std::string::npos);
    // The loop stops after a bounded number of nested references.
    int depth = 0;
    // Each file in the loop has a reference as its root, so the walk goes from content to content
    // and ends at the first reference that was left empty.
    for (NodePtr at = looping->getReference(); at; at = NodeReference::cast(at)->getReference()) {
        ++depth;
    }
    EXPECT_GT(depth, 0);
    EXPECT_LT(depth, 10);
}

TEST_F(SceneFileTest, CloneOfAReferenceOwnsItsOwnContent) {
    auto original = NodeReference::create("holder.node");
    auto copy = NodeReference::cast(original->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getNodePath(), "holder.node");
    ASSERT_TRUE(copy->getReference());
    EXPECT_FALSE(copy->getReference() == original->getReference());

    // Two levels down (holder -> inner reference -> character), the skinned meshes differ too.
    auto figureOf = [](const engine::NodeReferencePtr& holder) {
        auto inner = NodeReference::cast(holder->getReference()->getChild(0));
        return engine::ObjectMeshSkinned::cast(inner->getReference()->getChild(0));
    };
    auto originalFigure = figureOf(original);
    auto copiedFigure = figureOf(copy);
    ASSERT_TRUE(originalFigure && copiedFigure);
    EXPECT_FALSE(originalFigure == copiedFigure);
    copiedFigure->setLayerFrame(0, 2.0f);
    // Different pointers could still share animation state, so the copy is moved to frame 2 and
    // the original must stay at 0.
    EXPECT_EQ(originalFigure->getLayerFrame(0), 0.0f);

    // Deleting the copy takes its hidden content, and leaves the original alone.
    copy->deleteLater();
    // deleteLater only queues the node; updateDeletions carries the deletion out here without
    // running a frame.
    World::updateDeletions();
    EXPECT_TRUE(copiedFigure.isDeleted());
    EXPECT_TRUE(originalFigure.isValid());
}

TEST_F(SceneFileTest, MaterialsResolveOnePathRuleAndInherit) {
    auto byBareName = engine::Materials::findMaterialByPath("red.mat");
    auto byDataPath = engine::Materials::findMaterialByPath("./../data/red.mat");
    ASSERT_TRUE(byBareName);
    // Equal pointers, not just equal contents: both spellings reach one shared material, so a
    // change made through either is seen by both.
    EXPECT_EQ(byBareName, byDataPath);
    EXPECT_EQ(byBareName->getParameterColor("albedo_color"), engine::vec4(1, 0, 0, 1));

    auto glass = engine::Materials::findMaterialByPath("../data/red_glass.mat");
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->getKind(), engine::Material::KIND_TRANSPARENT);
    EXPECT_EQ(glass->getParameterColor("albedo_color"), engine::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(glass->getParameterFloat("roughness"), 0.5f);
    EXPECT_FLOAT_EQ(glass->getParameterFloat("opacity"), 0.25f);
    // getRenderPass returns an index, with -1 for a pass the material lacks (see "shadow" below),
    // so 0 counts as found.
    EXPECT_GE(glass->getRenderPass("ambient"), 0);

    auto gui = engine::Materials::findManualMaterial("imgui");
    ASSERT_TRUE(gui);
    auto child = gui->inherit();
    EXPECT_EQ(child->getParent(), gui);
    ASSERT_TRUE(child->getShaderForce("imgui"));
    EXPECT_EQ(child->getShaderForce("imgui")->getName(), "imgui");
    EXPECT_EQ(child->getRenderPass("imgui"), 0);
    EXPECT_EQ(child->getRenderPass("shadow"), -1);
    EXPECT_FALSE(engine::Materials::findManualMaterial("unknown"));
}

TEST_F(SceneFileTest, TextureImagesAreCopiedIntoOneTexturePerSlot) {
    auto material = engine::Materials::findMaterialByPath("red.mat");
    ASSERT_TRUE(material);
    auto image = engine::Image::create();
    ASSERT_TRUE(image->create2D(4, 8, engine::Image::FORMAT_RGBA8));
    material->setTextureImage(0, image);
    const engine::TexturePtr first = material->getTexture(0);
    ASSERT_TRUE(first);
    const auto revision = first->getRevision();

    image->set2D(0, 0, engine::Image::Pixel{255, 255, 255, 128});
    EXPECT_NE(material->getTextureImage(0)->get2D(0, 0).a, 128);  // the material kept a copy
    ASSERT_TRUE(image->convertToType(engine::Image::IMAGE_3D));
    material->setTextureImage(0, image);
    // A new picture goes into the existing texture, so a pointer taken earlier stays good. The
    // change of content shows in the revision instead, which has to grow with each new picture.
    EXPECT_EQ(material->getTexture(0), first);
    EXPECT_EQ(material->getTextureImage(0)->getType(), engine::Image::IMAGE_3D);
    // The same texture now holds the 3D picture, and its new revision asks for an upload.
    EXPECT_TRUE(first->is3D());
    EXPECT_GT(first->getRevision(), revision);
    const auto volumeRevision = first->getRevision();
    image->create2D(4, 4, engine::Image::FORMAT_RGBA8);
    material->setTextureImage(0, image);
    EXPECT_FALSE(first->is3D());
    EXPECT_GT(first->getRevision(), volumeRevision);
}

TEST_F(SceneFileTest, EngineStartLoadsTheWorldFileWithItsCamera) {
    ASSERT_TRUE(engine::testing::startHeadless(fixtureData()));
    auto camera = engine::Player::cast(World::getNodeByName("cam"));
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->getType(), engine::Node::PLAYER_SPECTATOR);
    EXPECT_FLOAT_EQ(camera->getFov(), 70.0f);
    EXPECT_EQ(camera->getWorldPosition(), vec3(0, -10, 5));

    engine::Game::setPlayer(camera);
    EXPECT_EQ(engine::Game::getPlayer(), camera);
    EXPECT_EQ(engine::Game::getPlayerListener(), camera);
    camera->deleteLater();
    // One frame runs the queued deletion. Game must then report no player, although setPlayer was
    // not called again.
    engine::testing::stepFrame();
    EXPECT_FALSE(engine::Game::getPlayer());
}

}  // namespace

namespace {

// The staged data folder the client runs against.
TEST_F(SceneFileTest, ShippedDataLoadsWithoutWarnings) {
    engine::testing::stop();
    testing::internal::CaptureStdout();
    // The capture is already open here, so warnings from the engine's start count as well as those
    // from the lookups below.
    ASSERT_TRUE(engine::testing::startHeadless(BRACKWATER_DATA_DIR));
    EXPECT_TRUE(engine::Player::cast(World::getNodeByName("cam")));
    for (const char* tx1 : {"00_stone.mat", "01_grass.mat", "04_water.mat", "11_moss_stone.mat"}) {
        auto material = engine::Materials::findMaterialByPath(std::string("./../data/") + tx1);
        ASSERT_TRUE(material) << tx1;
        EXPECT_GT(material->getTexture(0)->getWidth(), 1) << tx1;
    }
    EXPECT_EQ(engine::Materials::findMaterialByPath("04_water.mat")->getKind(),
              engine::Material::KIND_TRANSPARENT);
    EXPECT_TRUE(engine::Render::loadSettings("../data/lowlowlow.render"));
    EXPECT_EQ(engine::RenderPreset::getCurrent().samples, 0);
    EXPECT_TRUE(engine::Render::loadSettings("../data/highhighhigh.render"));
    EXPECT_EQ(engine::RenderPreset::getCurrent().samples, 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace

namespace {

// Writes a data file into the temporary folder, which the test made its data folder.
std::string writeFile(const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a loader opens the file. The bare name is returned, which loaders resolve against the data
    // root; code that wants a full path adds TempDir itself.
    std::ofstream(testing::TempDir() + name, std::ios::binary) << text;
    return name;
}

// Builds a chain of depth + 1 dummy nodes from the inside out. Each extra node costs two levels of
// JSON, its object and its children list, so nested(31) holds 32 nodes and, with the outer object
// the caller adds, 64 levels; nested(40) comes to 82.
std::string nested(int depth) {
    std::string text = R"({"type": "dummy"})";
    for (int i = 0; i < depth; ++i) {
        text = R"({"type": "dummy", "children": [)" + text + "]}";
    }
    return text;
}

// Data files come from outside: none of these may crash, hang or load a half-read value.
TEST_F(SceneFileTest, FifosInPlaceOfDataFilesAreRefusedWithoutWaiting) {
    engine::DataFolder::setRoot(testing::TempDir());
    for (const char* name : {"fifo.node", "fifo.mat", "fifo.anim", "fifo.mesh"}) {
        const std::string path = testing::TempDir() + name;
        std::filesystem::remove(path);
        // Nothing opens the writing end, so a loader that opened the path in the ordinary blocking
        // way would hang here instead of failing.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(engine::NodeFile::load("fifo.node"));
    EXPECT_FALSE(engine::Materials::findMaterialByPath("fifo.mat"));
    EXPECT_FALSE(engine::AnimationClip::load("fifo.anim"));
    // Mesh::load reports failure differently from the other three: it returns a mesh without
    // surfaces, not a null pointer.
    EXPECT_EQ(engine::Mesh::load("fifo.mesh")->getNumSurfaces(), 0);
    const std::string output = testing::internal::GetCapturedStdout();
    for (const char* name : {"fifo.node", "fifo.mat", "fifo.anim", "fifo.mesh"}) {
        EXPECT_NE(output.find(name), std::string::npos) << name << "\n" << output;
        std::filesystem::remove(testing::TempDir() + name);
    }
}

TEST_F(SceneFileTest, JsonNestedBeyondItsDepthLimitIsRefused) {
    const auto arrays = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The first two cases sit on the limit and one level past it. In the string case a hundred
    // brackets must count for nothing, and the escaped quote must not end the string, or the brace
    // after it would count as a real one. The last case is exactly kMaxBytes long, so it passes
    // the size limit and the depth check has to refuse it.
    const struct {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"at the limit", arrays(engine::JsonFile::kMaxDepth), true},
        {"one level more", arrays(engine::JsonFile::kMaxDepth + 1), false},
        {"brackets in a string", "{\"a\": \"" + std::string(100, '[') + "\\\"{\"}", true},
        {"a whole file of open brackets", std::string(engine::JsonFile::kMaxBytes, '['), false},
    };
    for (const auto& c : cases) {
        nlohmann::json document;
        testing::internal::CaptureStdout();
        const bool read = engine::JsonFile::read(testing::TempDir() + writeFile("deep.json", c.text), "Test", document);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(read, c.read) << c.what;
        // The depth message must appear exactly when the file is refused, so a refusal for size or
        // bad syntax does not pass as one for depth.
        EXPECT_EQ(output.find("nests deeper") != std::string::npos, !c.read) << c.what << ": " << output;
    }
}

TEST_F(SceneFileTest, MalformedFilesLoadWhatIsSoundAndNothingElse) {
    struct Case {
        const char* what;
        std::string root;
        int expectedNodes;  // -1: no tree at all
    };
    // A bad value, child or surface is skipped and the rest loads: the list with 7 and a dummy
    // gives the root plus one child, 2 nodes. For numbers the line runs between the types: 1e300
    // fits a double but not a float, so only that position is dropped, while 1e999 fits neither
    // and the whole file is refused.
    const Case cases[] = {
        {"not an object", "5", -1},
        {"no type", R"({"name": "x"})", -1},
        {"children not a list", R"({"type": "dummy", "children": 3})", 1},
        {"bad child kept out", R"({"type": "dummy", "children": [7, {"type": "dummy"}]})", 2},
        {"values of the wrong kind",
         R"({"type": "dummy", "position": [1, "a", 2], "scale": 4, "enabled": 1})", 1},
        {"number beyond a float", R"({"type": "dummy", "position": [1e300, 0, 0], "scale": [1, 1, -1e39]})",
         1},
        {"number beyond any float refuses the file", R"({"type": "dummy", "position": [1e999, 0, 0]})", -1},
        {"surface out of range",
         R"({"type": "mesh_static", "mesh": "unit_cube.mesh", "surfaces": [{"index": 9}]})", 1},
        {"nested deeper than a data file may", nested(40), -1},
        {"nested as deep as a node tree may", nested(31), 32},
    };
    engine::DataFolder::setRoot(testing::TempDir());
    // The mesh has to move along with the data root, or the surface case would test a missing mesh
    // instead of a surface index. Overwriting is allowed because the temporary folder can keep
    // files between runs.
    std::filesystem::copy_file(fixtureData() + "/unit_cube.mesh", testing::TempDir() + "unit_cube.mesh",
                               std::filesystem::copy_options::overwrite_existing);
    for (const Case& c : cases) {
        const int before = World::getNumNodes();
        testing::internal::CaptureStdout();
        const engine::NodePtr root =
            engine::NodeFile::load(writeFile("case.node", "{\"root\": " + c.root + "}"));
        // Closes the capture before the checks, so that their failure messages are printed and not
        // swallowed.
        testing::internal::GetCapturedStdout();
        if (c.expectedNodes < 0) {
            EXPECT_FALSE(root) << c.what;
            continue;
        }
        ASSERT_TRUE(root) << c.what;
        EXPECT_EQ(World::getNumNodes() - before, c.expectedNodes) << c.what;
        // One set of defaults serves the whole table, so a new case may give position, scale and
        // enabled only values that the loader rejects.
        EXPECT_EQ(root->getPosition(), vec3()) << c.what;
        EXPECT_EQ(root->getScale(), vec3(1.0f)) << c.what;
        EXPECT_TRUE(root->isEnabled()) << c.what;
    }

    testing::internal::CaptureStdout();
    EXPECT_FALSE(engine::NodeFile::load(writeFile("empty.node", "")));
    EXPECT_FALSE(engine::AnimationClip::load(writeFile("huge.anim", R"({"frames": 2000000000})")));
    EXPECT_FALSE(engine::AnimationClip::load(writeFile("none.anim", R"({"frames": 0})")));
    // In contrast to a bad frame count, a track with the wrong number of keys does not cost the
    // clip.
    auto uneven =
        engine::AnimationClip::load(writeFile("uneven.anim", R"({"frames": 2, "parts": {"arm": [{}]}})"));
    EXPECT_FALSE(engine::NodeFile::loadWorld(writeFile("list.world", R"({"nodes": 4})")));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(uneven);
    EXPECT_TRUE(uneven->sample(0.5f).empty());  // the track with one key for two frames was dropped
}

}  // namespace
