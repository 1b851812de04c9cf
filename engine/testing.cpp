#include "engine/testing.h"

#include <cassert>

#include "engine/engine.h"
#include "engine/input_feed.h"
#include "engine/render.h"
#include "engine/world.h"

namespace engine::testing {
namespace {

// Before a start the input goes straight into the input layer.
void deliver(std::function<void()> event) {
    if (Engine::get() != nullptr && Engine::get()->getOptions().headless) {
        backend().queueInput(std::move(event));
    } else {
        event();
    }
}

}  // namespace

bool startHeadless(const std::string& dataFolder, const std::vector<std::string>& arguments) {
    stop();
    std::vector<std::string> words = {"engine-test", "--headless"};
    if (!dataFolder.empty()) {
        words.insert(words.end(), {"--data", dataFolder});
    }
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    return Engine::init(static_cast<int>(argv.size()), argv.data());
}

void stop() {
    Engine::shutdown();
    World::clear();
    InputFeed::reset();
    Render::getRecorder().clear();
}

headless::HeadlessBackend& backend() {
    assert(Engine::get() != nullptr && Engine::get()->getOptions().headless);
    return static_cast<headless::HeadlessBackend&>(Engine::get()->getBackend());
}

void stepFrame(double seconds) {
    Engine::get()->runFrame(seconds);
}

void stepFrames(int count, double seconds) {
    for (int i = 0; i < count; ++i) {
        stepFrame(seconds);
    }
}

void pressKey(int key) {
    deliver([key] { InputFeed::keyDown(key); });
}

void releaseKey(int key) {
    deliver([key] { InputFeed::keyUp(key); });
}

void pressMouseButton(int button) {
    deliver([button] { InputFeed::mouseButtonDown(button); });
}

void releaseMouseButton(int button) {
    deliver([button] { InputFeed::mouseButtonUp(button); });
}

void moveMouse(ivec2 desktopPosition) {
    deliver([desktopPosition] { InputFeed::mouseMoved(desktopPosition); });
}

void scrollWheel(int vertical, int horizontal) {
    deliver([vertical, horizontal] { InputFeed::mouseWheel(vertical, horizontal); });
}

void typeText(std::string_view utf8) {
    deliver([text = std::string(utf8)] { InputFeed::textInputUtf8(text); });
}

void connectGamePad(int slot, bool connected) {
    deliver([slot, connected] { InputFeed::gamePadConnected(slot, connected); });
}

void setGamePadButton(int slot, int button, bool pressed) {
    deliver([slot, button, pressed] { InputFeed::gamePadButton(slot, button, pressed); });
}

void setGamePadAxes(int slot, vec2 leftStick, vec2 rightStick, float triggerLeft, float triggerRight) {
    deliver([=] { InputFeed::gamePadAxes(slot, leftStick, rightStick, triggerLeft, triggerRight); });
}

std::vector<NodePtr> liveNodes() {
    std::vector<NodePtr> nodes;
    for (const auto& node : World::getNodes()) {
        nodes.emplace_back(node);
    }
    return nodes;
}

NodePtr findNode(const std::string& name) {
    return World::getNodeByName(name);
}

int drawnSurfaces() {
    return backend().getLastDrawnSurfaces();
}

bool saveNextFrame(const std::string& pngPath) {
    return Engine::get() != nullptr && Engine::get()->getBackend().saveNextFrame(pngPath);
}

const std::vector<RenderRecorder::Draw>& recordedDraws() {
    return Render::getRecorder().getDraws();
}

void clearRecordedDraws() {
    Render::getRecorder().clear();
}

}  // namespace engine::testing
