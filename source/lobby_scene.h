#pragma once

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "card.h"
#include "engine/node.h"
#include "engine/node_reference.h"
#include "engine/player.h"
#include "logger.h"
#include "messages.h"
#include "skill_record.h"
#include "vec3f.h"

class CardVocabulary;
class EntityClient;
class SceneAssets;

// What the lobby needs of the entity scene for the characters of its skin ring. Display
// characters keep animation records of their own, apart from the match's.
class SkinCharacterScene {
  public:
    static constexpr int kLayers = 7;
    // The clip of each animation layer; an end frame of -1 is filled in from the mesh.
    struct SkinClips {
        std::array<std::string, kLayers> paths;
        std::array<int, kLayers> endFrames{};
    };

    virtual ~SkinCharacterScene() = default;
    virtual engine::NodePtr createEntityNode(EntityClient& entity) = 0;
    // The layer clips of a skinned character; null when the character is not skinned.
    virtual SkinClips* skinClips(EntityClient& entity) = 0;
    virtual void animateCharacter(int ms, EntityClient& entity, const engine::NodePtr& node) = 0;
};

// The 3D scene behind the lobby screen: the ring of skins that turns the selected one to the
// front, the selected card, the hand of cards from the last booster, and the booster pack that
// flies in when new cards arrive. Main thread only (the web flow posts boosters to it).
class LobbyScene {
  public:
    using Clock = std::chrono::steady_clock;
    using Skins = std::vector<std::pair<std::string, std::string>>;

    static constexpr float kViewScale = 13.5f;
    static constexpr float kCardScale = kViewScale * 0.057f;
    static constexpr float kBoosterScale = kViewScale * 0.1f;
    static constexpr float kCardZ = -3.85f;
    static constexpr float kCardHandZOffset = -0.45f;
    static constexpr float kBoosterStartZ = -5.65f;
    static constexpr float kTurnMs = 500.0f;

    // `skins` is the interface's list of (skin name, picture name), read on every frame;
    // `starsParent` and `carouselParent` are the view's parents of the backdrop and the ring.
    LobbyScene(SceneAssets& assets, const CardVocabulary& words, const Skins& skins,
               SkinCharacterScene& characters, engine::NodePtr starsParent, engine::NodePtr carouselParent,
               engine::PlayerPtr lobbyCamera);
    ~LobbyScene();
    LobbyScene(const LobbyScene&) = delete;
    LobbyScene& operator=(const LobbyScene&) = delete;

    // The lobby frame: ring, booster, hand and selected card.
    void update(int ms);

    static SkillRecord makeSkillRecord(int amountIndex, int colorIndex, int typeIndex, int rangeIndex) {
        return SkillRecord::make(amountIndex, colorIndex, typeIndex, rangeIndex);
    }
    void setCurrentCard(int amountIndex, int colorIndex, int typeIndex, int rangeIndex);
    void hideCurrentCard() { showCurrentCard = false; }
    bool isCurrentCardShown() const { return showCurrentCard; }
    SkillRecord getCurrentCardSkill() const { return currentCard.record; }
    void openBooster(const std::string& cards);
    void setCards(const std::string& text);
    void toggleCardHand();
    bool isCardHandShown() const { return cardHandShown; }
    bool isCardRevealOpen() const;
    void setSkin(const std::string& name);
    std::string getSkinName() const { return skinName; }
    void setSkinName(const std::string& name) { skinName = name; }
    // Hides every lobby node (entering a match). setSkin shows the ring and the backdrop again;
    // the next lobby frame brings back the booster and the selected card as they were, and the
    // hand follows its own flag.
    void hide();

    void updateSkinCarousel(int ms);
    void updateBooster(int ms);
    void updateCardHand(int ms);
    void updateCurrentCardNode();
    void rotateSkinCarousel();

    // The skin's file name: "anime" followed by letters, digits, "_" or "-", else "none".
    static std::string skinModelName(const std::string& name);
    static float skinScaleFactor(const std::string& name);
    // The ring's radius for n skins.
    static float carouselRadius(int skinCount);
    // One frame of a flight towards `to`: `rate` x ms units per unit of remaining distance,
    // counting at least `slowest` units; the last step lands exactly on `to`.
    struct Flight {
        Vec3f next;
        Vec3f direction;
        float speed = 0.0f;
        bool arrived = false;
    };
    static Flight flightStep(const Vec3f& from, const Vec3f& to, float slowest, float rate, int ms);

    // State for tests and the interface.
    const std::vector<Card>& getCards() const { return cards; }
    const Card& getCurrentCard() const { return currentCard; }
    const std::vector<std::pair<std::string, engine::NodeReferencePtr>>& getHandNodes() const {
        return handNodes;
    }
    const engine::NodeReferencePtr& getCurrentCardNode() const { return currentCardNode; }
    const engine::NodeReferencePtr& getBoosterNode() const { return boosterNode; }
    float getBoosterAngle() const { return boosterAngle; }
    float getCarouselAngle() const { return carouselAngle; }
    float getCarouselTargetAngle() const { return carouselTargetAngle; }
    float getCarouselDelta() const { return carouselDelta; }
    float getStarsAngle() const { return starsAngle; }
    engine::NodePtr getSkinNode(const std::string& name) const;
    // Moves the ring turn's start into the past, so a test can see the turn at any point.
    void setCarouselStart(Clock::time_point start) { carouselStart = start; }

  private:
    struct SkinCharacter {
        std::unique_ptr<EntityClient> entity;
        engine::NodePtr node;
    };

    void showAfterMatch();
    void createBoosterNode();
    engine::NodeReferencePtr createCardNode(const Vec3f& position);
    void fillCardNode(const engine::NodeReferencePtr& node, const Card& card);
    void createSkinCharacter(const std::string& name, int index, int count);
    void addSkinLayers(EntityClient& entity, const engine::NodePtr& node);
    static void faceCamera(const engine::NodePtr& node, float angle);

    SceneAssets& assets;
    const CardVocabulary& words;
    const Skins& skins;
    SkinCharacterScene& characters;
    engine::NodePtr starsParent;
    engine::NodePtr carouselParent;
    engine::PlayerPtr lobbyCamera;
    logger log;
    Messages messages;

    bool showCurrentCard = false;
    float boosterAngle = 0.0f;
    bool cardHandShown = false;
    Vec3f boosterTarget{0.0f, 10.5f, kBoosterStartZ};
    std::vector<Card> cards;
    Card currentCard;
    std::vector<std::pair<std::string, engine::NodeReferencePtr>> handNodes;
    std::string currentCardKey;
    engine::NodeReferencePtr currentCardNode;
    engine::NodeReferencePtr boosterNode;
    float carouselAngle = 0.0f;
    float starsAngle = 0.0f;
    float carouselTargetAngle = 0.0f;
    Clock::time_point carouselStart{};
    float carouselDelta = 0.0f;
    std::map<std::string, SkinCharacter> skinCharacters;
    std::string skinName;
    bool hiddenForMatch = false;
    bool boosterShownBeforeMatch = false;
};
