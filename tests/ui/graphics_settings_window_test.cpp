/*
 * Drives the settings window as a player would, with key taps and clicks on texts found in the
 * drawn frame. Each test opens the window on the match screen, changes a control, then presses
 * APPLY to try the change and lets it revert or presses CONFIRM to keep it. Results are checked in
 * three places: the drawn texts, the engine's preset and window state, and the settings file in
 * the run folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/input.h"
#include "engine/render.h"
#include "engine/testing.h"
#include "engine/window_manager.h"
#include "interface_fixture_support.h"

namespace {

// Compares just the ending, so callers pass a leading slash to match the whole file name.
bool presetIs(const char* name) {
    return engine::Render::getSettingsPath().ends_with(name);
}

// Binary mode keeps line endings as written. A missing file reads as an empty string.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class GraphicsSettingsWindowTest : public InterfaceTest {
  protected:
    // The match screen with the settings window opened by Esc.
    GuiFrame openSettings() {
        makeInterface();
        interface->setScreen(ImguiInterface::kMatchScreen);
        view.sceneBuilt = true;
        frame();
        tapKey(engine::Input::KEY_ESC);
        return frame();
    }
    GuiFrame clickText(const std::string& text) {
        // Draws a fresh frame so that the click lands where the text is now. A missing text
        // records a failure and returns that frame without clicking, since a fatal assertion needs
        // a function returning void.
        const GuiFrame shown = frame();
        const TextRun* run = shown.findText(text);
        EXPECT_NE(run, nullptr) << text;
        return run != nullptr ? click(run->rect.centre()) : shown;
    }
    // Picks "Enhanced" in the Graphics list by clicking the list open and the entry.
    void pickEnhanced() {
        const GuiFrame shown = frame();
        // Finds the list by its current value, so this works while the standard preset is
        // selected. A failed assertion here leaves the helper but not the calling test.
        const TextRun* current = shown.findText("Standard");
        ASSERT_NE(current, nullptr);
        click(current->rect.centre());
        clickText("Enhanced");
    }
};

TEST_F(GraphicsSettingsWindowTest, EscOpensTheWindowWithItsThreeControls) {
    const GuiFrame shown = openSettings();
    EXPECT_TRUE(interface->isSettingsOpen());
    ASSERT_NE(shown.findWindow("##match.settings"), nullptr);
    for (const char* text : {"Graphics", "Standard", "Resolution", "1920x1080", "Fullscreen"}) {
        EXPECT_NE(shown.findText(text), nullptr) << text;
    }
    EXPECT_EQ(shown.findText("APPLY"), nullptr);
    tapKey(engine::Input::KEY_ESC);
    EXPECT_FALSE(interface->isSettingsOpen());
    EXPECT_EQ(frame().findWindow("##match.settings"), nullptr);
}

TEST_F(GraphicsSettingsWindowTest, ATriedChangeRevertsAfterFifteenSecondsOfOpenWindow) {
    openSettings();
    pickEnhanced();
    GuiFrame shown = frame();
    ASSERT_NE(shown.findText("APPLY"), nullptr);
    // Picking an entry alone changes nothing in the engine; the preset switches at APPLY.
    EXPECT_TRUE(presetIs("/lowlowlow.render"));
    clickText("APPLY");
    EXPECT_TRUE(presetIs("/highhighhigh.render"));
    // A frame of zero length takes no time off the countdown, so the full 15 seconds are still
    // shown.
    shown = frame(0);
    EXPECT_NE(shown.findText("Settings will revert in 15 seconds"), nullptr);
    EXPECT_NE(shown.findText("CONFIRM"), nullptr);

    // Closed, the countdown waits.
    tapKey(engine::Input::KEY_ESC);
    // Twenty seconds pass here, more than the whole countdown, so a clock running behind the
    // closed window would already have reverted the preset.
    frames(20, 1000);
    tapKey(engine::Input::KEY_ESC);
    EXPECT_NE(frame(0).findText("Settings will revert in 14 seconds"), nullptr);
    EXPECT_TRUE(presetIs("/highhighhigh.render"));

    // Fifteen more seconds with the window open outlast the 14 still shown.
    frames(15, 1000);
    shown = frame();
    EXPECT_TRUE(presetIs("/lowlowlow.render"));
    EXPECT_EQ(shown.findText("CONFIRM"), nullptr);
    EXPECT_NE(shown.findText("Standard"), nullptr);
    EXPECT_EQ(fileText(runFolderFile("igs.cfg")),
              "height=1080\nwidth=1920\nfullscreen=true\nfidelity=../data/lowlowlow.render\n");
}

TEST_F(GraphicsSettingsWindowTest, ConfirmWritesTheTriedSettingsAndClosesTheWindow) {
    openSettings();
    // Fullscreen off, then a smaller window.
    const GuiFrame controls = frame();
    const TextRun* fullscreen = controls.findText("Fullscreen");
    ASSERT_NE(fullscreen, nullptr);
    // The checkbox square sits to the left of its label, so the click goes 12 pixels left of the
    // text. The pointer from findText points into the frame, which is why the frame is kept in a
    // variable.
    click({fullscreen->rect.min.x - 12.0f, fullscreen->rect.centre().y});
    const GuiFrame unchecked = frame();
    const TextRun* size = unchecked.findText("1920x1080");
    ASSERT_NE(size, nullptr);
    click(size->rect.centre());
    clickText("1280x720");
    clickText("APPLY");
    // The engine window already has the tried size and mode before CONFIRM, which is what writes
    // them to the file.
    EXPECT_FALSE(engine::WindowManager::getMainWindow()->isFullscreen());
    EXPECT_EQ(engine::WindowManager::getMainWindow()->getClientSize(), (engine::ivec2{1280, 720}));
    clickText("CONFIRM");
    EXPECT_FALSE(interface->isSettingsOpen());
    EXPECT_EQ(fileText(runFolderFile("igs.cfg")),
              "height=720\nwidth=1280\nfullscreen=false\nfidelity=../data/lowlowlow.render\n");
    EXPECT_FALSE(std::filesystem::exists(runFolderFile("igs.cfg.tmp")));
}

TEST_F(GraphicsSettingsWindowTest, ASettingsFileThatCannotBeWrittenIsReportedAtStartAndAtConfirm) {
    // The directory must be in place before openSettings creates the interface, or the warning at
    // start would not appear.
    std::filesystem::create_directory(runFolderFile("igs.cfg"));
    testing::internal::CaptureStdout();
    openSettings();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("WARNING"), std::string::npos);
    pickEnhanced();
    clickText("APPLY");
    // Reading the captured output ended the first capture, so CONFIRM needs its own.
    testing::internal::CaptureStdout();
    const GuiFrame shown = clickText("CONFIRM");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("WARNING"), std::string::npos);
    // Still in force, still open, and the player is told.
    EXPECT_TRUE(interface->isSettingsOpen());
    EXPECT_TRUE(presetIs("/highhighhigh.render"));
    EXPECT_NE(frame().findText("Settings could not be saved"), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(runFolderFile("igs.cfg")));
    EXPECT_FALSE(std::filesystem::exists(runFolderFile("igs.cfg.tmp")));
    // Twenty seconds exceed the 15 second countdown, so a revert still pending would show.
    frames(20, 1000);
    EXPECT_TRUE(presetIs("/highhighhigh.render")) << "a confirmed change does not revert";
    // The first tap closes the window and the second opens it again, which clears the message.
    tapKey(engine::Input::KEY_ESC);
    tapKey(engine::Input::KEY_ESC);
    EXPECT_EQ(frame().findText("Settings could not be saved"), nullptr);
}

}  // namespace
