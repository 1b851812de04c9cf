#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "engine/engine_options.h"
#include "engine/engine_window_viewport.h"
#include "engine/render.h"
#include "engine/sdl/sdl_engine_backend.h"
#include "engine/window_manager.h"

// The sdl backend with a main window of a fixed size for a suite of gui tests, driven frame by
// frame as the engine loop drives it; every frame's screenshot is read back from its PNG.
class SdlWindowSession {
  public:
    static void start(engine::ivec2 size, const std::string& name) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::DataFolder::setRoot(BRACKWATER_DATA_DIR);
        const engine::EngineWindowViewportPtr window = engine::makePtr<engine::EngineWindowViewport>();
        window->setClientSize(size);
        engine::WindowManager::setMainWindow(window);
        size_ = size;
        shotPath_ =
            (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()) + ".png")).string();
        const char* argv[] = {"test", "--screenshot", shotPath_.c_str()};
        backend_ = new engine::sdl::SdlEngineBackend();
        ASSERT_TRUE(backend_->start(engine::EngineOptions::parse(3, argv))) << backend_->error();
    }
    static void stop() {
        backend_->shutdown();
        delete backend_;
        backend_ = nullptr;
        engine::WindowManager::setMainWindow({});
        std::filesystem::remove(shotPath_);
    }
    static engine::sdl::SdlEngineBackend& backend() { return *backend_; }
    // After the window changes size, the size later screenshots must have.
    static void expectFrameSize(engine::ivec2 size) { size_ = size; }

    // One frame; its pixels, RGB rows from the top, or nothing when the screenshot failed.
    static std::vector<unsigned char> frame() {
        backend_->pumpEvents();
        backend_->renderScene();
        engine::Render::getEventEndScreen().run();
        backend_->presentFrame(true);
        int width = 0;
        int height = 0;
        unsigned char* data = stbi_load(shotPath_.c_str(), &width, &height, nullptr, 3);
        std::vector<unsigned char> pixels;
        if (data != nullptr && width == size_.x && height == size_.y) {
            pixels.assign(data, data + static_cast<size_t>(width) * height * 3);
        }
        stbi_image_free(data);
        return pixels;
    }

  private:
    static inline engine::sdl::SdlEngineBackend* backend_ = nullptr;
    static inline std::string shotPath_;
    static inline engine::ivec2 size_;
};
