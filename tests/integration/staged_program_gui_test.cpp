// The staged program in a window: the sign-in screen as its last frame's picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "screen_picture.h"
#include "staged_program.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(StagedClientGuiTest, WindowFramesEndWithTheSignInScreenWritten) {
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "brackwater_road_signin.png";
    std::filesystem::remove(shot);
    const StagedProgramRun run =
        runStagedClient({"--frames", "60", "--screenshot", shot.string()}, {}, std::chrono::seconds(60));
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("cannot read")));
    EXPECT_THAT(run.output, Not(HasSubstr("missing")));
    ASSERT_TRUE(std::filesystem::exists(shot));
    // The picture is written with the last frame; the process must be gone within seconds of it.
    const auto written = std::filesystem::last_write_time(shot);
    const auto gone = std::chrono::file_clock::now() - (std::chrono::steady_clock::now() - run.ended);
    EXPECT_LT(gone - written, std::chrono::seconds(3));

    const std::optional<ScreenPicture> picture = ScreenPicture::load(shot.string());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 1280);
    ASSERT_EQ(picture->height(), 720);
    // The sign-in screen: the logo's gold ring, the light user-name field, the dark backdrop.
    struct Area {
        ScreenPicture::Region region;
        ScreenPicture::Rgb colour;
    };
    for (const Area& area : {Area{{455, 200, 40, 80}, {232, 186, 72}}, Area{{530, 495, 220, 16}, {207, 207, 207}},
                             Area{{150, 280, 100, 40}, {13, 15, 23}}}) {
        EXPECT_GT(picture->shareNear(area.region, area.colour, 30), 0.7)
            << area.region.left << "," << area.region.top;
    }
    std::filesystem::remove(shot);
}

}  // namespace
