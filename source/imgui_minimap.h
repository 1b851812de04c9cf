#pragma once

#include <imgui.h>

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "entity_marker.h"

class InterfaceSizing;
class InterfaceView;

// The square top-down map of the match: its own colour per map cell, kept up to date by the
// voxel scene, drawn from above with a marker for every character, tower, core and nexus.
// `lock` guards the cells.
class ImguiMinimap {
  public:
    static constexpr int kGridSize = 32;

    ImguiMinimap(InterfaceView& view, InterfaceSizing& sizing);
    virtual ~ImguiMinimap() = default;
    ImguiMinimap(const ImguiMinimap&) = delete;
    ImguiMinimap& operator=(const ImguiMinimap&) = delete;

    // `kind` is the voxel's first texture index. A cell outside the grid is ignored.
    void setCell(int x, int y, int z, int kind);
    void clearCell(int x, int y, int z);

    // The window at the bottom right; (x, y) and the size are the map square's within it.
    void render(const std::string& label, float x, float y, float width, float height);

    static const ImVec4& kindColor(int kind);
    // Lower is drawn later, so on top: characters 0, towers 1, nexus 2, enemy cores 3, own cores 4.
    static int markerPriority(const EntityMarker& marker);
    static bool markerOrder(const EntityMarker& a, const EntityMarker& b);

  private:
    static bool inGrid(int x, int y, int z);
    static std::size_t cellIndex(int x, int y, int z);
    bool filled(int x, int y, int z) const;
    void drawCells(float left, float bottom, float cellWidth, float cellHeight);
    void drawMarkers(float left, float top, float width, float height);

    InterfaceView& view;
    std::mutex lock;
    InterfaceSizing& sizing;
    // [x][y][z]: x column, y layer, z row; alpha 0 is an empty cell.
    std::array<ImVec4, kGridSize * kGridSize * kGridSize> cells{};
    std::array<bool, kGridSize * kGridSize> columnDrawn{};
    // The markers in drawing order, sorted here since the view's list is its own.
    std::vector<const EntityMarker*> markerOrderList;
};
