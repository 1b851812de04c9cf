#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "imgui_interface.h"
#include "tests/ui/recording_interface_view.h"

// One headless engine, one GUI back end and one interface over a recording view for a whole
// benchmark run, in a scratch run folder named after the benchmark.
class BenchInterface {
  public:
    explicit BenchInterface(const std::string& benchName);
    ~BenchInterface();
    BenchInterface(const BenchInterface&) = delete;
    BenchInterface& operator=(const BenchInterface&) = delete;

    // The GUI's draw data drawn as the engine's end of screen does, into the recorder, which is
    // then emptied.
    static void drawAndForget();
    // A GUI frame with nothing in it, drawn the same way.
    static void emptyFrame();

    RecordingInterfaceView view;
    std::unique_ptr<ImguiInterface> interface;

  private:
    std::filesystem::path folder_;
};
