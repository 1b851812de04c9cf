// Writes the stand-in pictures of the engine data folder: generate_pictures OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "picture_canvas.h"
#include "text_stamp.h"

namespace {

using Colour = PictureCanvas::Colour;
using Point = PictureCanvas::Point;

// With alpha 0, whatever the shapes leave uncovered stays transparent in the PNG.
constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kBlack{0, 0, 0, 255};
constexpr Colour kCharcoal{38, 40, 46, 255};
constexpr Colour kGold{232, 186, 72, 255};
constexpr Colour kRed{200, 58, 52, 255};
constexpr Colour kBlue{58, 110, 210, 255};
constexpr Colour kResultGreen{60, 170, 80, 255};
constexpr Colour kResultGrey{140, 140, 140, 255};
constexpr Colour kPaper{246, 244, 238, 255};
constexpr Colour kPaperShade{228, 224, 212, 255};
constexpr Colour kKeyCap{220, 220, 226, 255};
constexpr Colour kKeyEdge{150, 150, 160, 255};

// One output file: its name inside the output folder, its size in pixels, and the colour the
// canvas is filled with before draw runs.
struct Picture {
    std::string name;
    int width;
    int height;
    Colour background;
    // Called after the list is built, so anything it captures by pointer must still be alive then.
    std::function<void(PictureCanvas&)> draw;
};

// The arrow's tip is the top-left pixel, which is where the client puts the mouse.
void drawCursor(PictureCanvas& canvas) {
    // The black triangle goes first and the smaller white one covers its middle, leaving a black
    // outline. Fills overwrite, so swapping the two would hide the white.
    canvas.fillPolygon({{0, 0}, {0, 26}, {19, 19}}, kBlack);
    canvas.fillPolygon({{2, 4}, {2, 21}, {14, 17}}, kWhite);
}

// Icons are white on clear: the interface tints them with the card colour.
void drawPathIcon(PictureCanvas& canvas, const std::vector<Point>& path) {
    // Neighbouring points are joined by bars whose round ends overlap at the corners, so a bend
    // shows no notch. Writing i + 1 < size keeps the unsigned count from wrapping on an empty
    // path.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        canvas.fillBar(path[i], path[i + 1], 6.0f, kWhite);
    }
    // A disc wider than the bar marks where the path ends. It reads back(), so the path must hold
    // at least one point.
    canvas.fillDisc(path.back().x, path.back().y, 7.0f, kWhite);
}

// Walks outward from the icon's centre (32, 32) in 41 points. The angle ends at 40 * 0.4 = 16
// radians, about two and a half turns, while the radius grows from 4 to 28.
std::vector<Point> spiral() {
    std::vector<Point> points;
    for (int step = 0; step <= 40; ++step) {
        const float angle = step * 0.4f;
        const float radius = 4.0f + step * 0.6f;
        points.push_back({32.0f + radius * std::cos(angle), 32.0f + radius * std::sin(angle)});
    }
    return points;
}

// Runs from (10, 54) at bottom left to (54, 10) at top right. The sine is zero at both ends, so
// bend moves only the points between, most of all the middle one: 8 puts it at (32, 40), below the
// straight line, and -14 at (32, 18), above it.
std::vector<Point> curve(float bend) {
    std::vector<Point> points;
    for (int step = 0; step <= 16; ++step) {
        const float t = step / 16.0f;
        points.push_back({10.0f + 44.0f * t, 54.0f - 44.0f * t + bend * std::sin(t * 3.14159f)});
    }
    return points;
}

void drawBanner(PictureCanvas& canvas, Colour colour) {
    // On a 512 high picture the band covers rows 128 to 383, with gold strips just outside it at
    // 122 to 127 and 384 to 389.
    canvas.fillRect(0, canvas.height() / 4, canvas.width(), canvas.height() / 2, colour);
    canvas.fillRect(0, canvas.height() / 4 - 6, canvas.width(), 6, kGold);
    canvas.fillRect(0, canvas.height() * 3 / 4, canvas.width(), 6, kGold);
}

// Every size derives from half the height, so the logo scales with the picture and stays centred
// at any width. It leaves the rest of the canvas alone, which lets the booster foil show around
// it.
void drawLogo(PictureCanvas& canvas) {
    const float cx = canvas.width() / 2.0f;
    const float cy = canvas.height() / 2.0f;
    canvas.fillRing(cx, cy, cy * 0.55f, cy * 0.8f, kGold);
    canvas.fillPolygon(
        {{cx - cy * 0.3f, cy + cy * 0.35f}, {cx, cy - cy * 0.45f}, {cx + cy * 0.3f, cy + cy * 0.35f}},
        kWhite);
}

