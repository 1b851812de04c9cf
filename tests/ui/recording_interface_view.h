/*
 * Plays the view's part in tests: queries return public fields that a test fills in beforehand,
 * and commands are appended to vectors or counted. A command leaves the answers as they are,
 * except that setUserName replaces the name getUserName returns. A test that needs the card hand
 * open after a toggle therefore sets that flag itself. The vectors keep the order of calls of one
 * kind; the order between different kinds is not recorded.
 */
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "interface_view.h"

// Records what the interface asks of the view and answers with values a test sets.
class RecordingInterfaceView : public InterfaceView {
  public:
    // One setCurrentCard call, with the fields in that method's parameter order because it is
    // filled by position. The defaulted comparison lets a test compare a whole vector of calls at
    // once.
    struct CardShown {
        int amountIndex;
        int colorIndex;
        int typeIndex;
        int rangeIndex;
        bool operator==(const CardShown&) const = default;
    };

    void setScreenId(int id) override { screenIds.push_back(id); }
    std::string getUserName() override { return userName; }
    void setUserName(std::string name) override { userName = std::move(name); }
    bool isCardRevealOpen() override { return cardRevealOpen; }
    bool isCardHandShown() override { return cardHandShown; }
    void toggleCardHand() override { ++cardHandToggles; }
    void hideCurrentCard() override { ++hiddenCards; }
    bool isCurrentCardShown() override { return currentCardShown; }
    void setCurrentCard(int amountIndex, int colorIndex, int typeIndex, int rangeIndex) override {
        cardsShown.push_back({amountIndex, colorIndex, typeIndex, rangeIndex});
    }
    void setSkin(std::string name) override { skinsSet.push_back(std::move(name)); }
    bool isSceneBuilt() override { return sceneBuilt; }
    bool isGamePadBackPressed() override { return gamePadBackPressed; }
    bool isZoomedOutFully() override { return zoomedOutFully; }
    // Returns the member itself, so markers a test changes later show up through a reference
    // already held. Growing the vector can invalidate references to its elements.
    const std::vector<EntityMarker>& getEntityMarkers() override { return entityMarkers; }
    const EntityMarker& getLocalEntityMarker() override { return localEntityMarker; }
    bool isEditorMode() const override { return editorMode; }
    bool isMirrorBrush() const override { return mirrorBrush; }
    bool isRapidDelete() const override { return rapidDelete; }
    bool isHideCanvas() const override { return hideCanvas; }
    bool isEditorUser() override { return editorUser; }
    // The order here differs from CardShown: amount is at index 2, after colour, and range comes
    // before type. clientEquipSkill(1, 0, 2, 3, 4) is kept as {1, 0, 2, 3, 4}, meaning amount 2,
    // range 3 and type 4.
    void clientEquipSkill(int slotIndex, int colorIndex, int amountIndex, int rangeIndex, int typeIndex) override {
        equips.push_back({slotIndex, colorIndex, amountIndex, rangeIndex, typeIndex});
    }
    // The text is kept as it arrives, still base64, so a test compares it with an encoded string
    // or decodes it first.
    void sendChatMessage(const std::string& base64Text, bool allChat) override {
        chatsSent.emplace_back(base64Text, allChat);
    }
    void sendNeutralInput() override { ++neutralInputs; }

    // Answers.
    std::string userName;
    bool cardRevealOpen = false;
    bool cardHandShown = false;
    bool currentCardShown = false;
    bool sceneBuilt = false;
    bool gamePadBackPressed = false;
    bool zoomedOutFully = false;
    std::vector<EntityMarker> entityMarkers;
    EntityMarker localEntityMarker;
    bool editorMode = false;
    bool mirrorBrush = false;
    bool rapidDelete = false;
    bool hideCanvas = false;
    bool editorUser = false;

    // Calls.
    std::vector<int> screenIds;
    int cardHandToggles = 0;
    int hiddenCards = 0;
    std::vector<CardShown> cardsShown;
    std::vector<std::string> skinsSet;
    // Slot, colour, amount, range, type.
    std::vector<std::array<int, 5>> equips;
    std::vector<std::pair<std::string, bool>> chatsSent;
    int neutralInputs = 0;
};
