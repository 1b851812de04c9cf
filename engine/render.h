#pragma once

#include <functional>
#include <string>

#include "engine/event.h"
#include "engine/ptr.h"
#include "engine/render_device.h"
#include "engine/render_target.h"

namespace engine {

class RenderRecorder;

// The renderer's frame-level services: the end-of-screen event, temporary render targets and
// the device that carries out the draws.
class Render {
  public:
    // Raised once per frame after the scene is drawn, before the frame is shown.
    static Event<>& getEventEndScreen();

    // A target from a small pool; hand it back with releaseTemporaryRenderTarget.
    static RenderTargetPtr getTemporaryRenderTarget();
    static void releaseTemporaryRenderTarget(const RenderTargetPtr& target);

    // Loads a render preset ("../data/lowlowlow.render"); a missing or unreadable file is
    // reported and the current settings stay. The path is kept either way.
    static bool loadSettings(const char* path);
    static const std::string& getSettingsPath();
    // Whoever reads the preset format installs its reader here; it gets the resolved path.
    static void setSettingsReader(std::function<bool(const std::string&)> reader);

    // Null restores the headless recorder.
    static void setDevice(RenderDevice* device);
    static RenderDevice& getDevice();
    static RenderRecorder& getRecorder();

    // Draws through the current device; MeshDynamic::renderInstancedSurface ends here.
    static void draw(const RenderDraw& draw);
};

}  // namespace engine
