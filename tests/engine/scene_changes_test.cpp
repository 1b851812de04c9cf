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

// What a renderer that keeps its batches learns from the counters: which kind of change
// happened, and through the local stamps, which nodes moved.
TEST(SceneChangesTest, EachKindOfChangeMovesItsOwnCounter) {
    const engine::NodeDummyPtr root = engine::NodeDummy::create();
    const engine::MeshPtr box = engine::Mesh::create();
    box->addBoxSurface("box", engine::vec3(1.0f));
    const engine::ObjectMeshStaticPtr child = engine::ObjectMeshStatic::create(box);
    child->setParent(root);
    struct Counts {
        uint64_t childMoves, rootMoves;
    };
    auto now = [] { return Counts{SceneChanges::childMoves(), SceneChanges::rootMoves()}; };
    auto structureChanged = [] {
        bool overflowed = false;
        return !SceneChanges::takeTouchedRoots(overflowed).empty() || overflowed;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool structure, childMoves, rootMoves;
    };
    const engine::MaterialPtr material = engine::Material::create("m");
    const Case cases[] = {
        {"root moves", [&] { root->setPosition({1, 0, 0}); }, false, false, true},
        {"child moves", [&] { child->setPosition({0, 1, 0}); }, false, true, false},
        {"child is disabled", [&] { child->setEnabled(false); }, true, false, false},
        {"disabled again", [&] { child->setEnabled(false); }, false, false, false},
        {"material set", [&] { child->setMaterial(material, 0); }, true, false, false},
        {"same material again", [&] { child->setMaterial(material, 0); }, false, false, false},
        {"node made", [&] { engine::NodeDummy::create(); }, true, false, false},
        {"child deleted", [&] {
             child->deleteLater();
             engine::World::updateDeletions();
         }, true, false, false},
    };
    for (const Case& c : cases) {
        structureChanged();
        const Counts before = now();
        c.change();
        const Counts after = now();
        EXPECT_EQ(structureChanged(), c.structure) << c.what;
        EXPECT_EQ(after.childMoves != before.childMoves, c.childMoves) << c.what;
        EXPECT_EQ(after.rootMoves != before.rootMoves, c.rootMoves) << c.what;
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

std::vector<const engine::Node*> touchedRoots() {
    bool overflowed = false;
    std::vector<const engine::Node*> roots;
    for (const auto& root : SceneChanges::takeTouchedRoots(overflowed)) {
        roots.push_back(root.address);
    }
    EXPECT_FALSE(overflowed);
    return roots;
}

// A renderer gathers again only the trees of the roots a structure change touched.
TEST(SceneChangesTest, StructureChangesNameTheRootsWhoseTreesChanged) {
    const engine::NodeDummyPtr first = engine::NodeDummy::create();
    const engine::NodeDummyPtr second = engine::NodeDummy::create();
    const engine::NodeDummyPtr child = engine::NodeDummy::create();
    child->setParent(first);
    const engine::NodeDummyPtr grandchild = engine::NodeDummy::create();
    grandchild->setParent(child);
    touchedRoots();

    grandchild->setEnabled(false);
    EXPECT_EQ(touchedRoots(), std::vector<const engine::Node*>{first.get()});
    // Moving a subtree touches the tree it leaves, the subtree as a root of its own for a
    // moment, and the tree it joins.
    child->setParent(second);
    const auto moved = touchedRoots();
    for (const engine::Node* root : {first.get(), child.get(), second.get()}) {
        EXPECT_NE(std::find(moved.begin(), moved.end(), root), moved.end());
    }
    const engine::Node* gone = child.get();
    child->deleteLater();
    engine::World::updateDeletions();
    const auto deleted = touchedRoots();
    EXPECT_NE(std::find(deleted.begin(), deleted.end(), second.get()), deleted.end());
    EXPECT_NE(std::find(deleted.begin(), deleted.end(), gone), deleted.end());

    // Too many to keep: the list is dropped and says so.
    for (int i = 0; i < 5000; ++i) {
        engine::NodeDummy::create();
    }
    bool overflowed = false;
    EXPECT_TRUE(SceneChanges::takeTouchedRoots(overflowed).empty());
    EXPECT_TRUE(overflowed);
    engine::World::clear();
    SceneChanges::takeTouchedRoots(overflowed);
}

}  // namespace
