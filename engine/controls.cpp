/*
 * Forwards reads to the application's shared table, so a clearState() through one object uses up
 * the press for all.
 */
#include "engine/controls.h"

#include "engine/controls_app.h"

namespace engine {

Ptr<Controls> Controls::create() {
    return makePtr<Controls>();
}

int Controls::getState(int state) const {
    return ControlsApp::getState(state);
}

int Controls::clearState(int state) {
    return ControlsApp::clearState(state);
}

}  // namespace engine
