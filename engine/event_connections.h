#pragma once

#include <functional>
#include <vector>

namespace engine {

// Owner of event handler connections; disconnects them all at once or when destroyed.
class EventConnections {
  public:
    EventConnections() = default;
    EventConnections(const EventConnections&) = delete;
    EventConnections& operator=(const EventConnections&) = delete;
    ~EventConnections() { disconnectAll(); }

    void add(std::function<void()> disconnect) { disconnects_.push_back(std::move(disconnect)); }
    void disconnectAll();
    int size() const { return static_cast<int>(disconnects_.size()); }

  private:
    std::vector<std::function<void()>> disconnects_;
};

}  // namespace engine
