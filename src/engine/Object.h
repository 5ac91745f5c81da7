#pragma once
// Base of everything that lives in a world, and the weak reference that reads empty once its
// target is destroyed. Every "if it still exists" in the game is a test of a Ref.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace isle {

class Object;

namespace detail {
// Shared between an object and every Ref to it; outlives the object while Refs remain.
struct ObjectHandle {
    Object* target = nullptr;
    uint32_t refs = 0;
};
void Retain(ObjectHandle* h);
void Release(ObjectHandle* h);
}  // namespace detail

class Object {
public:
    // The handle is made with the object, so the first Ref taken in play allocates nothing.
    Object() : handle_(new detail::ObjectHandle{this, 1}) { ++live_; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    detail::ObjectHandle* Handle();
    // Set when the object has been destroyed (or is being torn down); hooks are no longer called.
    bool IsDestroyed() const { return destroyed_; }
    // Objects and components not yet freed, in every world (a scene switch frees the old scene's).
    static size_t LiveCount() { return live_; }

protected:
    // Refs read empty from here on; the memory itself is freed by the owner.
    void MarkDestroyed();

private:
    detail::ObjectHandle* handle_ = nullptr;
    bool destroyed_ = false;
    static inline size_t live_ = 0;
};

// Weak reference to an Object (a GameObject or a Component). Reads empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : h_(p ? static_cast<Object*>(p)->Handle() : nullptr) { detail::Retain(h_); }
    Ref(const Ref& o) : h_(o.h_) { detail::Retain(h_); }
    Ref(Ref&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.Get()) {}
    ~Ref() { detail::Release(h_); }

    Ref& operator=(const Ref& o) {
        if (h_ != o.h_) {
            detail::Retain(o.h_);
            detail::Release(h_);
            h_ = o.h_;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            detail::Release(h_);
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* p) { return *this = Ref(p); }
    Ref& operator=(std::nullptr_t) {
        detail::Release(h_);
        h_ = nullptr;
        return *this;
    }

    T* Get() const {
        if (!h_ || !h_->target) return nullptr;
        return static_cast<T*>(h_->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    detail::ObjectHandle* h_ = nullptr;
};

}  // namespace isle
