/*
 * Brings up the headless engine and then the interface in a per-process scratch folder, and takes
 * them down in reverse order.
 */
#include "bench/bench_interface.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/render.h"
#include "engine/testing.h"
#include "imgui_impl_unigine.h"

BenchInterface::BenchInterface(const std::string& benchName)
    : folder_(std::filesystem::temp_directory_path() / (benchName + "_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    if (!engine::testing::startHeadless(BRACKWATER_DATA_DIR)) {
        std::fprintf(stderr, "%s: the headless engine did not start\n", benchName.c_str());
        std::exit(1);
    }
    interface = std::make_unique<ImguiInterface>(view);
}

BenchInterface::~BenchInterface() {
    // Members are destroyed only after this body, so without the reset the interface would outlive
    // the engine.
    interface.reset();
    engine::testing::stop();
    std::filesystem::remove_all(folder_);
}

void BenchInterface::drawAndForget() {
    ImGui_ImplUnigine_RenderDrawData();
    // Emptied after every draw, so recorded work does not pile up over a long run.
    engine::Render::getRecorder().clear();
}

void BenchInterface::emptyFrame() {
    ImGui_ImplUnigine_NewFrame();
    ImGui_ImplUnigine_Render();
    drawAndForget();
}
