#include <gtest/gtest.h>
#include <imgui.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/controls_app.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/headless/headless_backend.h"
#include "engine/input.h"
#include "engine/input_feed.h"
#include "engine/materials.h"
#include "engine/mesh_dynamic.h"
#include "engine/render.h"
#include "engine/render_recorder.h"
#include "engine/render_state.h"
#include "engine/texture.h"
#include "engine/window_manager.h"
#include "engine/world_logic.h"
#include "imgui_impl_unigine.h"

namespace {

using engine::Input;
using engine::InputFeed;
using engine::RenderRecorder;
using engine::RenderState;

constexpr float kDisplayWidth = 1920.0f;
constexpr float kDisplayHeight = 1080.0f;
const engine::ivec2 kClientOrigin(200, 100);

constexpr ImGuiWindowFlags kPlainWindow = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                          ImGuiWindowFlags_NoSavedSettings |
                                          ImGuiWindowFlags_NoFocusOnAppearing;

// The GUI of one frame, drawn at the world-logic step as the interface does.
class GuiLogic : public engine::WorldLogic {
  public:
    int update() override {
        ImGui_ImplUnigine_NewFrame();
        gui();
        ImGui_ImplUnigine_Render();
        return 1;
    }
    std::function<void()> gui = [] {};
};

// The engine and the back end are process-wide, and baking the fonts takes a while: one start
// for all tests of a run.
class ImguiImplUnigineTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const char* argv[] = {"ui_tests", "--headless", "--data", BRACKWATER_DATA_DIR};
        ASSERT_TRUE(engine::Engine::init(4, argv));
        ASSERT_TRUE(ImGui_ImplUnigine_Init());
        ASSERT_TRUE(engine::Engine::get()->startLogic(&logic_));
    }
    static void TearDownTestSuite() {
        ImGui_ImplUnigine_Shutdown();
        engine::Engine::shutdown();
    }

    void SetUp() override {
        InputFeed::reset();
        Input::setMouseHandle(Input::MOUSE_HANDLE_USER);
        window()->reportGeometry(kClientOrigin, {1920, 1080}, {1920, 1080});
        window()->reportDpiScale(1.0f);
        // Frames without GUI input first, so nothing of the last test is hovered or active.
        frame([] {}, [] { InputFeed::mouseMoved(kClientOrigin + engine::ivec2(1900, 1060)); });
        frame([] {});
        engine::Render::getRecorder().clear();
    }

    static engine::EngineWindowViewportPtr window() { return engine::WindowManager::getMainWindow(); }

    // One engine frame: the input events given, the GUI drawn by `gui`, the end of the screen.
    static void frame(
        std::function<void()> gui, std::function<void()> input = [] {}) {
        auto& backend = static_cast<engine::headless::HeadlessBackend&>(engine::Engine::get()->getBackend());
        backend.queueInput(std::move(input));
        logic_.gui = std::move(gui);
        engine::Engine::get()->runFrame(1.0 / 60.0);
    }

    static const std::vector<RenderRecorder::Draw>& draws() {
        return engine::Render::getRecorder().getDraws();
    }

    static GuiLogic logic_;
};

GuiLogic ImguiImplUnigineTest::logic_;

// A window without decoration at a fixed place; a window without a size would stay hidden in its
// first frame while the GUI measures it.
void beginPlainWindow(const char* name, ImVec2 min, ImVec2 size) {
    ImGui::SetNextWindowPos(min);
    ImGui::SetNextWindowSize(size);
    ImGui::Begin(name, nullptr, kPlainWindow);
}

// A window that draws one filled rectangle clipped exactly to it, and optionally a picture in its
// top left corner.
void drawPanel(const char* name, ImVec2 min, ImVec2 max, ImTextureID picture = nullptr) {
    beginPlainWindow(name, min, ImVec2(max.x - min.x, max.y - min.y));
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->PushClipRect(min, max, false);
    list->AddRectFilled(min, max, IM_COL32(200, 40, 40, 255));
    if (picture != nullptr) {
        list->AddImage(picture, min, ImVec2(min.x + 16.0f, min.y + 16.0f));
    }
    list->PopClipRect();
    ImGui::End();
}

