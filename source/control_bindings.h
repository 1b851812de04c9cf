#pragma once

// The keys of the match's control states, bound once at start-up. States 0 to 7 keep the
// engine's own keys (W, S, A, D and the arrows).
class ControlBindings {
  public:
    enum State {
        kEditorForward = 0,
        kEditorBackward = 1,
        kEditorLeft = 2,
        kEditorRight = 3,
        kMuscleUp = 4,
        kMuscleDown = 5,
        kFatDown = 6,
        kFatUp = 7,
        kJump = 9,
        kEditorToggle = 16,
        kAction1 = 17,
        kAction2 = 18,
        kAction3 = 19,
        kAction4 = 20,
        kActionD = 21,
        kChatAll = 22,
        kRotationPrevious = 23,
        kRotationNext = 24,
        kChatFocus = 25,
        kDeleteBrush = 26,
        kSkillEditor = 29,
        kStats = 30,
        kActionE = 31,
    };

    // The fifteen bindings in their fixed order (Q and E each drive two states).
    static void initControls();
};
