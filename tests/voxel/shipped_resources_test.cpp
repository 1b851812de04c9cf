#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "bridge.h"
#include "voxel_test_support.h"

namespace {

const std::string kResources = BRACKWATER_SOURCE_DIR "/res";

using Point = std::array<double, 3>;
using Triangle = std::array<Point, 3>;

// The triangles of a Wavefront OBJ mesh (positions and faces only).
std::vector<Triangle> readMesh(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::vector<Point> vertices;
    std::vector<Triangle> triangles;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v") {
            Point p{};
            words >> p[0] >> p[1] >> p[2];
            vertices.push_back(p);
        } else if (kind == "f") {
            std::vector<Point> corners;
            for (std::string corner; words >> corner;) {
                corners.push_back(vertices.at(std::stoul(corner.substr(0, corner.find('/'))) - 1));
            }
            for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
                triangles.push_back({corners[0], corners[i], corners[i + 1]});
            }
        }
    }
    return triangles;
}

Point minus(const Point& a, const Point& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Point cross(const Point& a, const Point& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Point& a, const Point& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Whether a point lies inside a closed mesh: a ray from it crosses the surface an odd number of times.
bool meshContains(const std::vector<Triangle>& mesh, const Point& origin) {
    // An odd direction, so that no ray runs along an edge of the grid of samples.
    const Point direction{0.3141, 0.5209, 0.7934};
    int crossings = 0;
    for (const Triangle& t : mesh) {
        const Point edge1 = minus(t[1], t[0]);
        const Point edge2 = minus(t[2], t[0]);
        const Point p = cross(direction, edge2);
        const double determinant = dot(edge1, p);
        if (std::fabs(determinant) < 1e-15) {
            continue;
        }
        const Point s = minus(origin, t[0]);
        const double u = dot(s, p) / determinant;
        const Point q = cross(s, edge1);
        const double v = dot(direction, q) / determinant;
        if (u >= 0 && v >= 0 && u + v <= 1 && dot(edge2, q) / determinant > 0) {
            ++crossings;
        }
    }
    return crossings % 2 == 1;
}

// The engine's rotation from Euler angles in degrees: about X, then Y, then Z.
Point rotate(const Vec3f& degrees, Point p) {
    const auto turn = [&](int axis, double angle) {
        const double c = std::cos(angle * std::numbers::pi / 180);
        const double s = std::sin(angle * std::numbers::pi / 180);
        const int i = (axis + 1) % 3;
        const int j = (axis + 2) % 3;
        const double pi = p[static_cast<std::size_t>(i)];
        const double pj = p[static_cast<std::size_t>(j)];
        p[static_cast<std::size_t>(i)] = c * pi - s * pj;
        p[static_cast<std::size_t>(j)] = s * pi + c * pj;
    };
    turn(0, degrees.x);
    turn(1, degrees.y);
    turn(2, degrees.z);
    return p;
}

// Undoes `rotate` by applying the inverse turns in reverse order.
Point unrotate(const Vec3f& degrees, Point p) {
    const Vec3f inverse{-degrees.x, -degrees.y, -degrees.z};
    const auto turnOnly = [&](int axis) {
        Vec3f single;
        (axis == 0   ? single.x
         : axis == 1 ? single.y
                     : single.z) = axis == 0   ? inverse.x
                                   : axis == 1 ? inverse.y
                                               : inverse.z;
        p = rotate(single, p);
    };
    turnOnly(2);
    turnOnly(1);
    turnOnly(0);
    return p;
}

std::unique_ptr<bridge> shippedMap() {
    std::string error;
    auto map = bridge::create(32, 32, 1, kResources, error);
    EXPECT_NE(map, nullptr) << error;
    return map;
}

std::string fileName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

TEST(ShippedResources, LoadWithoutComplaint) {
    std::unique_ptr<bridge> map;
    EXPECT_EQ(outputLines([&] { map = shippedMap(); }), std::vector<std::string>{});
    ASSERT_NE(map, nullptr);
    const ResourceTables& tables = map->getTables();
    EXPECT_GE(tables.shapes.size(), 13u);
    EXPECT_EQ(fileName(tables.shapes[0]), "00_cube.mesh");
    EXPECT_NE(std::find_if(tables.tx1Files.begin(), tables.tx1Files.end(),
                           [](const std::string& path) { return fileName(path) == "01_grass.mat"; }),
              tables.tx1Files.end());
    for (std::size_t shape = 0; shape < tables.shapes.size(); ++shape) {
        const std::size_t rotations = tables.rotations[shape].size();
        EXPECT_EQ(tables.collisions[shape].size(), rotations) << shape;
        EXPECT_EQ(tables.rotationsCollisions[shape].size(), rotations) << shape;
        ASSERT_EQ(tables.rotationsMirrored[shape].size(), rotations) << shape;
        for (std::size_t rotation = 0; rotation < rotations; ++rotation) {
            const int mirrored = tables.rotationsMirrored[shape][rotation];
            ASSERT_TRUE(mirrored >= 0 && static_cast<std::size_t>(mirrored) < rotations) << shape;
            EXPECT_EQ(tables.rotationsMirrored[shape][static_cast<std::size_t>(mirrored)],
                      static_cast<int>(rotation))
                << shape;
        }
    }
    // Mirroring a marker cube hands it to the other team.
    for (int rotation = 0; rotation < 4; ++rotation) {
        EXPECT_NE(tables.rotationsMirrored[0][static_cast<std::size_t>(rotation)] % 2, rotation % 2);
    }
    ASSERT_EQ(tables.materials.size() % 3, 0u);
    for (std::size_t i = 0; i < tables.materials.size(); i += 3) {
        EXPECT_TRUE(
            map->isVoxelValid({0, 0, tables.materials[i], tables.materials[i + 1], tables.materials[i + 2]}))
            << "brush preset " << i / 3;
    }
}

// Every shape's mesh, turned by each of its rotations as the engine turns it,
// fills exactly the solid that its collision code describes, and its
// footprint code covers the columns that hold that solid.
TEST(ShippedResources, MeshesMatchTheirCollisionAndFootprintCodes) {
    const auto map = shippedMap();
    ASSERT_NE(map, nullptr);
    const ResourceTables& tables = map->getTables();
    constexpr int kSteps = 12;
    // Each axis has its own offset, so that no sample lies on a slope such as y = x.
    const auto sample = [](int i, double offset) { return (i + offset) / kSteps - 0.5; };
    for (std::size_t shape = 0; shape < tables.shapes.size(); ++shape) {
        const std::string name = fileName(tables.shapes[shape]);
        const std::vector<Triangle> mesh = readMesh(BRACKWATER_SOURCE_DIR "/data/" + name);
        ASSERT_FALSE(mesh.empty()) << name;
        for (std::size_t rotation = 0; rotation < tables.rotations[shape].size(); ++rotation) {
            bridge cell(32, 32, 1, tables);
            ASSERT_TRUE(cell.createVoxel(
                {16, 3, 16}, {static_cast<int>(shape), static_cast<int>(rotation), 0, 0, 1}, false));
            const Vec3f angles = tables.rotations[shape][rotation];
            int solidMismatches = 0;
            int footprintMismatches = 0;
            for (int ix = 0; ix < kSteps; ++ix) {
                for (int iz = 0; iz < kSteps; ++iz) {
                    const double x = sample(ix, 0.43), z = sample(iz, 0.29);
                    for (int iy = 0; iy < kSteps; ++iy) {
                        const double y = sample(iy, 0.61);
                        // Game axes (x, y up, z) are engine axes (x, z, y); the mesh is drawn at scale 10.
                        const Point local = unrotate(angles, {x / 10, z / 10, y / 10});
                        const bool drawn = meshContains(mesh, local);
                        // The drawn cell at layer 3 spans heights 3 to 4; the height tests see it one cell
                        // lower.
                        const Vec3f physics{static_cast<float>(0.5 + x), static_cast<float>(2.5 + y),
                                            static_cast<float>(0.5 + z)};
                        solidMismatches += drawn != cell.isInsideSolid(physics) ? 1 : 0;
                    }
                    // Finely, so that the thin edge of a ramp counts.
                    bool columnHoldsSolid = false;
                    for (int iy = 0; iy < 100 && !columnHoldsSolid; ++iy) {
                        columnHoldsSolid = cell.isInsideSolid({static_cast<float>(0.5 + x),
                                                               2.005f + 0.01f * static_cast<float>(iy),
                                                               static_cast<float>(0.5 + z)});
                    }
                    const int footprint = tables.rotationsCollisions[shape][rotation];
                    const Vec3f column{static_cast<float>(0.5 + x), 2.5f, static_cast<float>(0.5 + z)};
                    footprintMismatches +=
                        cell.canEnterFootprint(footprint, column) != columnHoldsSolid ? 1 : 0;
                }
            }
            // Curved outlines differ a little: the mesh is tessellated and the
            // collision test uses the fast square root. A wrong turn differs by far more.
            EXPECT_LE(solidMismatches, kSteps * kSteps * kSteps * 3 / 100)
                << name << " rotation " << rotation;
            EXPECT_LE(footprintMismatches, kSteps * kSteps * 4 / 100) << name << " rotation " << rotation;
        }
    }
}

TEST(ShippedResources, MapFolderHoldsAPlayableMatch) {
    std::string error;
    std::unique_ptr<bridge> map;
    outputLines([&] { map = bridge::createNamed("harbour", 32, 32, 1, kResources, error); });
    ASSERT_NE(map, nullptr) << error;
    ASSERT_GE(map->getLayerCount(), 3);
    int turrets[3] = {};
    int nexus[3] = {};
    Vec3i cell;
    VoxelRecord record;
    for (int index = 0; index >= 0;) {
        map->nextVoxel(index, cell, record);
        if (index < 0 || record.isEmpty()) {
            continue;
        }
        EXPECT_TRUE(map->isVoxelValid(record)) << cell.toString();
        const int team = record.rotation % 2 == 0 ? 2 : 1;
        turrets[team] += record.material == VoxelRecord::kTurretMarker ? 1 : 0;
        nexus[team] += record.material == VoxelRecord::kNexusMarker ? 1 : 0;
    }
    EXPECT_EQ(turrets[1], turrets[2]);
    EXPECT_GT(turrets[1], 0);
    EXPECT_EQ(nexus[1], 1);
    EXPECT_EQ(nexus[2], 1);
    // Every column has ground to stand on at the floor's height.
    for (int x = 1; x < 31; ++x) {
        for (int z = 1; z < 31; ++z) {
            const Vec3f top = map->gridToWorld({x, 1, z});
            EXPECT_GE(map->groundHeight({top.x, 1.0f, top.z}), 0.0f) << x << ", " << z;
        }
    }
}
