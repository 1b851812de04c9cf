/*
 * Draws a square top-down map from a 32 by 32 by 32 grid of colours, with the match's entity
 * markers on top. setCell and clearCell change the grid under the lock and raise its version. On
 * each render, drawCells compares that version and the cells' placement with those of the last
 * build, then either replays the kept geometry or has buildCells make it anew. The markers are not
 * kept: drawMarkers sorts and draws them afresh on each call, after the cells and the frame.
 */
#include "imgui_minimap.h"

#include <algorithm>
#include <cmath>

#include <imgui_internal.h>

#include "drawing_kit.h"
#include "imgui_window.h"
#include "interface_sizing.h"
#include "interface_view.h"
#include "palette.h"

namespace {

constexpr int kCharacter = 1;
constexpr int kTower = 3;
constexpr int kTowerCore = 4;
constexpr int kNexus = 6;
constexpr int kLast = ImguiMinimap::kGridSize - 1;
// Enough for every entity of a match; more only grows the list once.
constexpr std::size_t kExpectedMarkers = 64;

// Exact float comparison is meant here: the slightest change of a coordinate has to count as a new
// placement, or stale geometry would be replayed.
bool same(const ImVec2& a, const ImVec2& b) {
    return a.x == b.x && a.y == b.y;
}

bool same(const ImVec4& a, const ImVec4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

ImguiMinimap::ImguiMinimap(InterfaceView& owner, InterfaceSizing& interfaceSizing)
    : view(owner), sizing(interfaceSizing) {
    markerOrderList.reserve(kExpectedMarkers);
}

bool ImguiMinimap::inGrid(int x, int y, int z) {
    return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize && z >= 0 && z < kGridSize;
}

// Layers of one column lie 32 entries apart and rows lie side by side: (1, 2, 3) gives (1 * 32 +
// 2) * 32 + 3 = 1091. Nothing is checked here, so callers pass only coordinates inside the grid.
std::size_t ImguiMinimap::cellIndex(int x, int y, int z) {
    return (static_cast<std::size_t>(x) * kGridSize + static_cast<std::size_t>(y)) * kGridSize +
           static_cast<std::size_t>(z);
}

// Alpha alone decides, so a cell set to a fully transparent colour would count as empty. Takes no
// lock itself: drawCells already holds it around buildCells, and the mutex is not recursive.
bool ImguiMinimap::filled(int x, int y, int z) const {
    return cells[cellIndex(x, y, z)].w != 0.0f;
}

const ImVec4& ImguiMinimap::kindColor(int kind) {
    static const ImVec4* const colors[] = {&palette::minimapColor0, &palette::minimapColor1, &palette::minimapColor2,
                                           &palette::minimapColor3, &palette::minimapColor4, &palette::minimapColor5,
                                           &palette::minimapColor6, &palette::minimapColor7};
    // A kind outside 0 to 7, negative ones included, gets the shared fallback colour instead of
    // reading past the table.
    return kind >= 0 && kind < 8 ? *colors[kind] : palette::minimapColorOther;
}

void ImguiMinimap::setCell(int x, int y, int z, int kind) {
    if (!inGrid(x, y, z)) {
        return;
    }
    const std::lock_guard<std::mutex> guard(lock);
    cells[cellIndex(x, y, z)] = kindColor(kind);
    // Raised even when the colour stays the same, which costs one rebuild at the next drawing. It
    // must change under the same lock as the cell.
    ++cellsVersion;
}

void ImguiMinimap::clearCell(int x, int y, int z) {
    if (!inGrid(x, y, z)) {
        return;
    }
    const std::lock_guard<std::mutex> guard(lock);
    cells[cellIndex(x, y, z)] = {0.0f, 0.0f, 0.0f, 0.0f};
    ++cellsVersion;
}

int ImguiMinimap::markerPriority(const EntityMarker& marker) {
    switch (marker.type) {
        case kCharacter:
            return 0;
        case kTower:
            return 1;
        case kNexus:
            return 2;
        case kTowerCore:
            return marker.enemy ? 3 : 4;
        default:
            // Unlisted types get the highest number and so are drawn first, beneath all others.
            return 5;
    }
}

bool ImguiMinimap::markerOrder(const EntityMarker& a, const EntityMarker& b) {
    // Strictly greater, as std::sort needs: two markers of equal priority must not each come
    // before the other. Their order among themselves is left open.
    return markerPriority(a) > markerPriority(b);
}

void ImguiMinimap::render(const std::string& label, float x, float y, float width, float height) {
    const float margin = sizing.scaled(4);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float side = sizing.scaled(8);
    // The window lives until the end of this method, so everything below is drawn into it. With
    // margin 4, side 8, a display 1920 wide and a map 200 wide, it starts at 1704 and is 208 wide,
    // which leaves 8 free at the right.
    const ImguiWindow window(label, ImguiWindow::standardFlags() | ImGuiWindowFlags_NoInputs,
                             {display.x - width - 2.0f * margin - side, display.y - height - 2.0f * margin - side},
                             {width + 2.0f * margin, height + 2.0f * margin});
    // The backdrop comes before the cells; the two transparent boxes with the frame colours come
    // after them, so that cells at the rim do not cover the frame.
    DrawingKit::drawBox(x, y, width + 2.0f * margin, height + 2.0f * margin, palette::colorBlueLight, 0.0f,
                        DrawingKit::kAllCorners, palette::colorBlueLight);
    // The cells get the bottom edge, not the top, because their rows are counted upwards.
    drawCells(margin + x, margin + y + height, width / kGridSize, height / kGridSize);
    DrawingKit::drawBox(x + 1.0f, y + 1.0f, width + 2.0f * margin - 2.0f, height + 2.0f * margin - 2.0f,
                        palette::colorTransparent, 4.0f, DrawingKit::kAllCorners, palette::colorBlueLight);
    DrawingKit::drawBox(x, y, width + 2.0f * margin, height + 2.0f * margin, palette::colorTransparent, 2.0f,
                        DrawingKit::kAllCorners, palette::colorCharcoal);
    drawMarkers(margin + x, margin + y, width, height);
}

// Reads the current window's position and the list's drawing state, so it must run after the
// window has begun and before the cells are drawn.
ImguiMinimap::CellsPlacement ImguiMinimap::CellsPlacement::of(const ImDrawList& list, float left,
                                                              float bottom, float cellWidth,
                                                              float cellHeight) {
    CellsPlacement placement;
    placement.origin = ImGui::GetWindowPos();
    placement.left = left;
    placement.bottom = bottom;
    placement.cellWidth = cellWidth;
    placement.cellHeight = cellHeight;
    placement.texture = list._CmdHeader.TextureId;
    placement.flags = list.Flags;
    // Texture coordinates are part of the kept vertices; if the font atlas is rebuilt and they
    // move, the old geometry no longer fits.
    placement.whitePixel = list._Data->TexUvWhitePixel;
    if (list._Data->TexUvLines != nullptr) {
        placement.lineTexture = list._Data->TexUvLines[1];
    }
    placement.fringeScale = list._FringeScale;
    return placement;
}

bool ImguiMinimap::CellsPlacement::operator==(const CellsPlacement& other) const {
    return same(origin, other.origin) && left == other.left && bottom == other.bottom &&
           cellWidth == other.cellWidth && cellHeight == other.cellHeight && texture == other.texture &&
           flags == other.flags && same(whitePixel, other.whitePixel) &&
           same(lineTexture, other.lineTexture) && fringeScale == other.fringeScale;
}

void ImguiMinimap::drawCells(float left, float bottom, float cellWidth, float cellHeight) {
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const CellsPlacement placement = CellsPlacement::of(list, left, bottom, cellWidth, cellHeight);
    // Held from the version check to the end of the build, so no other thread can change a cell
    // between drawing it and noting the version it was drawn from.
    const std::lock_guard<std::mutex> guard(lock);
    if (drawnCellsValid && drawnCellsVersion == cellsVersion && drawnCellsPlacement == placement) {
        drawnCells.replay(list);
        return;
    }
    drawnCells.begin(list);
    buildCells(left, bottom, cellWidth, cellHeight);
    // When end returns false, the next call finds no valid geometry and builds again, even if
    // nothing else changed.
    drawnCellsValid = drawnCells.end(list);
    drawnCellsVersion = cellsVersion;
    drawnCellsPlacement = placement;
}

// Goes through the layers from the top down and draws only the first filled cell of each column,
// since that one hides those below. Expects the lock to be held.
void ImguiMinimap::buildCells(float left, float bottom, float cellWidth, float cellHeight) {
    const ImVec4& edge = palette::colorGreyDark50;
    columnDrawn.fill(false);
    for (int layer = kLast; layer >= 0; --layer) {
        for (int i = 0; i < kGridSize; ++i) {
            for (int j = 0; j < kGridSize; ++j) {
                bool& drawn = columnDrawn[static_cast<std::size_t>(i * kGridSize + j)];
                if (drawn || !filled(i, layer, j)) {
                    continue;
                }
                drawn = true;
                const float x0 = left + static_cast<float>(i) * cellWidth;
                const float x1 = x0 + cellWidth;
                // Rows grow upwards while screen y grows downwards: with bottom 200 and a height
                // of 5, row 0 spans 200 to 195 and row 1 spans 195 to 190.
                const float yBottom = bottom - static_cast<float>(j) * cellHeight;
                const float yTop = bottom - static_cast<float>(j + 1) * cellHeight;
                DrawingKit::drawBox(x0, yTop, cellWidth, cellHeight, cells[cellIndex(i, layer, j)], 0.0f, 0,
                                    palette::colorTransparent);
                // An edge is drawn where the neighbour in the same layer is empty, so steps in
                // height show up as outlines. The border test comes first, as filled must not be
                // asked about a cell outside the grid.
                if (i == 0 || !filled(i - 1, layer, j)) {
                    DrawingKit::drawLine(x0, yBottom, x0, yTop, edge, 1.0f);
                }
                if (i == kLast || !filled(i + 1, layer, j)) {
                    // One unit inwards, so the line lies within this cell and not on its
                    // neighbour.
                    DrawingKit::drawLine(x1 - 1.0f, yBottom, x1 - 1.0f, yTop, edge, 1.0f);
                }
                if (j == 0 || !filled(i, layer, j - 1)) {
                    DrawingKit::drawLine(x0, yBottom - 1.0f, x1, yBottom - 1.0f, edge, 1.0f);
                }
                if (j == kLast || !filled(i, layer, j + 1)) {
                    DrawingKit::drawLine(x0, yTop, x1, yTop, edge, 1.0f);
                }
                // The map's corners are cut off.
                if (i == 0 && j == 0) {
                    DrawingKit::drawLine(x0, yTop, x1 - 1.0f, yBottom - 1.0f, edge, 1.0f);
                } else if ((i == 0 && j == kLast) || (i == kLast && j == 0)) {
                    DrawingKit::drawLine(x1 - 1.0f, yTop, x0, yBottom - 1.0f, edge, 1.0f);
                } else if (i == kLast && j == kLast) {
                    DrawingKit::drawLine(x1 - 1.0f, yBottom - 1.0f, x0, yTop, edge, 1.0f);
                }
            }
        }
    }
}

void ImguiMinimap::drawMarkers(float left, float top, float width, float height) {
    const std::vector<EntityMarker>& markers = view.getEntityMarkers();
    // Keeps the capacity, so a usual frame allocates nothing. The pointers refer to the view's own
    // list and are used only within this call.
    markerOrderList.clear();
    for (const EntityMarker& marker : markers) {
        markerOrderList.push_back(&marker);
    }
    std::sort(markerOrderList.begin(), markerOrderList.end(),
              [](const EntityMarker* a, const EntityMarker* b) { return markerOrder(*a, *b); });
    const float cellWidth = width / kGridSize;
    const float cellHeight = height / kGridSize;
    for (const EntityMarker* marker : markerOrderList) {
        if (marker->parked) {
            continue;
        }
        // Map positions are shares of the map's size counted from its centre: with width 200, mapX
        // 0 lands at 100 and mapX 0.25 at 150. mapZ is turned round, so larger values lie further
        // up.
        const float centreX = marker->mapX * width + width / 2.0f;
        const float centreY = height - (marker->mapZ * height + height / 2.0f);
        // A box's border is not clipped, so one off the map would be drawn over its frame.
        if (centreX < 0.0f || centreX > width || centreY < 0.0f || centreY > height) {
            continue;
        }
        const ImVec4& color = marker->enemy ? (marker->down ? palette::colorRed25 : palette::colorRed)
                                            : (marker->down ? palette::colorGreen25 : palette::colorGreen);
        const float scale = marker->type == kTowerCore ? 2.0f : marker->type == kNexus ? 1.5f : 1.0f;
        const float w = cellWidth * scale;
        const float h = cellHeight * scale;
        // Cut to whole units within the map. With a cell 6.25 wide and a centre at 150, the box
        // starts at 146 instead of 146.875.
        const float px = std::trunc(centreX - w / 2.0f);
        const float py = std::trunc(centreY - h / 2.0f);
        DrawingKit::drawBox(left + px, top + py, w, h, color, 1.0f, DrawingKit::kAllCorners, palette::colorCharcoal);
    }
}
