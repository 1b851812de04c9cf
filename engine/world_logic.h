#pragma once

#include "engine/event_connections.h"

namespace engine {

// The application's hooks into the engine's frame. init() runs once after the world is loaded
// (returning 0 ends the run before the first frame); then, every frame, updateAsyncThread, updateSyncThread,
// update, postUpdate, updatePhysics and swap in that order; shutdown() once when the loop ends. The frame
// hooks return 1.
class WorldLogic {
  public:
    virtual ~WorldLogic() = default;

    virtual int init() { return 1; }
    virtual int shutdown() { return 1; }
    virtual int updateAsyncThread(int /*id*/, int /*size*/) { return 1; }
    virtual int updateSyncThread(int /*id*/, int /*size*/) { return 1; }
    virtual int update() { return 1; }
    virtual int postUpdate() { return 1; }
    virtual int updatePhysics() { return 1; }
    virtual int swap() { return 1; }

  protected:
    EventConnections connections_;
};

}  // namespace engine
