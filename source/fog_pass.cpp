/*
 * Turns sight into fog in three stages: a coarse grid of seen and unseen cells, a pattern lookup
 * that refines each coarse cell into a 4 x 4 block of targets, and a fade that moves the shown
 * values towards them. computeCoarse must run before upscaleFogOfWar, which reads its grid and the
 * distances that set the fade speed. Shown values persist between passes and only changed ones are
 * written, so each pass has to draw on the same image.
 */
#include "fog_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "bridge.h"

namespace {

// The patterns as F (fogged), H (half) and C (clear), the four rows of each block in order.
constexpr std::array<std::string_view, 16> kPatternRows = {
    "FFFF FFFF FFFF FFFF", "FFHC FFFH FFFF FFFF", "FFFF FFFF HFFF CHFF", "FFHC FFFH HFFF CHFF",
    "FFFF FFFF FFFH FFHC", "FFCC FFCC FFCC FFCC", "FFFF FFFF CCCC CCCC", "FHCC HCCC CCCC CCCC",
    "CHFF HFFF FFFF FFFF", "CCCC CCCC FFFF FFFF", "CCFF CCFF CCFF CCFF", "CCCC CCCC CCCH CCHF",
    "CHFF HFFF FFFH FFHC", "CCCC CCCC HCCC FHCC", "CCHF CCCH CCCC CCCC", "CCCC CCCC CCCC CCCC",
};

constexpr FogPass::Block kClearBlock{};

}  // namespace

// Targets and shown values both start at 0, so a fine cell is not written until its target first
// changes.
FogPass::FogPass()
    : fogDistance(static_cast<std::size_t>(kCoarse * kCoarse * kCoarse), 0.0f),
      fogCoarse(static_cast<std::size_t>(kCoarse * kCoarse * kCoarse), 0),
      fogTarget(static_cast<std::size_t>(kFine * kCoarse * kFine), 0),
      fogCurrent(static_cast<std::size_t>(kFine * kCoarse * kFine), 0),
      fogPatterns(buildFogPatterns(kFogged, kHalf, kClear)) {}

FogPass::Patterns FogPass::buildFogPatterns(std::uint8_t fogged, std::uint8_t half, std::uint8_t clear) {
    Patterns patterns{};
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        const std::string_view rows = kPatternRows[p];
        for (std::size_t r = 0; r < 4; ++r) {
            for (std::size_t c = 0; c < 4; ++c) {
                // Each row takes five characters, four letters and a blank: row 2, column 1 is
                // character 11.
                const char value = rows[r * 5 + c];
                patterns[p][r][c] = value == 'F' ? fogged : value == 'H' ? half : clear;
            }
        }
    }
    return patterns;
}

// Each clear corner adds its bit: a and c clear give 8 + 2 = 10, the pattern that is clear on its
// low z half. A value that is neither fogged nor clear gives -1.
int FogPass::patternIndex(int a, int b, int c, int d) {
    int index = 0;
    for (const auto& [value, bit] : {std::pair{a, 8}, {b, 1}, {c, 2}, {d, 4}}) {
        const int low = value & 0xff;
        if (low != kFogged && low != kClear) {
            return -1;
        }
        if (low == kClear) {
            index += bit;
        }
    }
    return index;
}

int FogPass::fadeStep(int ms, float distance) {
    float speed = 1.0f;
    if (distance < static_cast<float>(kSightRange)) {
        // The speed halves with every two units of distance until the exponent reaches its floor:
        // distance 0 gives 32 and distance 4 gives 8, so 50 ms at distance 4 make a step of 40.
        speed = 0.5f * std::pow(2.0f, std::max(6.0f - distance / 2.0f, 0.01f));
    }
    const int step = static_cast<int>(static_cast<float>(ms) * speed * 0.1f);
    // At least 1, or short passes would truncate to 0 and the fade would never finish.
    return step == 0 ? 1 : step;
}

int FogPass::coarseFadeStep(int ms, float distance) {
    float speed = 1.0f;
    if (distance < static_cast<float>(kSightRange)) {
        // Unlike in fadeStep, power and speed are whole numbers: distance 3 gives 4.5, cut to 4,
        // hence speed 8. Power 0 gives 0.5, cut to 0, which leaves the minimum step of 1.
        const int power = std::max(static_cast<int>(6.0f - distance / 2.0f), 0);
        speed = static_cast<float>(static_cast<int>(0.5f * std::pow(2.0f, static_cast<float>(power))));
    }
    const int step = static_cast<int>(static_cast<float>(ms) * speed * 0.1f);
    return step == 0 ? 1 : step;
}

// Stops at the target when the step exceeds the gap: 250 towards 255 by 40 gives 255.
int FogPass::approach(int current, int target, int step) {
    return current < target ? std::min(current + step, target) : std::max(current - step, target);
}

