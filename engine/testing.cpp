/*
 * Starts and stops the engine for a script, steps its frames and routes input according to how the
 * engine runs. Key, mouse, wheel and text functions give deliver() both an SDL event and an input
 * layer call, and the run decides which is used; gamepad functions give the call alone. Before a
 * start that call runs at once. The query functions read static state of the world, the renderer
 * and the data folder, or ask the backend.
 */
#include "engine/testing.h"

#include <cassert>
#include <optional>

#include "engine/engine.h"
#include "engine/input_feed.h"
#include "engine/render.h"
#include "engine/sdl/sdl_engine_backend.h"
#include "engine/sdl/sdl_event_injector.h"
#include "engine/world.h"

namespace engine::testing {
namespace {

// The window backend's injector while the engine runs on it.
std::optional<sdl::SdlEventInjector> windowInput() {
    // The headless test has to come before the cast below, which is unchecked and holds only for
    // the SDL backend.
    if (Engine::get() == nullptr || Engine::get()->getOptions().headless) {
        return std::nullopt;
    }
    auto& sdlBackend = static_cast<sdl::SdlEngineBackend&>(Engine::get()->getBackend());
    return sdl::SdlEventInjector(sdlBackend.devices().window());
}

// Headless: queued for the next frame's pump; in the window: a call on SDL's queue; before a
// start: straight into the input layer.
void deliver(std::function<void()> event) {
    // Headless is ruled out first, so an empty windowInput() in the next branch can only mean that
    // no engine exists.
    if (Engine::get() != nullptr && Engine::get()->getOptions().headless) {
        backend().queueInput(std::move(event));
    } else if (const auto window = windowInput()) {
        window->call(std::move(event));
    } else {
        event();
    }
}

// In the window as an SDL event, else through the input layer.
void deliver(const std::function<void(const sdl::SdlEventInjector&)>& sdlEvent, std::function<void()> event) {
    // The SDL event runs right here. Without a window the other overload takes over and either
    // queues `event` or calls it.
    if (const auto window = windowInput()) {
        sdlEvent(*window);
    } else {
        deliver(std::move(event));
    }
}

// Builds a command line and hands it to Engine::init(). With the folder "d", the argument "--x"
// and headless set, the words are engine-test --headless --data d --x.
bool start(const std::string& dataFolder, const std::vector<std::string>& arguments, bool headless) {
    stop();
    std::vector<std::string> words = {"engine-test"};
    if (headless) {
        words.emplace_back("--headless");
    }
    if (!dataFolder.empty()) {
        words.insert(words.end(), {"--data", dataFolder});
    }
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Pointers are taken only once `words` is complete: a growing vector moves its strings, and
    // earlier c_str() results would dangle.
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    return Engine::init(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

bool startHeadless(const std::string& dataFolder, const std::vector<std::string>& arguments) {
    return start(dataFolder, arguments, true);
}

bool startSdl(const std::string& dataFolder, const std::vector<std::string>& arguments) {
    return start(dataFolder, arguments, false);
}

void stop() {
    // windowInput() looks at the running engine, so this must come before the shutdown.
    if (windowInput()) {
        sdl::SdlEventInjector::endScript();
    }
    Engine::shutdown();
    // World, input layer and recorder are reached through static calls, not through the engine
    // instance, so each is emptied here to give the next start a blank state.
    World::clear();
    InputFeed::reset();
    Render::getRecorder().clear();
}

headless::HeadlessBackend& backend() {
    // The static_cast below checks nothing itself; this states what must hold for it.
    assert(Engine::get() != nullptr && Engine::get()->getOptions().headless);
    return static_cast<headless::HeadlessBackend&>(Engine::get()->getBackend());
}

void stepFrame(double seconds) {
    // Needs a running engine, since the instance is used without a null test.
    Engine::get()->runFrame(seconds);
}

void stepFrames(int count, double seconds) {
    for (int i = 0; i < count; ++i) {
        stepFrame(seconds);
    }
}

void pressKey(int key) {
    deliver([key](const auto& window) { window.key(key, true); }, [key] { InputFeed::keyDown(key); });
}

void releaseKey(int key) {
    deliver([key](const auto& window) { window.key(key, false); }, [key] { InputFeed::keyUp(key); });
}

void pressMouseButton(int button) {
    deliver([button](const auto& window) { window.mouseButton(button, true); },
            [button] { InputFeed::mouseButtonDown(button); });
}

void releaseMouseButton(int button) {
    deliver([button](const auto& window) { window.mouseButton(button, false); },
            [button] { InputFeed::mouseButtonUp(button); });
}

void moveMouse(ivec2 desktopPosition) {
    deliver([desktopPosition](const auto& window) { window.mouseMotion(desktopPosition); },
            [desktopPosition] { InputFeed::mouseMoved(desktopPosition); });
}

void scrollWheel(int vertical, int horizontal) {
    deliver([vertical, horizontal](const auto& window) { window.wheel(vertical, horizontal); },
            [vertical, horizontal] { InputFeed::mouseWheel(vertical, horizontal); });
}

void typeText(std::string_view utf8) {
    // The window lambda runs before deliver() returns, so a view is enough. The other one may wait
    // for a later frame and therefore owns a copy of the text.
    deliver([utf8](const auto& window) { window.text(utf8); },
            [text = std::string(utf8)] { InputFeed::textInputUtf8(text); });
}

void connectGamePad(int slot, bool connected) {
    // Passing one callable picks the first deliver(), which in the window wraps it as a call on
    // the SDL queue.
    deliver([slot, connected] { InputFeed::gamePadConnected(slot, connected); });
}

void setGamePadButton(int slot, int button, bool pressed) {
    deliver([slot, button, pressed] { InputFeed::gamePadButton(slot, button, pressed); });
}

void setGamePadAxes(int slot, vec2 leftStick, vec2 rightStick, float triggerLeft, float triggerRight) {
    // Everything is captured by value because the call can outlive this function's parameters.
    deliver([=] { InputFeed::gamePadAxes(slot, leftStick, rightStick, triggerLeft, triggerRight); });
}

std::vector<NodePtr> liveNodes() {
    std::vector<NodePtr> nodes;
    // The result is a snapshot: nodes added to the world later do not show up in it.
    for (const auto& node : World::getNodes()) {
        nodes.emplace_back(node);
    }
    return nodes;
}

NodePtr findNode(const std::string& name) {
    return World::getNodeByName(name);
}

int drawnSurfaces() {
    // Goes through backend(), so it is for headless runs only.
    return backend().getLastDrawnSurfaces();
}

bool saveNextFrame(const std::string& pngPath) {
    // Also false when no engine is running.
    return Engine::get() != nullptr && Engine::get()->getBackend().saveNextFrame(pngPath);
}

const std::vector<RenderRecorder::Draw>& recordedDraws() {
    return Render::getRecorder().getDraws();
}

void clearRecordedDraws() {
    Render::getRecorder().clear();
}

std::vector<DataFolder::ResolvedPath> resolvedDataPaths() {
    return DataFolder::getResolvedPaths();
}

std::vector<std::string> missingDataPaths() {
    std::vector<std::string> missing;
    // Keeps the order of the resolved list; a missing path listed twice there is returned twice.
    for (const DataFolder::ResolvedPath& path : DataFolder::getResolvedPaths()) {
        if (!path.existed) {
            missing.push_back(path.path);
        }
    }
    return missing;
}

void clearResolvedDataPaths() {
    DataFolder::clearResolvedPaths();
}

}  // namespace engine::testing
