#pragma once

#include <functional>
#include <memory>

#include "engine/world_logic.h"
#include "frame_clock.h"
#include "settings.h"

class View;

// The engine's hooks into the game: init builds the View, update steps it by the whole
// milliseconds since the last frame.
class AppWorldLogic : public engine::WorldLogic {
  public:
    using Now = std::function<FrameClock::Clock::time_point()>;

    // `now` is the frame clock's time source; tests step it exactly.
    explicit AppWorldLogic(const Settings& settings, Now now = FrameClock::Clock::now);
    ~AppWorldLogic() override;

    // 0 when the View cannot be built (the reason is printed): the run ends before its first frame.
    int init() override;
    int update() override;

    // Null until init has built it and after deleteView.
    View* getView() const { return view.get(); }
    // Deletes the View after the engine loop, before the engine shuts down.
    void deleteView();

  private:
    const Settings& settings;
    Now now;
    FrameClock clock;
    std::unique_ptr<View> view;
};
