#include "engine/core/routine.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

namespace detail {

namespace {

constexpr std::size_t kBlockStep = 64;
constexpr std::size_t kBlockClasses = 32;  // blocks up to 2 KiB are kept; larger ones are not

// Set once the thread's shelf is gone, so that frames freed later (a launch torn down by a
// static's destructor) go straight back to the heap.
thread_local bool t_shelf_closed = false;

// One free list per size class, of blocks whose first bytes link to the next.
struct BlockShelf {
    void* heads[kBlockClasses] = {};
    BlockShelf() = default;
    BlockShelf(const BlockShelf&) = delete;
    BlockShelf& operator=(const BlockShelf&) = delete;
    ~BlockShelf() {
        t_shelf_closed = true;
        for (void*& head : heads)
            while (head) {
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
    }
};

thread_local BlockShelf t_shelf;

// The class of a size, or kBlockClasses for one that is not kept.
std::size_t block_class(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers see through fresh allocations only.
    (void)size;
    return kBlockClasses;
#else
    const std::size_t c = std::max<std::size_t>(1, (size + kBlockStep - 1) / kBlockStep);
    return c < kBlockClasses && !t_shelf_closed ? c : kBlockClasses;
#endif
}

}  // namespace

void* routine_block_alloc(std::size_t size) {
    const std::size_t c = block_class(size);
    if (c == kBlockClasses) return ::operator new(size);
    if (void* block = t_shelf.heads[c]) {
        t_shelf.heads[c] = *static_cast<void**>(block);
        return block;
    }
    return ::operator new(c * kBlockStep);
}

void routine_block_free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = block_class(size);
    if (c == kBlockClasses) {
        ::operator delete(block);
        return;
    }
    *static_cast<void**>(block) = t_shelf.heads[c];
    t_shelf.heads[c] = block;
}

}  // namespace detail

namespace {
// Deadlines are compared with a little slack so that sums of frame times land on them.
constexpr double kSlack = 1e-7;

detail::RoutineState& state_of(std::coroutine_handle<Routine::promise_type> h) { return *h.promise().state; }
}  // namespace

void RoutineHandle::stop() {
    if (state_ && !state_->done && state_->runtime) state_->runtime->routines().stop(state_);
}

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& st = state_of(h);
    st.wait = detail::WaitKind::Routine;
    st.awaited = state_;
    st.wait_frame = st.runtime->frame_count();
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& st = state_of(h);
    st.wait = detail::WaitKind::NextFrame;
    st.wait_frame = st.runtime->frame_count();
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& st = state_of(h);
    st.wait_frame = st.runtime->frame_count();
    // Written as a negated test so that NaN also becomes a next-frame wait instead of a deadline
    // that is never reached.
    if (!(seconds > 0.0)) {
        st.wait = detail::WaitKind::NextFrame;
        return;
    }
    st.wait = real_time ? detail::WaitKind::RealSeconds : detail::WaitKind::GameSeconds;
    st.deadline = (real_time ? st.runtime->unscaled_time() : st.runtime->time()) + seconds;
}

void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& st = state_of(h);
    st.wait = detail::WaitKind::EndOfFrame;
    st.wait_frame = st.runtime->frame_count();
}

