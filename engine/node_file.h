#pragma once

#include <string>

#include "engine/node.h"

namespace engine {

// Reads node files (".node", one tree) and world files (".world", the scene's root nodes); the
// format is described in engine/FORMATS.md.
class NodeFile {
  public:
    // The tree of a node file as new world nodes; empty, with one warning line, when the file is
    // missing or broken. Elements that are bad on their own are dropped with a warning.
    static NodePtr load(const std::string& path);
    // Adds the world file's nodes to the scene; false, with a warning, when it is unreadable.
    static bool loadWorld(const std::string& path);
};

}  // namespace engine
