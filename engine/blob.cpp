/*
 * Points a blob at bytes, with the size forced to zero for null.
 */
#include "engine/blob.h"

namespace engine {

Ptr<Blob> Blob::create(size_t /*size*/) {
    return makePtr<Blob>();
}

void Blob::setData(const void* data, size_t size) {
    data_ = static_cast<const uint8_t*>(data);
    size_ = data != nullptr ? size : 0;
}

}  // namespace engine
