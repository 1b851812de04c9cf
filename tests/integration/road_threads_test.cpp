// The road of a match, headless: sign-in, lobby, queue, match and back, against both stand-in peers.
#include <gtest/gtest.h>

#include <string>

#include "road_fixture.h"

namespace {

TEST_F(RoadTest, FromSignInThroughAMatchBackToTheLobbyAndAgain) {
    startServer(roadMatch());
    ASSERT_TRUE(startClient());
    driveRoad([](const std::string&) {});
    expectNoSecretPrinted();
    expectNoDataMissing();
}

}  // namespace
