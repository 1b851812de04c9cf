#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/node_dummy.h"
#include "engine/object_mesh_static.h"
#include "engine/scene_changes.h"
#include "engine/world.h"

namespace {

using engine::SceneChanges;

// The addresses one of SceneChanges' lists names, taken; it must not have overflowed.
std::vector<const engine::Node*> addressesIn(std::vector<SceneChanges::TouchedNode> (*take)(bool&)) {
    bool overflowed = false;
    std::vector<const engine::Node*> addresses;
    for (const auto& entry : take(overflowed)) {
        addresses.push_back(entry.address);
    }
    EXPECT_FALSE(overflowed);
    return addresses;
}

std::vector<const engine::Node*> movedRoots() {
    return addressesIn(&SceneChanges::takeMovedRoots);
}

std::vector<const engine::Node*> touchedNodes() {
    return addressesIn(&SceneChanges::takeTouchedNodes);
}

// What a renderer that keeps its batches learns: which kind of change happened, which roots
// moved, and through the local stamps, which other nodes moved.
TEST(SceneChangesTest, EachKindOfChangeIsToldApart) {
    const engine::NodeDummyPtr root = engine::NodeDummy::create();
    const engine::MeshPtr box = engine::Mesh::create();
    box->addBoxSurface("box", engine::vec3(1.0f));
    const engine::ObjectMeshStaticPtr child = engine::ObjectMeshStatic::create(box);
    child->setParent(root);
    auto structureChanged = [] {
        bool overflowed = false;
        return !SceneChanges::takeTouchedNodes(overflowed).empty() || overflowed;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool structure, childMoves, rootMoves;
    };
    const engine::MaterialPtr material = engine::Material::create("m");
    const Case cases[] = {
        {"root moves", [&] { root->setPosition({1, 0, 0}); }, false, false, true},
        {"root moves twice", [&] {
             root->setPosition({2, 0, 0});
             root->setPosition({3, 0, 0});
         }, false, false, true},
        {"child moves", [&] { child->setPosition({0, 1, 0}); }, false, true, false},
        {"child is disabled", [&] { child->setEnabled(false); }, true, false, false},
        {"disabled again", [&] { child->setEnabled(false); }, false, false, false},
        {"material set", [&] { child->setMaterial(material, 0); }, true, false, false},
        {"same material again", [&] { child->setMaterial(material, 0); }, false, false, false},
        {"node made", [&] { engine::NodeDummy::create(); }, true, false, false},
        // It is gathered anew with where it stands by then.
        {"node made and placed", [&] { engine::NodeDummy::create()->setPosition({0, 0, 2}); }, true, false, false},
        {"child deleted", [&] {
             child->deleteLater();
             engine::World::updateDeletions();
         }, true, false, false},
    };
    for (const Case& c : cases) {
        structureChanged();
        movedRoots();
        const uint64_t childMovesBefore = SceneChanges::childMoves();
        c.change();
        EXPECT_EQ(SceneChanges::childMoves() != childMovesBefore, c.childMoves) << c.what;
        EXPECT_EQ(structureChanged(), c.structure) << c.what;
        const auto roots = movedRoots();
        EXPECT_EQ(roots, c.rootMoves ? std::vector<const engine::Node*>{root.get()} : std::vector<const engine::Node*>{})
            << c.what;
    }
    engine::World::clear();
}

TEST(SceneChangesTest, AMoveGivesTheNodeAStampLargerThanAnyBefore) {
    const engine::NodeDummyPtr a = engine::NodeDummy::create();
    const engine::NodeDummyPtr b = engine::NodeDummy::create();
    b->setWorldPosition({1, 2, 3});
    const uint64_t before = b->getLocalStamp();
    a->setRotation(engine::quat(0, 0, 30));
    EXPECT_GT(a->getLocalStamp(), before);
    b->setParent(a);
    EXPECT_GT(b->getLocalStamp(), a->getLocalStamp()) << "re-parenting changes the local transform's meaning";
    engine::World::clear();
}

}  // namespace

namespace {

// A renderer gathers again only the subtrees a structure change touched, not their whole trees.
TEST(SceneChangesTest, StructureChangesNameTheSubtreesThatChanged) {
    const engine::NodeDummyPtr first = engine::NodeDummy::create();
    const engine::NodeDummyPtr second = engine::NodeDummy::create();
    const engine::NodeDummyPtr child = engine::NodeDummy::create();
    child->setParent(first);
    const engine::NodeDummyPtr grandchild = engine::NodeDummy::create();
    grandchild->setParent(child);
    touchedNodes();

    grandchild->setEnabled(false);
    EXPECT_EQ(touchedNodes(), std::vector<const engine::Node*>{grandchild.get()});
    // Moving a subtree touches it alone: neither tree it leaves or joins changes elsewhere.
    child->setParent(second);
    const auto moved = touchedNodes();
    EXPECT_FALSE(moved.empty());
    EXPECT_TRUE(std::all_of(moved.begin(), moved.end(), [&](const engine::Node* node) { return node == child.get(); }));
    // Each deleted node is named, as its address is all that is left of it.
    const std::vector<const engine::Node*> gone = {child.get(), grandchild.get()};
    child->deleteLater();
    engine::World::updateDeletions();
    const auto deleted = touchedNodes();
    for (const engine::Node* node : gone) {
        EXPECT_NE(std::find(deleted.begin(), deleted.end(), node), deleted.end());
    }
    EXPECT_EQ(std::find(deleted.begin(), deleted.end(), second.get()), deleted.end());

    // Too many to keep: the list is dropped and says so.
    for (int i = 0; i < 5000; ++i) {
        engine::NodeDummy::create();
    }
    bool overflowed = false;
    EXPECT_TRUE(SceneChanges::takeTouchedNodes(overflowed).empty());
    EXPECT_TRUE(overflowed);
    engine::World::clear();
    SceneChanges::takeTouchedNodes(overflowed);
}

}  // namespace
