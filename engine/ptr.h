#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

// Reference-counted handle to an engine object. Empty means "none"; a handle whose object was
// deleted stays safe to hold and compare, and reports it through isValid() / isDeleted().
template <class T>
class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    explicit Ptr(std::shared_ptr<T> object) : object_(std::move(object)) {}
    template <class U>
    Ptr(const Ptr<U>& other) : object_(other.shared()) {}

    T* get() const { return object_.get(); }
    T* operator->() const { return object_.get(); }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Set and not deleted.
    bool isValid() const { return object_ && !object_->isDeleted(); }
    bool isDeleted() const { return object_ && object_->isDeleted(); }
    void clear() { object_.reset(); }

    // Checked down-cast: empty when the object is not a U.
    template <class U>
    Ptr<U> cast() const {
        return Ptr<U>(std::dynamic_pointer_cast<U>(object_));
    }

    const std::shared_ptr<T>& shared() const { return object_; }

    template <class U>
    bool operator==(const Ptr<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return object_ == nullptr; }

  private:
    std::shared_ptr<T> object_;
};

template <class T, class... Args>
Ptr<T> makePtr(Args&&... args) {
    return Ptr<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

}  // namespace engine
