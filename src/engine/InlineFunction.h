/*
 * A type-erased wrapper: the constructor stores the callable's bytes, or a pointer to a heap copy,
 * in one buffer and picks a static table of call, move and destroy functions for its type. Later
 * operations go through that table without knowing the type. A null table pointer means empty, and
 * the bool test, moves and Reset all rest on that.
 */
#pragma once
// A callable kept inside its owner: up to `Size` bytes of captures live in the object itself, so
// making one (a tween's step, its completion action) takes nothing from the heap. A larger callable
// still works, kept on the heap as std::function would keep it. Move-only.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace isle {

template <class Sig, std::size_t Size = 64> class InlineFunction;

namespace detail {
template <class T> struct IsStdFunction : std::false_type {};
template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};
}  // namespace detail

template <class R, class... Args, std::size_t Size>
class InlineFunction<R(Args...), Size> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    // The constraint turns away InlineFunction itself, so a move reaches the move constructor
    // instead of wrapping one wrapper in another.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        if constexpr (std::is_pointer_v<D> || detail::IsStdFunction<D>::value) {
            if (f == nullptr) return;  // an empty std::function or a null pointer stays empty
        }
        if constexpr (kFits<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            ops_ = &kInline<D>;
        } else {
            *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
            ops_ = &kHeap<D>;
        }
    }

    InlineFunction(InlineFunction&& o) noexcept { TakeFrom(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            TakeFrom(o);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // Must not be called while empty, since ops_ is followed without a test.
    R operator()(Args... args) { return ops_->call(buf_, std::forward<Args>(args)...); }

    void Reset() noexcept {
        if (ops_) ops_->destroy(buf_);
        ops_ = nullptr;
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void*) noexcept;
    };
    // Size is not the sole test. A type whose move may throw goes to the heap because Ops::move is
    // noexcept, and so does one aligned beyond what buf_ guarantees.
    template <class D>
    static constexpr bool kFits = sizeof(D) <= Size && alignof(D) <= alignof(std::max_align_t) &&
                                  std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static constexpr Ops kInline = {
        [](void* p, Args&&... a) -> R { return (*static_cast<D*>(p))(std::forward<Args>(a)...); },
        [](void* from, void* to) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* p) noexcept { static_cast<D*>(p)->~D(); },
    };
    // The buffer holds a D*, so a move copies the pointer and the callable stays where it is.
    template <class D>
    static constexpr Ops kHeap = {
        [](void* p, Args&&... a) -> R { return (**static_cast<D**>(p))(std::forward<Args>(a)...); },
        [](void* from, void* to) noexcept { *static_cast<D**>(to) = *static_cast<D**>(from); },
        [](void* p) noexcept { delete *static_cast<D**>(p); },
    };

    // Expects this object to be empty, or the old callable would be overwritten without being
    // destroyed. Clearing o.ops_ keeps the source's destructor from destroying what was handed
    // over.
    void TakeFrom(InlineFunction& o) noexcept {
        if (!o.ops_) return;
        o.ops_->move(o.buf_, buf_);
        ops_ = o.ops_;
        o.ops_ = nullptr;
    }

    // At least pointer-sized, so the heap form fits even with a tiny Size.
    alignas(std::max_align_t) unsigned char buf_[Size < sizeof(void*) ? sizeof(void*) : Size];
    const Ops* ops_ = nullptr;
};

}  // namespace isle
