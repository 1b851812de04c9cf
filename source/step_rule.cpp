#include "step_rule.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "bridge.h"
#include "column_point.h"
#include "console_output.h"

namespace {

// Faces are sampled this far inside the cell, so that the strict conditions of
// the diagonal and round solids resolve to the cell's own side.
constexpr float kFaceInset = 1.0f / 256.0f;

int sign(long long value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// 1 and 2 along z, 3 and 4 along x, 5 to 8 diagonal; opposites are 1-2, 3-4, 5-8, 6-7.
int directionOf(long long dx, long long dz) {
    if (dx == 0) {
        return dz < 0 ? 1 : 2;
    }
    if (dz == 0) {
        return dx < 0 ? 4 : 3;
    }
    if (dz < 0) {
        return dx < 0 ? 5 : 6;
    }
    return dx < 0 ? 7 : 8;
}

// The point of a cell's face on side (sx, sz), each -1, 0 or 1; z is measured
// from the high-z face as the solids expect.
ColumnPoint facePoint(int layer, int sx, int sz, int cellSize) {
    const auto s = static_cast<float>(cellSize);
    const auto along = [s](int side) {
        return side > 0 ? s * (1.0f - kFaceInset) : (side < 0 ? s * kFaceInset : s / 2.0f);
    };
    ColumnPoint point;
    point.x = along(sx);
    point.z = along(-sz);
    point.size = s;
    point.half = s / 2.0f;
    point.top = static_cast<float>(layer) * s;
    point.y = point.top;
    return point;
}

// "base/flipped" of a solid; "-1/false" for a cell without one.
std::string groundText(const std::optional<CollisionSolid>& ground) {
    if (!ground) {
        return "-1/false";
    }
    return std::to_string(ground->baseCode()) + "/" + (ground->isFlipped() ? "true" : "false");
}

int codeOf(const std::optional<CollisionSolid>& ground) {
    return ground ? ground->baseCode() : -1;
}

}  // namespace

bool StepRule::isSolid(const Vec3i& cell) const {
    return map.getVoxel(cell, true).isSolid();
}

std::optional<CollisionSolid> StepRule::groundOf(const Vec3i& cell) const {
    const VoxelRecord record = map.getVoxel(cell, true);
    if (!record.isSolid()) {
        return std::nullopt;
    }
    const CollisionSolid solid(map.collisionCodeOf(record));
    return solid.isKnown() ? std::optional(solid) : std::nullopt;
}

float StepRule::faceGap(const Vec3i& from, const CollisionSolid& source, const Vec3i& to,
                        const CollisionSolid& target, int sx, int sz) const {
    const int cellSize = map.getCellSize();
    return target.groundHeight(facePoint(to.y, -sx, -sz, cellSize)) -
           source.groundHeight(facePoint(from.y, sx, sz, cellSize));
}

bool StepRule::isPathBlocked(const Vec3i& from, const Vec3i& to) const {
    const int dx = to.x - from.x;
    const int dz = to.z - from.z;
    const int samples = 2 * std::max(std::abs(dx), std::abs(dz));
    for (int i = 1; i < samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const Vec3i cell{
            static_cast<int>(std::floor(static_cast<float>(from.x) + 0.5f + t * static_cast<float>(dx))),
            from.y,
            static_cast<int>(std::floor(static_cast<float>(from.z) + 0.5f + t * static_cast<float>(dz)))};
        const bool isEnd = (cell.x == from.x && cell.z == from.z) || (cell.x == to.x && cell.z == to.z);
        if (!isEnd && isSolid(cell)) {
            return true;
        }
    }
    return false;
}

int StepRule::judge(const Vec3i& from, const Vec3i& to, bool verbose) const {
    const auto say = [verbose](std::string_view line) {
        if (verbose) {
            ConsoleOutput::write(std::string(line) + "\n");
        }
    };
    // Layers are bounded by the depth, as the map is a cube in the match.
    if (map.isOutside(to) || to.y < 0 || to.y >= map.getDepth()) {
        say("out of bounds");
        return kNoMove;
    }
    const VoxelRecord targetRecord = map.getVoxel(to, true);
    if (to.y == 0 && (targetRecord.isEmpty() || targetRecord.material == VoxelRecord::kWaterMaterial)) {
        ConsoleOutput::write("out of bounds\n");
        return kNoMove;
    }
    if (!map.isCellEmpty({to.x, to.y + 1, to.z}) || !map.isCellEmpty({to.x, to.y + 2, to.z})) {
        say("really no headspace!?");
        return kNoMove;
    }
    if (from.x == to.x && from.z == to.z) {
        say("shouldnt be here");
        return kNoMove;
    }

    // In 64 bits: the source is any cell a caller names.
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dz = static_cast<long long>(to.z) - from.z;
    const long long height = static_cast<long long>(to.y) - from.y;
    const long long reach = std::max(std::llabs(dx), std::llabs(dz));
    const std::optional<CollisionSolid> source = groundOf(from);
    const std::optional<CollisionSolid> target = groundOf(to);
    const auto cellSize = static_cast<float>(map.getCellSize());

    int result = kNoMove;
    std::vector<std::string_view> fired;
    // Only cells that hold a solid can be stood on; a source without one is
    // outside the map or in the air, so the distances below stay within the map.
    if (source && target) {
        const float gap = faceGap(from, *source, to, *target, sign(dx), sign(dz));
        if (reach == 1) {
            if (std::fabs(gap) <= cellSize / 5.0f) {
                result = kWalk;
                fired.push_back(".1");
            }
            if (result != kWalk && std::fabs(gap) <= cellSize) {
                result = kLeap;
                fired.push_back(".2");
            }
        } else if (reach == 2 && (dx == 0 || dz == 0)) {
            const Vec3i middle{from.x + static_cast<int>(dx / 2), from.y, from.z + static_cast<int>(dz / 2)};
            if (!isSolid(middle) && std::fabs(gap) <= cellSize) {
                result = kLeap;
                fired.push_back("2");
            }
        } else if (reach > 2 && height < 0 && !isPathBlocked(from, to)) {
            result = kLeap;
            fired.push_back("DASH");
        }
    }

    if (verbose) {
        std::string trace = "from <" + groundText(source) + "> to <" + groundText(target) + "> height <" +
                            std::to_string(height) + ">";
        for (const std::string_view rule : fired) {
            trace += " ";
            trace += rule;
        }
        say(trace);
        if (reach == 1 && fired.empty()) {
            say("collisionFrom: " + std::to_string(codeOf(source)) + " collisionTo: " +
                std::to_string(codeOf(target)) + " direction: " + std::to_string(directionOf(dx, dz)));
        }
    }
    return result;
}
