/*
 * Checks the order of work within a frame, when the main loop ends, and how the headless window
 * and the command line options behave. RecordingLogic writes a word for each hook and event into a
 * log owned by the test, which is then compared or searched. The engine must be started before a
 * RecordingLogic is built, because its constructor connects to the engine's events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/displays.h"
#include "engine/engine.h"
#include "engine/engine_options.h"
#include "engine/input.h"
#include "engine/node_dummy.h"
#include "engine/render.h"
#include "engine/window_manager.h"
#include "engine/world_logic.h"
#include "scene_test_support.h"

namespace {

using engine::Engine;

// Writes down every hook and event in the order the engine raises them.
class RecordingLogic : public engine::WorldLogic {
  public:
    // The handlers capture this object and write to the caller's log, so the log has to be
    // declared before the logic and outlive it.
    explicit RecordingLogic(std::vector<std::string>& log) : log_(log) {
        Engine::get()->getEventBeginWindowUpdate().connect(connections_,
                                                           [this] { log_.push_back("window"); });
        engine::Render::getEventEndScreen().connect(connections_, [this] { log_.push_back("end screen"); });
        engine::Input::getEventKeyDown().connect(connections_,
                                                 [this](engine::Input::KEY) { log_.push_back("key"); });
    }
    int init() override { return note("init"); }
    int shutdown() override { return note("shutdown"); }
    int updateAsyncThread(int, int) override { return note("async"); }
    int updateSyncThread(int, int) override { return note("sync"); }
    int update() override {
        // std::to_string prints six decimals, so a step of 0.25 is logged as "update 0.250000" and
        // the log checks the frame time along with the order.
        log_.push_back("update " + std::to_string(Engine::get()->getIFps()));
        // With the default of 0 the logic never quits by itself and updates_ stays untouched. With
        // 2, the first update counts to 1 and the second reaches 2 and asks the engine to quit.
        if (quitAfterUpdates_ > 0 && ++updates_ == quitAfterUpdates_) {
            Engine::get()->quit();
        }
        return 1;
    }
    int postUpdate() override { return note("post"); }
    int updatePhysics() override { return note("physics"); }
    int swap() override { return note("swap"); }

    int quitAfterUpdates_ = 0;
    int updates_ = 0;

  private:
    int note(const char* what) {
        log_.push_back(what);
        return 1;
    }
    std::vector<std::string>& log_;
};

using FrameOrderTest = SceneTest;

TEST_F(FrameOrderTest, AFrameRunsInputWindowLogicSceneEndOfScreenThenDeletions) {
    ASSERT_TRUE(engine::testing::startHeadless(fixtureData()));
    std::vector<std::string> log;
    RecordingLogic logic(log);
    ASSERT_TRUE(Engine::get()->startLogic(&logic));
    engine::NodePtr doomed = engine::NodeDummy::create();
    doomed->deleteLater();
    engine::testing::pressKey(engine::Input::KEY_SPACE);
    engine::testing::stepFrame(0.25);
    // Deletion leaves no line in the log, so this shows just that the node asked to go before the
    // frame is gone once the frame is over.
    EXPECT_TRUE(doomed.isDeleted());
    // Stopping runs the shutdown hook, which is the last expected entry, so it has to come before
    // the comparison.
    Engine::get()->stopLogic();

    const std::vector<std::string> expected = {
        "init", "key",     "window", "async",      "sync",    "update 0.250000",
        "post", "physics", "swap",   "end screen", "shutdown"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(engine::testing::backend().getNumRenderedFrames(), 1);
    EXPECT_EQ(Engine::get()->getFrame(), 1);
}

TEST_F(FrameOrderTest, FrameTimeIsNeverZero) {
    ASSERT_TRUE(engine::testing::startHeadless());
    // Zero and negative steps must still give a positive frame time, as code that divides by it
    // would otherwise get infinity or run backwards.
    engine::testing::stepFrame(0.0);
    EXPECT_GT(Engine::get()->getIFps(), 0.0f);
    engine::testing::stepFrame(0.0);
    EXPECT_GT(Engine::get()->getIFps(), 0.0f);
    EXPECT_GT(Engine::get()->getFps(), 0.0f);
    engine::testing::stepFrame(-3.0);
    EXPECT_GT(Engine::get()->getIFps(), 0.0f);
}

TEST_F(FrameOrderTest, MainLoopEndsOnQuitOnFrameLimitAndOnWindowClose) {
    std::vector<std::string> log;
    // The first argument is the data folder, left empty here, and the second holds the command
    // line options. Each of the three runs starts the engine anew, so the frame count begins at 0
    // every time.
    ASSERT_TRUE(engine::testing::startHeadless({}, {"--frames", "3"}));
    RecordingLogic limited(log);
    Engine::get()->main(&limited);
    EXPECT_EQ(Engine::get()->getFrame(), 3);
    EXPECT_EQ(log.back(), "shutdown");

    ASSERT_TRUE(engine::testing::startHeadless());
    RecordingLogic quitting(log);
    // The quit comes during the second update, and that frame is still completed and counted,
    // hence 2.
    quitting.quitAfterUpdates_ = 2;
    Engine::get()->main(&quitting);
    EXPECT_EQ(Engine::get()->getFrame(), 2);

    ASSERT_TRUE(engine::testing::startHeadless());
    RecordingLogic closed(log);
    // The close request is already waiting when the loop starts, so it ends before the first
    // frame.
    engine::testing::backend().requestClose();
    Engine::get()->main(&closed);
    EXPECT_EQ(Engine::get()->getFrame(), 0);
}

TEST_F(FrameOrderTest, MinimisedFramesRunTheLogicButDrawNothing) {
    ASSERT_TRUE(engine::testing::startHeadless());
    std::vector<std::string> log;
    RecordingLogic logic(log);
    ASSERT_TRUE(Engine::get()->startLogic(&logic));
    Engine::get()->setBackgroundUpdate(Engine::BACKGROUND_UPDATE_RENDER_NON_MINIMIZED);
    engine::testing::backend().setMinimized(true);
    engine::testing::stepFrame();
    EXPECT_EQ(engine::testing::backend().getNumRenderedFrames(), 0);
    // "swap" in the log proves that the logic hooks ran. The missing "end screen" and the zero
    // frame count prove that drawing was skipped; without the first check, a frame that did
    // nothing would pass too.
    EXPECT_NE(std::find(log.begin(), log.end(), "swap"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "end screen"), log.end());
    Engine::get()->stopLogic();
}

TEST_F(FrameOrderTest, HeadlessStartGivesAVirtualDisplayAndAWindowThatKeepsItsSettings) {
    ASSERT_TRUE(engine::testing::startHeadless());
    auto window = engine::WindowManager::getMainWindow();
    ASSERT_TRUE(window);
    EXPECT_GT(window->getClientRenderSize().x, 0);
    window->setResizable(false);
    window->setClientSize(engine::ivec2(1280, 720));
    window->setClientPosition(engine::ivec2(320, 180));
    EXPECT_FALSE(window->isResizable());
    EXPECT_EQ(window->getClientRenderSize(), engine::ivec2(1280, 720));
    EXPECT_EQ(window->getClientPosition(), engine::ivec2(320, 180));

    // Fullscreen draws at the display's size; the size set meanwhile is the one it leaves with.
    window->enableFullscreen(-1, -1);
    EXPECT_TRUE(window->isFullscreen());
    // The window was 1280 by 720; in fullscreen it reports the 1920 by 1080 of the virtual
    // display, which the resolution check further down confirms.
    EXPECT_EQ(window->getClientRenderSize(), engine::ivec2(1920, 1080));
    window->setClientSize(engine::ivec2(1600, 900));
    EXPECT_EQ(window->getClientRenderSize(), engine::ivec2(1920, 1080));
    window->disableFullscreen();
    EXPECT_EQ(window->getClientRenderSize(), engine::ivec2(1600, 900));
    // Each side is raised to at least 1 on its own: 0 and -5 both become 1, so the window never
    // has an empty or negative area.
    window->setClientSize(engine::ivec2(0, -5));
    EXPECT_EQ(window->getClientSize(), engine::ivec2(1, 1));
    EXPECT_EQ(engine::Displays::getResolution(0), engine::ivec2(1920, 1080));

    engine::Console::setLock(1);
    engine::testing::stop();
    // After stopping, both getters return nothing, so code that may run this late has to test them
    // before use.
    EXPECT_FALSE(engine::WindowManager::getMainWindow());
    EXPECT_FALSE(Engine::get());
}

TEST(EngineOptionsTest, ReadsItsOwnOptionsAndReportsBadValues) {
    // Nine entries, the first being the program's name. "--other" is unknown to the parser and is
    // passed over without an error.
    const char* good[] = {"brackwater", "--headless", "--frames", "12",     "--screenshot",
                          "a.png",      "--data",     "/tmp/d",   "--other"};
    const auto options = engine::EngineOptions::parse(9, good);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frameLimit, 12);
    EXPECT_EQ(options.screenshot, "a.png");
    EXPECT_EQ(options.dataFolder, "/tmp/d");
    EXPECT_TRUE(options.errors.empty());

    // Zero, a negative number, trailing letters and a number too large for a 32-bit int are each
    // refused: the limit stays 0 and one error is reported.
    for (const char* frames : {"0", "-4", "12x", "99999999999"}) {
        const char* bad[] = {"brackwater", "--frames", frames};
        const auto parsed = engine::EngineOptions::parse(3, bad);
        EXPECT_EQ(parsed.frameLimit, 0) << frames;
        EXPECT_EQ(parsed.errors.size(), 1u) << frames;
    }
    // The option is the last entry and has no value after it, which must be reported rather than
    // read past the end of the array.
    const char* dangling[] = {"brackwater", "--data"};
    EXPECT_EQ(engine::EngineOptions::parse(2, dangling).errors.size(), 1u);
}

}  // namespace
