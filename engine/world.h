#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ptr.h"
#include "engine/vec3.h"
#include "engine/world_intersection.h"

namespace engine {

class Object;

// The scene: every node that has not been deleted, the nodes waiting for deletion at the end of
// the frame, and the queries over them.
class World {
  public:
    // Replaces the scene with the world file's nodes; a missing or broken file leaves an empty
    // world and one warning line.
    static bool loadWorld(const std::string& path);
    static const std::string& getPath();
    // Deletes every node at once (engine shutdown, tests).
    static void clear();

    // The first live node with the name; empty when there is none.
    static NodePtr getNodeByName(const std::string& name);
    static void getNodesByName(const std::string& name, std::vector<NodePtr>& nodes);
    static int getNumNodes();
    // Live nodes in no particular order; valid until the next node is made or deleted.
    static const std::vector<std::shared_ptr<Node>>& getNodes();

    // Same as node->deleteLater(); an empty handle is ignored.
    static void deleteNode(const NodePtr& node);
    // Runs the deletions asked for since the last call; the engine calls it at the frame's end.
    static void updateDeletions();
    static int getNumPendingDeletions();

    // The nearest hit between p0 and p1 on an enabled surface whose intersection is on and whose
    // mask shares a bit with `mask`; fills `intersection` when given. Empty when nothing is hit.
    static Ptr<Object> getIntersection(const vec3& p0, const vec3& p1, int mask,
                                       const WorldIntersectionPtr& intersection);

  private:
    friend class Node;
    static void add(const std::shared_ptr<Node>& node);
    static void remove(Node& node);
    static void queueDeletion(Node& node);
};

}  // namespace engine
