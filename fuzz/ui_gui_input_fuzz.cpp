// The GUI back end's input: the bytes become keys, mouse buttons, mouse movement, wheel steps,
// typed code points and clipboard texts, delivered over a few headless frames that draw a text
// field and a multi-line field. Every input starts from the same state: no widget active, no key
// or button held, the same field texts.
//
// Input: commands of a byte each, some followed by their arguments (see deliver()); a frame
// boundary ends the events of one frame.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/input.h"
#include "engine/input_feed.h"
#include "engine/render.h"
#include "engine/render_recorder.h"
#include "engine/world_logic.h"
#include "fuzz/scratch_folder.h"
#include "imgui_impl_unigine.h"

namespace {

using engine::Input;
using engine::InputFeed;

constexpr int kMaxFrames = 16;

char line[64];
char lines[256];

class FieldsLogic : public engine::WorldLogic {
  public:
    int update() override {
        ImGui_ImplUnigine_NewFrame();
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("fields", nullptr, ImGuiWindowFlags_NoSavedSettings);
        ImGui::InputText("##line", line, sizeof line);
        ImGui::InputTextMultiline("##lines", lines, sizeof lines, ImVec2(380, 200));
        ImGui::End();
        ImGui_ImplUnigine_Render();
        return 1;
    }
};

// The engine and the back end, started once for the whole run over an empty data folder: the
// back end then bakes the library's own font, which is quicker and the same to the fields.
struct Gui {
    Gui() : root(scratchFolder("gui-input-fuzz")) {
        std::filesystem::create_directories(root);
        std::ofstream(root / "brackwater.world")
            << R"({"nodes": [{"type": "player_spectator", "name": "cam"}]})";
        const std::string data = root.string();
        const char* argv[] = {"gui_input_fuzz", "--headless", "--data", data.c_str()};
        if (!engine::Engine::init(4, argv) || !ImGui_ImplUnigine_Init() ||
            !engine::Engine::get()->startLogic(&logic)) {
            std::abort();
        }
    }
    ~Gui() {
        ImGui_ImplUnigine_Shutdown();
        engine::Engine::shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void frame(std::vector<std::function<void()>> events) {
        auto& backend = static_cast<engine::headless::HeadlessBackend&>(engine::Engine::get()->getBackend());
        for (auto& event : events) {
            backend.queueInput(std::move(event));
        }
        engine::Engine::get()->runFrame(1.0 / 60.0);
    }

    // Releases whatever the last input held and forgets its active widget.
    void reset() {
        std::vector<std::function<void()>> releases;
        for (int key = 1; key < Input::NUM_KEYS; ++key) {
            if (Input::isKeyPressed(static_cast<Input::KEY>(key))) {
                releases.push_back([key] { InputFeed::keyUp(key); });
            }
        }
        for (int button = 1; button < Input::NUM_MOUSE_BUTTONS; ++button) {
            if (Input::isMouseButtonPressed(static_cast<Input::MOUSE_BUTTON>(button))) {
                releases.push_back([button] { InputFeed::mouseButtonUp(button); });
            }
        }
        frame(std::move(releases));
        // Presses are latched until the next frame, so one more frame lets go of them.
        frame({});
        ImGui::ClearActiveID();
        ImGui::GetIO().ClearInputCharacters();
        // The headless renderer keeps every draw for the tests to read.
        engine::Render::getRecorder().clear();
        std::strcpy(line, "name");
        std::strcpy(lines, "first line\nsecond line");
        InputFeed::reset();
    }

    std::filesystem::path root;
    FieldsLogic logic;
};

// Takes `count` bytes from the input when it has them.
bool take(std::string_view& rest, std::size_t count, std::string_view& taken) {
    if (rest.size() < count) {
        return false;
    }
    taken = rest.substr(0, count);
    rest.remove_prefix(count);
    return true;
}

unsigned byteAt(std::string_view bytes, std::size_t index) {
    return static_cast<unsigned char>(bytes[index]);
}

// One command and its arguments into `events`; false at a frame boundary or the input's end.
bool deliver(std::string_view& rest, std::vector<std::function<void()>>& events) {
    std::string_view command;
    std::string_view arguments;
    if (!take(rest, 1, command)) {
        return false;
    }
    switch (byteAt(command, 0) % 9) {
        case 0:
            return false;
        case 1:
        case 2:
        case 3:
        case 4:
            // Key down, key up, button down, button up.
            if (take(rest, 1, arguments)) {
                const unsigned kind = byteAt(command, 0) % 9;
                const bool isKey = kind <= 2;
                const bool down = kind % 2 == 1;
                const int code =
                    1 + static_cast<int>(byteAt(arguments, 0) %
                                         (isKey ? Input::NUM_KEYS - 1 : Input::NUM_MOUSE_BUTTONS - 1));
                events.push_back([isKey, down, code] {
                    if (isKey) {
                        down ? InputFeed::keyDown(code) : InputFeed::keyUp(code);
                    } else {
                        down ? InputFeed::mouseButtonDown(code) : InputFeed::mouseButtonUp(code);
                    }
                });
            }
            return true;
        case 5:
            if (take(rest, 2, arguments)) {
                // Over the window and a little around it.
                const engine::ivec2 at(50 + static_cast<int>(byteAt(arguments, 0) * 2),
                                       50 + static_cast<int>(byteAt(arguments, 1) * 2));
                events.push_back([at] { InputFeed::mouseMoved(at); });
            }
            return true;
        case 6:
            if (take(rest, 2, arguments)) {
                const int vertical = static_cast<int8_t>(byteAt(arguments, 0));
                const int horizontal = static_cast<int8_t>(byteAt(arguments, 1));
                events.push_back([vertical, horizontal] { InputFeed::mouseWheel(vertical, horizontal); });
            }
            return true;
        case 7:
            if (take(rest, 4, arguments)) {
                unsigned codePoint = 0;
                std::memcpy(&codePoint, arguments.data(), sizeof codePoint);
                events.push_back([codePoint] { InputFeed::textInput(codePoint); });
            }
            return true;
        default:
            if (take(rest, 1, arguments)) {
                std::string_view text;
                if (take(rest, std::min<std::size_t>(byteAt(arguments, 0), rest.size()), text)) {
                    // A longer text first, so that the shorter one leaves its bytes behind.
                    events.push_back([text = std::string(text)] {
                        Input::setClipboard(std::string(64, 'q').c_str());
                        Input::setClipboard(text.c_str());
                    });
                }
            }
            return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Gui gui;
    gui.reset();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int frame = 0; frame < kMaxFrames && !rest.empty(); ++frame) {
        std::vector<std::function<void()>> events;
        while (deliver(rest, events)) {
        }
        gui.frame(std::move(events));
    }
    // One quiet frame, so that what the last one started is finished.
    gui.frame({});
    return 0;
}
