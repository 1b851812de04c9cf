#pragma once

#include <string>
#include <unordered_map>

#include "engine/ptr.h"

namespace engine {

// Resources loaded once per resolved path; failures are remembered too, so a missing file is
// reported once and not read again.
template <class T>
class ResourceCache {
  public:
    template <class Load>
    Ptr<T> get(const std::string& resolvedPath, Load&& load) {
        if (auto found = entries_.find(resolvedPath); found != entries_.end()) {
            return found->second;
        }
        Ptr<T> resource = load();
        entries_.emplace(resolvedPath, resource);
        return resource;
    }
    void clear() { entries_.clear(); }

  private:
    std::unordered_map<std::string, Ptr<T>> entries_;
};

}  // namespace engine
