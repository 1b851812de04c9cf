#pragma once

namespace engine {

// The engine's developer console. This engine has none to open, so only the lock is kept;
// a locked console can never be opened.
class Console {
  public:
    static void setLock(int lock);
    static int getLock();
};

}  // namespace engine
