// Frames per second of the sdl backend at 1280 x 720, through the whole engine frame, on the
// shipped data: the lobby's star field (2048 x 12 clones of star.node under one parent that
// drifts, seen from the world's "cam") and a 32 x 32 x 16 voxel map of the shipped cube, each
// beside an empty frame of the same run, and a full match: that map as the voxel scene builds
// it, with characters, towers, cores, nexus with shields and shots, seen from the match
// camera. After the timed frames each scene runs a few more
// with the phases measured (which makes those frames wait for the rasteriser) and reports
// them in milliseconds: collect, prepare, draw, rasterise, swap; cpu_ms is the processor time
// of all threads (the rasteriser's too) per timed frame, which the machine's other load changes
// far less than the frame rate. The argument of each scene names a renderer shortcut to turn
// off (0: none; 1: back-face culling, 2: hiding covered box sides, 3: welding, 4: keeping
// batches, 5: lighting flat surfaces per corner, 6: baking small instances), so each one's gain
// shows beside the full set; with BRACKWATER_BENCH_DEFAULT_HEAP set, the C library's default
// heap settings come back after the start, to show what keeping freed memory gains;
// BRACKWATER_BENCH_STAR names another node file (in the data folder) to draw as the star.
// With BRACKWATER_BENCH_SHOTS set to a folder, the last frame of each scene is also drawn once
// with every shortcut and once without each, all from the same state, and written there as
// PNGs (scene_argument_drawn.png), so that the pictures can be compared; the timed loop then steps the scene a fixed number of frames,
// so that every run (and every build) draws the same state. Needs a display (Xvfb with Mesa's
// llvmpipe will do).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game.h"
#include "engine/materials.h"
#include "engine/node_dummy.h"
#include "engine/node_reference.h"
#include "engine/object_mesh_skinned.h"
#include "engine/object_mesh_static.h"
#include "engine/player.h"
#include "engine/player_spectator.h"
#include "engine/sdl/render_shortcuts.h"
#include "engine/sdl/sdl_engine_backend.h"
#include "engine/world.h"

