/*
 * Gives each control state of the game its key by walking one table of state and key pairs.
 */
#include "control_bindings.h"

#include <utility>

#include "engine/controls_app.h"

void ControlBindings::initControls() {
    using Keys = engine::KeyCodes;
    // Q sets both kRotationPrevious and kActionE, and E both kRotationNext and kActionD, so code
    // that reads one of these states must expect its twin to be set too.
    constexpr std::pair<int, int> kBindings[] = {
        {kJump, Keys::KEY_SPACE},         {kEditorToggle, Keys::KEY_Z},      {kDeleteBrush, Keys::KEY_X},
        {kRotationPrevious, Keys::KEY_Q}, {kRotationNext, Keys::KEY_E},      {kAction1, Keys::KEY_DIGIT_1},
        {kAction2, Keys::KEY_DIGIT_2},    {kAction3, Keys::KEY_DIGIT_3},     {kAction4, Keys::KEY_LEFT_CTRL},
        {kSkillEditor, Keys::KEY_O},      {kStats, Keys::KEY_TAB},           {kActionE, Keys::KEY_Q},
        {kActionD, Keys::KEY_E},          {kChatFocus, Keys::KEY_ENTER},     {kChatAll, Keys::KEY_LEFT_SHIFT},
    };
    for (const auto& [state, key] : kBindings) {
        engine::ControlsApp::setStateKey(state, key);
    }
}
