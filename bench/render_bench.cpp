// Frames per second of the SDL renderer at 1280 x 720: the lobby's star field and a whole
// voxel map of cubes, each beside an empty frame measured in the same run. Needs a display
// (Xvfb with Mesa's llvmpipe will do).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/sdl/sdl_devices.h"

namespace {

using engine::mat4;
using engine::vec3;
using engine::sdl::SceneRenderer;
using engine::sdl::SceneVertex;

constexpr int kStars = 24576;
constexpr int kMapWidth = 32;
constexpr int kMapDepth = 32;
constexpr int kMapLayers = 16;

engine::sdl::SdlDevices& backend() {
    static std::unique_ptr<engine::sdl::SdlDevices> instance = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto started = std::make_unique<engine::sdl::SdlDevices>();
        if (!started->start("render bench", {1280, 720},
                            std::string(BRACKWATER_DATA_DIR) + "/Inter-Regular.ttf")) {
            std::fprintf(stderr, "%s\n", started->error().c_str());
            std::exit(1);
        }
        started->window().setSwapInterval(0);  // measure the renderer, not the display's refresh
        return started;
    }();
    return *instance;
}

// A unit cube about the origin, as the voxel shapes are.
void appendCube(std::vector<SceneVertex>& vertices, std::vector<uint32_t>& indices) {
    const vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const vec3& n : normals) {
        const vec3 u = n.z != 0.0f ? vec3(1, 0, 0) : vec3(0, 0, 1);
        const vec3 v = n.cross(u);
        const auto first = static_cast<uint32_t>(vertices.size());
        for (const auto& [a, b] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
            const vec3 p = (n + u * a + v * b) * 0.5f;
            vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {(a + 1) / 2, (b + 1) / 2}});
        }
        for (const uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(first + k);
        }
    }
}

// A small eight-faced star.
void appendStar(std::vector<SceneVertex>& vertices, std::vector<uint32_t>& indices) {
    const vec3 tips[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int sx : {0, 1}) {
        for (int sy : {2, 3}) {
            for (int sz : {4, 5}) {
                const vec3 n = (tips[sx] + tips[sy] + tips[sz]).normalize();
                for (int tip : {sx, sy, sz}) {
                    indices.push_back(static_cast<uint32_t>(vertices.size()));
                    vertices.push_back({{tips[tip].x * 0.1f, tips[tip].y * 0.1f, tips[tip].z * 0.1f},
                                        {n.x, n.y, n.z},
                                        {0, 0}});
                }
            }
        }
    }
}

mat4 placed(vec3 position, float scale) {
    mat4 m;
    m(0, 0) = m(1, 1) = m(2, 2) = scale;
    m(0, 3) = position.x;
    m(1, 3) = position.y;
    m(2, 3) = position.z;
    return m;
}

// A camera at `eye` looking down -z (OpenGL clip space), for aspect 1.
void lookDown(SceneRenderer& scene, vec3 eye) {
    mat4 projection;
    const float f = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    projection(0, 0) = f;
    projection(1, 1) = f;
    projection(2, 2) = -1000.1f / 999.9f;
    projection(2, 3) = -200.0f / 999.9f;
    projection(3, 2) = -1.0f;
    projection(3, 3) = 0.0f;
    scene.setCamera(placed(eye * -1.0f, 1.0f), projection, eye);
}

template <class Fill>
void runFrames(benchmark::State& state, Fill fill) {
    engine::sdl::SdlDevices& sdl = backend();
    for (auto _ : state) {
        sdl.pumpEvents();
        SceneRenderer& scene = sdl.beginScene({});
        fill(scene);
        sdl.renderScene();
        sdl.presentFrame(mat4(), std::nullopt);
    }
    // Waits for the GPU so the last frames are counted in full.
    glFinish();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, [](SceneRenderer& scene) { lookDown(scene, {0, 0, 40}); });
}

void BM_StarField(benchmark::State& state) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-60.0f, 60.0f);
    std::vector<mat4> stars;
    for (int i = 0; i < kStars; ++i) {
        stars.push_back(placed({spread(random), spread(random) * 0.6f, spread(random) * 0.5f - 40.0f}, 1.0f));
    }
    const auto owner = std::make_shared<int>(0);
    engine::sdl::SurfaceLook look;
    look.colour = {1.0f, 0.95f, 0.7f, 1.0f};
    runFrames(state, [&](SceneRenderer& scene) {
        lookDown(scene, {0, 0, 40});
        const auto* mesh = scene.meshes().meshFor(owner, 1, appendStar);
        for (const mat4& star : stars) {
            scene.addSurface(mesh, 0, mesh->indexCount(), &look, look, star);
        }
    });
    state.counters["objects"] = kStars;
}

void BM_VoxelMap(benchmark::State& state) {
    std::vector<mat4> cubes;
    for (int layer = 0; layer < kMapLayers; ++layer) {
        for (int row = 0; row < kMapDepth; ++row) {
            for (int column = 0; column < kMapWidth; ++column) {
                cubes.push_back(
                    placed({column - 15.5f, row - 15.5f, static_cast<float>(layer) - 16.0f}, 1.0f));
            }
        }
    }
    const auto owner = std::make_shared<int>(0);
    engine::sdl::SurfaceLook look;
    look.colour = {0.55f, 0.5f, 0.4f, 1.0f};
    runFrames(state, [&](SceneRenderer& scene) {
        lookDown(scene, {0, 0, 40});
        const auto* mesh = scene.meshes().meshFor(owner, 1, appendCube);
        for (const mat4& cube : cubes) {
            scene.addSurface(mesh, 0, mesh->indexCount(), &look, look, cube);
        }
    });
    state.counters["objects"] = static_cast<double>(cubes.size());
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_StarField)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_VoxelMap)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
