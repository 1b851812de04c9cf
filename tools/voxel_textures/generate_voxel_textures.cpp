// Draws one tileable texture per voxel material entry:
//   generate_voxel_textures OUTPUT_DIR ENTRY.mat...
// "res/img/tx1/01_grass.mat" becomes OUTPUT_DIR/01_grass.png; the kind after
// the number picks the colours and the grain.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Pixels per side. The course pattern divides it by 4 and by 2, so it should stay a multiple of 4
// for the bricks to tile.
constexpr int kSize = 64;

struct Colour {
    float r, g, b;
};

// How one kind of material is drawn: noise picks a point on the line between dark and light,
// channel by channel.
struct Look {
    const char* kind;
    Colour dark;
    Colour light;
    // Cells of the noise per texture side: larger is finer grain.
    int grain;
    // Bricks and planks draw mortar or seams on top.
    bool courses;
};

// The count must match the rows: with a row too few, the last entry would hold a null kind, which
// lookFor hands to find. Order matters too, as the first match wins.
constexpr std::array<Look, 15> kLooks{{
    {"stone", {0.38f, 0.38f, 0.40f}, {0.62f, 0.62f, 0.64f}, 8, false},
    {"grass", {0.18f, 0.42f, 0.14f}, {0.36f, 0.66f, 0.24f}, 16, false},
    {"dirt", {0.36f, 0.24f, 0.14f}, {0.52f, 0.38f, 0.24f}, 12, false},
    {"sand", {0.76f, 0.68f, 0.46f}, {0.90f, 0.84f, 0.62f}, 16, false},
    {"water", {0.10f, 0.30f, 0.56f}, {0.22f, 0.50f, 0.78f}, 4, false},
    {"wood", {0.40f, 0.26f, 0.12f}, {0.60f, 0.42f, 0.22f}, 4, true},
    {"brick", {0.50f, 0.20f, 0.16f}, {0.70f, 0.32f, 0.24f}, 8, true},
    {"metal", {0.48f, 0.50f, 0.54f}, {0.72f, 0.74f, 0.78f}, 2, false},
    {"red", {0.60f, 0.12f, 0.10f}, {0.84f, 0.24f, 0.20f}, 4, false},
    {"blue", {0.12f, 0.22f, 0.62f}, {0.24f, 0.42f, 0.86f}, 4, false},
    {"snow", {0.84f, 0.86f, 0.90f}, {0.98f, 0.98f, 1.00f}, 8, false},
    {"moss", {0.22f, 0.34f, 0.16f}, {0.42f, 0.52f, 0.30f}, 16, false},
    {"cracks", {0.10f, 0.10f, 0.10f}, {0.30f, 0.30f, 0.30f}, 8, false},
    {"dust", {0.55f, 0.50f, 0.42f}, {0.70f, 0.66f, 0.58f}, 32, false},
    {"plain", {0.80f, 0.80f, 0.80f}, {0.86f, 0.86f, 0.86f}, 2, false},
}};

// Looks for the kind anywhere in the name, in table order: "sandstone" gets stone, which stands
// before sand. A name that matches nothing also gets stone, the first row.
const Look& lookFor(const std::string& name) {
    for (const Look& look : kLooks) {
        if (name.find(look.kind) != std::string::npos) {
            return look;
        }
    }
    return kLooks[0];
}

