#pragma once
// The coroutine types, from <coroutine> where the standard library has it. The browser build's older
// library keeps the same types under std::experimental; they are named into std here, so routines
// are written once for both.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
