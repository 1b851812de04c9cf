/*
 * Checks the match minimap by the shapes it leaves in the GUI's draw data. A test fills map cells
 * or entity markers, steps a frame, and compares the boxes of one window and one colour with boxes
 * worked out here from the cell grid. Expected boxes are placed from the window corner in the
 * captured frame, so that frame must be taken before they are computed. Boxes are compared in
 * drawing order, which also pins the order of cells, lines and markers. A separate test checks the
 * marker sort order without drawing.
 */
#include "imgui_minimap.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "hud_fixture_support.h"
#include "palette.h"

namespace {

// ImGui does not display the part of a name from ## on, so this identifies the window without
// giving it a visible title.
constexpr const char* kWindow = "##match.minimap";
// At 96 DPI: a 256-pixel map of 8-pixel cells, 4 pixels in from the window's edges.
constexpr float kCell = 8.0f;
constexpr float kMargin = 4.0f;
// 256 / 8 gives 32 cells a side, so valid cell indices run from 0 to 31.
constexpr float kSide = 256.0f;

// The box a one-pixel line from (x1, y1) to (x2, y2) of the window covers.
GuiRect lineBox(ImVec2 origin, float x1, float y1, float x2, float y2) {
    // The half pixel moves both ends to pixel centres, so a line of width one fills a whole pixel
    // column or row.
    const ImVec2 from{origin.x + x1 + 0.5f, origin.y + y1 + 0.5f};
    const ImVec2 to{origin.x + x2 + 0.5f, origin.y + y2 + 0.5f};
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    // Half a pixel along the line's normal, added and subtracted at both ends to get the four
    // corners. The two points must differ, as the length is a divisor. From (28, 228) to (28, 220)
    // the length is 8 and nx is -0.5, which gives x 28 to 29 and y 220.5 to 228.5 before the
    // window's origin is added.
    const float nx = (to.y - from.y) / length * 0.5f;
    const float ny = -(to.x - from.x) / length * 0.5f;
    const float xs[] = {from.x + nx, from.x - nx, to.x + nx, to.x - nx};
    const float ys[] = {from.y + ny, from.y - ny, to.y + ny, to.y - ny};
    return {{std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3])),
             std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]))},
            {std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3])),
             std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]))}};
}

bool sameBox(const GuiRect& a, const GuiRect& b) {
    // A hundredth of a pixel absorbs float rounding but still tells neighbouring pixels apart.
    const auto near = [](float p, float q) { return std::fabs(p - q) < 0.01f; };
    return near(a.min.x, b.min.x) && near(a.min.y, b.min.y) && near(a.max.x, b.max.x) && near(a.max.y, b.max.y);
}

std::string describe(const std::vector<GuiRect>& boxes) {
    std::string text;
    for (const GuiRect& box : boxes) {
        text += "(" + std::to_string(box.min.x) + "," + std::to_string(box.min.y) + ")-(" +
                std::to_string(box.max.x) + "," + std::to_string(box.max.y) + ") ";
    }
    return text;
}

// The order counts as well as the boxes. If the sizes differ, the loop never starts, so neither
// list is read past its end, and the message prints both lists in full.
void expectBoxes(const std::vector<GuiRect>& seen, const std::vector<GuiRect>& expected) {
    bool same = seen.size() == expected.size();
    for (std::size_t index = 0; same && index < seen.size(); ++index) {
        same = sameBox(seen[index], expected[index]);
    }
    EXPECT_TRUE(same) << "seen " << describe(seen) << "\nexpected " << describe(expected);
}

// Corners and edges of map cell (i, j) in window coordinates.
struct CellBox {
    float x0, x1, bottom, top;
};
// Screen y grows downwards while j grows upwards from the bottom of the map, so top is smaller
// than bottom. Cell (3, 4) has x 28 to 36, bottom 260 - 32 = 228 and top 220.
CellBox cellBox(int i, int j) {
    const float x0 = kMargin + static_cast<float>(i) * kCell;
    const float b = kMargin + kSide;
    return {x0, x0 + kCell, b - static_cast<float>(j) * kCell, b - static_cast<float>(j + 1) * kCell};
}