// A repeatable pseudo-random value in 0..1 for a lattice point, wrapped so the texture tiles.
float lattice(int x, int y, int period, std::uint32_t seed) {
    // Adding the period before the second remainder brings negative coordinates into range: with
    // period 8, both -1 and 7 give 7, and 8 gives 0. The unsigned products may overflow, which
    // simply wraps and serves the mixing.
    std::uint32_t h = static_cast<std::uint32_t>((x % period + period) % period) * 73856093u ^
                      static_cast<std::uint32_t>((y % period + period) % period) * 19349663u ^
                      seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Blends the four lattice values around the point. The texture tiles only if period equals the
// number of cells across it, so that the far edge meets lattice point 0 again.
float smoothNoise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    // The curve is flat at both ends, so neighbouring cells join without a visible crease: 0.25
    // becomes 0.156, and 0.5 stays 0.5.
    const float sx = fx * fx * (3 - 2 * fx);
    const float sy = fy * fy * (3 - 2 * fy);
    const float top = lattice(x0, y0, period, seed) * (1 - sx) + lattice(x0 + 1, y0, period, seed) * sx;
    const float bottom =
        lattice(x0, y0 + 1, period, seed) * (1 - sx) + lattice(x0 + 1, y0 + 1, period, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Two octaves of value noise, 0..1.
float grainAt(int px, int py, const Look& look, std::uint32_t seed) {
    // Cells per pixel: grass, with grain 16, gets 0.25, so one cell spans 4 pixels and pixel 64
    // would land on cell 16, which wraps to 0.
    const float scale = static_cast<float>(look.grain) / kSize;
    const float coarse = smoothNoise(px * scale, py * scale, look.grain, seed);
    // Twice the frequency needs twice the period to keep tiling, and another seed keeps this layer
    // from repeating the coarse one. The weights add up to 1, so the result stays in 0..1.
    const float fine = smoothNoise(px * scale * 2, py * scale * 2, look.grain * 2, seed + 1);
    return coarse * 0.65f + fine * 0.35f;
}

// Courses are 16 pixels high with upright joints 32 apart. Odd courses shift by half a brick: rows
// 0 to 15 have joints at 0 and 32, rows 16 to 31 at 16 and 48. Four courses, an even number, let
// the pattern repeat vertically.
bool onCourseLine(int px, int py) {
    const int course = py / (kSize / 4);
    const int offset = course % 2 == 0 ? 0 : kSize / 4;
    return py % (kSize / 4) == 0 || (px + offset) % (kSize / 2) == 0;
}

// Clamps before scaling, since a value outside 0..255 would not survive the cast to a byte.
std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f));
}

bool writeTexture(const std::string& name, const std::filesystem::path& output) {
    const Look& look = lookFor(name);
    // The seed comes from the name, so 01_grass and 02_grass share colours but not grain, and a
    // rerun draws the same image.
    std::uint32_t seed = 0;
    for (const char c : name) {
        seed = seed * 31u + static_cast<unsigned char>(c);
    }
    std::vector<std::uint8_t> pixels;
    pixels.reserve(kSize * kSize * 3);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            float t = grainAt(px, py, look, seed);
            if (look.courses && onCourseLine(px, py)) {
                // Moves the line towards the dark colour without leaving the palette: 0.8 becomes
                // 0.28.
                t *= 0.35f;
            }
            pixels.push_back(channel(look.dark.r + (look.light.r - look.dark.r) * t));
            pixels.push_back(channel(look.dark.g + (look.light.g - look.dark.g) * t));
            pixels.push_back(channel(look.dark.b + (look.light.b - look.dark.b) * t));
        }
    }
    const std::string path = (output / (name + ".png")).string();
    // Rows are packed without padding, so the stride is 192 bytes.
    if (stbi_write_png(path.c_str(), kSize, kSize, 3, pixels.data(), kSize * 3) == 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: generate_voxel_textures OUTPUT_DIR ENTRY.mat...\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    std::error_code error;
    // With an error code the call reports failure instead of throwing; the textures are still
    // tried, and the exit status becomes 1.
    std::filesystem::create_directories(output, error);
    bool ok = !error;
    for (int i = 2; i < argc; ++i) {
        // writeTexture stands left of && so that the remaining entries are drawn even after one
        // has failed. Only the stem is used, so entries with the same file name in different
        // folders write to the same PNG.
        ok = writeTexture(std::filesystem::path(argv[i]).stem().string(), output) && ok;
    }
    return ok ? 0 : 1;
}
