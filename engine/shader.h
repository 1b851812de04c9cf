#pragma once

#include <string>

#include "engine/engine_object.h"
#include "engine/ptr.h"

namespace engine {

// A named GPU program as a material's pass uses it; backends map the name to their own code.
class Shader : public EngineObject {
  public:
    explicit Shader(std::string name) : name_(std::move(name)) {}
    const std::string& getName() const { return name_; }

  private:
    std::string name_;
};

using ShaderPtr = Ptr<Shader>;

}  // namespace engine
