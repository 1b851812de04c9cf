// The road of a match in an SDL window, its input as SDL events, judged also by three pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/testing.h"
#include "road_fixture.h"
#include "screen_picture.h"

namespace {

struct Expectation {
    const char* picture;
    const char* what;
    ScreenPicture::Region region;
    ScreenPicture::Rgb colour;
    int distance;
    double leastShare;
};

TEST_F(RoadTest, TheWindowRunShowsTheLobbyTheMatchAndTheResult) {
    // Window frames may be slow (a loaded display, a sanitizer build): the match keeps to them.
    startServer(roadMatch(), true);
    ASSERT_TRUE(startClient(true));
    std::map<std::string, std::optional<ScreenPicture>> pictures;
    driveRoad([&](const std::string& name) {
        const std::filesystem::path file = testFolder() / ("road_" + name + ".png");
        std::filesystem::remove(file);
        ASSERT_TRUE(engine::testing::saveNextFrame(file.string()));
        frame();
        pictures[name] = ScreenPicture::load(file.string());
    });
    ASSERT_FALSE(HasFatalFailure());
    expectNoSecretPrinted();
    expectNoDataMissing();

    // Regions in pixels of the 1280 x 720 lobby window and the 1920 x 1080 match window.
    const Expectation expectations[] = {
        {"lobby", "PLAY's face, top left", {20, 15, 130, 45}, {77, 79, 86}, 30, 0.6},
        {"lobby", "friends panel, unlike the stars", {1000, 150, 230, 500}, {64, 65, 68}, 25, 0.8},
        {"lobby", "lobby character's coat, middle", {600, 120, 90, 120}, {140, 75, 30}, 45, 0.5},
        // The camera follows alice as she walks, so towers pass through any small region: the floor
        // is judged over the middle of the frame.
        {"match", "floor, middle of the frame", {300, 450, 1300, 400}, {70, 150, 50}, 70, 0.3},
        {"match", "chat box, bottom left", {20, 860, 560, 200}, {90, 110, 80}, 70, 0.5},
        {"match", "minimap's light-blue frame, bottom right", {1650, 830, 2, 220}, {115, 155, 213}, 30, 0.8},
        {"match", "minimap's cells inside its frame", {1670, 830, 220, 210}, {92, 163, 130}, 40, 0.5},
        {"result", "win picture, centre", {760, 380, 400, 180}, {60, 140, 80}, 60, 0.6},
        {"result", "its button, below", {900, 605, 120, 35}, {150, 160, 160}, 60, 0.5},
    };
    for (const Expectation& expected : expectations) {
        const std::optional<ScreenPicture>& picture = pictures[expected.picture];
        ASSERT_TRUE(picture) << expected.picture;
        const ScreenPicture::Region& r = expected.region;
        const ScreenPicture::Rgb centre = picture->at(r.left + r.width / 2, r.top + r.height / 2);
        EXPECT_GE(picture->shareNear(r, expected.colour, expected.distance), expected.leastShare)
            << expected.picture << ": " << expected.what << ", its centre " << centre.r << "," << centre.g << ","
            << centre.b;
    }
    // None of the loading screen's white is left in the match.
    const std::optional<ScreenPicture>& match = pictures["match"];
    EXPECT_LT(match->shareNear({0, 0, match->width(), match->height()}, {255, 255, 255}, 8), 0.05);
}

}  // namespace