void WaitCondition::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& st = state_of(h);
    st.wait = detail::WaitKind::Until;
    st.predicate = predicate;
    st.until_value = until_value;
    st.wait_frame = st.runtime->frame_count();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& st : routines_) {
        if (st->done) continue;
        // Handles may outlive the scheduler; with done set, a later stop on them returns before it
        // touches the runtime.
        st->done = true;
        st->owner = nullptr;
        if (st->handle && !st->running) st->handle.destroy();
        st->handle = nullptr;
    }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    auto h = routine.release();
    if (!h) return {};
    auto state = h.promise().state;
    state->handle = h;
    state->runtime = &runtime_;
    state->owner = &owner;
    state->seq = next_seq_++;
    if (!owner.object().active_in_hierarchy() || owner.destroying()) {
        log::engine_error(fmt::format("A routine couldn't be started because the object '{}' is inactive.",
                                      owner.object().name()));
        state->owner = nullptr;
        state->done = true;
        h.destroy();
        state->handle = nullptr;
        return RoutineHandle(state);
    }
    ++owner.live_routines_;
    routines_.push_back(state);
    resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::resume(const std::shared_ptr<detail::RoutineState>& state) {
    state->wait = detail::WaitKind::None;
    state->predicate = nullptr;
    state->awaited.reset();
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->error) {
        const auto error = std::exchange(state->error, nullptr);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            report_exception(e);
        } catch (...) {
            report_unknown_exception();
        }
        finish(*state);
        return;
    }
    // final_suspend holds a completed coroutine in place, so done() can be asked here and finish
    // has to destroy it. A stop that arrived while it ran takes effect here, at its next
    // suspension.
    if (state->handle.done() || state->stop_requested) finish(*state);
}

void RoutineScheduler::finish(detail::RoutineState& state) {
    if (state.done) return;
    // Set before the coroutine is destroyed: destructors of its locals may call back into stop,
    // which then finds nothing to do.
    state.done = true;
    state.wait = detail::WaitKind::None;
    state.predicate = nullptr;
    state.awaited.reset();
    if (state.owner) --state.owner->live_routines_;
    state.owner = nullptr;
    if (state.handle) {
        auto h = std::exchange(state.handle, nullptr);
        h.destroy();
    }
}

void RoutineScheduler::stop(const std::shared_ptr<detail::RoutineState>& state) {
    if (!state || state->done) return;
    if (state->running)
        state->stop_requested = true;
    else
        finish(*state);
}

void RoutineScheduler::stop_all(const Component& owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto st = routines_[i];
        if (st->owner == &owner) stop(st);
    }
}

bool RoutineScheduler::due(detail::RoutineState& st) const {
    const uint64_t frame = runtime_.frame_count();
    switch (st.wait) {
        case detail::WaitKind::NextFrame:
            return st.wait_frame < frame;
        case detail::WaitKind::GameSeconds:
            return st.wait_frame < frame && runtime_.time() + kSlack >= st.deadline;
        case detail::WaitKind::RealSeconds:
            return st.wait_frame < frame && runtime_.unscaled_time() + kSlack >= st.deadline;
        case detail::WaitKind::Until: {
            if (st.wait_frame >= frame) return false;
            bool value = !st.until_value;
            auto predicate = st.predicate;
            if (!guarded([&] { value = predicate(); })) {
                const_cast<RoutineScheduler*>(this)->finish(st);
                return false;
            }
            return value == st.until_value;
        }
        case detail::WaitKind::Routine:
            return !st.awaited || st.awaited->done;
        case detail::WaitKind::EndOfFrame:
        case detail::WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::tick() {
    // Resumed routines may start others, which are appended, so the loop goes by index and rereads
    // the size. st is a copy that survives a reallocation.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto st = routines_[i];
        if (st->done || st->running) continue;
        if (due(*st) && !st->done) resume(st);
    }
    compact();
}

void RoutineScheduler::end_of_frame() {
    // Gathered before the first is resumed, so a routine that waits for the end of frame again in
    // this pass goes on in the following frame.
    eof_batch_.clear();
    for (const auto& st : routines_)
        if (!st->done && st->wait == detail::WaitKind::EndOfFrame) eof_batch_.push_back(st);
    for (auto& st : eof_batch_)
        if (!st->done && !st->running && st->wait == detail::WaitKind::EndOfFrame) resume(st);
    eof_batch_.clear();
    compact();
}

void RoutineScheduler::compact() {
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const auto& st) { return st->done; }),
        routines_.end());
}

std::size_t RoutineScheduler::live_count() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& st) { return !st->done; }));
}

}  // namespace engine