namespace {

using namespace engine;

constexpr int kStarColumns = 2048;
constexpr int kStarRows = 12;
constexpr float kStarRadius = 8192.0f;
constexpr int kMapSize = 32;
constexpr int kMapLayers = 16;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kPhaseFrames = 30;
constexpr int kPictureFrames = 10;
constexpr float kPi = 3.14159265358979f;

const char* starFile() {
    const char* file = std::getenv("BRACKWATER_BENCH_STAR");
    return file != nullptr ? file : "star.node";
}

sdl::SdlEngineBackend& backend() {
    return static_cast<sdl::SdlEngineBackend&>(Engine::get()->getBackend());
}

void startEngine() {
    if (Engine::isInitialized()) {
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* argv[] = {"render_bench", "--data", BRACKWATER_DATA_DIR};
    if (!Engine::init(3, argv)) {
        std::fprintf(stderr, "the sdl backend did not start\n");
        std::exit(1);
    }
    // Measure the renderer, not the display's refresh.
    backend().devices().window().setSwapInterval(0);
    if (std::getenv("BRACKWATER_BENCH_DEFAULT_HEAP") != nullptr) {
        constexpr int kLibraryDefault = 128 * 1024;
        mallopt(M_MMAP_THRESHOLD, kLibraryDefault);
        mallopt(M_TRIM_THRESHOLD, kLibraryDefault);
        mallopt(M_TOP_PAD, kLibraryDefault);
    }
}

constexpr bool sdl::RenderShortcuts::*kShortcutChoices[] = {
    nullptr, &sdl::RenderShortcuts::cullBackFaces, &sdl::RenderShortcuts::hideCoveredSides,
    &sdl::RenderShortcuts::weldCorners, &sdl::RenderShortcuts::keepBatches, &sdl::RenderShortcuts::lightCorners,
    &sdl::RenderShortcuts::bakeSmallInstances};

// The shortcuts with the one `choice` names turned off (0: none).
sdl::RenderShortcuts shortcutsWithout(size_t choice) {
    sdl::RenderShortcuts shortcuts;
    if (choice > 0 && choice < std::size(kShortcutChoices)) {
        shortcuts.*kShortcutChoices[choice] = false;
    }
    return shortcuts;
}

sdl::RenderShortcuts shortcutsFor(const benchmark::State& state) {
    return shortcutsWithout(static_cast<size_t>(state.range(0)));
}

// The shipped world alone, seen from its "cam" (or from above the map when `camera` says so).
void freshWorld() {
    startEngine();
    World::clear();
    World::updateDeletions();
    World::loadWorld("brackwater.world");
    Game::setPlayer(Player::cast(World::getNodeByName("cam")));
}

// Processor time of the whole process, every thread's.
double processorMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Runs the timed frames, then reports the mean phase times of a few measured ones.
void runFrames(benchmark::State& state, const std::string& scene, const std::function<void(int)>& eachFrame = {}) {
    backend().devices().scene().setShortcuts(shortcutsFor(state));
    const char* pictureFolder = std::getenv("BRACKWATER_BENCH_SHOTS");
    int frame = 0;
    const double cpuStart = processorMilliseconds();
    for (auto _ : state) {
        if (pictureFolder != nullptr && frame >= kPictureFrames) {
            continue;
        }
        if (eachFrame) {
            eachFrame(frame);
        }
        ++frame;
        Engine::get()->runFrame(kFrameSeconds);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = (processorMilliseconds() - cpuStart) / static_cast<double>(std::max<int64_t>(frame, 1));
    sdl::FramePhases& phases = backend().devices().scene().phases();
    phases.measure = true;
    sdl::FramePhases sum;
    for (int i = 0; i < kPhaseFrames; ++i) {
        if (eachFrame) {
            eachFrame(frame++);
        }
        Engine::get()->runFrame(kFrameSeconds);
        sum.collect += phases.collect;
        sum.prepare += phases.prepare;
        sum.draw += phases.draw;
        sum.rasterise += phases.rasterise;
        sum.swap += phases.swap;
    }
    phases.measure = false;
    if (pictureFolder != nullptr) {
        const std::string folder = pictureFolder;
        for (size_t choice = 0; choice < std::size(kShortcutChoices); ++choice) {
            backend().devices().scene().setShortcuts(shortcutsWithout(choice));
            backend().pumpEvents();
            backend().renderScene();
            backend().devices().presentFrame(mat4(), folder + "/" + scene + "_" +
                                                         std::to_string(state.range(0)) + "_" +
                                                         std::to_string(choice) + ".png");
        }
    }
    state.counters["collect_ms"] = sum.collect / kPhaseFrames;
    state.counters["prepare_ms"] = sum.prepare / kPhaseFrames;
    state.counters["draw_ms"] = sum.draw / kPhaseFrames;
    state.counters["raster_ms"] = sum.rasterise / kPhaseFrames;
    state.counters["swap_ms"] = sum.swap / kPhaseFrames;
    const sdl::DrawTally& tally = backend().devices().scene().lastTally();
    state.counters["draw_calls"] = tally.drawCalls;
    state.counters["triangles"] = static_cast<double>(tally.triangles);
}

void BM_EmptyFrame(benchmark::State& state) {
    freshWorld();
    runFrames(state, "empty");
}

// The lobby's backdrop: a ring of star columns around a far centre, rows 24 apart, every
// other row half a column on.
void BM_StarField(benchmark::State& state) {
    freshWorld();
    const NodeReferencePtr star = NodeReference::create(starFile());
    star->setEnabled(false);
    const NodeDummyPtr parent = NodeDummy::create();
    for (int i = 0; i < kStarColumns; ++i) {
        for (int j = 0; j < kStarRows; ++j) {
            const NodePtr clone = star->clone();
            clone->setEnabled(true);
            clone->setScale(vec3(3.0f));
            float angle = -(2.0f * kPi / kStarColumns) * static_cast<float>(i);
            if (j % 2 == 0) {
                angle += -(2.0f * kPi / kStarColumns) * 0.5f;
            }
            clone->setPosition({kStarRadius * std::cos(angle), kStarRadius * std::sin(angle),
                                static_cast<float>(j - 6) * 24.0f});
            clone->setRotation(quat(0.0f, 0.0f, -(360.0f / kStarColumns) * static_cast<float>(i)));
            clone->setParent(parent);
        }
    }
    const vec3 home(0.0f, 128.0f - kStarRadius, 0.0f);
    parent->setWorldPosition(home);
    // The backdrop drifts slowly, as the lobby moves it.
    runFrames(state, "stars", [&](int frame) {
        parent->setWorldPosition(home + vec3(std::sin(static_cast<float>(frame) * 0.01f) * 4.0f, 0.0f, 0.0f));
    });
    state.counters["objects"] = kStarColumns * kStarRows;
}

// The same stars all in view at once, spread through a box before the camera, so every one of
// them costs work each frame.
void BM_StarsInView(benchmark::State& state) {
    freshWorld();
    const PlayerSpectatorPtr camera = PlayerSpectator::create();
    camera->setWorldPosition({0, -30, 40});
    camera->setViewDirection({0, 30, -40});
    Game::setPlayer(camera);
    const NodeReferencePtr star = NodeReference::create(starFile());
    star->setEnabled(false);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    std::vector<NodePtr> stars;
    for (int i = 0; i < kStarColumns * kStarRows; ++i) {
        NodePtr clone = star->clone();
        clone->setEnabled(true);
        clone->setWorldPosition({spread(random) * 60.0f, spread(random) * 40.0f, spread(random) * 20.0f});
        // Turned to face the camera, and a fifth of the lobby's size (as far off it would look).
        clone->setWorldRotation(quat(0.0f, 0.0f, 90.0f));
        clone->setWorldScale(vec3(0.2f));
        stars.push_back(std::move(clone));
    }
    runFrames(state, "stars_in_view");
    state.counters["objects"] = static_cast<double>(stars.size());
}

// A full block of the shipped cube as the voxel scene places it: one cell per unit, the map
// centred on the origin, layer 0 at height 0.5; seen from above one side. With `edited`, one
// cell of the top layer is replaced every frame, as a match's building does.
void voxelMap(benchmark::State& state, const std::string& scene, bool edited) {
    freshWorld();
    const PlayerSpectatorPtr camera = PlayerSpectator::create();
    camera->setWorldPosition({0, -30, 40});
    camera->setViewDirection({0, 30, -32});
    Game::setPlayer(camera);
    const MaterialPtr stone = Materials::findMaterialByPath("00_stone.mat");
    auto cubeAt = [&](int column, int row, int layer) {
        ObjectMeshStaticPtr cube = ObjectMeshStatic::create("00_cube.mesh");
        cube->setMaterial(stone, 0);
        cube->setIntersection(false, 0);
        cube->setWorldScale(vec3(10.0f));
        cube->setWorldPosition({column - 15.5f, row - 15.5f, layer + 0.5f});
        return cube;
    };
    std::vector<ObjectMeshStaticPtr> cubes;
    for (int layer = 0; layer < kMapLayers; ++layer) {
        for (int row = 0; row < kMapSize; ++row) {
            for (int column = 0; column < kMapSize; ++column) {
                cubes.push_back(cubeAt(column, row, layer));
            }
        }
    }
    std::function<void(int)> edit;
    if (edited) {
        edit = [&](int frame) {
            const int cell = frame % (kMapSize * kMapSize);
            ObjectMeshStaticPtr& cube = cubes[cubes.size() - kMapSize * kMapSize + static_cast<size_t>(cell)];
            cube->deleteLater();
            cube = cubeAt(cell % kMapSize, cell / kMapSize, kMapLayers - 1);
        };
    }
    runFrames(state, scene, edit);
    state.counters["objects"] = static_cast<double>(cubes.size());
}

void BM_VoxelMap(benchmark::State& state) {
    voxelMap(state, "voxels", false);
}

void BM_VoxelMapEdited(benchmark::State& state) {
    voxelMap(state, "voxels_edited", true);
}

// A full match as the scene classes build it. Every map cell is an invisible cube (the mouse
// ray's target) holding the textured shape; the top layer is grass with its tufts. On it stand
// 8 towers with 4 cores, 2 nexus each with two turning, pulsing shields, 10 characters on the
// three skins walking with idle and run clips blended, the two objective indicators, and 200
// shots with their trails: a few end and as many start every frame. The camera stands as the
// match camera does, 5 behind and 15 above the followed character.
class MatchScene {
  public:
    MatchScene() {
        for (int layer = 0; layer < kMapLayers; ++layer) {
            const char* texture = layer == kMapLayers - 1 ? "01_grass.mat" : layer > 11 ? "02_dirt.mat" : "00_stone.mat";
            for (int row = 0; row < kMapSize; ++row) {
                for (int column = 0; column < kMapSize; ++column) {
                    addVoxel(column, row, layer, texture);
                }
            }
        }
        for (int i = 0; i < 8; ++i) {
            const bool blue = i % 2 == 0;
            place(blue ? "turret_blue_7.node" : "turret_red_15.node", cellCentre(4 + 3 * i, blue ? 6 : 25, kGround + 3));
        }
        for (int i = 0; i < 4; ++i) {
            const bool blue = i % 2 == 0;
            place(blue ? "turret_blue_core_7.node" : "turret_red_core_0.node", cellCentre(6 + 6 * i, blue ? 3 : 28, kGround));
        }
        for (int team = 0; team < 2; ++team) {
            const vec3 at = cellCentre(team == 0 ? 3 : 28, team == 0 ? 3 : 28, kGround + 1);
            place(team == 0 ? "nexusBluePreview.node" : "nexusRedPreview.node", at);
            for (int k = 0; k < 2; ++k) {
                ObjectMeshSkinnedPtr pivot = ObjectMeshSkinned::create("04_sphere.mesh");
                pivot->setIntersection(false, 0);
                pivot->setMaterial(invisible, 0);
                clone(team == 0 ? "nexusShieldBlue.node" : "nexusShieldRed.node")->setWorldParent(pivot);
                pivot->setWorldPosition(at - vec3(0.0f, 0.0f, 1.5f));
                shields.push_back(pivot);
            }
        }
        for (int i = 0; i < kCharacters; ++i) {
            NodePtr character = clone(kSkins[i % 3]);
            const std::string skin = std::string(kSkins[i % 3]).substr(0, 7);
            forEachSkinnedMesh(character, [&](ObjectMeshSkinned& mesh) {
                mesh.setLayerAnimationFilePath(0, (skin + "_idle.anim").c_str());
                mesh.addLayer();
                mesh.setLayerAnimationFilePath(1, (skin + "_run.anim").c_str());
            });
            characters.push_back(character);
        }
        indicators.push_back(clone("turret_indicator_8.node"));
        indicators.push_back(clone("turret_indicator_arrow.node"));
        camera = PlayerSpectator::create();
        Game::setPlayer(camera);
        while (shots.size() < kShots) {
            spawnShot();
        }
    }

    void step(int frame) {
        const float t = static_cast<float>(frame) * static_cast<float>(kFrameSeconds);
        for (size_t i = 0; i < characters.size(); ++i) {
            const float phase = t * 0.6f + static_cast<float>(i);
            const vec3 at = cellCentre(0, 0, kGround) +
                            vec3(16.0f + 7.0f * std::cos(phase), 16.0f + 7.0f * std::sin(phase * 0.7f), -0.5f);
            characters[i]->setWorldPosition(at);
            characters[i]->setWorldRotation(quat(vec3(0.0f, 0.0f, 1.0f), phase * 57.0f));
            const float run = 0.5f + 0.5f * std::sin(phase);
            forEachSkinnedMesh(characters[i], [&](ObjectMeshSkinned& mesh) {
                mesh.setLayerFrame(0, t * 20.0f);
                mesh.setLayerFrame(1, t * 28.0f);
                mesh.setLayer(0, true, 1.0f - run);
                mesh.setLayer(1, true, run);
            });
        }
        for (size_t k = 0; k < shields.size(); ++k) {
            const float pulse = 1.0f + 0.1f * std::sin(t * 2.0f);
            shields[k]->setWorldRotation(quat(vec3(0.0f, 0.0f, 1.0f), -(t * 25.0f + static_cast<float>(k % 2) * 180.0f)));
            shields[k]->setWorldScale(vec3(pulse, 1.0f, pulse));
        }
        const vec3 followed = characters.front()->getWorldPosition();
        indicators[0]->setWorldPosition(followed + vec3(0.0f, 0.0f, 0.1f));
        indicators[1]->setWorldPosition(followed + vec3(2.0f * std::cos(t), 2.0f * std::sin(t), 1.0f));
        for (Shot& shot : shots) {
            shot.node->setWorldPosition(shot.from + shot.velocity * static_cast<float>(frame - shot.born) * static_cast<float>(kFrameSeconds));
        }
        for (int i = 0; i < kShotsPerFrame; ++i) {
            shots.front().node->deleteLater();
            shots.pop_front();
            spawnShot(frame);
        }
        camera->setWorldPosition({followed.x, followed.y - 5.0f, followed.z + 15.0f});
        camera->setViewDirection({0.0f, 5.0f, -13.5f});
    }

  private:
    static constexpr int kGround = kMapLayers;
    static constexpr int kCharacters = 10;
    static constexpr size_t kShots = 200;
    static constexpr int kShotsPerFrame = 5;
    static constexpr const char* kSkins[] = {"anime01.node", "anime02.node", "anime03.node"};
    static constexpr const char* kShotFiles[] = {"particles_red_27.node", "particles_blue_1.node",
                                                 "particles_green_2.node", "particles_yellow_18.node",
                                                 "particles_purple_3.node", "particles_brown_1.node",
                                                 "particles_neutral.node"};

    struct Shot {
        NodePtr node;
        vec3 from;
        vec3 velocity;
        int born = 0;
    };

    // The centre of a map cell in engine axes: the map centred on the origin, one unit a cell.
    static vec3 cellCentre(int column, int row, int layer) {
        return {static_cast<float>(column) - 15.5f, static_cast<float>(row) - 15.5f, static_cast<float>(layer) + 0.5f};
    }

    static void forEachSkinnedMesh(const NodePtr& node, const std::function<void(ObjectMeshSkinned&)>& visit) {
        const NodeReferencePtr reference = NodeReference::cast(node);
        const NodePtr content = reference ? reference->getReference() : NodePtr();
        for (int i = 0; content && i < content->getNumChildren(); ++i) {
            if (const ObjectMeshSkinnedPtr mesh = ObjectMeshSkinned::cast(content->getChild(i))) {
                visit(*mesh);
            }
        }
    }

    // A copy of a node file's tree, its file loaded once.
    NodePtr clone(const char* file) {
        auto found = files.find(file);
        if (found == files.end()) {
            const NodeReferencePtr loaded = NodeReference::create(file);
            loaded->setEnabled(false);
            found = files.emplace(file, loaded).first;
        }
        NodePtr copy = found->second->clone();
        copy->setEnabled(true);
        return copy;
    }

    void place(const char* file, const vec3& at) {
        NodePtr node = clone(file);
        node->setWorldPosition(at);
        placed.push_back(std::move(node));
    }

    void addVoxel(int column, int row, int layer, const char* texture) {
        ObjectMeshStaticPtr cube = ObjectMeshStatic::create("00_cube.mesh");
        cube->setIntersection(true, 0);
        cube->setMaterial(invisible, 0);
        cube->setWorldScale(vec3(10.01f));
        ObjectMeshStaticPtr shape = ObjectMeshStatic::create("00_cube.mesh");
        shape->setWorldScale(vec3(10.0f));
        shape->setMaterial(Materials::findMaterialByPath(texture), 0);
        shape->setIntersection(false, 0);
        shape->setWorldParent(cube);
        if (layer == kMapLayers - 1) {
            clone("shortgrass.node")->setWorldParent(cube);
        }
        cube->setWorldPosition(cellCentre(column, row, layer));
        voxels.push_back(cube);
    }

    void spawnShot(int frame = 0) {
        Shot shot;
        const auto n = static_cast<float>(spawned);
        shot.node = clone(kShotFiles[spawned % std::size(kShotFiles)]);
        shot.from = cellCentre(0, 0, kGround) + vec3(16.0f + 10.0f * std::cos(n), 16.0f + 10.0f * std::sin(n * 1.3f), 0.5f);
        shot.velocity = vec3(std::cos(n * 2.1f), std::sin(n * 2.1f), 0.0f) * 6.0f;
        shot.born = frame - static_cast<int>(spawned % 40);
        shot.node->setWorldPosition(shot.from);
        shots.push_back(std::move(shot));
        ++spawned;
    }

    MaterialPtr invisible = Materials::findMaterialByPath("invisible_new.mat");
    std::map<std::string, NodeReferencePtr> files;
    std::vector<NodePtr> voxels;
    std::vector<NodePtr> placed;
    std::vector<NodePtr> shields;
    std::vector<NodePtr> characters;
    std::vector<NodePtr> indicators;
    std::deque<Shot> shots;
    size_t spawned = 0;
    PlayerSpectatorPtr camera;
};

void BM_Match(benchmark::State& state) {
    freshWorld();
    MatchScene match;
    match.step(0);
    runFrames(state, "match", [&](int frame) { match.step(frame); });
}

BENCHMARK(BM_EmptyFrame)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_StarField)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_StarsInView)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_VoxelMap)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_VoxelMapEdited)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Match)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
