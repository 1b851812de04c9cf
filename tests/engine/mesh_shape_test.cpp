/*
 * Checks what buildMeshGeometry finds out about a surface and how BoxGrid uses box shapes placed
 * side by side. Small solids are built from corner and triangle lists, and the tests compare
 * whether each is closed, a box or flat-shaded, and how many vertices welding leaves. Box sides
 * are numbered -x, +x, -y, +y, -z, +z throughout; the same order sorts the triangles of a box and
 * numbers the bits that BoxGrid::openSides returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/mesh.h"
#include "engine/quat.h"
#include "engine/sdl/box_grid.h"
#include "engine/sdl/mesh_upload.h"

namespace {

using engine::Mesh;
using engine::mat4;
using engine::quat;
using engine::vec3;
using engine::sdl::BoxGrid;
using engine::sdl::MeshGeometry;
using engine::sdl::SurfaceShape;

// A surface from corner positions and triangles, each corner with its triangle's own normal as
// a mesh file with face normals gives it (or the corner's direction from the centre, smooth).
Mesh::Surface surfaceOf(const std::vector<vec3>& corners, const std::vector<unsigned int>& triangles,
                        bool smooth = false) {
    Mesh::Surface surface;
    surface.name = "shape";
    // Each triangle gets three vertices of its own, so nothing is shared until welding. The cross
    // product points outward for counter-clockwise triangles, so the winding decides the normal.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const vec3& a = corners[triangles[t]];
        const vec3 face = (corners[triangles[t + 1]] - a).cross(corners[triangles[t + 2]] - a).normalize();
        for (size_t k = 0; k < 3; ++k) {
            const vec3& p = corners[triangles[t + k]];
            surface.indices.push_back(static_cast<unsigned int>(surface.positions.size()));
            surface.positions.push_back(p);
            surface.normals.push_back(smooth ? p.normalize() : face);
        }
    }
    // The bounds take in all corners passed, even those no triangle uses. The open quad in the
    // tests below therefore has the bounds of the whole cube.
    surface.boundMin = surface.boundMax = corners.front();
    for (const vec3& p : corners) {
        surface.boundMin = {std::min(surface.boundMin.x, p.x), std::min(surface.boundMin.y, p.y),
                            std::min(surface.boundMin.z, p.z)};
        surface.boundMax = {std::max(surface.boundMax.x, p.x), std::max(surface.boundMax.y, p.y),
                            std::max(surface.boundMax.z, p.z)};
    }
    return surface;
}

const std::vector<vec3> kCubeCorners = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                        {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
// Counter-clockwise seen from outside: -x, +x, -y, +y, -z, +z.
const std::vector<unsigned int> kCube = {0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5, 0, 1, 5, 0, 5, 4,
                                         3, 7, 6, 3, 6, 2, 0, 3, 2, 0, 2, 1, 4, 5, 6, 4, 6, 7};

Mesh::Surface withoutNormals(Mesh::Surface surface) {
    surface.normals.clear();
    return surface;
}

std::vector<unsigned int> turnedInside(std::vector<unsigned int> triangles) {
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        // Exchanging two corners reverses the winding. surfaceOf then computes normals that point
        // inward as well.
        std::swap(triangles[t + 1], triangles[t + 2]);
    }
    return triangles;
}

// Builds a mesh of this one surface and returns its shape by value. Pass geometry to look at the
// vertices and indices too; otherwise they go into a local that is dropped.
SurfaceShape shapeOf(const Mesh::Surface& surface, bool weld, MeshGeometry* geometry = nullptr) {
    const auto mesh = Mesh::create();
    mesh->addSurface(surface);
    MeshGeometry local;
    MeshGeometry& built = geometry != nullptr ? *geometry : local;
    engine::sdl::buildMeshGeometry(*mesh, weld, built);
    return built.surfaces.at(0);
}

TEST(MeshShapeTest, ClosedOutwardAndBoxSurfacesAreFoundAndEqualCornersWelded) {
    // A wedge: the cube's half below the plane through its -y bottom and +y top edges.
    const std::vector<vec3> wedge = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}};
    const std::vector<unsigned int> wedgeTriangles = {0, 3, 2, 0, 2, 1, 3, 4, 5, 3, 5, 2, 0, 1, 5,
                                                      0, 5, 4, 0, 4, 3, 1, 2, 5};
    const std::vector<vec3> octahedron = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const std::vector<unsigned int> octahedronTriangles = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4,
                                                           2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    std::vector<unsigned int> holed = kCube;
    // Dropping the last triangle leaves the +z side with three corners instead of four, hence 23
    // vertices.
    holed.resize(holed.size() - 3);
    struct Case {
        const char* name;
        Mesh::Surface surface;
        bool closed, box, flat;
        size_t weldedVertices;
    };
    // Flat shading allows welding only within a side, as normals differ across an edge: the cube's
    // 36 corners become 6 * 4 = 24, and the wedge's three quads and two triangles leave 3 * 4 + 2
    // * 3 = 18. The smooth octahedron has one normal per position, so 24 corners become 6. The
    // wedge fills the same bounds as the cube and is closed, yet is no box.
    const Case cases[] = {
        {"cube", surfaceOf(kCubeCorners, kCube), true, true, true, 24},
        {"cube wound inward", surfaceOf(kCubeCorners, turnedInside(kCube)), false, false, true, 24},
        {"cube with a hole", surfaceOf(kCubeCorners, holed), false, false, true, 23},
        {"open quad", surfaceOf(kCubeCorners, {0, 1, 2, 0, 2, 3}), false, false, true, 4},
        {"wedge", surfaceOf(wedge, wedgeTriangles), true, false, true, 18},
        {"smooth octahedron", surfaceOf(octahedron, octahedronTriangles, true), true, false, false, 6},
        {"quad without normals", withoutNormals(surfaceOf(kCubeCorners, {0, 1, 2, 0, 2, 3})), false, false, true, 4},
    };
    for (const Case& c : cases) {
        MeshGeometry geometry;
        const SurfaceShape shape = shapeOf(c.surface, true, &geometry);
        EXPECT_EQ(shape.closed, c.closed) << c.name;
        EXPECT_EQ(shape.isBox, c.box) << c.name;
        EXPECT_EQ(shape.flatNormals, c.flat) << c.name;
        EXPECT_EQ(geometry.vertices.size(), c.weldedVertices) << c.name;
        // Welding merges vertices but keeps every triangle, so the index count stays the same.
        EXPECT_EQ(shape.range.count, static_cast<int>(c.surface.indices.size())) << c.name;

        // Without welding every corner keeps its own vertex and its normal.
        MeshGeometry plain;
        const SurfaceShape unwelded = shapeOf(c.surface, false, &plain);
        EXPECT_EQ(plain.vertices.size(), c.surface.positions.size()) << c.name;
        // Here no two triangles share a vertex, so being closed has to be judged by position and
        // not by index.
        EXPECT_EQ(unwelded.closed, c.closed) << c.name;
    }
}

TEST(MeshShapeTest, ABoxHasItsTrianglesOrderedBySideAndEachRangeLiesOnItsSide) {
    // Sides shuffled in the file: +z, -x, +y, -z, +x, -y.
    std::vector<unsigned int> shuffled;
    for (const int side : {5, 0, 3, 4, 1, 2}) {
        // Each side takes six indices in kCube, so side 3, +y, is copied from indices 18 to 23.
        shuffled.insert(shuffled.end(), kCube.begin() + side * 6, kCube.begin() + side * 6 + 6);
    }
    MeshGeometry geometry;
    const SurfaceShape shape = shapeOf(surfaceOf(kCubeCorners, shuffled), true, &geometry);
    ASSERT_TRUE(shape.isBox);
    EXPECT_EQ(shape.box.half, vec3(1));
    for (int side = 0; side < 6; ++side) {
        const auto range = shape.box.sides[static_cast<size_t>(side)];
        EXPECT_EQ(range.count, 6) << side;
        // Side 3 gives axis 1 and plane +1, which is +y. The input started with +z, so these
        // ranges only hold if the triangles were sorted.
        const int axis = side / 2;
        const float plane = side % 2 == 0 ? -1.0f : 1.0f;
        for (int i = range.first; i < range.first + range.count; ++i) {
            const float* p = geometry.vertices[geometry.indices[static_cast<size_t>(i)]].position;
            EXPECT_EQ(p[axis], plane) << "side " << side;
        }
    }

    // Extra triangles on a side (a box face drawn twice) make it no box to hide sides of.
    std::vector<unsigned int> doubled = kCube;
    doubled.insert(doubled.end(), kCube.begin(), kCube.begin() + 6);
    EXPECT_FALSE(shapeOf(surfaceOf(kCubeCorners, doubled), true).isBox);
}

TEST(BoxGridTest, CellsOfAlignedInstancesAndTheSidesTheirNeighboursLeaveOpen) {
    engine::sdl::BoxSides box;
    box.centre = vec3(0.0f);
    // Scaled by ten, the half size is 0.5, so cells are one unit wide.
    box.half = vec3(0.05f);
    // Unit cells as the voxel scene places its cubes: a tenth-unit box scaled by ten.
    auto placed = [](const vec3& at, const quat& rotation = quat()) {
        return mat4::compose(at, rotation, vec3(10.0f));
    };
    // The first placement becomes cell (0, 0, 0). An instance at (-13.5, -15.5, 3.5) is then 2
    // cells along x and 3 along z.
    BoxGrid grid(box, placed({-15.5f, -15.5f, 0.5f}));
    EXPECT_EQ(grid.cellOf(placed({-13.5f, -15.5f, 3.5f})), (BoxGrid::Cell{2, 0, 3}));
    EXPECT_EQ(grid.cellOf(placed({-15.0f, -15.5f, 0.5f})), std::nullopt) << "half a cell off";
    // This position and the next are exactly one cell along x, so only the rotation or the
    // negative scale can be the reason for the refusal.
    EXPECT_EQ(grid.cellOf(placed({-14.5f, -15.5f, 0.5f}, quat(0, 0, 90))), std::nullopt) << "turned";
    EXPECT_EQ(grid.cellOf(mat4::compose({-14.5f, -15.5f, 0.5f}, quat(), {-10, 10, 10})), std::nullopt)
        << "mirrored";

    // Close cells are looked up in an array, cells far apart in a hash set.
    for (const bool farCell : {false, true}) {
        BoxGrid cells(box, placed({-15.5f, -15.5f, 0.5f}));
        cells.occupy({0, 0, 0});
        cells.occupy({1, 0, 0});
        cells.occupy({0, 0, -1});
        if (farCell) {
            cells.occupy({300000, 0, -300000});
        }
        // All cells are entered before seal, and the neighbours are queried after it.
        cells.seal();
        // Bit n stands for side n and is set when that side is open. Neighbours at +x and -z clear
        // bits 1 and 4, turning 111111 into 101101.
        EXPECT_EQ(cells.openSides({0, 0, 0}), 0b101101) << "+x and -z covered; far " << farCell;
        EXPECT_EQ(cells.openSides({1, 0, 0}), 0b111110) << "-x covered; far " << farCell;
        EXPECT_EQ(cells.openSides({5, 5, 5}), 0b111111) << farCell;
        // This cell was never occupied itself; the answer depends on its neighbours alone, here
        // (0, 0, -1) at its +x side.
        EXPECT_EQ(cells.openSides({-1, 0, -1}), 0b111101) << "+x covered; far " << farCell;
    }

    // Positions are measured from the centre of the first cell and need not be whole: -12.5 + 15.5
    // = 3 and -9.5 - 0.5 = -10. The tolerance allows for float rounding.
    const vec3 camera = grid.inCells({-12.5f, -15.5f, -9.5f});
    EXPECT_NEAR(camera.x, 3.0f, 1e-4f);
    EXPECT_NEAR(camera.y, 0.0f, 1e-4f);
    EXPECT_NEAR(camera.z, -10.0f, 1e-4f);
}

}  // namespace
