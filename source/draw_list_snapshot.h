#pragma once

#include <imgui.h>

#include <vector>

// A stretch of geometry copied out of a GUI draw list, to append again in later frames while
// what it shows is unchanged: far cheaper than building the same shapes anew each frame.
class DrawListSnapshot {
  public:
    // Marks where the stretch to keep starts.
    void begin(const ImDrawList& list);
    // Keeps what was added since begin(). False, keeping nothing, when the stretch did not stay
    // within one draw command (the list started a new one, e.g. past 65,536 vertices).
    bool end(const ImDrawList& list);
    // Appends the kept geometry to the list's current command.
    void replay(ImDrawList& list) const;
    void clear();

  private:
    int vertexStart = 0;
    int indexStart = 0;
    unsigned int firstIndex = 0;
    int commandCount = 0;
    unsigned int vertexOffset = 0;
    std::vector<ImDrawVert> vertices;
    // Relative to the stretch's first vertex; one command's indices all fit the index type.
    std::vector<ImDrawIdx> indices;
};
