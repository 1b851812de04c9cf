#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "draw_list_snapshot.h"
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
    // Everything the cells' geometry is made from besides the cells themselves.
    struct CellsPlacement {
        ImVec2 origin;
        float left = 0.0f;
        float bottom = 0.0f;
        float cellWidth = 0.0f;
        float cellHeight = 0.0f;
        ImTextureID texture = nullptr;
        ImDrawListFlags flags = 0;
        ImVec2 whitePixel;
        // Where the atlas keeps the one-pixel line the cell edges are drawn with.
        ImVec4 lineTexture;
        float fringeScale = 0.0f;

        static CellsPlacement of(const ImDrawList& list, float left, float bottom, float cellWidth,
                                 float cellHeight);
        bool operator==(const CellsPlacement& other) const;
    };

    static bool inGrid(int x, int y, int z);
    static std::size_t cellIndex(int x, int y, int z);
    bool filled(int x, int y, int z) const;
    // The cells as last drawn, while neither they nor their placement changed; else anew.
    void drawCells(float left, float bottom, float cellWidth, float cellHeight);
    void buildCells(float left, float bottom, float cellWidth, float cellHeight);
    void drawMarkers(float left, float top, float width, float height);

    InterfaceView& view;
    std::mutex lock;
    InterfaceSizing& sizing;
    // [x][y][z]: x column, y layer, z row; alpha 0 is an empty cell.
    std::array<ImVec4, kGridSize * kGridSize * kGridSize> cells{};
    // Counts every change of the cells, so the frame sees whether its kept geometry still holds.
    std::uint64_t cellsVersion = 0;
    std::array<bool, kGridSize * kGridSize> columnDrawn{};
    DrawListSnapshot drawnCells;
    bool drawnCellsValid = false;
    std::uint64_t drawnCellsVersion = 0;
    CellsPlacement drawnCellsPlacement;
    // The markers in drawing order, sorted here since the view's list is its own.
    std::vector<const EntityMarker*> markerOrderList;
};
