#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/engine_object.h"
#include "engine/ptr.h"

namespace engine {

// A view of bytes owned elsewhere; the blob never frees them.
class Blob : public EngineObject {
  public:
    // `size` is accepted for the familiar signature; a new blob always starts empty.
    static Ptr<Blob> create(size_t size = 0);

    void setData(const void* data, size_t size);
    const uint8_t* getData() const { return data_; }
    size_t getSize() const { return size_; }

  private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

using BlobPtr = Ptr<Blob>;

}  // namespace engine