int FogPass::pacingWaitMs(int passMs) {
    return passMs < kPassMs ? kPassMs - passMs : 0;
}

void FogPass::computeCoarse(const bridge& map, const std::vector<Vec3f>& sightSources) {
    std::vector<Vec3i> sourceCells;
    sourceCells.reserve(sightSources.size());
    for (const Vec3f& source : sightSources) {
        sourceCells.push_back(map.worldToGrid(source));
    }
    const float half = static_cast<float>(map.getCellSize()) / 2.0f;
    for (int z = 0; z < kCoarse; ++z) {
        for (int layer = 0; layer < kCoarse; ++layer) {
            for (int x = 0; x < kCoarse; ++x) {
                // From kOpenAirLayer up, a cell above an empty one is clear without a sight test,
                // and its fogDistance stays as it was.
                if (layer >= kOpenAirLayer && map.isCellEmpty({x, layer - 1, z})) {
                    setCoarse(x, layer, z, kClear);
                    continue;
                }
                int seen = 0;
                const Vec3i cell{x, layer, z};
                // The line of sight adds half a cell itself, so it gets the cell's minimum corner.
                const Vec3f centre = map.gridToWorld(cell);
                const Vec3f corner{centre.x - half, centre.y - half, centre.z - half};
                for (std::size_t i = 0; i < sightSources.size(); ++i) {
                    const Vec3i& sourceCell = sourceCells[i];
                    // A cheap box test that spares the line of sight for sources too far away on
                    // one axis.
                    if (std::abs(x - sourceCell.x) > kSightRange ||
                        std::abs(layer - sourceCell.y) > kSightRange ||
                        std::abs(z - sourceCell.z) > kSightRange) {
                        continue;
                    }
                    // Bound by reference, because the distance left here later sets this cell's
                    // fade speed.
                    float& measured = fogDistance[coarseIndex(x, layer, z)];
                    if (map.hasLineOfSight(sightSources[i], corner, kSightRange, measured) &&
                        measured < static_cast<float>(kSightRange)) {
                        seen = kFogged;
                    }
                }
                // A seen cell becomes 0, any other kFogged.
                setCoarse(x, layer, z, kFogged - seen);
            }
        }
    }
}

void FogPass::upscaleFogOfWar(int ms, engine::Image& image) {
    for (int z = 0; z < kCoarse; ++z) {
        for (int layer = 0; layer < kCoarse; ++layer) {
            for (int x = 0; x < kCoarse; ++x) {
                // The last row and column have no neighbour to blend with.
                if (x == kCoarse - 1 || z == kCoarse - 1) {
                    writeFogBlock(kClearBlock, x, layer, z, ms, image);
                    continue;
                }
                // The argument order must match the bits in patternIndex; the neighbours are those
                // in x and z on the same layer.
                const int index = patternIndex(coarse(x, layer, z), coarse(x, layer, z + 1),
                                               coarse(x + 1, layer, z), coarse(x + 1, layer, z + 1));
                if (index >= 0) {
                    writeFogBlock(fogPatterns[static_cast<std::size_t>(index)], x, layer, z, ms, image);
                }
            }
        }
    }
}

void FogPass::writeFogBlock(const Block& block, int x, int layer, int z, int ms, engine::Image& image) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Pattern rows run along x and columns along z: x 2, z 5, r 1, c 3 is fine cell (9,
            // 23).
            const int fineX = 4 * x + r;
            const int fineZ = 4 * z + c;
            fogTarget[fineIndex(fineX, layer, fineZ)] =
                block[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            fadeFogOfWar(fineX, layer, fineZ, ms, image);
        }
    }
}

void FogPass::fadeFogOfWar(int fineX, int layer, int fineZ, int ms, engine::Image& image) {
    const int index = fineIndex(fineX, layer, fineZ);
    const int target = fogTarget[index];
    const int now = fogCurrent[index];
    if (now == target) {
        return;
    }
    // The 16 fine cells of a block share their coarse cell's distance: fine 9 belongs to coarse 2.
    const int step = fadeStep(ms, distance(fineX / 4, layer, fineZ / 4));
    const auto next = static_cast<std::uint8_t>(approach(now, target, step));
    fogCurrent[index] = next;
    image.set2D(fineX, imageRow(layer, fineZ), {255, 255, 255, next});
}

// Fades towards the targets already stored, without changing them.
void FogPass::fadeAll(int ms, engine::Image& image) {
    for (int fineZ = 0; fineZ < kFine; ++fineZ) {
        for (int layer = 0; layer < kCoarse; ++layer) {
            for (int fineX = 0; fineX < kFine; ++fineX) {
                fadeFogOfWar(fineX, layer, fineZ, ms, image);
            }
        }
    }
}
