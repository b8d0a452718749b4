#pragma once

// The coroutine library types under one name: C++20's <coroutine> where the standard library has
// it, the Coroutines TS names where it predates it (emscripten's libc++, for the web build).
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
