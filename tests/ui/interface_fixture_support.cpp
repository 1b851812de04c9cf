/*
 * Runs GUI tests inside real engine frames. The suite starts the engine, the GUI back end and one
 * shared logic object; each test then points that object at its own interface or at a drawing
 * function. Stepping a frame makes the engine call the logic's update, and the finished frame is
 * read back for the test to inspect. Input helpers change the mouse or keyboard state and step
 * frames so that the GUI sees each change.
 */
#include "interface_fixture_support.h"

#include <unistd.h>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/input_feed.h"
#include "engine/testing.h"
#include "engine/window_manager.h"
#include "imgui_impl_unigine.h"
#include "platform/desktop.h"

// Static because the engine is given its address once per suite, while fixture objects come and go
// with each test.
InterfaceLogic InterfaceTest::logic_;

int InterfaceLogic::update() {
    // A drawing function takes precedence, and the interface is not updated in that frame. With
    // neither set, the frame draws nothing.
    if (gui) {
        ImGui_ImplUnigine_NewFrame();
        gui();
        ImGui_ImplUnigine_Render();
    } else if (interface != nullptr) {
        interface->update(elapsedMs);
    }
    return 1;
}

void InterfaceTest::SetUpTestSuite() {
    ASSERT_TRUE(engine::testing::startHeadless(BRACKWATER_DATA_DIR));
    ASSERT_TRUE(ImGui_ImplUnigine_Init());
    ASSERT_TRUE(engine::Engine::get()->startLogic(&logic_));
}

void InterfaceTest::TearDownTestSuite() {
    ImGui_ImplUnigine_Shutdown();
    engine::testing::stop();
}

void InterfaceTest::SetUp() {
    Desktop::setFixedMetrics(DesktopMetrics{});
    engine::InputFeed::reset();
    previousFolder_ = std::filesystem::current_path();
    runFolder = std::filesystem::temp_directory_path() /
                ("interface_test_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name holds the process id and the test name, so parallel runs stay apart; leftovers
    // under the same name are removed first.
    std::filesystem::remove_all(runFolder);
    std::filesystem::create_directories(runFolder);
    std::filesystem::current_path(runFolder);
    // Park the mouse in a corner no window uses, so nothing of an earlier test stays hovered.
    logic_.interface = nullptr;
    logic_.gui = nullptr;
    engine::testing::moveMouse(engine::WindowManager::getMainWindow()->getClientPosition() +
                               engine::ivec2(1279, 719));
    engine::testing::stepFrames(2);
}

void InterfaceTest::TearDown() {
    // The shared logic outlives this test, so its pointer is cleared before the interface is
    // destroyed.
    logic_.interface = nullptr;
    interface.reset();
    // Leave the folder before deleting it, or the next SetUp would ask for a working directory
    // that no longer exists.
    std::filesystem::current_path(previousFolder_);
    std::filesystem::remove_all(runFolder);
}

ImguiInterface& InterfaceTest::makeInterface() {
    interface = std::make_unique<ImguiInterface>(view);
    // A second call destroys the earlier interface, so the logic must be pointed at the new one
    // before the next frame.
    logic_.interface = interface.get();
    return *interface;
}

GuiFrame InterfaceTest::frame(int elapsedMs) {
    logic_.elapsedMs = elapsedMs;
    // The logic gets milliseconds and the engine seconds: 16 becomes 0.016.
    engine::testing::stepFrame(elapsedMs / 1000.0);
    return readGuiFrame();
}

GuiFrame InterfaceTest::guiFrame(const std::function<void()>& gui, int elapsedMs) {
    logic_.gui = gui;
    const GuiFrame shown = frame(elapsedMs);
    logic_.gui = nullptr;
    return shown;
}

void InterfaceTest::frames(int count, int elapsedMs) {
    for (int i = 0; i < count; ++i) {
        frame(elapsedMs);
    }
}

void InterfaceTest::moveMouseTo(ImVec2 displayPoint) {
    const engine::ivec2 client = engine::WindowManager::getMainWindow()->getClientPosition();
    engine::testing::moveMouse(
        client + engine::ivec2(static_cast<int>(displayPoint.x), static_cast<int>(displayPoint.y)));
}

// Takes three frames of 16 ms, for hover, press and release, so timers in the interface advance by
// 48 ms.
GuiFrame InterfaceTest::click(ImVec2 displayPoint) {
    moveMouseTo(displayPoint);
    frame();
    engine::testing::pressMouseButton(engine::Input::MOUSE_BUTTON_LEFT);
    frame();
    engine::testing::releaseMouseButton(engine::Input::MOUSE_BUTTON_LEFT);
    return frame();
}

void InterfaceTest::tapKey(int engineKey) {
    engine::testing::pressKey(engineKey);
    frame();
    engine::testing::releaseKey(engineKey);
    frame();
}

std::string InterfaceTest::runFolderFile(const std::string& name) const {
    return (runFolder / name).string();
}