class ImguiMinimapTest : public HudTest {
  protected:
    ImVec2 origin() {
        const SeenWindow* window = shown.findWindow(kWindow);
        // ASSERT_NE cannot be used in a function that returns a value, so a missing window is
        // recorded as a failure and the zero origin lets the test run on.
        EXPECT_NE(window, nullptr);
        return window != nullptr ? window->rect.min : ImVec2{};
    }
    GuiRect cellRect(int i, int j) {
        const CellBox box = cellBox(i, j);
        const ImVec2 o = origin();
        return {{o.x + box.x0, o.y + box.top}, {o.x + box.x1, o.y + box.bottom}};
    }
    std::vector<GuiRect> edges() { return quadsOf(kWindow, palette::colorGreyDark50); }

    GuiFrame shown;
};

TEST_F(ImguiMinimapTest, EachColumnShowsItsHighestFilledLayer) {
    match();
    // The arguments are x, layer, z and kind. Both cells lie in column (3, 4), and only the one on
    // layer 5 may show; its kind 9 is drawn in the colour for other kinds.
    interface->setMinimapCell(3, 2, 4, 1);
    interface->setMinimapCell(3, 5, 4, 9);
    // Outside the grid: ignored.
    for (const auto& [x, y, z] : {std::tuple{32, 0, 0}, {-1, 0, 0}, {0, 32, 0}, {0, 0, -1}}) {
        // Kind 0 is used by these calls alone, so a quad in minimapColor0 would reveal that one of
        // them had been stored.
        interface->setMinimapCell(x, y, z, 0);
    }
    shown = frame();
    expectBoxes(quadsOf(kWindow, palette::minimapColorOther), {cellRect(3, 4)});
    expectBoxes(quadsOf(kWindow, palette::minimapColor1), {});
    expectBoxes(quadsOf(kWindow, palette::minimapColor0), {});

    // Removing the upper cell must bring back kind 1 from layer 2. The clear at x 40 is outside
    // the grid and must change nothing.
    interface->clearMinimapCell(3, 5, 4);
    interface->clearMinimapCell(40, 5, 4);
    shown = frame();
    expectBoxes(quadsOf(kWindow, palette::minimapColorOther), {});
    expectBoxes(quadsOf(kWindow, palette::minimapColor1), {cellRect(3, 4)});
}

TEST_F(ImguiMinimapTest, EdgeLinesRunWhereTheNeighbourOnTheLayerIsEmpty) {
    match();
    interface->setMinimapCell(3, 0, 4, 2);
    shown = frame();
    const ImVec2 o = origin();
    const CellBox a = cellBox(3, 4);
    // The lines come as left, right, bottom, top. The right and bottom ones are moved one pixel
    // inwards: the cell ends at x 36, so its right line starts at 35 and stays inside the cell.
    expectBoxes(edges(), {lineBox(o, a.x0, a.bottom, a.x0, a.top), lineBox(o, a.x1 - 1, a.bottom, a.x1 - 1, a.top),
                          lineBox(o, a.x0, a.bottom - 1, a.x1, a.bottom - 1), lineBox(o, a.x0, a.top, a.x1, a.top)});

    // A neighbour on another layer does not hide the line; one on the same layer does.
    interface->setMinimapCell(4, 1, 4, 2);
    interface->setMinimapCell(4, 0, 4, 2);
    interface->clearMinimapCell(4, 1, 4);
    shown = frame();
    const CellBox b = cellBox(4, 4);
    // The shared side has no line from either cell: the first loses its right line and the second
    // its left one, which leaves six of eight.
    expectBoxes(edges(), {lineBox(o, a.x0, a.bottom, a.x0, a.top), lineBox(o, a.x0, a.bottom - 1, a.x1, a.bottom - 1),
                          lineBox(o, a.x0, a.top, a.x1, a.top), lineBox(o, b.x1 - 1, b.bottom, b.x1 - 1, b.top),
                          lineBox(o, b.x0, b.bottom - 1, b.x1, b.bottom - 1), lineBox(o, b.x0, b.top, b.x1, b.top)});
}

