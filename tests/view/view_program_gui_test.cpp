/*
 * Runs the staged program in a real window for 30 frames, has it save a screenshot, and judges the
 * picture by its pixels. It compares brightness with a sampled background instead of matching a
 * reference image.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "engine/data_folder.h"
#include "engine/image.h"
#include "view_fixture.h"

namespace {

TEST(StagedProgramGuiTest, TheWindowShowsTheStarsWhereTheLobbyCameraLooks) {
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "brackwater_view_shot.png";
    // A picture left by an earlier run could otherwise pass for this one's.
    std::filesystem::remove(shot);
    const ProgramRun run = runStagedProgram("--frames 30 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    // The engine reads pictures from its data folder only.
    engine::DataFolder::setRoot(shot.parent_path().string());
    const engine::ImagePtr image = engine::Image::create(shot.filename().string().c_str());
    // Reset before the assertions, because a failed ASSERT returns at once and would leave the
    // root on the temporary folder.
    engine::DataFolder::setRoot({});
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), 1280);
    ASSERT_EQ(image->getHeight(), 720);
    const engine::Image::Pixel background = image->get2D(640, 40);
    std::set<std::tuple<int, int, int>> colours;
    int starPixels = 0;
    // The star rows fill the window below its top edge, where the cursor sprite sits.
    for (int y = 60; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const engine::Image::Pixel pixel = image->get2D(x, y);
            colours.insert({pixel.r, pixel.g, pixel.b});
            // Both channels must be more than 40 brighter: over a background of 10, a pixel counts
            // from 51 up.
            if (pixel.r > background.r + 40 && pixel.g > background.g + 40) {
                ++starPixels;
            }
        }
    }
    EXPECT_GT(colours.size(), 1u);
    EXPECT_GT(starPixels, 50);
    std::filesystem::remove(shot);
}

}  // namespace