RenderState::Scissor scissorOf(ImVec2 min, ImVec2 max) {
    const float height = (max.y - min.y) / kDisplayHeight;
    return {true, min.x / kDisplayWidth, 1.0f - height - min.y / kDisplayHeight,
            (max.x - min.x) / kDisplayWidth, height};
}

// Where the triangles of a recorded draw land, read back from the mesh as a renderer reads it.
std::vector<ImVec2> reachedPositions(const RenderRecorder::Draw& draw) {
    const engine::MeshDynamic& mesh = *draw.call.mesh;
    const std::vector<unsigned int>& indices = mesh.getIndices();
    const std::vector<uint8_t>& vertices = mesh.getVertexData();
    std::vector<ImVec2> positions;
    for (int i = draw.call.firstIndex; i < draw.call.endIndex; ++i) {
        const size_t vertex = static_cast<size_t>(draw.call.baseVertex) + indices.at(static_cast<size_t>(i));
        ImDrawVert read;
        std::memcpy(&read, &vertices.at(vertex * sizeof(ImDrawVert)), sizeof read);
        positions.push_back(read.pos);
    }
    return positions;
}

bool inside(ImVec2 point, ImVec2 min, ImVec2 max) {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

TEST_F(ImguiImplUnigineTest, TwoWindowsDrawTheirCommandsWithTheirScissorsAndTextures) {
    auto picture = engine::Texture::create();
    const ImVec2 firstMin(100, 50), firstMax(300, 150);
    const ImVec2 secondMin(1000, 600), secondMax(1300, 800);
    frame([&] {
        drawPanel("first", firstMin, firstMax, picture.get());
        drawPanel("second", secondMin, secondMax);
    });

    ASSERT_EQ(draws().size(), 3u);
    const void* font = ImGui::GetIO().Fonts->TexID;
    const struct {
        RenderState::Scissor scissor;
        const void* texture;
        ImVec2 min;
        ImVec2 max;
    } expected[] = {
        {scissorOf(firstMin, firstMax), font, firstMin, firstMax},
        {scissorOf(firstMin, firstMax), picture.get(), firstMin, ImVec2(firstMin.x + 16, firstMin.y + 16)},
        {scissorOf(secondMin, secondMax), font, secondMin, secondMax},
    };
    for (size_t i = 0; i < draws().size(); ++i) {
        const RenderRecorder::Draw& draw = draws()[i];
        EXPECT_EQ(draw.state.scissor, expected[i].scissor) << i;
        EXPECT_EQ(draw.state.fragmentTextures[0].get(), expected[i].texture) << i;
        const std::vector<ImVec2> positions = reachedPositions(draw);
        EXPECT_FALSE(positions.empty()) << i;
        for (const ImVec2& position : positions) {
            EXPECT_TRUE(inside(position, expected[i].min, expected[i].max))
                << i << ": " << position.x << ", " << position.y;
        }
        EXPECT_EQ(draw.call.mode, engine::MeshDynamic::MODE_TRIANGLES);
        EXPECT_EQ(draw.call.instances, 1);
        EXPECT_EQ(draw.state.blendSource, RenderState::BLEND_SRC_ALPHA);
        EXPECT_EQ(draw.state.blendDestination, RenderState::BLEND_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(draw.state.polygonCull, RenderState::CULL_NONE);
        EXPECT_EQ(draw.state.depthFunc, RenderState::DEPTH_NONE);
        EXPECT_EQ(draw.state.viewport, (RenderState::Viewport{0, 0, 1920, 1080}));
        EXPECT_NE(draw.target, nullptr);
    }

    // Display pixels, y down, onto clip space; the "imgui" material's pass draws them.
    const RenderRecorder::Draw& first = draws()[0];
    EXPECT_EQ(first.projection(0, 0), 2.0f / kDisplayWidth);
    EXPECT_EQ(first.projection(0, 3), -1.0f);
    EXPECT_EQ(first.projection(1, 1), -2.0f / kDisplayHeight);
    EXPECT_EQ(first.projection(1, 3), 1.0f);
    ASSERT_TRUE(first.material);
    EXPECT_EQ(first.material->getParent(), engine::Materials::findManualMaterial("imgui"));
    EXPECT_EQ(first.pass, first.material->getRenderPass("imgui"));
    // The scene's render state comes back afterwards.
    EXPECT_EQ(RenderState::getPending().polygonCull, RenderState::CULL_BACK);
    EXPECT_FALSE(RenderState::getPending().fragmentTextures[0]);
}

// 20,000 squares of 4 vertices each: the GUI library's 16-bit indices make it start new
// commands with a vertex offset, and every square must still be drawn from its own vertices.
TEST_F(ImguiImplUnigineTest, ListsOfMoreThan65535VerticesDrawEveryVertex) {
    constexpr int kColumns = 200;
    constexpr int kRows = 100;
    frame([] {
        beginPlainWindow("many", ImVec2(0, 0), ImVec2(kDisplayWidth, kDisplayHeight));
        ImDrawList* list = ImGui::GetWindowDrawList();
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const ImVec2 min(column * 9.0f, row * 10.0f);
                list->AddRectFilled(min, ImVec2(min.x + 8, min.y + 8), IM_COL32_WHITE);
            }
        }
        ImGui::End();
    });

    ASSERT_GE(draws().size(), 2u);
    std::set<std::pair<int, int>> corners;
    for (const RenderRecorder::Draw& draw : draws()) {
        for (const ImVec2& position : reachedPositions(draw)) {
            corners.emplace(static_cast<int>(position.x), static_cast<int>(position.y));
        }
    }
    EXPECT_EQ(corners.size(), 4u * kColumns * kRows);
    EXPECT_EQ(corners.count({(kColumns - 1) * 9 + 8, (kRows - 1) * 10 + 8}), 1u);
}