// A light pattern that continues across the tile's edges: every shape near an edge is drawn again
// one tile further, so neighbouring tiles complete it.
void drawLogoTile(PictureCanvas& canvas) {
    const float width = static_cast<float>(canvas.width());
    const float height = static_cast<float>(canvas.height());
    // The nine offsets cover the sides and the corners. On the 126 x 153 tile the ring at (0, 0)
    // also lands on (126, 0), (0, 153) and (126, 153), leaving a quarter in each corner.
    for (const float dx : {-width, 0.0f, width}) {
        for (const float dy : {-height, 0.0f, height}) {
            canvas.fillRing(dx, dy, 18.0f, 24.0f, kPaperShade);
            canvas.fillRing(width / 2.0f + dx, height / 2.0f + dy, 18.0f, 24.0f, kPaperShade);
            canvas.fillDisc(width / 2.0f + dx, dy, 5.0f, kPaperShade);
            canvas.fillDisc(dx, height / 2.0f + dy, 5.0f, kPaperShade);
        }
    }
}

// A keyboard key with its letter and, beside it, what it does.
void drawKey(PictureCanvas& canvas, const TextStamp& labels, int x, int y, int width, const std::string& key,
             const std::string& meaning) {
    canvas.fillRect(x, y, width, 56, kKeyCap);
    // The darker strip takes the lowest 6 of the cap's 56 rows, so it must be painted after the
    // cap.
    canvas.fillRect(x, y + 50, width, 6, kKeyEdge);
    // Half of the leftover width goes on the left to centre the letter. The size passed to width()
    // must match the one drawn, or the letter sits off centre.
    labels.draw(canvas, key, x + (width - labels.width(key, 26.0f)) / 2.0f, static_cast<float>(y + 12), 26.0f,
                kCharcoal);
    labels.draw(canvas, meaning, static_cast<float>(x + width + 16), static_cast<float>(y + 14), 24.0f, kWhite);
}

// Positions are fixed pixels laid out for the 1280 x 720 picture; they don't follow the canvas
// size.
void drawControls(PictureCanvas& canvas, const TextStamp& labels) {
    labels.draw(canvas, "CONTROLS", 60.0f, 36.0f, 44.0f, kGold);
    struct Key {
        const char* key;
        int width;
        const char* meaning;
    };
    const Key keys[] = {
        {"W A S D", 150, "Move"},           {"SPACE", 150, "Jump"},         {"1  2  3", 150, "Loadout skills"},
        {"Q  E  CTRL", 190, "Skills"},      {"Z", 66, "Map editor"},        {"O", 66, "Skill editor"},
    };
    // Rows are 70 apart and a cap is 56 high, which leaves a gap of 14. Six keys end at 120 + 5 *
    // 70 + 56 = 526.
    int y = 120;
    for (const Key& key : keys) {
        drawKey(canvas, labels, 60, y, key.width, key.key, key.meaning);
        y += 70;
    }
    // The mouse: aim with it, shoot with the left button.
    canvas.fillRect(560, 130, 110, 170, kKeyCap);
    // The left button and the divider at its right edge (560 + 54 = 614) are painted over the
    // body, so they come after it.
    canvas.fillRect(560, 130, 54, 70, kGold);
    canvas.fillRect(614, 130, 2, 70, kKeyEdge);
    labels.draw(canvas, "Aim and shoot", 690.0f, 200.0f, 24.0f, kWhite);

    labels.draw(canvas, "HELP", 560.0f, 360.0f, 34.0f, kGold);
    const char* const help[] = {"Stats (TAB)", "Controls (I)", "Chat Team (ENTER)", "Chat All (SHIFT+ENTER)",
                                "Settings (Esc)"};
    float line = 414.0f;
    for (const char* text : help) {
        labels.draw(canvas, text, 560.0f, line, 28.0f, kWhite);
        line += 44.0f;
    }
}

// A profile picture: a filled figure with `points` corners on the skin's own colour.
void drawProfile(PictureCanvas& canvas, Colour figure, int points) {
    // Half the width serves as the centre on both axes, so the picture has to be square.
    const float centre = canvas.width() / 2.0f;
    canvas.fillDisc(centre, centre, 62.0f, Colour{255, 255, 255, 255});
    std::vector<Point> corners;
    for (int i = 0; i < points; ++i) {
        // Starts a quarter turn back, which points straight up because y grows downwards, then
        // spaces the corners evenly. Four points on a 160 picture give (80, 32), (128, 80), (80,
        // 128) and (32, 80), a diamond. Corners come out in order around a convex shape, as
        // fillPolygon needs.
        const float angle = -1.5708f + 6.28319f * static_cast<float>(i) / static_cast<float>(points);
        corners.push_back({centre + 48.0f * std::cos(angle), centre + 48.0f * std::sin(angle)});
    }
    canvas.fillPolygon(corners, figure);
}

