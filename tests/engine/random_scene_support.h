/*
 * Drives tests that need a large, changing scene which a seed can reproduce. The constructor fills
 * the world, then each change() drops dead handles, picks a listed node and applies one edit to
 * it. All randomness comes from one generator, so callers that use below() or gridPoint() for
 * their own values also shift the edits that follow.
 */
#pragma once

#include <random>
#include <vector>

#include "engine/node_dummy.h"
#include "engine/node_reference.h"
#include "engine/object_mesh_static.h"

// A seeded scene of cubes under dummies, star references and one wide parent, and random edits
// of it: moves, enable flags, deletions, re-parenting, clones, new nodes, intersection settings.
class RandomScene {
  public:
    explicit RandomScene(unsigned seed) : random_(seed) {
        wide_ = engine::NodeDummy::create();
        nodes_.push_back(wide_);
        // The list starts with 101 entries: the wide parent, its 40 cubes and 60 mixed nodes.
        for (int i = 0; i < 40; ++i) {
            addCube()->setParent(wide_);
        }
        for (int i = 0; i < 60; ++i) {
            addNode();
        }
    }

    // One random edit; the deletions run at once, as at the end of a frame.
    void change() {
        // Must come before pick(): an earlier deletion may have taken a whole subtree, leaving
        // several dead handles in the list.
        prune();
        engine::NodePtr node = pick();
        switch (below(9)) {
            case 0:
                node->setPosition(gridPoint());
                break;
            case 1:
                node->setRotation(engine::quat(angle(), angle(), angle()));
                break;
            case 2:
                node->setScale(below(3) == 0 ? engine::vec3(0.5f, 2.0f, 1.0f)
                                             : engine::vec3(1.0f + below(2)));
                break;
            case 3:
                node->setEnabled(!node->isEnabled());
                break;
            case 4:
                node->deleteLater();
                engine::World::updateDeletions();
                break;
            case 5:
                reparent(node);
                break;
            case 6:
                // Only the root of the copy is listed, so its descendants are never picked
                // themselves and change only through it.
                nodes_.push_back(node->clone());
                break;
            case 7:
                addNode();
                break;
            default:
                if (engine::ObjectPtr object = engine::Object::cast(node)) {
                    // Off one time in three; the mask is 1 or 2, so queries with different masks
                    // can see different cubes.
                    object->setIntersection(below(3) != 0, 0);
                    object->setIntersectionMask(1 << below(2), 0);
                }
        }
    }

    engine::vec3 gridPoint() {
        // Whole numbers from -4 to 4, so cubes often touch or coincide. The braces make x, y and z
        // draw in that order.
        return {float(below(9)) - 4.0f, float(below(9)) - 4.0f, float(below(9)) - 4.0f};
    }
    // Both bounds of the distribution are inclusive, hence n - 1; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    const std::vector<engine::NodePtr>& nodes() const { return nodes_; }

  private:
    engine::NodePtr addCube() {
        engine::ObjectMeshStaticPtr cube = engine::ObjectMeshStatic::create("unit_cube.mesh");
        cube->setPosition(gridPoint());
        nodes_.push_back(cube);
        return cube;
    }

    void addNode() {
        engine::NodePtr node;
        switch (below(4)) {
            case 0:
                node = engine::NodeDummy::create();
                break;
            case 1:
                node = engine::NodeReference::create("small_star.node");
                break;
            default:
                node = addCube();
        }
        node->setPosition(gridPoint());
        // addCube() has already listed its cube; a second entry would make it twice as likely to
        // be picked.
        if (node != nodes_.back()) {
            nodes_.push_back(node);
        }
        if (below(3) != 0) {
            reparent(node);
        }
    }

    void reparent(const engine::NodePtr& node) {
        // A quarter of the draws give no parent, a quarter (3/4 x 1/3) the wide one, and half any
        // listed node.
        engine::NodePtr parent = below(4) == 0 ? engine::NodePtr() : below(3) == 0 ? wide_ : pick();
        for (engine::NodePtr at = parent; at; at = at->getParent()) {
            if (at == node) {
                return;  // would make a loop
            }
        }
        if (below(2) == 0) {
            node->setParent(parent);
        } else {
            node->setWorldParent(parent);
        }
    }

    // Quarter turns from 0 to 270 degrees, with 17 added one time in three to tilt the node off
    // the grid.
    float angle() { return 90.0f * float(below(4)) + (below(3) == 0 ? 17.0f : 0.0f); }
    engine::NodePtr pick() { return nodes_[static_cast<size_t>(below(static_cast<int>(nodes_.size())))]; }
    void prune() {
        std::erase_if(nodes_, [](const engine::NodePtr& node) { return node->isDeleted(); });
        // pick() needs at least one entry, as below(0) would have an empty range.
        if (nodes_.empty()) {
            addCube();
        }
    }

    std::mt19937 random_;
    std::vector<engine::NodePtr> nodes_;
    engine::NodePtr wide_;
};