TEST_F(ImguiImplUnigineTest, ClipRectanglesAreCutToTheDisplay) {
    const struct {
        ImVec4 clip;
        std::optional<RenderState::Scissor> scissor;
    } cases[] = {
        // The whole display turns the scissor test off.
        {{0, 0, 1920, 1080}, RenderState::Scissor{}},
        {{-8192, -8192, 8192, 8192}, RenderState::Scissor{}},
        {{-100, 540, 960, 2000}, RenderState::Scissor{true, 0.0f, 0.0f, 0.5f, 0.5f}},
        {{2000, 0, 2100, 100}, std::nullopt},
        {{300, 300, 300, 400}, std::nullopt},
    };
    for (const auto& c : cases) {
        engine::Render::getRecorder().clear();
        frame([&] {
            beginPlainWindow("clipped", ImVec2(0, 0), ImVec2(100, 100));
            ImDrawList* list = ImGui::GetWindowDrawList();
            list->PushClipRect(ImVec2(c.clip.x, c.clip.y), ImVec2(c.clip.z, c.clip.w), false);
            list->AddRectFilled(ImVec2(0, 0), ImVec2(1920, 1080), IM_COL32_WHITE);
            list->PopClipRect();
            ImGui::End();
        });
        const std::string label = std::to_string(c.clip.x) + "," + std::to_string(c.clip.z);
        if (!c.scissor) {
            EXPECT_TRUE(draws().empty()) << label;
            continue;
        }
        ASSERT_EQ(draws().size(), 1u) << label;
        EXPECT_EQ(draws()[0].state.scissor, *c.scissor) << label;
    }
}