TEST_F(ImguiMinimapTest, CornerColumnsAlsoGetTheirDiagonal) {
    struct Case {
        int i;
        int j;
    };
    for (const Case c : {Case{0, 0}, Case{0, 31}, Case{31, 0}, Case{31, 31}}) {
        // Each round needs an empty map again, because a corner cell left from the round before
        // would add its own lines to the five expected below.
        match();
        interface->setMinimapCell(c.i, 7, c.j, 3);
        shown = frame();
        const ImVec2 o = origin();
        const CellBox k = cellBox(c.i, c.j);
        GuiRect diagonal;
        if (c.i == 0 && c.j == 0) {
            // Cell (0, 0) covers x 4 to 12 and y 252 to 260, so this line runs from (4, 252) to
            // (11, 259), again a pixel inside the right and bottom sides.
            diagonal = lineBox(o, k.x0, k.top, k.x1 - 1, k.bottom - 1);
        } else if (c.i == 31 && c.j == 31) {
            diagonal = lineBox(o, k.x1 - 1, k.bottom - 1, k.x0, k.top);
        } else {
            diagonal = lineBox(o, k.x1 - 1, k.top, k.x0, k.bottom - 1);
        }
        const std::vector<GuiRect> seen = edges();
        // Four edges plus the diagonal, which is drawn last. The check must stop the test, as
        // seen[4] is read next.
        ASSERT_EQ(seen.size(), 5u) << c.i << "," << c.j;
        EXPECT_TRUE(sameBox(seen[4], diagonal)) << c.i << "," << c.j << ": " << describe(seen);
    }
}

// The window's geometry as the GUI built it in the last frame.
struct WindowGeometry {
    std::vector<ImDrawVert> vertices;
    std::vector<ImDrawIdx> indices;
};
// Copies the buffers, because ImGui reuses a window's draw list when it builds the next frame. An
// unknown window gives empty geometry.
WindowGeometry geometryOf(const char* window) {
    const ImGuiWindow* found = ImGui::FindWindowByName(window);
    if (found == nullptr) {
        return {};
    }
    const ImDrawList& list = *found->DrawList;
    return {{list.VtxBuffer.begin(), list.VtxBuffer.end()}, {list.IdxBuffer.begin(), list.IdxBuffer.end()}};
}
// The vertex counts are compared first, so that memcmp stays inside both arrays. Vertices must
// match bit for bit, without the tolerance of sameBox.
bool sameGeometry(const WindowGeometry& a, const WindowGeometry& b) {
    return a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(ImDrawVert)) == 0;
}

// Cells that did not change are not built again: the frame must still come out exactly as built,
// and a change must show in the next frame.
TEST_F(ImguiMinimapTest, UnchangedCellsComeOutAsBuiltAndAChangeShowsAtOnce) {
    match();
    interface->setMinimapCell(3, 0, 4, 2);
    interface->setMinimapCell(0, 1, 0, 2);
    shown = frame();
    const WindowGeometry built = geometryOf(kWindow);
    // Without this check, two empty results would compare as equal and the loop below would prove
    // nothing.
    ASSERT_FALSE(built.vertices.empty());
    for (int again = 0; again < 2; ++again) {
        shown = frame();
        EXPECT_TRUE(sameGeometry(geometryOf(kWindow), built)) << again;
    }
    // Cell (0, 0) was set second but is drawn first, so the order follows the column and not the
    // order of the calls.
    expectBoxes(quadsOf(kWindow, palette::minimapColor2), {cellRect(0, 0), cellRect(3, 4)});

    interface->setMinimapCell(10, 0, 10, 2);
    shown = frame();
    expectBoxes(quadsOf(kWindow, palette::minimapColor2), {cellRect(0, 0), cellRect(3, 4), cellRect(10, 10)});
    interface->clearMinimapCell(3, 0, 4);
    shown = frame();
    expectBoxes(quadsOf(kWindow, palette::minimapColor2), {cellRect(0, 0), cellRect(10, 10)});
}

