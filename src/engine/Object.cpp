/*
 * Keeps the shared handle alive by plain, non-atomic counting: the object holds one reference and
 * each non-empty Ref another.
 */
#include "engine/Object.h"

namespace isle {
namespace detail {
void Retain(ObjectHandle* h) {
    if (h) ++h->refs;
}
void Release(ObjectHandle* h) {
    if (h && --h->refs == 0) delete h;
}
}  // namespace detail

Object::~Object() {
    --live_;
    // Clears the target first, since the Release below may free the handle.
    MarkDestroyed();
    detail::Release(handle_);
}

detail::ObjectHandle* Object::Handle() {
    if (!handle_) {
        handle_ = new detail::ObjectHandle{this, 1};
        if (destroyed_) handle_->target = nullptr;
    }
    return handle_;
}

void Object::MarkDestroyed() {
    destroyed_ = true;
    if (handle_) handle_->target = nullptr;
}

}  // namespace isle
