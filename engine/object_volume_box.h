#pragma once

#include "engine/object.h"

namespace engine {

class ObjectVolumeBox;
using ObjectVolumeBoxPtr = Ptr<ObjectVolumeBox>;

// A box of the given size, centred on the node, through which a volume material is drawn.
class ObjectVolumeBox : public Object {
  public:
    static ObjectVolumeBoxPtr create(const vec3& size);
    static ObjectVolumeBoxPtr cast(const NodePtr& node) { return node.cast<ObjectVolumeBox>(); }

    const vec3& getSize() const { return size_; }

    explicit ObjectVolumeBox(const vec3& size);

  protected:
    NodePtr cloneNode() const override;

  private:
    vec3 size_;
};

}  // namespace engine
