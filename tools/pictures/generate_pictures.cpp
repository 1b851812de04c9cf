// Writes the stand-in pictures of the engine data folder: generate_pictures OUTPUT_DIR
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "picture_canvas.h"

namespace {

using Colour = PictureCanvas::Colour;
using Point = PictureCanvas::Point;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kBlack{0, 0, 0, 255};
constexpr Colour kCharcoal{38, 40, 46, 255};
constexpr Colour kGold{232, 186, 72, 255};
constexpr Colour kRed{200, 58, 52, 255};
constexpr Colour kBlue{58, 110, 210, 255};

struct Picture {
    std::string name;
    int width;
    int height;
    Colour background;
    std::function<void(PictureCanvas&)> draw;
};

// The arrow's tip is the top-left pixel, which is where the client puts the mouse.
void drawCursor(PictureCanvas& canvas) {
    canvas.fillPolygon({{0, 0}, {0, 26}, {19, 19}}, kBlack);
    canvas.fillPolygon({{2, 4}, {2, 21}, {14, 17}}, kWhite);
}

// Icons are white on clear: the interface tints them with the card colour.
void drawPathIcon(PictureCanvas& canvas, const std::vector<Point>& path) {
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        canvas.fillBar(path[i], path[i + 1], 6.0f, kWhite);
    }
    canvas.fillDisc(path.back().x, path.back().y, 7.0f, kWhite);
}

std::vector<Point> spiral() {
    std::vector<Point> points;
    for (int step = 0; step <= 40; ++step) {
        const float angle = step * 0.4f;
        const float radius = 4.0f + step * 0.6f;
        points.push_back({32.0f + radius * std::cos(angle), 32.0f + radius * std::sin(angle)});
    }
    return points;
}

std::vector<Point> curve(float bend) {
    std::vector<Point> points;
    for (int step = 0; step <= 16; ++step) {
        const float t = step / 16.0f;
        points.push_back({10.0f + 44.0f * t, 54.0f - 44.0f * t + bend * std::sin(t * 3.14159f)});
    }
    return points;
}

void drawBanner(PictureCanvas& canvas, Colour colour) {
    canvas.fillRect(0, canvas.height() / 4, canvas.width(), canvas.height() / 2, colour);
    canvas.fillRect(0, canvas.height() / 4 - 6, canvas.width(), 6, kGold);
    canvas.fillRect(0, canvas.height() * 3 / 4, canvas.width(), 6, kGold);
}

void drawLogo(PictureCanvas& canvas) {
    const float cx = canvas.width() / 2.0f;
    const float cy = canvas.height() / 2.0f;
    canvas.fillRing(cx, cy, cy * 0.55f, cy * 0.8f, kGold);
    canvas.fillPolygon(
        {{cx - cy * 0.3f, cy + cy * 0.35f}, {cx, cy - cy * 0.45f}, {cx + cy * 0.3f, cy + cy * 0.35f}},
        kWhite);
}

void drawControls(PictureCanvas& canvas) {
    // A keyboard's W, A, S, D and a mouse.
    const Colour key{220, 220, 226, 255};
    canvas.fillRect(120, 60, 60, 60, key);
    canvas.fillRect(50, 130, 60, 60, key);
    canvas.fillRect(120, 130, 60, 60, key);
    canvas.fillRect(190, 130, 60, 60, key);
    canvas.fillRect(380, 60, 90, 140, key);
    canvas.fillRect(424, 60, 2, 60, kCharcoal);
}

std::vector<Picture> pictures() {
    return {
        {"cursor.png", 32, 32, kClear, drawCursor},
        {"invisible.png", 32, 32, kClear, [](PictureCanvas&) {}},
        {"none.png", 64, 64, kClear, [](PictureCanvas&) {}},
        {"kzk_win.png", 512, 256, kClear, [](PictureCanvas& c) { drawBanner(c, kBlue); }},
        {"kzk_lose.png", 512, 256, kClear, [](PictureCanvas& c) { drawBanner(c, kRed); }},
        {"kzk_draw.png", 512, 256, kClear, [](PictureCanvas& c) { drawBanner(c, kCharcoal); }},
        {"kzk_logo.png", 512, 256, kClear, drawLogo},
        {"logo_kyk_bg.png", 1024, 512, kCharcoal, drawLogo},
        {"kzk_controls.png", 512, 256, Colour{20, 22, 26, 220}, drawControls},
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
             c.fillPolygon({{12, 12}, {52, 12}, {52, 34}, {32, 56}, {12, 34}}, kWhite);
         }},
        {"kivel_skill_ico_flash.png", 64, 64, kClear,
         [](PictureCanvas& c) {
             c.fillPolygon({{38, 6}, {18, 36}, {32, 36}}, kWhite);
             c.fillPolygon({{26, 58}, {46, 28}, {32, 28}}, kWhite);
             c.fillRect(24, 28, 16, 8, kWhite);
         }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_pictures OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const Picture& picture : pictures()) {
        PictureCanvas canvas(picture.width, picture.height, picture.background);
        picture.draw(canvas);
        const std::string path = (folder / picture.name).string();
        if (!canvas.writePng(path)) {
            std::fprintf(stderr, "generate_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
