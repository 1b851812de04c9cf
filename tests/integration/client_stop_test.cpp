// What the client leaves behind once it has stopped: a program that starts it again (or a bench
// that plays one match after another) must not keep each run's textures and materials.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/material.h"
#include "engine/testing.h"
#include "engine/texture.h"
#include "road_fixture.h"

namespace {

using ClientStopTest = RoadTest;

TEST_F(ClientStopTest, StoppingLetsGoOfEverythingTheLastFrameDrewWith) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(frameUntil("sign-in form", [&] { return shows("SIGN IN"); }));

    std::vector<std::weak_ptr<engine::Texture>> textures;
    std::vector<std::weak_ptr<engine::Material>> materials;
    for (const engine::RenderRecorder::Draw& draw : engine::testing::recordedDraws()) {
        for (const engine::TexturePtr& texture : draw.state.fragmentTextures) {
            if (texture) {
                textures.push_back(texture.shared());
            }
        }
        if (draw.material) {
            materials.push_back(draw.material.shared());
        }
    }
    // The form's text comes from the font atlas: at least that texture and the GUI's material.
    ASSERT_FALSE(textures.empty());
    ASSERT_FALSE(materials.empty());

    stopClient();
    for (const auto& texture : textures) {
        EXPECT_TRUE(texture.expired()) << "a texture of the stopped client is still held";
    }
    for (const auto& material : materials) {
        EXPECT_TRUE(material.expired()) << "a material of the stopped client is still held";
    }
}

}  // namespace
