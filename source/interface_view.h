#pragma once

#include <string>
#include <vector>

#include "entity_marker.h"

// What the interface calls on the scene view. Every call is made on the main thread.
class InterfaceView {
  public:
    virtual ~InterfaceView() = default;

    // The screen the interface shows, copied to the view on every change.
    virtual void setScreenId(int screenId) = 0;
    virtual std::string getUserName() = 0;
    virtual void setUserName(std::string name) = 0;

    // Lobby scene.
    virtual bool isCardRevealOpen() = 0;
    virtual bool isCardHandShown() = 0;
    virtual void toggleCardHand() = 0;
    virtual void hideCurrentCard() = 0;
    // The selected card stands in the lobby scene, so it can be equipped.
    virtual bool isCurrentCardShown() = 0;
    virtual void setCurrentCard(int amountIndex, int colorIndex, int typeIndex, int rangeIndex) = 0;
    virtual void setSkin(std::string name) = 0;

    // Match screen.
    virtual bool isSceneBuilt() = 0;
    // A gamepad is attached and its BACK button is held.
    virtual bool isGamePadBackPressed() = 0;
    // The camera is zoomed out as far as it goes.
    virtual bool isZoomedOutFully() = 0;

    // Match HUD: the markers of the shown entities and of the player's own character, rebuilt
    // every frame.
    virtual const std::vector<EntityMarker>& getEntityMarkers() = 0;
    virtual const EntityMarker& getLocalEntityMarker() = 0;
    virtual bool isEditorMode() const = 0;
    virtual bool isMirrorBrush() const = 0;
    virtual bool isRapidDelete() const = 0;
    virtual bool isHideCanvas() const = 0;
    // The signed-in player is the configured editor user.
    virtual bool isEditorUser() = 0;
    virtual void clientEquipSkill(int slotIndex, int colorIndex, int amountIndex, int rangeIndex, int typeIndex) = 0;
    // Team chat, or chat to everybody; the text is Base64.
    virtual void sendChatMessage(const std::string& base64Text, bool allChat) = 0;
    // Stops the character while the player types.
    virtual void sendNeutralInput() = 0;
};