// A card face: a frame in the card colour around a dark panel, so white text reads on every colour.
void drawCardFace(PictureCanvas& canvas, Colour colour) {
    canvas.fillRect(0, 0, canvas.width(), canvas.height(), colour);
    // Painted from the outside in: 14 pixels of card colour stay visible, then 4 of gold, then the
    // panel.
    canvas.fillRect(14, 14, canvas.width() - 28, canvas.height() - 28, kGold);
    // A quarter of each channel plus a small base keeps a hint of the card colour. The result is
    // at most 63 + 24 = 87, so it stays dark and fits a byte; red {217, 64, 64} becomes {74, 36,
    // 40}.
    const Colour panel{static_cast<uint8_t>(colour.r / 4 + 20), static_cast<uint8_t>(colour.g / 4 + 20),
                       static_cast<uint8_t>(colour.b / 4 + 24), 255};
    canvas.fillRect(18, 18, canvas.width() - 36, canvas.height() - 36, panel);
}

void drawCardBanner(PictureCanvas& canvas, Colour colour) {
    canvas.fillRect(0, 0, canvas.width(), canvas.height(), kGold);
    // Leaves 3 rows of the gold showing at the top and the bottom.
    canvas.fillRect(0, 3, canvas.width(), canvas.height() - 6, colour);
}

// The booster's foil: diagonal sheen stripes under the logo.
void drawBoosterFoil(PictureCanvas& canvas) {
    // Each stripe leans right by the full height on its way up, so the first starts that far left
    // of the canvas; starting at 0 would leave the upper left bare.
    for (int stripe = -canvas.height(); stripe < canvas.width(); stripe += 48) {
        const float x = static_cast<float>(stripe);
        canvas.fillBar({x, static_cast<float>(canvas.height())}, {x + canvas.height(), 0.0f}, 14.0f,
                       Colour{196, 206, 228, 255});
    }
    drawLogo(canvas);
}

// The editing grid: 32 x 32 cells of 16 pixels, one per map cell on the canvas.
void drawCanvasGrid(PictureCanvas& canvas) {
    const Colour line{255, 255, 255, 150};
    for (int cell = 0; cell <= 32; ++cell) {
        // The 33rd line would fall at 32 * 16 = 512, one past the last pixel, so it is pulled back
        // to 511. The same position serves columns and rows, which relies on a square canvas.
        const int at = std::min(cell * 16, canvas.width() - 1);
        canvas.fillRect(at, 0, 1, canvas.height(), line);
        canvas.fillRect(0, at, canvas.width(), 1, line);
    }
}

std::vector<Picture> lobbyPictures() {
    const std::vector<std::pair<std::string, Colour>> cardColours = {
        {"red", {217, 64, 64, 255}},  {"yellow", {217, 217, 64, 255}}, {"brown", {115, 64, 0, 255}},
        {"blue", {64, 217, 217, 255}}, {"green", {115, 217, 115, 255}}, {"purple", {115, 64, 217, 255}}};
    std::vector<Picture> list;
    for (const auto& [name, colour] : cardColours) {
        // The colour is captured by value, because cardColours is gone by the time the picture is
        // drawn.
        list.push_back({"kivel_card_bg_" + name + ".png", 256, 354, kClear,
                        [colour](PictureCanvas& c) { drawCardFace(c, colour); }});
        list.push_back({"kivel_card_type_bg_" + name + ".png", 256, 32, kClear,
                        [colour](PictureCanvas& c) { drawCardBanner(c, colour); }});
    }
    list.push_back({"kivel_booster_foil.png", 256, 358, Colour{150, 160, 186, 255}, drawBoosterFoil});
    list.push_back({"canvas_grid.png", 512, 512, kClear, drawCanvasGrid});
    return list;
}

