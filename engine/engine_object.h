#pragma once

namespace engine {

// Base of everything the engine hands out through a Ptr. Deletion only marks the object:
// its memory lives on while any handle holds it, so a stale handle is never dangling.
class EngineObject {
  public:
    EngineObject() = default;
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() = default;

    bool isDeleted() const { return deleted_; }

  protected:
    void markDeleted() { deleted_ = true; }

  private:
    bool deleted_ = false;
};

}  // namespace engine