TEST_F(ImguiImplUnigineTest, DrawDataIsDrawnOnceAndCallbacksRun) {
    int calls = 0;
    static int* callCounter = nullptr;
    callCounter = &calls;
    frame([] {
        beginPlainWindow("callbacks", ImVec2(0, 0), ImVec2(100, 100));
        ImDrawList* list = ImGui::GetWindowDrawList();
        list->AddCallback([](const ImDrawList*, const ImDrawCmd*) { ++*callCounter; }, nullptr);
        list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
        list->AddRectFilled(ImVec2(10, 10), ImVec2(20, 20), IM_COL32_WHITE);
        ImGui::End();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(draws().size(), 1u);

    // The end of a screen whose frame did not render its GUI draws nothing.
    engine::Render::getEventEndScreen().run();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(draws().size(), 1u);
}

TEST_F(ImguiImplUnigineTest, EngineKeysReachTheGuiThroughTheKeyMap) {
    const std::pair<ImGuiKey, int> keys[] = {
        {ImGuiKey_Tab, Input::KEY_TAB},
        {ImGuiKey_LeftArrow, Input::KEY_LEFT},
        {ImGuiKey_RightArrow, Input::KEY_RIGHT},
        {ImGuiKey_UpArrow, Input::KEY_UP},
        {ImGuiKey_DownArrow, Input::KEY_DOWN},
        {ImGuiKey_PageUp, Input::KEY_PGUP},
        {ImGuiKey_PageDown, Input::KEY_PGDOWN},
        {ImGuiKey_Home, Input::KEY_HOME},
        {ImGuiKey_End, Input::KEY_END},
        {ImGuiKey_Insert, Input::KEY_INSERT},
        {ImGuiKey_Delete, Input::KEY_DELETE},
        {ImGuiKey_Backspace, Input::KEY_BACKSPACE},
        {ImGuiKey_Space, Input::KEY_SPACE},
        {ImGuiKey_Enter, Input::KEY_ENTER},
        {ImGuiKey_Escape, Input::KEY_ESC},
        {ImGuiKey_KeyPadEnter, Input::KEY_ENTER},
        {ImGuiKey_A, Input::KEY_A},
        {ImGuiKey_C, Input::KEY_C},
        {ImGuiKey_V, Input::KEY_V},
        {ImGuiKey_X, Input::KEY_X},
        {ImGuiKey_Y, Input::KEY_Y},
        {ImGuiKey_Z, Input::KEY_Z},
    };
    for (const auto& [guiKey, engineKey] : keys) {
        bool down = false;
        frame([&] { down = ImGui::IsKeyDown(ImGui::GetKeyIndex(guiKey)); },
              [&] { InputFeed::keyDown(engineKey); });
        EXPECT_TRUE(down) << guiKey;
        frame([&] { down = ImGui::IsKeyDown(ImGui::GetKeyIndex(guiKey)); },
              [&] { InputFeed::keyUp(engineKey); });
        EXPECT_FALSE(down) << guiKey;
    }
    // The keypad's own Enter is not the GUI's keypad Enter.
    bool keypadEnter = true;
    frame([&] { keypadEnter = ImGui::IsKeyDown(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter)); },
          [] { InputFeed::keyDown(Input::KEY_NUMPAD_ENTER); });
    EXPECT_FALSE(keypadEnter);
}

TEST_F(ImguiImplUnigineTest, MouseButtonsFollowTheTable) {
    const std::pair<int, int> buttons[] = {
        {Input::MOUSE_BUTTON_LEFT, 0},    {Input::MOUSE_BUTTON_RIGHT, 1},  {Input::MOUSE_BUTTON_MIDDLE, 2},
        {Input::MOUSE_BUTTON_DCLICK, -1}, {Input::MOUSE_BUTTON_AUX_0, -1},
    };
    for (const auto& [engineButton, guiButton] : buttons) {
        std::vector<bool> down;
        frame([&] { down.assign(std::begin(ImGui::GetIO().MouseDown), std::end(ImGui::GetIO().MouseDown)); },
              [&] { InputFeed::mouseButtonDown(engineButton); });
        for (int i = 0; i < static_cast<int>(down.size()); ++i) {
            EXPECT_EQ(down[i], i == guiButton) << engineButton << " " << i;
        }
        frame([] {}, [&] { InputFeed::mouseButtonUp(engineButton); });
    }
}

// A button at a known place, so the mouse can be put on it.
bool drawButton() {
    beginPlainWindow("buttons", ImVec2(100, 100), ImVec2(200, 100));
    ImGui::SetCursorScreenPos(ImVec2(100, 100));
    const bool clicked = ImGui::Button("press", ImVec2(200, 100));
    ImGui::End();
    return clicked;
}

TEST_F(ImguiImplUnigineTest, MouseOverTheGuiIsCapturedAndClicks) {
    const engine::ivec2 onButton = kClientOrigin + engine::ivec2(150, 140);
    ImVec2 position;
    frame(
        [&] {
            drawButton();
            position = ImGui::GetIO().MousePos;
        },
        [&] { InputFeed::mouseMoved(onButton); });
    EXPECT_EQ(position.x, 150.0f);
    EXPECT_EQ(position.y, 140.0f);

    bool clicked = false;
    frame([&] { clicked |= drawButton(); }, [] { InputFeed::mouseButtonDown(Input::MOUSE_BUTTON_LEFT); });
    EXPECT_TRUE(ImGui::GetIO().WantCaptureMouse);
    frame([&] { clicked |= drawButton(); }, [] { InputFeed::mouseButtonUp(Input::MOUSE_BUTTON_LEFT); });
    EXPECT_TRUE(clicked);
    // The frame after the GUI took the mouse hands the engine the soft mode.
    frame([&] { drawButton(); });
    EXPECT_EQ(Input::getMouseHandle(), Input::MOUSE_HANDLE_SOFT);

    // The engine's own widgets do not see a click the GUI takes.
    frame([&] { drawButton(); }, [] { InputFeed::mouseButtonDown(Input::MOUSE_BUTTON_LEFT); });
    EXPECT_EQ(engine::Gui::getCurrent()->getMouseButtons(), 0);
    frame([&] { drawButton(); }, [] { InputFeed::mouseButtonUp(Input::MOUSE_BUTTON_LEFT); });

    frame([&] { drawButton(); }, [] { InputFeed::mouseMoved(kClientOrigin + engine::ivec2(1500, 900)); });
    frame([&] { drawButton(); });
    EXPECT_FALSE(ImGui::GetIO().WantCaptureMouse);
    EXPECT_EQ(Input::getMouseHandle(), Input::MOUSE_HANDLE_USER);
}

TEST_F(ImguiImplUnigineTest, WheelStepsAddUp) {
    ImVec2 wheel;
    frame([&] { wheel = ImVec2(ImGui::GetIO().MouseWheelH, ImGui::GetIO().MouseWheel); },
          [] {
              InputFeed::mouseWheel(2, -1);
              InputFeed::mouseWheel(1, 0);
          });
    EXPECT_EQ(wheel.x, -1.0f);
    EXPECT_EQ(wheel.y, 3.0f);
}

// An input field; `focus` gives it the keyboard.
void drawTextField(std::string& text, bool focus = false) {
    static char buffer[64];
    beginPlainWindow("field", ImVec2(400, 400), ImVec2(300, 100));
    if (focus) {
        ImGui::SetKeyboardFocusHere();
    }
    ImGui::InputText("##text", buffer, sizeof buffer);
    ImGui::End();
    text = buffer;
}

TEST_F(ImguiImplUnigineTest, TypingEditsAFieldThatHoldsTheKeyboardAwayFromTheControls) {
    std::string text;
    frame([&] { drawTextField(text, true); });
    frame([&] { drawTextField(text); });
    frame([&] { drawTextField(text); },
          [] {
              InputFeed::textInput('h');
              InputFeed::textInput(0x00E9);  // é
              InputFeed::textInput('y');
          });
    frame([&] { drawTextField(text); }, [] { InputFeed::keyDown(Input::KEY_BACKSPACE); });
    EXPECT_EQ(text, "h\xC3\xA9");
    EXPECT_TRUE(ImGui::GetIO().WantCaptureKeyboard);

    // The next frame's input sees the capture: controls off, mouse movement swallowed.
    frame([&] { drawTextField(text); },
          [] {
              InputFeed::keyUp(Input::KEY_BACKSPACE);
              InputFeed::mouseMoved(kClientOrigin + engine::ivec2(40, 30));
          });
    EXPECT_FALSE(engine::ControlsApp::isEnabled());
    EXPECT_EQ(engine::ControlsApp::getMouseDX(), 0.0f);
    EXPECT_EQ(engine::ControlsApp::getMouseDY(), 0.0f);

    // Select all and copy go to the engine's clipboard; a paste comes back from it.
    frame([&] { drawTextField(text); },
          [] {
              InputFeed::keyDown(Input::KEY_LEFT_CTRL);
              InputFeed::keyDown(Input::KEY_A);
          });
    frame([&] { drawTextField(text); }, [] { InputFeed::keyDown(Input::KEY_C); });
    EXPECT_STREQ(Input::getClipboard(), "h\xC3\xA9");
    Input::setClipboard("xyz");
    frame([&] { drawTextField(text); },
          [] {
              InputFeed::keyUp(Input::KEY_A);
              InputFeed::keyUp(Input::KEY_C);
              InputFeed::keyDown(Input::KEY_V);
          });
    frame([&] { drawTextField(text); },
          [] {
              InputFeed::keyUp(Input::KEY_V);
              InputFeed::keyUp(Input::KEY_LEFT_CTRL);
          });
    EXPECT_EQ(text, "xyz");
}

TEST_F(ImguiImplUnigineTest, PastedAndTypedTextReachesAFieldAsWholeCharactersOnly) {
    std::string text;
    const auto draw = [&] { drawTextField(text); };
    // Ctrl with `key`, pressed and released in frames of their own.
    const auto withCtrl = [&](int key) {
        frame(draw, [key] {
            InputFeed::keyDown(Input::KEY_LEFT_CTRL);
            InputFeed::keyDown(key);
        });
        frame(draw, [key] {
            InputFeed::keyUp(key);
            InputFeed::keyUp(Input::KEY_LEFT_CTRL);
        });
    };
    frame([&] { drawTextField(text, true); });
    // The focus takes hold in the frame after it was asked for; only then does the field edit.
    frame(draw);
    // Clear the field (an earlier test left text in it): select all, then delete.
    withCtrl(Input::KEY_A);
    frame(draw, [] { InputFeed::keyDown(Input::KEY_DELETE); });
    frame(draw, [] { InputFeed::keyUp(Input::KEY_DELETE); });
    ASSERT_EQ(text, "");

    // The engine's clipboard keeps the longer text behind the terminator of the shorter one.
    const struct {
        const char* clipboard;
        const char* pasted;
    } pastes[] = {
        {"\xF0", ""},
        {"ok\xF0", "ok"},
        {"\xC3\xA9\xE2\x82", "\xC3\xA9"},
        {"a\x80" "b\xED\xA0\x80" "c", "abc"},
    };
    std::string expected;
    for (const auto& paste : pastes) {
        Input::setClipboard(std::string(40, 'q').c_str());
        Input::setClipboard(paste.clipboard);
        withCtrl(Input::KEY_V);
        expected += paste.pasted;
        EXPECT_EQ(text, expected) << testing::PrintToString(std::string(paste.clipboard));
    }

    // Typed code points that are no characters are dropped.
    frame(draw, [] {
        for (const unsigned int codePoint : {0x79u, 0xD800u, 0x110000u, 0xFFFFFFFFu, 0x00E9u}) {
            InputFeed::textInput(codePoint);
        }
    });
    frame(draw);
    EXPECT_EQ(text, expected + "y\xC3\xA9");
}

TEST_F(ImguiImplUnigineTest, ClipboardHooksUseTheEngineClipboard) {
    ImGui::SetClipboardText("from the gui");
    EXPECT_STREQ(Input::getClipboard(), "from the gui");
    Input::setClipboard("from the engine");
    EXPECT_STREQ(ImGui::GetClipboardText(), "from the engine");
}

TEST_F(ImguiImplUnigineTest, AGrabbedMouseLeavesPointerModifiersAndControlsAlone) {
    frame([] {}, [] { InputFeed::mouseMoved(kClientOrigin + engine::ivec2(10, 20)); });
    Input::setMouseHandle(Input::MOUSE_HANDLE_GRAB);
    engine::ControlsApp::setEnabled(false);
    // The display still follows the window.
    window()->reportGeometry(kClientOrigin, {1280, 720}, {1280, 720});
    struct {
        ImVec2 mouse;
        float wheel = 0.0f;
        bool shift = false;
        ImVec2 display;
    } seen;
    frame(
        [&] {
            const ImGuiIO& io = ImGui::GetIO();
            seen = {io.MousePos, io.MouseWheel, io.KeyShift, io.DisplaySize};
        },
        [] {
            InputFeed::mouseMoved(kClientOrigin + engine::ivec2(500, 600));
            InputFeed::mouseWheel(3, 1);
            InputFeed::keyDown(Input::KEY_LEFT_SHIFT);
        });
    EXPECT_EQ(seen.mouse.x, 10.0f);
    EXPECT_EQ(seen.mouse.y, 20.0f);
    EXPECT_EQ(seen.wheel, 0.0f);
    EXPECT_FALSE(seen.shift);
    EXPECT_FALSE(engine::ControlsApp::isEnabled());
    EXPECT_EQ(Input::getMouseHandle(), Input::MOUSE_HANDLE_GRAB);
    EXPECT_EQ(seen.display.x, 1280.0f);
    EXPECT_EQ(seen.display.y, 720.0f);
}

// A sample of the style's sizes: single values, both halves of pairs, and the minimum window size.
std::vector<float> styleSizes(const ImGuiStyle& style) {
    return {style.WindowPadding.x, style.WindowPadding.y, style.FramePadding.x,  style.FramePadding.y,
            style.ItemSpacing.y,   style.WindowMinSize.x, style.ScrollbarSize,   style.GrabMinSize,
            style.IndentSpacing,   style.TabRounding,     style.MouseCursorScale};
}

TEST_F(ImguiImplUnigineTest, StyleSizesFollowTheDpiFactorFromTheUnscaledStyle) {
    const std::vector<float> unscaled = styleSizes(ImGui::GetStyle());
    std::vector<float> scaled;
    for (float size : unscaled) {
        scaled.push_back(size * 1.5f);
    }

    window()->reportDpiScale(1.5f);
    frame([] {});
    // Kept fractional: 3 pixels of frame padding become 4.5, not 4.
    EXPECT_EQ(styleSizes(ImGui::GetStyle()), scaled);
    // The interface picks fonts baked for the factor; text is not scaled a second time.
    EXPECT_EQ(ImGui::GetIO().FontGlobalScale, 1.0f);

    window()->reportDpiScale(1.0f);
    frame([] {});
    EXPECT_EQ(styleSizes(ImGui::GetStyle()), unscaled);
}

TEST_F(ImguiImplUnigineTest, WithoutAMainWindowTheEngineQuitsAndTheFrameDrawsNothing) {
    const engine::EngineWindowViewportPtr mainWindow = window();
    engine::WindowManager::setMainWindow({});
    // The interface's GUI calls still find a frame to draw into.
    frame([] { drawPanel("alone", ImVec2(10, 10), ImVec2(50, 50)); });
    EXPECT_TRUE(engine::Engine::get()->isQuitRequested());
    EXPECT_TRUE(draws().empty());

    engine::WindowManager::setMainWindow(mainWindow);
    ASSERT_TRUE(engine::Engine::get()->startLogic(&logic_));
}

// The interface picks fonts by index: regular at 1 to 72 pixels, then bold at 1 to 72.
TEST_F(ImguiImplUnigineTest, TheAtlasHoldsBothFacesAtEverySizeInIndexOrder) {
    const ImVector<ImFont*>& fonts = ImGui::GetIO().Fonts->Fonts;
    ASSERT_EQ(fonts.Size, 144);
    for (int i = 0; i < fonts.Size; ++i) {
        EXPECT_EQ(fonts[i]->FontSize, static_cast<float>(i % 72 + 1)) << i;
        const std::string face = fonts[i]->ConfigData->Name;
        EXPECT_NE(face.find(i < 72 ? "Inter-Regular" : "Inter-Bold"), std::string::npos) << i << " " << face;
    }
}

// Without its font files (missing, or a FIFO that would block the read) the GUI still starts, with
// the library's own font at the same sizes.
TEST(ImguiImplUnigineFontsTest, MissingFontFilesFallBackToTheBuiltInFont) {
    const std::string dataRoot = engine::DataFolder::getRoot();
    const std::string emptyData =
        std::filesystem::temp_directory_path() / ("no_fonts_" + std::to_string(getpid()));
    std::filesystem::create_directories(emptyData);
    ASSERT_EQ(mkfifo((emptyData + "/Inter-Bold.ttf").c_str(), 0600), 0);
    const char* argv[] = {"ui_tests", "--headless", "--data", emptyData.c_str()};
    ASSERT_TRUE(engine::Engine::init(4, argv));
    ASSERT_TRUE(ImGui_ImplUnigine_Init());
    const ImVector<ImFont*>& fonts = ImGui::GetIO().Fonts->Fonts;
    EXPECT_EQ(fonts.Size, 144);
    EXPECT_EQ(fonts[0]->FontSize, 1.0f);
    EXPECT_EQ(fonts[143]->FontSize, 72.0f);
    EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());

    ImGui_ImplUnigine_Shutdown();
    engine::Engine::shutdown();
    engine::DataFolder::setRoot(dataRoot);
    std::filesystem::remove_all(emptyData);
}

}  // namespace
