/*
 * Starts the engine, runs its frames and tears it down, around a single Engine object that init()
 * creates and shutdown() destroys. main() measures the time between frames and passes it to
 * runFrame(), which takes input, runs the logic, draws and carries out deletions. The logic object
 * is borrowed: startLogic() stores its pointer and stopLogic() clears it, so it must outlive that
 * span. main() and runFrame() belong on the thread that called init().
 */
#include "engine/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/console.h"
#include "engine/data_folder.h"
#include "engine/main_thread.h"
#include "engine/object_particles.h"
#include "engine/render.h"
#include "engine/render_preset.h"
#include "engine/render_recorder.h"
#include "engine/render_state.h"
#include "engine/world.h"
#include "engine/world_logic.h"

namespace engine {
namespace {

constexpr const char* kWorldFile = "brackwater.world";
// While minimised nothing is drawn; the loop still runs, at about this pace.
constexpr auto kMinimizedFramePause = std::chrono::milliseconds(16);

std::unique_ptr<Engine>& instance() {
    static std::unique_ptr<Engine> engine;
    return engine;
}

}  // namespace

Engine::Engine(EngineOptions options, std::unique_ptr<EngineBackend> backend)
    : options_(std::move(options)), backend_(std::move(backend)) {}

bool Engine::init(int argc, const char* const* argv) {
    // A second init() succeeds without reading its arguments; the running engine keeps its
    // options.
    if (instance()) {
        return true;
    }
    MainThread::claim();
    EngineOptions options = EngineOptions::parse(argc, argv);
    for (const std::string& error : options.errors) {
        std::printf("Engine: %s\n", error.c_str());
    }
    // Set before the backend starts and the world loads, so names they resolve use the chosen
    // folder.
    if (!options.dataFolder.empty()) {
        DataFolder::setRoot(options.dataFolder);
    }
    std::unique_ptr<EngineBackend> backend = makeEngineBackend(options);
    if (!backend) {
        return false;
    }
    if (!backend->start(options)) {
        std::printf("Engine: cannot start: %s\n", backend->error().c_str());
        // shutdown() also follows a failed start, so a backend must accept it when only partly
        // started.
        backend->shutdown();
        return false;
    }
    Render::setSettingsReader(RenderPreset::load);
    // Installed before loadWorld(), so Engine::get() already works during the load.
    instance().reset(new Engine(std::move(options), std::move(backend)));
    if (!World::loadWorld(kWorldFile)) {
        std::printf("Engine: going on with an empty world\n");
    }
    return true;
}

Engine* Engine::get() {
    return instance().get();
}

void Engine::shutdown() {
    std::unique_ptr<Engine>& engine = instance();
    if (!engine) {
        return;
    }
    // The logic goes first, while its shutdown() can still use the world, the backend and
    // Engine::get().
    engine->stopLogic();
    World::updateDeletions();
    World::clear();
    engine->backend_->shutdown();
    // The recorder (its draws and the state of its next one) and the pending render state hold
    // handles to the ended run's textures and materials (the GUI's font atlas alone is tens of
    // MB); a later start in the same process must not find them.
    Render::getRecorder() = RenderRecorder();
    RenderState::clearStates(true);
    Render::setSettingsReader({});
    RenderPreset::reset();
    Console::setLock(0);
    engine.reset();
}

bool Engine::startLogic(WorldLogic* logic) {
    logic_ = logic;
    // Reset before the logic's init(), so a quit() made there survives and main() runs no frame.
    quitRequested_ = false;
    if (logic_ != nullptr && logic_->init() == 0) {
        std::printf("Engine: the world logic did not start\n");
        logic_ = nullptr;
        return false;
    }
    return true;
}

void Engine::stopLogic() {
    if (logic_ != nullptr) {
        WorldLogic* logic = logic_;
        // Cleared before the call, so a stopLogic() from inside the logic's shutdown() finds
        // nothing left to stop.
        logic_ = nullptr;
        logic->shutdown();
    }
}

void Engine::main(WorldLogic* logic) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!startLogic(logic)) {
        return;
    }
    double previous = backend_->now();
    while (!quitRequested_ && !backend_->quitRequested()) {
        const double now = backend_->now();
        runFrame(now - previous);
        previous = now;
        if (options_.frameLimit > 0 && frame_ >= options_.frameLimit) {
            quit();
        }
    }
    stopLogic();
}

void Engine::runFrame(double seconds) {
    ENGINE_ASSERT_MAIN_THREAD();
    // A first frame without positive time counts as 1/60 s; otherwise the time is raised to at
    // least 0.0001 s, so 0 on a later frame gives 0.0001.
    ifps_ = frame_ == 0 && !(seconds > 0.0) ? kFirstFrameSeconds
                                            : std::max(static_cast<float>(seconds), kMinimumFrameSeconds);
    backend_->pumpEvents();
    beginWindowUpdate_.run();
    updateLogic();
    ObjectParticles::updateAll(ifps_);
    const bool minimized = backend_->isMinimized();
    if (!minimized || backgroundUpdate_ == BACKGROUND_UPDATE_RENDER_ALWAYS) {
        backend_->renderScene();
        Render::getEventEndScreen().run();
        // frame_ is not counted up yet: with a limit of 3 the last frame runs with frame_ at 2,
        // and 2 + 1 >= 3.
        const bool lastFrame = options_.frameLimit > 0 && frame_ + 1 >= options_.frameLimit;
        backend_->presentFrame(lastFrame);
    } else {
        std::this_thread::sleep_for(kMinimizedFramePause);
    }
    // Deletions wait until drawing is over, and also run on a frame that drew nothing.
    World::updateDeletions();
    ++frame_;
}

void Engine::updateLogic() {
    if (logic_ == nullptr) {
        return;
    }
    // Both thread hooks are called in turn on this thread and return before update() begins.
    logic_->updateAsyncThread(0, 1);
    logic_->updateSyncThread(0, 1);
    logic_->update();
    logic_->postUpdate();
    logic_->updatePhysics();
    logic_->swap();
}

}  // namespace engine
