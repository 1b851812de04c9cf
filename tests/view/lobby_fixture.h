#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "card_vocabulary.h"
#include "engine/node_dummy.h"
#include "engine/player_spectator.h"
#include "engine/scene_test_support.h"
#include "lobby_scene.h"
#include "scene_assets.h"

// Every display character is the first skin of the data folder, with its idle clip on all seven
// layers; records what was made and animated.
class FakeSkinScene : public SkinCharacterScene {
  public:
    FakeSkinScene();
    engine::NodePtr createEntityNode(EntityClient& entity) override;
    SkinClips* skinClips(EntityClient& entity) override;
    void animateCharacter(int ms, EntityClient& entity, const engine::NodePtr& node) override;

    bool skinned = true;
    SkinClips clips;
    std::vector<std::string> models;
    std::map<std::string, int> animatedMs;
};

// A lobby scene over the client's data folder, with the view's two parents and lobby camera.
class LobbyTest : public SceneTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Lobby frames of `ms` each.
    void frames(int count, int ms);

    SceneAssets assets;
    CardVocabulary words;
    LobbyScene::Skins skins;
    FakeSkinScene characters;
    engine::NodeDummyPtr starsParent;
    engine::NodeDummyPtr carouselParent;
    engine::PlayerSpectatorPtr camera;
    std::unique_ptr<LobbyScene> scene;
};
