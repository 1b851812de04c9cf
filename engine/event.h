#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/event_connections.h"

namespace engine {

// An engine event with typed handlers. Connections may outlive the event and vice versa.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    void connect(EventConnections& connections, Handler handler) {
        const int id = handlers_->nextId++;
        handlers_->entries.push_back({id, std::move(handler)});
        std::weak_ptr<Handlers> weak = handlers_;
        connections.add([weak, id] {
            if (auto handlers = weak.lock()) {
                std::erase_if(handlers->entries, [id](const Entry& e) { return e.id == id; });
            }
        });
    }

    void run(Args... args) {
        // A copy, so a handler may connect or disconnect while the event runs.
        auto entries = handlers_->entries;
        for (auto& entry : entries) {
            entry.handler(args...);
        }
    }

    int getNumHandlers() const { return static_cast<int>(handlers_->entries.size()); }

  private:
    struct Entry {
        int id;
        Handler handler;
    };
    struct Handlers {
        int nextId = 0;
        std::vector<Entry> entries;
    };
    std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
};

}  // namespace engine
