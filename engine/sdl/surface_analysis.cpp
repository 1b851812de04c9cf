/*
 * Two tests on indexed triangles whose answers let faces be skipped. Both walk the index list in
 * threes and stop at the first triangle that breaks their rule. The closedness test matches
 * directed edges by corner number, while the box test goes by position and area. A refusal is
 * false or an empty list.
 */
#include "engine/sdl/surface_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace engine::sdl {

namespace {

// Packs the direction into the key: 2 to 5 and 5 to 2 differ only by swapped halves.
uint64_t edgeKey(uint32_t from, uint32_t to) {
    return static_cast<uint64_t>(from) << 32 | to;
}

float axisOf(const vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

bool isClosedOutward(const std::vector<vec3>& corners, const std::vector<uint32_t>& triangles) {
    if (triangles.empty()) {
        return false;
    }
    std::unordered_map<uint64_t, int> edges;
    edges.reserve(triangles.size());
    double volume = 0.0;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = triangles[t];
        const uint32_t b = triangles[t + 1];
        const uint32_t c = triangles[t + 2];
        if (a == b || b == c || c == a) {
            return false;
        }
        for (const uint64_t key : {edgeKey(a, b), edgeKey(b, c), edgeKey(c, a)}) {
            // A second use of the same direction comes from a repeated triangle, opposed windings
            // or more than two triangles at one edge.
            if (++edges[key] > 1) {
                return false;
            }
        }
        const vec3& pa = corners[a];
        const vec3& pb = corners[b];
        const vec3& pc = corners[c];
        // Six times the signed volume of the tetrahedron to the origin; only the sign of the sum
        // counts, so the factor stays.
        volume += static_cast<double>(pa.dot(pb.cross(pc)));
    }
    for (const auto& [key, count] : edges) {
        // Swapping the halves gives the opposite edge, which a neighbouring triangle must supply.
        if (edges.find(key << 32 | key >> 32) == edges.end()) {
            return false;
        }
    }
    return volume > 0.0;
}

std::vector<int> boxSideOfEachTriangle(const std::vector<vec3>& corners, const std::vector<uint32_t>& triangles,
                                       const vec3& low, const vec3& high) {
    const vec3 size = high - low;
    const float tolerance = 1e-5f * std::max({size.x, size.y, size.z});
    // Written with a negation so that a NaN size is refused as well as a flat box.
    if (!(size.x > tolerance && size.y > tolerance && size.z > tolerance)) {
        return {};
    }
    std::vector<int> sides;
    sides.reserve(triangles.size() / 3);
    std::array<double, 6> area{};
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const vec3& a = corners[triangles[t]];
        const vec3& b = corners[triangles[t + 1]];
        const vec3& c = corners[triangles[t + 2]];
        int side = -1;
        // Candidate 3 is axis 1 on the high plane, so +y.
        for (int candidate = 0; candidate < 6 && side < 0; ++candidate) {
            const int axis = candidate / 2;
            const float plane = axisOf(candidate % 2 == 0 ? low : high, axis);
            const bool onPlane = std::fabs(axisOf(a, axis) - plane) <= tolerance &&
                                 std::fabs(axisOf(b, axis) - plane) <= tolerance &&
                                 std::fabs(axisOf(c, axis) - plane) <= tolerance;
            if (onPlane) {
                side = candidate;
            }
        }
        if (side < 0) {
            return {};
        }
        sides.push_back(side);
        area[static_cast<size_t>(side)] += static_cast<double>((b - a).cross(c - a).length()) * 0.5;
    }
    // Each side must be covered once and wholly, or a neighbour would show through a gap.
    for (int side = 0; side < 6; ++side) {
        const int axis = side / 2;
        // For side 2 the axis is 1, so the full area is size.z * size.x.
        const double full = static_cast<double>(axisOf(size, (axis + 1) % 3)) * axisOf(size, (axis + 2) % 3);
        if (std::fabs(area[static_cast<size_t>(side)] - full) > 1e-4 * full) {
            return {};
        }
    }
    return sides;
}

}  // namespace engine::sdl
