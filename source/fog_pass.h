#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/image.h"
#include "vec3f.h"
#include "vec3i.h"

class bridge;

// One fog-of-war pass as plain computation: which coarse cells (one per map cell) the sight
// sources see, the upscale to four by four fine cells per coarse cell with hand-made corner
// patterns, and the fade of each fine value towards its target into an RGBA image of 32 slices
// of 128 x 128 stacked vertically. Owns its grids; touches no engine object besides the image.
class FogPass {
  public:
    static constexpr int kCoarse = 32;
    static constexpr int kFine = kCoarse * 4;
    static constexpr int kSightRange = 12;
    // Cells from this layer up that stand above an empty cell are always seen.
    static constexpr int kOpenAirLayer = 3;
    static constexpr std::uint8_t kFogged = 255;
    static constexpr std::uint8_t kHalf = 128;
    static constexpr std::uint8_t kClear = 0;
    // At most 15 passes a second.
    static constexpr int kPassMs = 1000 / 15;

    // Row r is fine x = 4x + r, column c is fine z = 4z + c.
    using Block = std::array<std::array<std::uint8_t, 4>, 4>;
    using Patterns = std::array<Block, 16>;

    FogPass();

    // The sixteen corner patterns made of the fogged, half and clear values: bit 8 the corner
    // (x, z) seen, 1 (x, z + 1), 2 (x + 1, z), 4 (x + 1, z + 1).
    static Patterns buildFogPatterns(std::uint8_t fogged, std::uint8_t half, std::uint8_t clear);
    // The pattern for four coarse corners each exactly fogged or clear; -1 for any other value.
    static int patternIndex(int a, int b, int c, int d);
    // How far a fine value moves in one fade step after `ms` at sight distance `distance`.
    static int fadeStep(int ms, float distance);
    // The same for the single-step coarse fade, whose speed rises in whole powers of two.
    static int coarseFadeStep(int ms, float distance);
    // `current` moved towards `target` by `step` without passing it.
    static int approach(int current, int target, int step);
    // How long to wait after a pass of `passMs` so that passes start at most every kPassMs.
    static int pacingWaitMs(int passMs);
    // The image row of a fine cell's layer and row.
    static int imageRow(int layer, int fineZ) { return layer * kFine + fineZ; }

    // Coarse visibility from living own-team sight positions (game axes) over `map`.
    void computeCoarse(const bridge& map, const std::vector<Vec3f>& sightSources);
    // Coarse to fine targets, each fine cell faded into `image` (128 x 4096 RGBA8).
    void upscaleFogOfWar(int ms, engine::Image& image);
    void writeFogBlock(const Block& block, int x, int layer, int z, int ms, engine::Image& image);
    // One fine cell's fade step; writes its pixel only when the value changes.
    void fadeFogOfWar(int fineX, int layer, int fineZ, int ms, engine::Image& image);
    // One fade pass over every fine cell, without upscaling.
    void fadeAll(int ms, engine::Image& image);

    int coarse(int x, int layer, int z) const { return fogCoarse[coarseIndex(x, layer, z)]; }
    float distance(int x, int layer, int z) const { return fogDistance[coarseIndex(x, layer, z)]; }
    std::uint8_t target(int fineX, int layer, int fineZ) const {
        return fogTarget[fineIndex(fineX, layer, fineZ)];
    }
    std::uint8_t current(int fineX, int layer, int fineZ) const {
        return fogCurrent[fineIndex(fineX, layer, fineZ)];
    }
    void setCoarse(int x, int layer, int z, int value) { fogCoarse[coarseIndex(x, layer, z)] = value; }
    void setDistance(int x, int layer, int z, float value) { fogDistance[coarseIndex(x, layer, z)] = value; }
    void setCurrent(int fineX, int layer, int fineZ, std::uint8_t value) {
        fogCurrent[fineIndex(fineX, layer, fineZ)] = value;
    }
    const std::vector<int>& coarseGrid() const { return fogCoarse; }
    const std::vector<float>& distanceGrid() const { return fogDistance; }
    const Patterns& patterns() const { return fogPatterns; }

    static int coarseIndex(int x, int layer, int z) { return (x * kCoarse + layer) * kCoarse + z; }
    static int fineIndex(int fineX, int layer, int fineZ) {
        return (fineX * kCoarse + layer) * kFine + fineZ;
    }

  private:
    std::vector<float> fogDistance;
    std::vector<int> fogCoarse;
    std::vector<std::uint8_t> fogTarget;
    std::vector<std::uint8_t> fogCurrent;
    Patterns fogPatterns;
};
