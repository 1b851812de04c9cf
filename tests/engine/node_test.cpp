/*
 * Checks the rules that scene nodes keep when reached through handles: deferred deletion, stale
 * and empty handles, checked casts, parenting, inherited enabling and cloning. The fixture tests
 * build a few nodes, act on them and read the outcome back through the same handles. deleteLater()
 * only queues a node, so a test has to call World::updateDeletions() before it can see one gone.
 * Exact node counts rely on the world being empty when a test starts.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/main_thread.h"
#include "engine/node_dummy.h"
#include "engine/object_mesh_static.h"
#include "engine/object_text.h"
#include "engine/world.h"
#include "scene_test_support.h"

namespace {

using engine::NodeDummy;
using engine::NodePtr;
using engine::vec3;
using engine::World;

using NodeTest = SceneTest;

TEST_F(NodeTest, DeleteLaterTakesTheWholeSubtreeAtTheEndOfTheFrame) {
    NodePtr root = NodeDummy::create();
    NodePtr child = NodeDummy::create();
    NodePtr grandchild = NodeDummy::create();
    NodePtr bystander = NodeDummy::create();
    child->setParent(root);
    grandchild->setParent(child);
    root->setName("root");

    root->deleteLater();
    // Still there until the frame ends; calls still work.
    EXPECT_FALSE(root->isDeleted());
    EXPECT_EQ(World::getNodeByName("root"), root);
    World::updateDeletions();

    // Only root was queued; the other two must go with their ancestor. Holding a handle does not
    // keep a node valid, the handle merely reports the deletion.
    for (const NodePtr& node : {root, child, grandchild}) {
        EXPECT_TRUE(node.isDeleted());
        EXPECT_FALSE(node.isValid());
    }
    EXPECT_TRUE(bystander.isValid());
    // Four nodes were made and three went, which leaves the bystander.
    EXPECT_EQ(World::getNumNodes(), 1);
    EXPECT_FALSE(World::getNodeByName("root"));
    // Asked through a handle that is itself stale: the answer must be null, not the parent deleted
    // alongside it.
    EXPECT_EQ(grandchild->getParent(), nullptr);
}

TEST_F(NodeTest, CallsThroughADeletedHandleDoNothing) {
    NodePtr parent = NodeDummy::create();
    NodePtr node = NodeDummy::create();
    node->setName("before");
    node->setPosition(vec3(1, 2, 3));
    node->deleteLater();
    node->deleteLater();  // twice is harmless
    World::updateDeletions();

    // The values written here differ from the node's state before the deletion, so a write that
    // got through would show in the checks below.
    node->setName("after");
    node->setPosition(vec3(9, 9, 9));
    node->setWorldPosition(vec3(9, 9, 9));
    node->setEnabled(false);
    node->setParent(parent);
    node->deleteLater();
    World::updateDeletions();

    EXPECT_EQ(node->getName(), "before");
    EXPECT_EQ(node->getPosition(), vec3(1, 2, 3));
    EXPECT_TRUE(node->isEnabled());
    // This parent is alive, so a link made from the deleted node's side would show up as one
    // child.
    EXPECT_EQ(parent->getNumChildren(), 0);
    EXPECT_FALSE(node->clone());
    // Nothing may be parented to a deleted node either.
    NodePtr orphan = NodeDummy::create();
    orphan->setParent(node);
    EXPECT_EQ(orphan->getParent(), nullptr);
}

TEST_F(NodeTest, HandlesCompareByObjectAndEmptyMeansNone) {
    NodePtr a = NodeDummy::create();
    NodePtr sameAsA = a;
    engine::Ptr<NodeDummy> typed = NodeDummy::cast(a);
    NodePtr empty;
    EXPECT_TRUE(a == sameAsA);
    EXPECT_TRUE(typed == a);
    EXPECT_FALSE(a == NodeDummy::create());
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.isValid());
    // A handle that never named a node is neither valid nor deleted, so a false isValid() alone
    // does not mean a deletion.
    EXPECT_FALSE(empty.isDeleted());
    a->deleteLater();
    World::updateDeletions();
    EXPECT_TRUE(a == sameAsA);  // a stale handle still compares safely
}

TEST_F(NodeTest, TypesAndCheckedCasts) {
    NodePtr dummy = NodeDummy::create();
    NodePtr text = engine::ObjectText::create();
    EXPECT_EQ(dummy->getType(), 0);
    EXPECT_EQ(text->getType(), engine::Node::OBJECT_TEXT);
    EXPECT_TRUE(text->isObject());
    EXPECT_FALSE(dummy->isObject());
    EXPECT_TRUE(engine::ObjectText::cast(text));
    EXPECT_TRUE(engine::Object::cast(text));
    EXPECT_FALSE(engine::ObjectText::cast(dummy));
    // A text passes as the general Object above, but not as another kind of object.
    EXPECT_FALSE(engine::ObjectMeshStatic::cast(text));
    EXPECT_FALSE(engine::ObjectText::cast(NodePtr()));
    EXPECT_STREQ(engine::Node::getTypeName(engine::Node::OBJECT_TEXT), "text");
    EXPECT_EQ(engine::Node::findTypeByName("mesh_skinned"), engine::Node::OBJECT_MESH_SKINNED);
    // A number that names no type gives null, so callers must check the name before using it as a
    // string.
    EXPECT_EQ(engine::Node::getTypeName(99), nullptr);
}

TEST_F(NodeTest, ChildrenAndParentingRules) {
    NodePtr root = NodeDummy::create();
    NodePtr a = NodeDummy::create();
    NodePtr b = NodeDummy::create();
    a->setName("a");
    b->setName("b");
    a->setParent(root);
    b->setParent(root);
    ASSERT_EQ(root->getNumChildren(), 2);
    // Children keep the order they were attached in: a at index 0, b at 1. Indices outside that
    // range, on either side, give an empty handle.
    EXPECT_EQ(root->getChild(1), b);
    EXPECT_EQ(root->findChild("a"), 0);
    EXPECT_FALSE(root->getChild(2));
    EXPECT_FALSE(root->getChild(-1));

    // A cycle is refused and changes nothing.
    root->setParent(b);
    EXPECT_EQ(root->getParent(), nullptr);
    // The shortest cycle there is. Refusing it leaves a under root instead of detaching it.
    a->setParent(a);
    EXPECT_EQ(a->getParent(), root);

    a->setParent(NodePtr());
    EXPECT_EQ(root->getNumChildren(), 1);
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTest, EnableIsInheritedForRenderingButKeptPerNode) {
    NodePtr root = NodeDummy::create();
    NodePtr child = NodeDummy::create();
    child->setParent(root);
    root->setEnabled(false);
    // The node's own flag stays untouched by its parent; only the hierarchy query combines the
    // two, so enabling root again needs no write to the child.
    EXPECT_TRUE(child->isEnabled());
    EXPECT_FALSE(child->isEnabledInHierarchy());
    root->setEnabled(true);
    EXPECT_TRUE(child->isEnabledInHierarchy());
}

TEST_F(NodeTest, CloneIsADeepIndependentCopy) {
    NodePtr root = NodeDummy::create();
    auto text = engine::ObjectText::create();
    text->setText("card");
    text->setParent(root);
    root->setName("original");
    root->setPosition(vec3(1, 0, 0));

    NodePtr copy = root->clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getName(), "original");
    EXPECT_EQ(copy->getPosition(), vec3(1, 0, 0));
    EXPECT_EQ(copy->getParent(), nullptr);
    ASSERT_EQ(copy->getNumChildren(), 1);
    auto copiedText = engine::ObjectText::cast(copy->getChild(0));
    ASSERT_TRUE(copiedText);
    EXPECT_FALSE(copiedText == text);
    // Writing to the copy and reading the original would expose text shared between them.
    copiedText->setText("changed");
    EXPECT_EQ(text->getText(), "card");
    // Two originals and two copies.
    EXPECT_EQ(World::getNumNodes(), 4);
}

TEST(MainThreadTest, EngineCallsOffTheMainThreadStopADebugBuild) {
#if !ENGINE_MAIN_THREAD_CHECKED
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    FAIL() << "sanitizer builds must check the thread";
#endif
    GTEST_SKIP() << "release builds do not check the thread";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the stop ends that process and not the test run;
    // its error output must contain the given text.
    EXPECT_DEATH(std::thread([] { NodeDummy::create(); }).join(), "main thread");
#endif
}

}  // namespace
