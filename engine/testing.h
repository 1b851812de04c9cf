#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data_folder.h"
#include "engine/headless/headless_backend.h"
#include "engine/ivec2.h"
#include "engine/node.h"
#include "engine/render_recorder.h"
#include "engine/vec2.h"

// Driving the engine from tests: a headless or a window start, frames of a chosen length, input
// that arrives in the next frame as if a device had sent it (in the window as SDL events), and
// what the scene and the renderer hold. One script drives both kinds of run.
namespace engine::testing {

// Starts the engine headless. `dataFolder` empty keeps the default; `arguments` are further
// engine options. Stops an engine that is already running first.
bool startHeadless(const std::string& dataFolder = {}, const std::vector<std::string>& arguments = {});
// The same on the window backend (needs a display).
bool startSdl(const std::string& dataFolder = {}, const std::vector<std::string>& arguments = {});
// Shuts the engine down and clears the world and the recorded draws.
void stop();
// The running headless backend; startHeadless() must have succeeded.
headless::HeadlessBackend& backend();

// One engine frame of `seconds` (frame time, input, logic, drawing, deferred deletions).
void stepFrame(double seconds = 1.0 / 60.0);
void stepFrames(int count, double seconds = 1.0 / 60.0);

// Input for the next frame, in the order given. In the window, keys, buttons, motion, the
// wheel and text go onto SDL's event queue; gamepad state, which SDL cannot fake without a
// device, rides the same queue as a call.
void pressKey(int key);
void releaseKey(int key);
void pressMouseButton(int button);
void releaseMouseButton(int button);
// Desktop coordinates.
void moveMouse(ivec2 desktopPosition);
void scrollWheel(int vertical, int horizontal = 0);
void typeText(std::string_view utf8);
void connectGamePad(int slot, bool connected);
void setGamePadButton(int slot, int button, bool pressed);
// Device values: y grows downwards, as gamepads report it.
void setGamePadAxes(int slot, vec2 leftStick, vec2 rightStick, float triggerLeft, float triggerRight);

// The scene: live nodes, and the first live one with a name.
std::vector<NodePtr> liveNodes();
NodePtr findNode(const std::string& name);
// Surfaces of enabled objects the last frame drew.
int drawnSurfaces();
// Writes the next presented frame as PNG (sdl backend); false when the backend shows no frames.
bool saveNextFrame(const std::string& pngPath);
// Draws made through the render device since the last clear (the GUI pass).
const std::vector<RenderRecorder::Draw>& recordedDraws();
void clearRecordedDraws();

// Every data path resolved since the last clear, with whether it existed, and the missing ones.
std::vector<DataFolder::ResolvedPath> resolvedDataPaths();
std::vector<std::string> missingDataPaths();
void clearResolvedDataPaths();

}  // namespace engine::testing
