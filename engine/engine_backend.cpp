#include "engine/engine_backend.h"

#include <cstdio>

#include "engine/engine_options.h"
#include "engine/headless/headless_backend.h"

#if __has_include("engine/sdl/sdl_engine_backend.h")
#include "engine/sdl/sdl_engine_backend.h"
#define ENGINE_HAS_WINDOW_BACKEND 1
#endif

namespace engine {

std::unique_ptr<EngineBackend> makeEngineBackend(const EngineOptions& options) {
    if (options.headless) {
        return std::make_unique<headless::HeadlessBackend>();
    }
#ifdef ENGINE_HAS_WINDOW_BACKEND
    return std::make_unique<sdl::SdlEngineBackend>();
#else
    std::printf("Engine: this build has no window backend; start with --headless\n");
    return nullptr;
#endif
}

}  // namespace engine
