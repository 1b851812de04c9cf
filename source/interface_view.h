#pragma once

#include <string>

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
    virtual void setCurrentCard(int amountIndex, int colorIndex, int typeIndex, int rangeIndex) = 0;
    virtual void setSkin(std::string name) = 0;

    // Match screen.
    virtual bool isSceneBuilt() = 0;
    // A gamepad is attached and its BACK button is held.
    virtual bool isGamePadBackPressed() = 0;
    // The camera is zoomed out as far as it goes.
    virtual bool isZoomedOutFully() = 0;
};
