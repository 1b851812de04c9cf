#include "lobby_fixture.h"

#include "engine/node_reference.h"
#include "entity_client.h"

FakeSkinScene::FakeSkinScene() {
    clips.paths.fill("anime01_idle.anim");
    clips.endFrames.fill(-1);
    // One end frame is set while the rest stay -1, so a test can tell a filled-in value from a
    // kept one.
    clips.endFrames[2] = 2;
}

engine::NodePtr FakeSkinScene::createEntityNode(EntityClient& entity) {
    models.push_back(entity.getModel());
    return engine::NodeReference::create("anime01.node");
}

SkinCharacterScene::SkinClips* FakeSkinScene::skinClips(EntityClient&) {
    return skinned ? &clips : nullptr;
}

void FakeSkinScene::animateCharacter(int ms, EntityClient& entity, const engine::NodePtr&) {
    animatedMs[entity.getName()] += ms;
}

void LobbyTest::SetUp() {
    SceneTest::SetUp();
    ASSERT_TRUE(engine::testing::startHeadless(BRACKWATER_DATA_DIR));
    starsParent = engine::NodeDummy::create();
    carouselParent = engine::NodeDummy::create();
    camera = engine::PlayerSpectator::create();
    scene =
        std::make_unique<LobbyScene>(assets, words, skins, characters, starsParent, carouselParent, camera);
}

void LobbyTest::TearDown() {
    // The scene works on the fixture's nodes, so it goes before the base teardown.
    scene.reset();
    SceneTest::TearDown();
}

void LobbyTest::frames(int count, int ms) {
    for (int i = 0; i < count; ++i) {
        scene->update(ms);
    }
}
