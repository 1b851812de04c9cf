/*
 * Runs the lobby's 3D scene: a ring of skin characters that turns to the chosen skin, a booster
 * that flies in, a hand of cards and one selected card. The public calls mostly record data,
 * targets and flags, and update() then moves and fills the nodes. Booster text goes through
 * setCards() into cards, which updateCardHand() pairs by index with handNodes. The key kept beside
 * a card node tells which card it was last filled with. The next update() after hide() ends the
 * hidden state, so update() must rest while a match is on.
 */
#include "lobby_scene.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <string_view>

#include "bridge.h"
#include "card_vocabulary.h"
#include "control_characters.h"
#include "engine/game.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/object_mesh_dynamic.h"
#include "engine/object_mesh_skinned.h"
#include "engine/object_text.h"
#include "entity_config.h"
#include "path_name.h"
#include "scene_assets.h"
#include "separated_list.h"
#include "whole_number.h"

namespace {

constexpr std::string_view kCardFile = "kivel_card.node";
constexpr std::string_view kBoosterFile = "kivel_booster.node";
// Cards and the booster wait out of sight, high above the scene, until they fly in.
constexpr float kWaitingY = 50.0f;
constexpr float kRestY = 10.5f;
constexpr float kCardSpacing = 6.75f;
// World y of the skin at the front of the ring. The ring's centre is set one radius behind it, so
// the front stays put whatever the number of skins.
constexpr float kRingFrontY = 18.5f;
constexpr float kRingZ = -5.25f;
// Length of arc between neighbouring skins, from which carouselRadius() derives the ring's size.
constexpr float kSkinSpacing = 256.0f;
// The angle of a card and of a landed booster; the booster's spin ends on it.
constexpr float kLandedAngle = 180.0f;
// Below this distance a flight has arrived; the fast square root may give 0 there.
constexpr float kArrivedDistance = 0.0001f;

engine::vec3 toEngine(const Vec3f& point) {
    return {point.x, point.y, point.z};
}

Vec3f fromEngine(const engine::vec3& point) {
    return {point.x, point.y, point.z};
}

engine::quat aboutVertical(float degrees) {
    return engine::quat(engine::vec3(0.0f, 0.0f, 1.0f), degrees);
}

// Five whole numbers each followed by "_": the mark and the four card values.
bool readBoosterEntry(std::string_view entry, std::array<int, 5>& values) {
    SeparatedList fields(entry, '_');
    std::string_view field;
    std::size_t count = 0;
    while (fields.next(field)) {
        const std::optional<int> value = readWholeNumber(field);
        // The count is tested before the write, so a sixth field is refused instead of landing
        // past the array's end.
        if (count == values.size() || !value) {
            return false;
        }
        values[count] = *value;
        ++count;
    }
    return !fields.isMalformed() && count == values.size();
}

// The limits are inclusive and apply to values[1] to values[4]; the mark in values[0] is not
// checked here. For example 7, 15, 5, 4, 2 passes, while 7, 16, 0, 0, 0 fails on its second
// number.
bool isCardRecordInRange(const std::array<int, 5>& values) {
    constexpr std::array<int, 4> kLast = {15, 5, 4, 2};
    for (std::size_t i = 0; i < kLast.size(); ++i) {
        if (values[i + 1] < 0 || values[i + 1] > kLast[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

LobbyScene::LobbyScene(SceneAssets& assets, const CardVocabulary& words, const Skins& skins,
                       SkinCharacterScene& characters, engine::NodePtr starsParent,
                       engine::NodePtr carouselParent, engine::PlayerPtr lobbyCamera)
    : assets(assets),
      words(words),
      skins(skins),
      characters(characters),
      starsParent(std::move(starsParent)),
      carouselParent(std::move(carouselParent)),
      lobbyCamera(std::move(lobbyCamera)) {}

LobbyScene::~LobbyScene() = default;

void LobbyScene::update(int ms) {
    if (hiddenForMatch) {
        // Comes before the updates because updateBooster() skips a disabled booster; one that was
        // in flight when the match began resumes in this same call.
        showAfterMatch();
    }
    updateSkinCarousel(ms);
    updateBooster(ms);
    updateCardHand(ms);
    updateCurrentCardNode();
}

// Changes the data alone. updateCurrentCardNode() creates the node, or refills it when the card's
// number differs, in the next update().
void LobbyScene::setCurrentCard(int amountIndex, int colorIndex, int typeIndex, int rangeIndex) {
    currentCard =
        Card::make(Card::kSelectedMark, makeSkillRecord(amountIndex, colorIndex, typeIndex, rangeIndex),
                   {0.0f, kRestY, kCardZ}, words);
    showCurrentCard = true;
}

void LobbyScene::faceCamera(const engine::NodePtr& node, float angle) {
    node->setWorldRotation(aboutVertical(-angle));
}

// Leaves boosterNode null when the asset can't be had, and updateBooster() then tries again on its
// next call. A new booster starts disabled and is switched on by openBooster().
void LobbyScene::createBoosterNode() {
    boosterNode = assets.getNode(std::string(kBoosterFile), true);
    if (!boosterNode) {
        return;
    }
    boosterNode->setScale(engine::vec3(kBoosterScale));
    boosterAngle = kLandedAngle;
    faceCamera(boosterNode, kLandedAngle);
    boosterNode->setWorldPosition({0.0f, kWaitingY, kBoosterStartZ});
    boosterNode->setEnabled(false);
}

void LobbyScene::openBooster(const std::string& cardsText) {
    if (!boosterNode) {
        createBoosterNode();
    }
    // The booster may be left over from an earlier opening, landed or in mid-flight, so angle and
    // position are reset here even though createBoosterNode() sets them too.
    boosterAngle = kLandedAngle;
    if (boosterNode) {
        faceCamera(boosterNode, kLandedAngle);
        boosterNode->setWorldPosition({0.0f, kWaitingY, kBoosterStartZ});
        boosterNode->setEnabled(true);
    }
    hideCurrentCard();
    cardHandShown = false;
    setCards(cardsText);
}

void LobbyScene::setCards(const std::string& text) {
    std::cout << "allCards <" << escapeControlCharacters(text) << ">\n";
    SeparatedList entries(text, '*');
    std::string_view entry;
    std::size_t kept = 0;
    while (entries.next(entry)) {
        // The entry is a view into text, so the pointer difference is its offset, and the 1 steps
        // over the '*'. In "ab*cd*" the last entry gives 3 + 2 + 1 = 6, the text's length, where
        // substr() returns an empty string.
        const std::size_t restStart = static_cast<std::size_t>(entry.data() - text.data()) + entry.size() + 1;
        BW_LOG(log,
               "currentCard <" + std::string(entry) + "> remainingCards <" + text.substr(restStart) + ">",
               logger::kDebug);
        std::array<int, 5> values{};
        if (!readBoosterEntry(entry, values) || !isCardRecordInRange(values)) {
            BW_LOG(log, "booster entry dropped, it is not a card: " + std::string(entry), logger::kWarning);
            continue;
        }
        const SkillRecord record{values[1], values[2], values[3], values[4], {}};
        // The first three kept cards stand at x = -6.75, 0 and 6.75. Dropped entries don't raise
        // the count, so they leave no gap in the row.
        const Vec3f position{kCardSpacing * (static_cast<float>(kept) - 1.0f), kRestY,
                             kCardZ + kCardHandZOffset};
        Card card = Card::make(values[0], record, position, words);
        std::cout << "added card <" << card.number << ">\n";
        // Cards are replaced in place and the vector isn't shortened here, which keeps cards[i]
        // valid for each node that updateCardHand() has already made.
        if (cards.size() < kept + 1) {
            cards.push_back(std::move(card));
        } else {
            cards[kept] = std::move(card);
        }
        ++kept;
    }
    // An empty key makes updateCardHand() refill the node and send it back to the waiting height,
    // even if the new card has the same number as the last one.
    for (auto& [key, node] : handNodes) {
        key.clear();
    }
}

void LobbyScene::toggleCardHand() {
    if (cardHandShown) {
        cardHandShown = false;
        return;
    }
    cardHandShown = true;
    // Opening the hand puts the booster away; closing the hand doesn't bring it back.
    if (boosterNode) {
        boosterNode->setEnabled(false);
    }
}

bool LobbyScene::isCardRevealOpen() const {
    return (boosterNode.isValid() && boosterNode->isEnabled()) || cardHandShown;
}

// Moves a point towards its target by a share of the remaining distance, so it slows down as it
// nears. The slowest value stands in for short distances, as the flight would otherwise creep and
// hardly end. With the booster's 10 and 0.0035 at 16 ms, 40 units away gives a step of 2.24, and 5
// units away gives 0.56.
LobbyScene::Flight LobbyScene::flightStep(const Vec3f& from, const Vec3f& to, float slowest, float rate,
                                          int ms) {
    const float remaining = bridge::distance(from, to);
    Flight flight;
    // Written as a negation so that a NaN distance also counts as arrived, and the division below
    // never sees a distance near 0.
    if (!(remaining >= kArrivedDistance)) {
        flight.next = to;
        flight.arrived = true;
        return flight;
    }
    flight.direction = from.towards(to) / remaining;
    flight.speed = std::max(remaining, slowest) * rate * static_cast<float>(ms);
    flight.next = from + flight.direction * flight.speed;
    // A long frame could carry the point past the target. Any step that covers the remaining
    // distance ends on the target itself, so that the callers' position comparison can match.
    if (bridge::distance(from, flight.next) >= remaining) {
        flight.next = to;
        flight.arrived = true;
    }
    return flight;
}

void LobbyScene::updateBooster(int ms) {
    if (!boosterNode) {
        createBoosterNode();
    }
    if (!boosterNode.isValid() || !boosterNode->isEnabled()) {
        return;
    }
    const Vec3f position = fromEngine(boosterNode->getWorldPosition());
    if (position == boosterTarget) {
        return;
    }
    const Flight flight = flightStep(position, boosterTarget, 10.0f, 0.0035f, ms);
    // The spin follows the distance flown, not the time: a step of 2.24 units turns the booster by
    // 20.72 degrees. It therefore slows down together with the flight.
    boosterAngle += flight.speed * 9.25f;
    if (boosterAngle >= 360.0f) {
        boosterAngle = 0.0f;
    }
    // The spin can be at any angle when the flight ends, so the last step sets the landed one.
    if (flight.arrived) {
        boosterAngle = kLandedAngle;
    }
    faceCamera(boosterNode, boosterAngle);
    boosterNode->setWorldPosition(toEngine(flight.next));
}

engine::NodeReferencePtr LobbyScene::createCardNode(const Vec3f& position) {
    engine::NodeReferencePtr node = assets.getNode(std::string(kCardFile), true);
    if (!node) {
        return node;
    }
    node->setScale(engine::vec3(kCardScale));
    faceCamera(node, kLandedAngle);
    node->setWorldPosition(toEngine(position));
    return node;
}

// Fills a card by matching the names of the content's direct children; children with other names
// keep what the asset gave them. Without content nothing happens.
void LobbyScene::fillCardNode(const engine::NodeReferencePtr& node, const Card& card) {
    const engine::NodePtr& content = node->getReference();
    if (!content) {
        return;
    }
    const std::pair<std::string_view, const std::string*> texts[] = {
        {"kivel_card_title", &card.title},     {"kivel_card_type", &card.type},
        {"kivel_card_text", &card.effectText}, {"kivel_card_code", &card.number},
        {"kivel_card_edition", &card.code},    {"kivel_card_copyright", &card.smallPrint},
    };
    const std::pair<std::string_view, const std::string*> pictures[] = {
        {"kivel_card_image", &card.backgroundKey},
        {"kivel_card_type_image", &card.typeBackgroundKey},
        {"kivel_card_path_image", &card.pathBackgroundKey},
    };
    for (int i = 0; i < content->getNumChildren(); ++i) {
        const engine::NodePtr child = content->getChild(i);
        // Tested first because a text is an Object too and would otherwise be taken for a picture.
        if (const engine::ObjectTextPtr text = engine::ObjectText::cast(child)) {
            for (const auto& [name, value] : texts) {
                if (child->getName() == name) {
                    text->setText(value->c_str());
                }
            }
        } else if (const engine::ObjectPtr object = engine::Object::cast(child)) {
            for (const auto& [name, key] : pictures) {
                if (child->getName() == name) {
                    object->setMaterial(assets.getMaterial(*key + ".mat"), 0);
                }
            }
        }
    }
}

void LobbyScene::updateCardHand(int ms) {
    const Vec3f waiting{0.0f, kWaitingY, kCardZ + kCardHandZOffset};
    // One node per card, at the same index. A node that couldn't be created is stored as null all
    // the same: the loop needs the entry to end, and the later steps skip it.
    while (handNodes.size() < cards.size()) {
        engine::NodeReferencePtr node = createCardNode(waiting);
        if (node) {
            node->setEnabled(false);
        }
        handNodes.emplace_back(std::string(), std::move(node));
        std::cout << "added card node\n";
    }
    for (std::size_t i = 0; i < handNodes.size(); ++i) {
        auto& [key, node] = handNodes[i];
        if (!node.isValid()) {
            continue;
        }
        const Card& card = cards[i];
        // A changed card is filled and put at the waiting height in this call, and its flight
        // begins in a later one. Hidden nodes don't move, so a card hidden in mid-flight goes on
        // from there when the hand is shown again.
        if (key != card.number) {
            std::cout << "prepare card\n";
            key = card.number;
            node->setWorldPosition(toEngine(waiting));
            fillCardNode(node, card);
        } else if (node->isEnabled()) {
            const Vec3f position = fromEngine(node->getWorldPosition());
            if (!(position == card.position)) {
                const Flight flight = flightStep(position, card.position, 5.0f, 0.0075f, ms);
                std::cout << "cardPosition: " << position.toString()
                          << " delte: " << flight.direction.toString()
                          << " cgpos: " << card.position.toString() << "\n";
                if (!flight.arrived) {
                    std::cout << flight.next.toString() << "\n";
                }
                node->setWorldPosition(toEngine(flight.next));
            }
        }
    }
    // Follows the filling, so a new card first appears high above the scene and not at the place
    // of the card it replaces.
    for (auto& [key, node] : handNodes) {
        if (node.isValid()) {
            node->setEnabled(cardHandShown);
        }
    }
}

void LobbyScene::updateCurrentCardNode() {
    if (!showCurrentCard) {
        if (currentCardNode) {
            currentCardKey.clear();
            // The node is deleted through the engine's deferred call, and the pointer is cleared
            // at once so that the next selected card gets a new node.
            currentCardNode->deleteLater();
            currentCardNode.clear();
        }
        return;
    }
    if (!currentCardNode) {
        // A new node has no content of its own yet, so the key must not match the card, or the
        // filling below would be skipped.
        currentCardKey.clear();
        currentCardNode = createCardNode(currentCard.position);
        std::cout << "added equip card node\n";
        if (!currentCardNode) {
            return;
        }
    }
    if (currentCardKey != currentCard.number) {
        std::cout << "prepare equip card\n";
        currentCardKey = currentCard.number;
        fillCardNode(currentCardNode, currentCard);
    }
}

void LobbyScene::hide() {
    // Must be read before the loop below disables the booster.
    boosterShownBeforeMatch = boosterNode.isValid() && boosterNode->isEnabled();
    std::vector<engine::NodePtr> shown = {carouselParent, starsParent, boosterNode, currentCardNode};
    for (const auto& [key, node] : handNodes) {
        shown.push_back(node);
    }
    for (const engine::NodePtr& node : shown) {
        if (node.isValid()) {
            node->setEnabled(false);
        }
    }
    hiddenForMatch = true;
}

// Restores just the booster and the selected card. The hand follows from cardHandShown in
// updateCardHand(), and the ring and stars are enabled by setSkin().
void LobbyScene::showAfterMatch() {
    hiddenForMatch = false;
    if (boosterShownBeforeMatch && boosterNode.isValid()) {
        boosterNode->setEnabled(true);
    }
    if (currentCardNode.isValid()) {
        currentCardNode->setEnabled(true);
    }
}

void LobbyScene::setSkin(const std::string& name) {
    engine::Game::setPlayer(lobbyCamera);
    for (const engine::NodePtr& parent : {carouselParent, starsParent}) {
        if (parent) {
            parent->setEnabled(true);
        }
    }
    if (name != skinName) {
        const std::string shown = escapeControlCharacters(name);
        std::cout << "skinName <" << shown << "> skinName <" << shown << "> currentSkin <"
                  << escapeControlCharacters(skinName) << ">\n";
        setSkinName(name);
    }
    const auto found =
        std::find_if(skins.begin(), skins.end(), [&name](const auto& skin) { return skin.first == name; });
    // An unknown name sets the target to 0 but starts no new turn.
    if (found == skins.end()) {
        carouselTargetAngle = 0.0f;
        return;
    }
    // Each skin has an equal share of the circle by its place in the list: with 8 skins, the one
    // at index 3 needs 360 / 8 * 3 = 135 degrees.
    const float angle = 360.0f / static_cast<float>(skins.size()) * static_cast<float>(found - skins.begin());
    // Repeated calls with the same skin must not restart a turn that is under way.
    if (angle == carouselTargetAngle) {
        return;
    }
    carouselTargetAngle = angle;
    carouselStart = Clock::now();
    // Takes the shorter way round. From 315 to 0 the difference of -315 becomes 45, and from 0 to
    // 270 it becomes -90.
    float delta = angle - carouselAngle;
    if (delta < -180.0f) {
        delta += 360.0f;
    } else if (delta >= 180.0f) {
        delta -= 360.0f;
    }
    carouselDelta = delta;
}

void LobbyScene::rotateSkinCarousel() {
    const auto elapsed = std::chrono::duration<float, std::milli>(Clock::now() - carouselStart).count();
    // Progress from 0 to 1; the upper limit holds the ring on its target once the time is up.
    const float c = std::clamp(elapsed, 0.0f, kTurnMs) / kTurnMs;
    // Cubic easing that starts and ends gently: a quarter of the time gives 0.0625 of the way,
    // half gives 0.5 and three quarters give 0.9375.
    const float e = c < 0.5f ? 4.0f * c * c * c : 0.5f * std::pow(2.0f * c - 2.0f, 3.0f) + 1.0f;
    // Counted back from the target, so the turn begins at the old angle, give or take a full
    // circle, and ends exactly on the target.
    carouselAngle = carouselTargetAngle - carouselDelta * (1.0f - e);
    // The stars drift against the ring's turn, less and less as it proceeds, and stand still once
    // it is over.
    starsAngle -= (1.0f - c) * 0.0004f * (carouselDelta < 0.0f ? -1.0f : 1.0f);
    if (carouselParent) {
        carouselParent->setRotation(aboutVertical(90.0f + carouselAngle));
    }
    if (starsParent) {
        starsParent->setRotation(aboutVertical(90.0f + starsAngle));
    }
}

std::string LobbyScene::skinModelName(const std::string& name) {
    return path_name::isSkinModelName(name) ? name : "none";
}

float LobbyScene::skinScaleFactor(const std::string& name) {
    static const std::map<std::string, float, std::less<>> kFactors = {
        {"anime01", 0.75f}, {"anime02", 0.66f}, {"anime03", 0.73f}, {"anime05", 0.8f}, {"anime07", 0.8f}};
    const auto found = kFactors.find(name);
    return found != kFactors.end() ? found->second : 0.7f;
}

// The circumference is the number of skins times their spacing, so more skins widen the ring
// instead of crowding it. Eight skins give 2048 / (2 * pi), about 326.
float LobbyScene::carouselRadius(int skinCount) {
    return static_cast<float>(skinCount) * kSkinSpacing / (2.0f * std::numbers::pi_v<float>);
}

// Null for an unknown skin, and also for one whose node couldn't be created.
engine::NodePtr LobbyScene::getSkinNode(const std::string& name) const {
    const auto found = skinCharacters.find(name);
    return found != skinCharacters.end() ? found->second.node : engine::NodePtr();
}

// Gives each skinned mesh directly under the reference's dummy root its animation layers, using
// the clip paths that SkinCharacterScene holds for the entity. A node built in another way is left
// as it is.
void LobbyScene::addSkinLayers(EntityClient& entity, const engine::NodePtr& node) {
    SkinCharacterScene::SkinClips* clips = characters.skinClips(entity);
    const engine::NodeReferencePtr reference = engine::NodeReference::cast(node);
    if (clips == nullptr || !reference || !reference->getReference() ||
        reference->getReference()->getType() != engine::Node::NODE_DUMMY) {
        return;
    }
    const engine::NodePtr& content = reference->getReference();
    for (int i = 0; i < content->getNumChildren(); ++i) {
        const engine::ObjectMeshSkinnedPtr mesh = engine::ObjectMeshSkinned::cast(content->getChild(i));
        if (!mesh) {
            continue;
        }
        for (int k = 0; k < SkinCharacterScene::kLayers; ++k) {
            // Layer k has to exist before a file can be assigned to it.
            while (mesh->getNumLayers() <= k) {
                mesh->addLayer();
            }
            const auto layer = static_cast<std::size_t>(k);
            mesh->setLayerAnimationFilePath(k, clips->paths[layer].c_str());
            // -1 marks a length not yet known. The first mesh fills it in through the pointer, and
            // later meshes keep that value.
            if (clips->endFrames[layer] == -1) {
                clips->endFrames[layer] = mesh->getLayerNumFrames(k);
            }
        }
        mesh->setLayer(0, true, 1.0f);
    }
}

void LobbyScene::createSkinCharacter(const std::string& name, int index, int count) {
    auto entity = std::make_unique<EntityConfig>("skin" + std::to_string(index), 0);
    entity->setState("xxxx");
    entity->setText2("x");
    entity->setAnimationState("x");
    entity->setText2Copy("x");
    const std::string model = skinModelName(name);
    if (model != name) {
        BW_LOG(log, "skin name is not a model name: " + name, logger::kWarning);
    }
    entity->setModel(model);
    engine::NodePtr node = characters.createEntityNode(*entity);
    if (!node) {
        // The failure is stored under the name as well; otherwise updateSkinCarousel() would try
        // to create this character again in every frame.
        skinCharacters[name] = {std::move(entity), node};
        return;
    }
    node->setScale(engine::vec3(kViewScale * skinScaleFactor(name)));
    const float radius = carouselRadius(count);
    // Negative, because setSkin() turns the ring by the same amount the other way. For index 3 of
    // 8, -135 here and 90 + 135 on the parent add up to 90 degrees, which is the front.
    const float angle =
        -(2.0f * std::numbers::pi_v<float> / static_cast<float>(count)) * static_cast<float>(index);
    const float x = radius * std::cos(angle);
    const float y = radius * std::sin(angle);
    node->setParent(carouselParent);
    node->setPosition({x, y, 0.0f});
    // Takes the same step in degrees as the position, so each character has the same heading once
    // it reaches the front.
    node->setRotation(
        aboutVertical(-(360.0f / static_cast<float>(count)) * static_cast<float>(index) + 107.5f));

    engine::MeshPtr mesh = engine::Mesh::create();
    mesh->addCylinderSurface("cylinder_surface", 3.75f, 0.125f, 1, 32);
    const engine::ObjectMeshDynamicPtr pedestal = engine::ObjectMeshDynamic::create(mesh);
    pedestal->setIntersection(false, 0);
    pedestal->setParent(node);
    pedestal->setPosition({0.0f, 0.0f, 0.0f});
    // Set after the parent, whose scale differs from skin to skin; the pedestals thus all keep the
    // same size.
    pedestal->setWorldScale(engine::vec3(1.0f));

    // Needs the entity, so it has to come before the entity is moved into the map.
    addSkinLayers(*entity, node);
    std::cout << "created <" << escapeControlCharacters(name) << "> at x <" << x << "> y <" << y << ">\n";
    skinCharacters[name] = {std::move(entity), std::move(node)};
}

void LobbyScene::updateSkinCarousel(int ms) {
    const int count = static_cast<int>(skins.size());
    bool created = false;
    for (int i = 0; i < count; ++i) {
        const std::string& name = skins[static_cast<std::size_t>(i)].first;
        if (skinCharacters.find(name) == skinCharacters.end()) {
            createSkinCharacter(name, i, count);
            created = true;
        }
    }
    // The radius depends on the number of skins, so the centre is placed when characters were
    // added. With 8 skins, y is 18.5 - 326, about -307.5.
    if (created && carouselParent) {
        carouselParent->setWorldPosition({0.0f, kRingFrontY - carouselRadius(count), kRingZ});
    }
    for (auto& [name, character] : skinCharacters) {
        if (character.node.isValid()) {
            characters.animateCharacter(ms, *character.entity, character.node);
        }
    }
    rotateSkinCarousel();
}
