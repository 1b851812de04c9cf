/*
 * Checks the window and match-result helpers as plain functions, then the state, star backdrop,
 * key bindings, editor and cursor of a program running inside the test process. Each fixture case
 * starts the program itself, because two of them test a start that must fail. Input is injected
 * first and its effect read after a stepped frame. The last case launches the staged executable as
 * a separate process instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/console.h"
#include "engine/controls_app.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/engine_window_viewport.h"
#include "engine/game.h"
#include "engine/gui.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/materials.h"
#include "engine/physics.h"
#include "engine/testing.h"
#include "engine/window_manager.h"
#include "view_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(ClientShellTest, WindowIsCentredWithIntegerHalves) {
    EXPECT_EQ(ClientShell::centredPosition({1920, 1080}, {1280, 720}), engine::ivec2(320, 180));
    // The leftover space is halved on each axis: (1366 - 1280) / 2 = 43 and (768 - 720) / 2 = 24.
    EXPECT_EQ(ClientShell::centredPosition({1366, 768}, {1280, 720}), engine::ivec2(43, 24));
}

TEST(ViewResultTest, WinnerAndOwnTeamGiveResultAndSound) {
    struct Case {
        int winner;
        int ownTeam;
        int result;
        std::string sound;
    };
    // Winner 0 is a draw whatever the own team is, an equal team wins, and any other winner loses.
    // The pair 1, 0 shows that an own team of 0 still loses to a real winner, and 7 that the
    // winner need not be 1 or 2.
    for (const Case& c : {Case{0, 0, 0, "draw.wav"}, Case{0, 1, 0, "draw.wav"}, Case{1, 1, 1, "win.wav"},
                          Case{2, 1, 2, "lose.wav"}, Case{7, 1, 2, "lose.wav"}, Case{1, 0, 2, "lose.wav"}}) {
        const View::Result result = View::resultFor(c.winner, c.ownTeam);
        EXPECT_EQ(result.result, c.result) << c.winner << " " << c.ownTeam;
        EXPECT_EQ(result.sound, c.sound) << c.winner << " " << c.ownTeam;
    }
}

TEST_F(ViewTest, StartUpStateOfTheProgram) {
    ASSERT_TRUE(startProgram());
    frames(1);

    EXPECT_EQ(engine::Physics::getGravity(), engine::vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(view().getSpectator()->isControlled());
    ASSERT_TRUE(view().getLobbyCamera());
    EXPECT_EQ(view().getLobbyCamera()->getName(), "cam");
    EXPECT_TRUE(engine::Game::getPlayer() == view().getLobbyCamera());
    EXPECT_EQ(engine::Engine::get()->getBackgroundUpdate(), engine::Engine::BACKGROUND_UPDATE_RENDER_NON_MINIMIZED);
    EXPECT_EQ(engine::Console::getLock(), 1);
    EXPECT_EQ(engine::Input::getMouseHandle(), engine::Input::MOUSE_HANDLE_USER);

    const engine::ImagePtr cursor = engine::Input::getMouseCursorCustom();
    ASSERT_TRUE(cursor);
    // An alpha of 0 makes the corner of the system cursor's image invisible; the visible pointer
    // is the sprite looked up below.
    EXPECT_EQ(cursor->get2D(0, 0), (engine::Image::Pixel{0, 0, 0, 0}));
    EXPECT_EQ(engine::Input::getMouseCursorHotSpot(), engine::ivec2(0, 0));

    const engine::EngineWindowViewportPtr window = engine::WindowManager::getMainWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isResizable());
    EXPECT_EQ(window->getClientSize(), engine::ivec2(1280, 720));

    // The drawn cursor is the engine GUI's overlapping sprite.
    const engine::GuiPtr& gui = engine::Gui::getCurrent();
    bool spriteFound = false;
    // The sprite is found by identity, so the test does not depend on its place among the GUI's
    // children.
    for (int i = 0; i < gui->getNumChildren(); ++i) {
        if (gui->getChild(i) == view().getCursorSprite()) {
            spriteFound = true;
            EXPECT_EQ(gui->getChildFlags(i), 64);
        }
    }
    // Without this check a sprite missing from the GUI would skip the flag comparison and pass
    // unnoticed.
    EXPECT_TRUE(spriteFound);
}

TEST_F(ViewTest, StarBackdropIsTwelveInterlacedRowsInFrontOfTheLobbyCamera) {
    ASSERT_TRUE(startProgram());
    const engine::NodeDummyPtr& stars = view().getStarsParent();
    // Children are stored column by column, so indices 0 to 11 are the twelve rows of column 0,
    // spaced 24 apart: -144 + 11 * 24 = 120.
    ASSERT_EQ(stars->getNumChildren(), 2048 * 12);
    EXPECT_EQ(stars->getWorldPosition(), engine::vec3(0.0f, -8064.0f, 0.0f));
    // Column 0: even rows half a step back, rows from -144 to 120.
    const double halfStep = std::acos(-1.0) / 2048.0;
    const engine::vec3 first = stars->getChild(0)->getPosition();
    EXPECT_NEAR(first.x, 8192.0 * std::cos(-halfStep), 1e-2);
    // Half a step is pi / 2048, half of the angle between two of the 2048 columns, which puts y
    // near -12.57 on the radius of 8192. The odd row that follows sits at angle 0, so its y is 0.
    EXPECT_NEAR(first.y, 8192.0 * std::sin(-halfStep), 1e-2);
    EXPECT_FLOAT_EQ(first.z, -144.0f);
    const engine::vec3 second = stars->getChild(1)->getPosition();
    EXPECT_FLOAT_EQ(second.x, 8192.0f);
    EXPECT_NEAR(second.y, 0.0f, 1e-3);
    EXPECT_FLOAT_EQ(second.z, -120.0f);
    EXPECT_FLOAT_EQ(stars->getChild(11)->getPosition().z, 120.0f);
    EXPECT_EQ(stars->getChild(5)->getScale(), engine::vec3(3.0f));
}

TEST_F(ViewTest, WithoutResourceTablesTheProgramStopsWithTheReason) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "brackwater_view_no_res";
    std::filesystem::create_directories(empty);
    // Replaces the run folder that SetUp entered, so the relative res/ path finds nothing.
    std::filesystem::current_path(empty);
    ::testing::internal::CaptureStdout();
    const bool started = startProgram();
    // Capture ends before the expectations, so their failure messages reach the real output.
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(started);
    EXPECT_THAT(output, HasSubstr("The game cannot start: "));
    // Asked of the world logic directly, since the fixture's view() would dereference the null
    // pointer. The shell object itself outlives a failed start.
    EXPECT_EQ(shell->getWorldLogic().getView(), nullptr);
    // The empty folder is left before it is deleted, so the process does not stay in a removed
    // directory.
    std::filesystem::current_path(BRACKWATER_RUN_DIR);
    std::filesystem::remove_all(empty);
}

TEST_F(ViewTest, WithoutTheGuiBackEndTheProgramStopsWithTheReason) {
    // The GUI back end needs a running engine; here none was started.
    engine::DataFolder::setRoot(BRACKWATER_DATA_DIR);
    const Settings settings;
    // The logic is built without a shell, so the fixture's shell pointer stays null and TearDown
    // skips stopping it.
    AppWorldLogic logic(settings, [this] { return now; });
    ::testing::internal::CaptureStdout();
    const int started = logic.init();
    const std::string output = ::testing::internal::GetCapturedStdout();
    // Here 0 means that init failed, the reverse of a process exit status.
    EXPECT_EQ(started, 0);
    EXPECT_THAT(output, HasSubstr("The game cannot start: the GUI back end did not start"));
    EXPECT_EQ(logic.getView(), nullptr);
}

TEST_F(ViewTest, QDrivesBothItsStatesAndTheArrowsKeepTheEngineBindings) {
    ASSERT_TRUE(startProgram());
    engine::testing::pressKey(engine::Input::KEY_Q);
    frames(1);
    // One key press has to raise two states in the same frame; state 21, which is bound to E, must
    // stay at 0.
    EXPECT_EQ(engine::ControlsApp::getState(23), 1);
    EXPECT_EQ(engine::ControlsApp::getState(31), 1);
    EXPECT_EQ(engine::ControlsApp::getState(21), 0);
    engine::testing::releaseKey(engine::Input::KEY_Q);
    frames(2);
    EXPECT_EQ(engine::ControlsApp::getState(31), 0);
    EXPECT_TRUE(engine::ControlsApp::isStateKey(0, engine::Input::KEY_W));
    EXPECT_TRUE(engine::ControlsApp::isStateKey(21, engine::Input::KEY_E));
    EXPECT_TRUE(engine::ControlsApp::isStateKey(25, engine::Input::KEY_ENTER));
}

TEST_F(ViewTest, SwitchingTheEditorOnTwiceMovesTheMouseOnceButSetsTheCanvasBothTimes) {
    ASSERT_TRUE(startProgram());
    frames(1);
    const engine::ObjectMeshStaticPtr canvas = view().getMapEditor().canvas();
    ASSERT_TRUE(canvas);
    const engine::MaterialPtr invisible = engine::Materials::findMaterialByPath("invisible_new.mat");
    view().setEditorMode(true);
    const engine::EngineWindowViewportPtr window = engine::WindowManager::getMainWindow();
    // The mouse goes to the middle of the 1280 by 720 client area, (640, 360), offset by the
    // window's position because mouse positions are in screen coordinates.
    EXPECT_EQ(engine::Input::getMousePosition(), window->getClientPosition() + engine::ivec2(640, 360));
    EXPECT_TRUE(canvas->getMaterial(0) == invisible);  // the canvas starts hidden

    // Moving the mouse away and giving the canvas another material makes the second call's effects
    // visible: a repeated centring would overwrite (5, 7), while a skipped canvas update would
    // leave delete.mat in place.
    engine::Input::setMousePosition({5, 7});
    canvas->setMaterial(engine::Materials::findMaterialByPath("delete.mat"), "*");
    view().setEditorMode(true);
    EXPECT_EQ(engine::Input::getMousePosition(), engine::ivec2(5, 7));
    EXPECT_TRUE(canvas->getMaterial(0) == invisible);
}

TEST_F(ViewTest, AnEquipOfTheServerReachesTheLoadoutInItsFieldOrder) {
    ASSERT_TRUE(startProgram());
    frames(1);
    // Slot 1, colour 2, amount 3, range 0, type 4.
    view().serverEquipSkill(1, 2, 3, 0, 4);
    const std::string skills = view().getInterface().getSkillsText();
    // Skips the text up to the first slash, which is slot 0, then takes slot 1: four fields of two
    // digits and an underscore plus the closing slash make 13 characters. They come out as amount
    // 3, colour 2, type 4, range 0, an order that differs from the call's arguments.
    EXPECT_EQ(skills.substr(skills.find('/') + 1, 13), "03_02_04_00_/") << skills;
}

TEST_F(ViewTest, TheDrawnCursorFollowsTheMouseInTheWindow) {
    ASSERT_TRUE(startProgram());
    frames(1);
    const engine::ivec2 origin = engine::WindowManager::getMainWindow()->getClientPosition();
    // The injected position is in screen coordinates, while the sprite and the view report theirs
    // relative to the window, so the origin is added here and absent from the expected values.
    engine::testing::moveMouse(origin + engine::ivec2(300, 200));
    frames(1);
    EXPECT_EQ(view().getCursorSprite()->getPositionX(), 300);
    EXPECT_EQ(view().getCursorSprite()->getPositionY(), 200);
    EXPECT_EQ(view().getCursorPosition(), engine::vec2(300.0f, 200.0f));
}

TEST(StagedProgramTest, RunsHeadlessFramesAndFindsAllItsData) {
    const ProgramRun run = runStagedProgram("--headless --frames 60");
    EXPECT_EQ(run.status, 0) << run.output;
    // The output is searched as well, so a data file reported as unreadable or missing fails the
    // test even when the program exits with 0.
    EXPECT_THAT(run.output, Not(HasSubstr("cannot read"))) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("missing"))) << run.output;
}

}  // namespace