// The list keeps the labels pointer inside the controls drawer, so the stamp must outlive the
// drawing. Pictures with an empty drawer come out as plain background.
std::vector<Picture> pictures(const TextStamp* labels) {
    return {
        {"cursor.png", 32, 32, kClear, drawCursor},
        {"invisible.png", 32, 32, kClear, [](PictureCanvas&) {}},
        {"none.png", 64, 64, kClear, [](PictureCanvas&) {}},
        // Drawn square; a screenshot tells the results apart by colour.
        {"kzk_win.png", 512, 512, kClear, [](PictureCanvas& c) { drawBanner(c, kResultGreen); }},
        {"kzk_lose.png", 512, 512, kClear, [](PictureCanvas& c) { drawBanner(c, kRed); }},
        {"kzk_draw.png", 512, 512, kClear, [](PictureCanvas& c) { drawBanner(c, kResultGrey); }},
        {"kzk_logo.png", 512, 512, kClear, drawLogo},
        {"logo_kyk_bg.png", 126, 153, kPaper, drawLogoTile},
        {"kzk_controls.png", 1280, 720, Colour{20, 22, 26, 235},
         [labels](PictureCanvas& c) { drawControls(c, *labels); }},
        {"anime01_profile.png", 160, 160, Colour{196, 72, 64, 255},
         [](PictureCanvas& c) { drawProfile(c, kCharcoal, 3); }},
        {"anime02_profile.png", 160, 160, Colour{52, 120, 196, 255},
         [](PictureCanvas& c) { drawProfile(c, kGold, 4); }},
        {"anime03_profile.png", 160, 160, Colour{64, 150, 84, 255},
         [](PictureCanvas& c) { drawProfile(c, kBlue, 6); }},
        {"kivel_card_path_ico_linear_curved.png", 64, 64, kClear,
         [](PictureCanvas& c) { drawPathIcon(c, curve(8)); }},
        {"kivel_card_path_ico_dynamic_curved.png", 64, 64, kClear,
         [](PictureCanvas& c) { drawPathIcon(c, curve(-14)); }},
        {"kivel_card_path_ico_angled_straight.png", 64, 64, kClear,
         [](PictureCanvas& c) {
             drawPathIcon(c, {{10, 54}, {32, 20}, {54, 44}});
         }},
        {"kivel_card_path_ico_offset_straight.png", 64, 64, kClear,
         [](PictureCanvas& c) {
             drawPathIcon(c, {{10, 44}, {30, 44}, {34, 20}, {54, 20}});
         }},
        {"kivel_card_path_ico_spiral.png", 64, 64, kClear,
         [](PictureCanvas& c) { drawPathIcon(c, spiral()); }},
        {"kivel_skill_ico_auto.png", 64, 64, kClear,
         [](PictureCanvas& c) { c.fillDisc(32, 32, 14, kWhite); }},
        {"kivel_skill_ico_dash.png", 64, 64, kClear,
         [](PictureCanvas& c) {
             c.fillPolygon({{14, 12}, {34, 32}, {14, 52}}, kWhite);
             c.fillPolygon({{32, 12}, {52, 32}, {32, 52}}, kWhite);
         }},
        {"kivel_skill_ico_shield.png", 64, 64, kClear,
         [](PictureCanvas& c) {
             // Five corners in order around the outline; the shape stays convex, so one fill is
             // enough.
             c.fillPolygon({{12, 12}, {52, 12}, {52, 34}, {32, 56}, {12, 34}}, kWhite);
         }},
        {"kivel_skill_ico_flash.png", 64, 64, kClear,
         [](PictureCanvas& c) {
             // A bolt is not convex, so it is put together from two triangles and a block that
             // bridges them between rows 28 and 36.
             c.fillPolygon({{38, 6}, {18, 36}, {32, 36}}, kWhite);
             c.fillPolygon({{26, 58}, {46, 28}, {32, 28}}, kWhite);
             c.fillRect(24, 28, 16, 8, kWhite);
         }},
    };
}

}  // namespace

// Returns 2 for wrong arguments, 1 when a picture can't be written and 0 otherwise, even if the
// font was not loaded.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_pictures OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Makes missing parent folders too and accepts a folder that already exists. The font is read
    // from this same folder, so it has to be there before the run.
    std::filesystem::create_directories(folder);
    // The labels use the interface's staged face.
    const TextStamp labels((folder / "Inter-Bold.ttf").string());
    if (!labels.loaded()) {
        std::fprintf(stderr, "generate_pictures: no Inter-Bold.ttf in %s, pictures without labels\n",
                     folder.string().c_str());
    }
    // labels is declared in main and lives until the drawing loop is done, as the captured pointer
    // requires.
    std::vector<Picture> all = pictures(&labels);
    for (Picture& picture : lobbyPictures()) {
        all.push_back(std::move(picture));
    }
    for (const Picture& picture : all) {
        // A fresh canvas for each picture, so nothing carries over from the one before.
        PictureCanvas canvas(picture.width, picture.height, picture.background);
        picture.draw(canvas);
        const std::string path = (folder / picture.name).string();
        if (!canvas.writePng(path)) {
            std::fprintf(stderr, "generate_pictures: cannot write %s\n", path.c_str());
            // Stops at the first failure; pictures written before it stay in the folder.
            return 1;
        }
    }
    return 0;
}
