/*
 * Runs the stored disconnect callbacks from a list moved aside first, leaving the owner empty.
 */
#include "engine/event_connections.h"

namespace engine {

void EventConnections::disconnectAll() {
    auto disconnects = std::move(disconnects_);
    disconnects_.clear();
    for (auto& disconnect : disconnects) {
        disconnect();
    }
}

}  // namespace engine
