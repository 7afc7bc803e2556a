#include "engine/core/routine.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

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
    if (state->handle.done() || state->stop_requested) finish(*state);
}

void RoutineScheduler::finish(detail::RoutineState& state) {
    if (state.done) return;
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
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto st = routines_[i];
        if (st->done || st->running) continue;
        if (due(*st) && !st->done) resume(st);
    }
    compact();
}

void RoutineScheduler::end_of_frame() {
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
