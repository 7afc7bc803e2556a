/*
 * Implements the handles through which callers configure and control tweens whose state lives in
 * TweenSystem. A handle holds a system reference, a slot and a generation, and each call looks the
 * record up afresh instead of keeping a pointer. When the lookup gives null, setters do nothing
 * and getters return false or 0. Setters return the handle itself so that calls can be chained.
 * TweenSequence works out times and leaves the placing to the system.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <utility>

#include "engine/tween/tween_record.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace {
// NaN, infinity and negative times all become 0, so no bad number reaches the timeline.
double seconds_or_zero(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0; }
}  // namespace

Tween::Tween(TweenSystem& system, uint32_t slot, uint32_t generation)
    : system_(&system), slot_(slot), generation_(generation) {}

detail::TweenRecord* Tween::record() const {
    TweenSystem* system = system_.get();
    return system ? system->record(*this) : nullptr;
}

bool Tween::active() const {
    const auto* r = record();
    return r && r->state == detail::TweenState::Active;
}

bool Tween::playing() const {
    const auto* r = record();
    return r && r->state == detail::TweenState::Active && !r->paused;
}

Tween& Tween::set_ease(Ease ease, float overshoot) {
    if (auto* r = record()) {
        r->ease = ease;
        r->overshoot = overshoot;
    }
    return *this;
}

// Ignored once the tween has begun, and for a tween nested in a sequence, whose start is set by
// its place there.
Tween& Tween::set_delay(float seconds) {
    if (auto* r = record(); r && !r->begun && !r->nested) r->delay = seconds_or_zero(seconds);
    return *this;
}

// Any negative count is stored as -1, the mark for endless; 0 is raised to 1.
Tween& Tween::set_loops(int loops, LoopType type) {
    if (auto* r = record(); r && !r->nested) {
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loop_type = type;
    }
    return *this;
}

Tween& Tween::set_unscaled(bool unscaled) {
    if (auto* r = record()) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::set_relative(bool relative) {
    if (auto* r = record(); r && !r->begun) r->relative = relative;
    return *this;
}

Tween& Tween::set_from(bool from) {
    if (auto* r = record(); r && !r->begun) r->from = from;
    return *this;
}

// The address serves as a key and owns nothing; the life token stored with it is what reveals that
// the target is gone.
Tween& Tween::set_target(const Tracked& target) {
    if (auto* r = record()) {
        r->life = target.life_token();
        r->target_key = &target;
    }
    return *this;
}

Tween& Tween::on_complete(std::function<void()> callback) {
    if (auto* r = record()) r->on_complete = std::move(callback);
    return *this;
}

Tween& Tween::on_update(std::function<void()> callback) {
    if (auto* r = record()) r->on_update = std::move(callback);
    return *this;
}

Tween& Tween::on_kill(std::function<void()> callback) {
    if (auto* r = record()) r->on_kill = std::move(callback);
    return *this;
}

void Tween::pause() {
    if (auto* r = record()) r->paused = true;
}

void Tween::play() {
    if (auto* r = record()) r->paused = false;
}

// system_ needs no check of its own, as a record is found only through a live system.
void Tween::kill(bool complete) {
    if (auto* r = record()) system_->kill(*r, complete);
}

// A dead handle also gives 0, so use active() to tell it from a tween of no length.
float Tween::duration() const {
    const auto* r = record();
    return r ? static_cast<float>(r->duration) : 0.0f;
}

float Tween::elapsed() const {
    const auto* r = record();
    return r ? static_cast<float>(r->position) : 0.0f;
}

int Tween::completed_loops() const {
    const auto* r = record();
    return r ? static_cast<int>(r->loops_done) : 0;
}

bool TweenSequence::place(double at, const Tween& tween) {
    auto* r = record();
    return r && system_->place_in_sequence(*r, at, tween);
}

// With 3 seconds laid out, the tween starts at 3; join would instead reuse last_placed, the start
// of the latest tween.
TweenSequence& TweenSequence::append(const Tween& tween) {
    if (auto* r = record()) place(r->duration, tween);
    return *this;
}

TweenSequence& TweenSequence::join(const Tween& tween) {
    if (auto* r = record()) place(r->last_placed, tween);
    return *this;
}

// No record check is needed here because place makes it.
TweenSequence& TweenSequence::insert(float at, const Tween& tween) {
    place(seconds_or_zero(at), tween);
    return *this;
}

TweenSequence& TweenSequence::append_interval(float seconds) {
    if (auto* r = record()) system_->add_sequence_interval(*r, seconds_or_zero(seconds));
    return *this;
}

// Uses the sequence's duration at this moment, so tweens appended later don't push the callback
// back.
TweenSequence& TweenSequence::append_callback(std::function<void()> callback) {
    if (auto* r = record()) system_->add_sequence_callback(*r, r->duration, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::insert_callback(float at, std::function<void()> callback) {
    if (auto* r = record()) system_->add_sequence_callback(*r, seconds_or_zero(at), std::move(callback));
    return *this;
}

}  // namespace engine
