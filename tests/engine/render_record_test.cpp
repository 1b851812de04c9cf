/*
 * Runs render calls with no device set and checks what the recorder and the pending state hold
 * afterwards. State setters change the pending values, flushStates() commits them, and a draw is
 * recorded together with the state, projection and target in force at that moment. Render and
 * RenderState are static and outlive a test, so the fixture resets them first, and tests that
 * install handlers, a reader or a data root remove them at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "engine/render.h"
#include "engine/render_recorder.h"
#include "engine/render_state.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace {

using engine::Render;
using engine::RenderDraw;
using engine::Renderer;
using engine::RenderState;

class RenderRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Render::setDevice(nullptr);
        RenderState::clearStates(true);
        Render::getRecorder().clear();
    }
};

// The steps a GUI pass takes at the end of the screen, as the recorder sees them.
TEST_F(RenderRecordTest, DrawsKeepTheStateTheyWereFlushedWith) {
    auto target = Render::getTemporaryRenderTarget();
    target->bindColorTexture(0, Renderer::getTextureColor());
    // A marker for the saved state: the pass below switches culling off, so finding CULL_BACK at
    // the end proves the restore.
    RenderState::setPolygonCull(RenderState::CULL_BACK);
    RenderState::saveState();
    RenderState::clearStates(true);
    RenderState::setBlendFunc(RenderState::BLEND_SRC_ALPHA, RenderState::BLEND_ONE_MINUS_SRC_ALPHA,
                              RenderState::BLEND_OP_ADD);
    RenderState::setPolygonCull(RenderState::CULL_NONE);
    RenderState::setDepthFunc(RenderState::DEPTH_NONE);
    RenderState::setViewport(0, 0, 1280, 720);
    engine::mat4 projection;
    projection(0, 0) = 2.0f / 1280.0f;
    Renderer::setProjection(projection);
    target->enable();

    auto fontTexture = engine::Texture::create();
    auto picture = engine::Texture::create();
    RenderState::setScissorTest(0.25f, 0.5f, 0.5f, 0.25f);
    RenderState::setTexture(RenderState::BIND_FRAGMENT, 0, fontTexture);
    // Pending changes count for a draw only once flushed. The scissor and texture set after the
    // first draw must not alter its record.
    RenderState::flushStates();
    Render::draw(RenderDraw{nullptr, 2, 0, 0, 6, 1});
    RenderState::setScissorTest(0.0f, 0.0f, 1.0f, 1.0f);
    RenderState::setTexture(RenderState::BIND_FRAGMENT, 0, picture);
    // Valid slots end at kNumTextureSlots - 1, so this is the first index past them; slot 0 must
    // still hold the picture.
    RenderState::setTexture(RenderState::BIND_FRAGMENT, RenderState::kNumTextureSlots,
                            fontTexture);  // ignored
    RenderState::flushStates();
    // The third to fifth values are baseVertex, firstIndex and endIndex: this call covers indices
    // 6 to 11, following the first call's 0 to 5.
    Render::draw(RenderDraw{nullptr, 2, 4, 6, 12, 1});

    target->disable();
    // The test makes no flushStates() call after this, yet expects the recorder's applied state to
    // show the restored culling.
    RenderState::restoreState();
    Render::releaseTemporaryRenderTarget(target);

    const auto& draws = Render::getRecorder().getDraws();
    // Stops the test here on a wrong count, since both entries are indexed below.
    ASSERT_EQ(draws.size(), 2u);
    const auto& first = draws[0];
    EXPECT_EQ(first.state.blendSource, RenderState::BLEND_SRC_ALPHA);
    EXPECT_EQ(first.state.blendDestination, RenderState::BLEND_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(first.state.polygonCull, RenderState::CULL_NONE);
    EXPECT_EQ(first.state.depthFunc, RenderState::DEPTH_NONE);
    EXPECT_EQ(first.state.viewport, (RenderState::Viewport{0, 0, 1280, 720}));
    EXPECT_EQ(first.state.scissor, (RenderState::Scissor{true, 0.25f, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(first.state.fragmentTextures[0], fontTexture);
    EXPECT_EQ(first.projection, projection);
    EXPECT_EQ(first.target, target.get());
    EXPECT_EQ(first.call.endIndex, 6);

    const auto& second = draws[1];
    EXPECT_FALSE(second.state.scissor.enabled);  // the whole viewport
    EXPECT_EQ(second.state.fragmentTextures[0], picture);
    EXPECT_EQ(second.call.baseVertex, 4);
    EXPECT_EQ(second.call.firstIndex, 6);

    // Restored to what was saved, and the device saw it.
    EXPECT_EQ(Render::getRecorder().getAppliedState().polygonCull, RenderState::CULL_BACK);
    // No fragment texture was set before the save, so the picture bound during the pass must not
    // remain.
    EXPECT_FALSE(RenderState::getPending().fragmentTextures[0]);
}

TEST_F(RenderRecordTest, ScissorIsClampedToTheViewport) {
    // The rectangle is in fractions of the viewport. From -0.5 with width 2 it spans -0.5 to 1.5,
    // is cut to 0 to 1 and, covering everything, counts as disabled. From 0.75 with width 0.5 it
    // would end at 1.25, so 0.25 of the width is left. A NaN origin becomes 0 and the width stays
    // 0.5.
    const struct {
        float x, y, width, height;
        RenderState::Scissor expected;
    } cases[] = {
        {-0.5f, 0.0f, 2.0f, 1.0f, {false, 0.0f, 0.0f, 1.0f, 1.0f}},
        {0.75f, 0.5f, 0.5f, 1.0f, {true, 0.75f, 0.5f, 0.25f, 0.5f}},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.5f, 0.5f, {true, 0.0f, 0.0f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        RenderState::setScissorTest(c.x, c.y, c.width, c.height);
        EXPECT_EQ(RenderState::getPending().scissor, c.expected);
    }
}

TEST_F(RenderRecordTest, RestoreWithoutSaveFallsBackToTheDefaults) {
    RenderState::setDepthFunc(RenderState::DEPTH_NONE);
    RenderState::restoreState();
    EXPECT_EQ(RenderState::getPending().depthFunc, RenderState::Values{}.depthFunc);
}

TEST_F(RenderRecordTest, TemporaryTargetsAreReusedAndComeBackClean) {
    auto first = Render::getTemporaryRenderTarget();
    first->bindColorTexture(0, Renderer::getTextureColor());
    first->enable();
    // Released while still enabled and with a texture bound: the release itself must undo both, or
    // the next user would inherit them.
    Render::releaseTemporaryRenderTarget(first);
    Render::releaseTemporaryRenderTarget(first);  // twice is harmless
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(first->getColorTexture(0));

    // Nothing is released between these two requests, so they must differ. Had the double release
    // listed the target twice, both would return the same one.
    auto again = Render::getTemporaryRenderTarget();
    auto other = Render::getTemporaryRenderTarget();
    EXPECT_EQ(again, first);
    EXPECT_NE(other, first);
    Render::releaseTemporaryRenderTarget(again);
    Render::releaseTemporaryRenderTarget(other);
}

TEST_F(RenderRecordTest, EndOfScreenEventRunsItsHandlers) {
    engine::EventConnections connections;
    int runs = 0;
    Render::getEventEndScreen().connect(connections, [&] { ++runs; });
    Render::getEventEndScreen().run();
    // The event outlives this test and the handler refers to a local counter, so it must be
    // disconnected before the counter goes. The second run then leaves the count at 1.
    connections.disconnectAll();
    Render::getEventEndScreen().run();
    EXPECT_EQ(runs, 1);
}

TEST_F(RenderRecordTest, RenderPresetIsHandedToItsReaderOnlyWhenTheFileExists) {
    std::vector<std::string> read;
    // Notes each path it is handed, which shows whether a load reached the reader at all.
    Render::setSettingsReader([&](const std::string& path) {
        read.push_back(path);
        return true;
    });
    engine::DataFolder::setRoot(BRACKWATER_SOURCE_DIR);
    // An existing file is enough here, because this reader never opens it.
    const std::string preset = std::string(BRACKWATER_SOURCE_DIR) + "/CMakeLists.txt";
    EXPECT_TRUE(Render::loadSettings("CMakeLists.txt"));
    EXPECT_FALSE(Render::loadSettings("no/such/highhighhigh.render"));
    // The path is resolved against the root and remembered even though the load failed.
    EXPECT_EQ(Render::getSettingsPath(), std::string(BRACKWATER_SOURCE_DIR) + "/no/such/highhighhigh.render");
    EXPECT_EQ(read, std::vector<std::string>{preset});
    // The reader captures the local vector by reference, so it must be removed before the vector
    // is destroyed.
    Render::setSettingsReader(nullptr);
    engine::DataFolder::setRoot({});
}

}  // namespace
