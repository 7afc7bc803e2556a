#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Component;
class Runtime;

namespace detail {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, Routine };

// Memory for routine frames and their states, kept per thread when a routine ends for the next
// one of a similar size: fights start routines every frame, and each start would otherwise cost
// two heap allocations.
void* routine_block_alloc(std::size_t size);
void routine_block_free(void* block, std::size_t size) noexcept;

template <class T>
struct RoutineBlockAllocator {
    using value_type = T;
    RoutineBlockAllocator() = default;
    template <class U>
    RoutineBlockAllocator(const RoutineBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(routine_block_alloc(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { routine_block_free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RoutineBlockAllocator<U>&) const noexcept {
        return true;
    }
};

struct RoutineState {
    uint64_t seq = 0;
    std::coroutine_handle<> handle;
    Runtime* runtime = nullptr;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double deadline = 0.0;
    uint64_t wait_frame = 0;
    std::function<bool()> predicate;
    bool until_value = true;
    std::shared_ptr<RoutineState> awaited;
    bool running = false;
    bool done = false;
    bool stop_requested = false;
    std::exception_ptr error;
};

}  // namespace detail

// The return type of a routine: a C++ coroutine that a component starts with start_routine().
// Nothing runs until it is started.
class Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t size) { return detail::routine_block_alloc(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::routine_block_free(frame, size);
        }

        std::shared_ptr<detail::RoutineState> state =
            std::allocate_shared<detail::RoutineState>(detail::RoutineBlockAllocator<detail::RoutineState>{});
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { state->error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    std::coroutine_handle<promise_type> handle_;
};

// A started routine. Stopping a finished or empty handle does nothing. Awaiting a handle from
// another routine waits until the routine it names has finished.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

    bool valid() const { return static_cast<bool>(state_); }
    bool done() const { return !state_ || state_->done; }
    bool running() const { return state_ && !state_->done; }
    void stop();
    void reset() { state_.reset(); }
    explicit operator bool() const { return valid(); }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

    bool await_ready() const noexcept { return done(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<detail::RoutineState> state_;
};

// Waits. co_await them inside a routine.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds;
    bool real_time;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitCondition {
    std::function<bool()> predicate;
    bool until_value;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// The next frame's routine phase.
inline NextFrame next_frame() { return {}; }
// Seconds of game time (frozen while the time scale is 0); 0 or less means the next frame.
inline WaitSeconds wait_seconds(double seconds) { return {seconds, false}; }
// Seconds of real (unscaled) time; runs on at time scale 0.
inline WaitSeconds wait_real_seconds(double seconds) { return {seconds, true}; }
// After every late update of this frame.
inline EndOfFrame end_of_frame() { return {}; }
// Checked once per frame in the routine phase, from the next frame on.
inline WaitCondition wait_until(std::function<bool()> predicate) { return {std::move(predicate), true}; }
inline WaitCondition wait_while(std::function<bool()> predicate) { return {std::move(predicate), false}; }

// Runs the routines of one Runtime.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime& runtime) : runtime_(runtime) {}
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, Routine routine);
    void stop(const std::shared_ptr<detail::RoutineState>& state);
    void stop_all(const Component& owner);

    // Frame phase 7: resumes every routine whose wait is over, in start order.
    void tick();
    // Frame phase 10.
    void end_of_frame();

    std::size_t live_count() const;

private:
    void resume(const std::shared_ptr<detail::RoutineState>& state);
    void finish(detail::RoutineState& state);
    bool due(detail::RoutineState& state) const;
    void compact();

    Runtime& runtime_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    std::vector<std::shared_ptr<detail::RoutineState>> eof_batch_;
    uint64_t next_seq_ = 1;
    bool ticking_ = false;
};

}  // namespace engine