TEST(ImguiMinimapOrder, CharactersComeLastSoTheyAreDrawnOnTop) {
    const auto marker = [](int type, bool enemy) {
        EntityMarker m;
        m.type = type;
        m.enemy = enemy;
        return m;
    };
    struct Case {
        EntityMarker marker;
        int priority;
    };
    const std::vector<Case> cases = {{marker(1, true), 0}, {marker(3, false), 1}, {marker(6, true), 2},
                                     {marker(4, true), 3},  {marker(4, false), 4}, {marker(2, false), 5}};
    for (const Case& a : cases) {
        EXPECT_EQ(ImguiMinimap::markerPriority(a.marker), a.priority) << a.marker.type;
        for (const Case& b : cases) {
            // A higher priority sorts earlier and is drawn further below. The comparison is
            // strict, so a marker is not ordered before itself, as std::sort requires.
            EXPECT_EQ(ImguiMinimap::markerOrder(a.marker, b.marker), a.priority > b.priority)
                << a.marker.type << " " << b.marker.type;
        }
    }
}

TEST_F(ImguiMinimapTest, MarkersBySizeAndPriorityWithoutParkedOrOffTheMapOnes) {
    const auto marker = [](const char* name, int type, float x, float z, bool enemy, bool down = false,
                           bool parked = false) {
        EntityMarker m;
        m.name = name;
        m.type = type;
        m.mapX = x;
        m.mapZ = z;
        m.enemy = enemy;
        m.down = down;
        m.parked = parked;
        return m;
    };
    // Map fractions run from the centre, so the edges are at -0.5 and 0.5 and the last marker, at
    // x 0.6, lies outside. The list is deliberately not in the expected drawing order.
    view.entityMarkers = {marker("hero", 1, 0.0f, 0.0f, false),       marker("tower", 3, -0.25f, 0.0f, false),
                          marker("nexus", 6, 0.25f, 0.25f, false),    marker("core", 4, -0.25f, -0.25f, false),
                          marker("foe", 1, 0.1f, 0.0f, true, true),   marker("foecore", 4, 0.3f, -0.3f, true),
                          marker("parked", 1, 0.2f, 0.2f, false, false, true),
                          marker("away", 1, 0.6f, 0.0f, false)};
    match();
    shown = frame();
    const ImVec2 o = origin();
    // Box of a w x h marker whose centre is at map fractions (x, z).
    const auto box = [&](float x, float z, float w, float h) {
        // Positions are cut to whole pixels. For the enemy core at x 0.3, 76.8 + 128 - 8 = 196.8
        // becomes 196. The z axis points up the map, so py subtracts it from the side.
        const float px = std::trunc(x * kSide + kSide / 2 - w / 2);
        const float py = std::trunc(kSide - (z * kSide + kSide / 2) - h / 2);
        return GuiRect{{o.x + kMargin + px, o.y + kMargin + py}, {o.x + kMargin + px + w, o.y + kMargin + py + h}};
    };
    // Own core (x2) first, then the nexus (x1.5), the tower, and the character last.
    expectBoxes(runsOf(kWindow, palette::colorGreen),
                {box(-0.25f, -0.25f, 16, 16), box(0.25f, 0.25f, 12, 12), box(-0.25f, 0.0f, 8, 8), box(0, 0, 8, 8)});
    expectBoxes(runsOf(kWindow, palette::colorRed), {box(0.3f, -0.3f, 16, 16)});
    // An enemy that is down moves from the full red to this fainter colour, which is why the red
    // list above holds the core alone.
    expectBoxes(runsOf(kWindow, palette::colorRed25), {box(0.1f, 0.0f, 8, 8)});
}

}  // namespace
