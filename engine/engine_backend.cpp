/*
 * Chooses between the headless and the SDL backend by one option, and only constructs it: the
 * caller owns it and must call start().
 */
#include "engine/engine_backend.h"

#include "engine/engine_options.h"
#include "engine/headless/headless_backend.h"
#include "engine/sdl/sdl_engine_backend.h"

namespace engine {

std::unique_ptr<EngineBackend> makeEngineBackend(const EngineOptions& options) {
    if (options.headless) {
        return std::make_unique<headless::HeadlessBackend>();
    }
    return std::make_unique<sdl::SdlEngineBackend>();
}

}  // namespace engine
