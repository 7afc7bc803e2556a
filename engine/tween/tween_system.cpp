#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

using detail::SequenceItem;
using detail::TweenKind;
using detail::TweenRecord;
using detail::TweenState;

namespace {

// Clock sums drift by a few ulps (ten steps of 0.1 s make 0.9999999999999999); anything this
// close to a boundary counts as on it.
constexpr double kSlack = 1e-9;
// Counts the round boundaries crossed, so up to 17 rounds can be played in one move, the partial
// first and last ones included.
constexpr int64_t kMaxRoundsPerUpdate = 16;

void call(const std::function<void()>& callback) {
    if (callback) guarded(callback);
}

// One-shot callbacks are moved out first, so they may safely replace themselves.
void call_once(std::function<void()>& callback) {
    if (!callback) return;
    auto taken = std::move(callback);
    callback = nullptr;
    guarded(taken);
}

}  // namespace

TweenSystem::TweenSystem(Runtime& runtime) : runtime_(&runtime) {
    runtime.add_phase_hook(Phase::Tweens, [this] { update(); });
}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::of(Runtime& runtime) { return runtime.system<TweenSystem>(); }

// Freed slots are reused before the pool grows, and a reused record keeps the generation that
// release gave it. The slot joins running_ even if the tween is later placed in a sequence;
// compact then drops it.
Tween TweenSystem::create(TweenKind kind) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    TweenRecord& r = records_[slot];
    r.state = TweenState::Active;
    r.kind = kind;
    // Punches, shakes and sequences start out linear, as their waypoints or items already shape
    // the motion.
    r.ease = kind == TweenKind::Value ? kDefaultEase : Ease::Linear;
    running_.push_back(slot);
    return Tween(*this, slot, r.generation);
}

TweenSequence TweenSystem::create_sequence() {
    const Tween t = create(TweenKind::Sequence);
    return TweenSequence(*this, t.slot_, t.generation_);
}

TweenRecord& TweenSystem::create(TweenKind kind, detail::ValueKind value, detail::Accessor accessor,
                                 float duration, Tween& out) {
    out = create(kind);
    TweenRecord& r = records_[out.slot_];
    r.value_kind = value;
    r.accessor = std::move(accessor);
    // Negative, infinite and NaN durations become 0, which makes apply write the end value at
    // once.
    r.duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0;
    return r;
}

// A Done record is still returned until compact releases it, so callers that need a running tween
// must check the state themselves.
TweenRecord* TweenSystem::record(const Tween& tween) {
    if (tween.system_.get() != this || tween.slot_ >= records_.size()) return nullptr;
    TweenRecord& r = records_[tween.slot_];
    if (r.generation != tween.generation_ || r.state == TweenState::Free) return nullptr;
    return &r;
}

int TweenSystem::kill_target(const Tracked& target, bool complete) {
    const void* key = &target;
    int killed = 0;
    // Callbacks of a killed tween may start new ones; those are left alone.
    const std::size_t n = running_.size();
    // Indexing is needed because a callback that starts a tween may reallocate running_. The
    // reference r stays good, since a deque does not move its elements when it grows at the end.
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = records_[running_[i]];
        if (r.state == TweenState::Active && !r.nested && r.target_key == key) {
            kill(r, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenSystem::kill_all(bool complete) {
    int killed = 0;
    const std::size_t n = running_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = records_[running_[i]];
        if (r.state == TweenState::Active && !r.nested) {
            kill(r, complete);
            ++killed;
        }
    }
    return killed;
}

bool TweenSystem::is_tweening(const Tracked& target) const {
    const void* key = &target;
    for (uint32_t slot : running_) {
        const TweenRecord& r = records_[slot];
        // A record can still be Active after its target died, for instance while paused, so a dead
        // target is ruled out here.
        if (r.state == TweenState::Active && !r.nested && r.target_key == key && !r.target_dead())
            return true;
    }
    return false;
}

// Tweens whose target has died are counted until a tick or a kill marks them Done.
std::size_t TweenSystem::active_count() const {
    std::size_t n = 0;
    for (uint32_t slot : running_) {
        const TweenRecord& r = records_[slot];
        if (r.state == TweenState::Active && !r.nested) ++n;
    }
    return n;
}

void TweenSystem::update() {
    const double game = runtime_->time();
    const double real = runtime_->unscaled_time();
    if (!clock_started_) {
        // Made during this frame: its first update still covers the whole frame.
        last_game_time_ = game - runtime_->delta_time();
        last_real_time_ = real - runtime_->unscaled_delta_time();
        clock_started_ = true;
    }
    // A clock that has moved backwards gives a step of zero, not a negative one that would rewind
    // tweens.
    const double game_dt = std::max(0.0, game - last_game_time_);
    const double real_dt = std::max(0.0, real - last_real_time_);
    last_game_time_ = game;
    last_real_time_ = real;

    // Tweens started by callbacks during this pass wait for the next frame.
    const std::size_t n = running_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = records_[running_[i]];
        if (r.state == TweenState::Active && !r.nested) tick(r, r.unscaled ? real_dt : game_dt);
    }
    // Must come after the loop: it reorders running_ and frees slots, which would upset the
    // indices in use.
    compact();
}

void TweenSystem::tick(TweenRecord& r, double dt) {
    // Pausing also holds the delay, and a paused tween whose target dies stays until it is resumed
    // or killed.
    if (r.paused) return;
    // With its target gone the tween ends silently: neither on_complete nor on_kill is called.
    if (r.target_dead()) {
        r.state = TweenState::Done;
        return;
    }
    if (!r.begun) {
        r.delay_elapsed += dt;
        if (r.delay_elapsed + kSlack < r.delay) return;
        // Time beyond the delay is passed on to the tween. With a delay of 0.5 and 0.58 elapsed,
        // it starts 0.08 in, so its timing does not depend on the frame length. The max covers an
        // elapsed time that falls short of the delay within the slack.
        dt = std::max(0.0, r.delay_elapsed - r.delay);
        begin(r);
        if (r.state != TweenState::Active) return;
    }
    const double full = r.full_duration();
    double next = r.position + dt;
    // An endless tween has an infinite full duration and so does not finish here. For others the
    // position snaps to the exact end, so the last write carries no clock drift.
    const bool finishing = next + kSlack >= full;
    if (finishing) next = full;
    move_to(r, next);
    if (r.state != TweenState::Active) return;
    call(r.on_update);
    if (finishing && r.state == TweenState::Active) finish(r);
}

void TweenSystem::begin(TweenRecord& r) {
    r.begun = true;
    r.position = 0.0;
    // A sequence captures nothing itself. Its children begin when the playhead first reaches them,
    // and so start from the values that earlier items left behind.
    if (r.kind == TweenKind::Sequence) {
        r.fresh = true;
        return;
    }
    // A throwing getter ends only this tween.
    if (!guarded([&] { detail::capture_start(r, runtime_->random()); })) r.state = TweenState::Done;
}

void TweenSystem::move_to(TweenRecord& r, double position) {
    if (r.kind == TweenKind::Sequence)
        move_sequence(r, r.position, position);
    else
        apply(r, position);
    // Stored last, because move_sequence needs the old position as the start of its span.
    r.position = position;
}

void TweenSystem::apply(TweenRecord& r, double position) {
    const double d = r.duration;
    int64_t round = 0;
    double t = 1.0;
    if (d > 0.0) {
        round = static_cast<int64_t>(std::floor(position / d));
        // With a duration of 2 and 3 loops, position 5 is round 2 at t = 0.5. Position 6 would be
        // round 3, so it is held at round 2 with t left at 1, landing on the end of the last round
        // and not on the start of another.
        if (r.loops >= 1 && round >= r.loops) {
            round = r.loops - 1;
        } else {
            t = std::clamp((position - static_cast<double>(round) * d) / d, 0.0, 1.0);
        }
        round = std::max<int64_t>(round, 0);
    } else if (r.loops < 0) {
        round = r.loops_done;
    }
    r.loops_done = round;
    // Rounds count from 0, so odd ones play backwards. The time is mirrored before easing, so the
    // way back retraces the same curve: t = 0.25 gives the value that t = 0.75 had on the way out.
    const bool backwards = r.loop_type == LoopType::Yoyo && round % 2 == 1;
    const float e = ease_value(r.ease, static_cast<float>(backwards ? 1.0 - t : t), r.overshoot);
    const int64_t shift = r.loop_type == LoopType::Incremental ? round : 0;
    if (!guarded([&] { detail::write_progress(r, e, shift); })) r.state = TweenState::Done;
}

// Positions run over all rounds, while items are laid out within one. With a duration of 2, moving
// from 1.5 to 4.5 plays the spans 1.5 to 2, 0 to 2 and 0 to 0.5; in a yoyo sequence the middle one
// runs from 2 to 0.
void TweenSystem::move_sequence(TweenRecord& s, double from, double to) {
    const double d = s.duration;
    if (d <= 0.0) {
        // Nothing but instants: each pass happens at once.
        if (s.fresh || to > from) {
            if (!s.fresh) rewind_children(s);
            s.fresh = false;
            play_span(s, 0.0, 0.0, true, true);
        }
        return;
    }
    const int64_t last_round = s.loops < 0 ? INT64_MAX : std::max(1, s.loops) - 1;
    // A boundary belongs to the round being entered. With a duration of 2, position 2 is in round
    // 1 going forward and in round 0 going backward. The clamp keeps the very end in the last
    // round.
    auto round_of = [&](double p, bool forward) {
        const double q = p / d;
        int64_t k = static_cast<int64_t>(forward ? std::floor(q) : std::ceil(q) - 1.0);
        return std::clamp<int64_t>(k, 0, last_round);
    };
    auto mirrored = [&](int64_t round) { return s.loop_type == LoopType::Yoyo && round % 2 == 1; };
    auto playhead = [&](int64_t round, double local) {
        local = std::clamp(local, 0.0, d);
        return mirrored(round) ? d - local : local;
    };

    if (to >= from) {
        int64_t k0 = round_of(from, true);
        const int64_t k1 = round_of(to, true);
        // After a long stall a short looping sequence would replay thousands of rounds in one
        // frame; only the last few are played, the ones before are skipped unseen.
        if (k1 - k0 > kMaxRoundsPerUpdate) {
            k0 = k1 - kMaxRoundsPerUpdate;
            from = static_cast<double>(k0) * d;
            if (s.loop_type != LoopType::Yoyo) rewind_children(s);
            s.fresh = true;
        }
        for (int64_t k = k0; k <= k1; ++k) {
            if (k != k0) {
                // A restarting round jumps back to 0, so nested sequences must jump too. A yoyo
                // turns around where it stands, and its children are already in place.
                if (s.loop_type != LoopType::Yoyo) rewind_children(s);
                s.fresh = true;
            }
            const double base = static_cast<double>(k) * d;
            const double a = k == k0 ? from - base : 0.0;
            const double b = k == k1 ? to - base : d;
            const bool inclusive = s.fresh;
            // Cleared before playing, so that the next span leaves out the point this one ended
            // on.
            s.fresh = false;
            s.loops_done = k;
            play_span(s, playhead(k, a), playhead(k, b), !mirrored(k), inclusive);
            if (s.state != TweenState::Active) return;
        }
    } else {
        // Only a yoyo sequence around this one plays it backwards.
        const int64_t k0 = round_of(from, false), k1 = round_of(to, false);
        for (int64_t k = k0; k >= k1; --k) {
            const double base = static_cast<double>(k) * d;
            const double a = k == k0 ? from - base : d;
            const double b = k == k1 ? to - base : 0.0;
            const bool inclusive = s.fresh || k != k0;
            s.fresh = false;
            s.loops_done = k;
            play_span(s, playhead(k, a), playhead(k, b), mirrored(k), inclusive);
            if (s.state != TweenState::Active) return;
        }
    }
}

void TweenSystem::play_span(TweenRecord& s, double from, double to, bool forward, bool inclusive) {
    // The layout is frozen once a sequence starts, so its items stay put while callbacks run.
    const std::size_t n = s.items.size();
    if (forward) {
        for (std::size_t i = 0; i < n && s.state == TweenState::Active; ++i)
            play_item(s.items[i], from, to, true, inclusive);
    } else {
        // Going backwards, later items are undone first. Where two items write the same value, the
        // earlier one therefore has the last word.
        for (std::size_t i = n; i-- > 0 && s.state == TweenState::Active;)
            play_item(s.items[i], from, to, false, inclusive);
    }
}

// A span covers its end but not its start, unless inclusive. A callback at 1.0 fires in the span
// 0.5 to 1.0 and is left out of 1.0 to 1.5, so it fires once per forward pass. Callbacks are
// skipped when playing backwards. The same rule keeps a tween that has reached its end from
// completing again in the next span.
void TweenSystem::play_item(SequenceItem& item, double from, double to, bool forward, bool inclusive) {
    if (item.slot == SequenceItem::kCallback) {
        const double at = item.start;
        if (forward && at <= to + kSlack && (inclusive ? at >= from - kSlack : at > from + kSlack))
            call(item.callback);
        return;
    }
    if (forward) {
        if (item.start > to + kSlack || (inclusive ? item.end < from - kSlack : item.end <= from + kSlack))
            return;
    } else {
        if (item.end < to - kSlack || (inclusive ? item.start > from + kSlack : item.start >= from - kSlack))
            return;
    }
    TweenRecord& c = records_[item.slot];
    if (c.state != TweenState::Active) return;
    if (c.target_dead()) {
        c.state = TweenState::Done;
        return;
    }
    // The child's own delay is already part of item.start, so it is not waited for here.
    if (!c.begun) {
        begin(c);
        if (c.state != TweenState::Active) return;
    }
    const double length = item.end - item.start;
    const bool at_end = forward && to + kSlack >= item.end;
    const bool at_start = !forward && to - kSlack <= item.start;
    // Item times are turned into the child's own position: an item from 1 to 3 with the playhead
    // at 2.5 gives 1.5. Near either end the exact bound is used, so a long step that jumps over
    // the whole item still leaves the child on its final value.
    const double local = at_end ? length : at_start ? 0.0 : std::clamp(to - item.start, 0.0, length);
    move_to(c, local);
    if (c.state != TweenState::Active) return;
    call(c.on_update);
    if (at_end && c.state == TweenState::Active) {
        // It stays in the sequence for the next round, so it is not finished off.
        c.loops_done = std::max(1, c.loops);
        call(c.on_complete);
    }
}

// Only nested sequences need this, because they play the span from their last position. A plain
// tween is computed from the position alone. The begun flags stay set, so start values are not
// captured again and each round repeats the first.
void TweenSystem::rewind_children(TweenRecord& s) {
    for (SequenceItem& item : s.items) {
        if (item.slot == SequenceItem::kCallback) continue;
        TweenRecord& c = records_[item.slot];
        if (c.kind == TweenKind::Sequence && c.begun) {
            c.position = 0.0;
            c.fresh = true;
            rewind_children(c);
        }
    }
}

void TweenSystem::finish(TweenRecord& r) {
    r.loops_done = r.loops < 0 ? r.loops_done + 1 : std::max(1, r.loops);
    // Set before the callbacks, so that a kill from inside them finds the tween already ended and
    // returns.
    r.state = TweenState::Done;
    call_once(r.on_complete);
    call_once(r.on_kill);
}

void TweenSystem::kill(TweenRecord& r, bool complete) {
    if (r.state != TweenState::Active) return;
    if (complete && !r.target_dead()) {
        // Completing a tween that has not begun skips its delay, but the start must still be
        // captured, or relative and from ends would be written unresolved.
        if (!r.begun) {
            begin(r);
            if (r.state != TweenState::Active) return;
        }
        double end = r.full_duration();
        if (!std::isfinite(end)) {
            // Forever-looping: the end of the round in progress.
            const double d = r.duration;
            end = d > 0.0 ? (std::floor(r.position / d + kSlack) + 1.0) * d : r.position;
        }
        move_to(r, end);
        if (r.state != TweenState::Active) return;
        finish(r);
        return;
    }
    r.state = TweenState::Done;
    if (!r.target_dead()) call_once(r.on_kill);
}

TweenRecord* TweenSystem::layout_target(TweenRecord& s) {
    if (s.state != TweenState::Active || s.kind != TweenKind::Sequence) return nullptr;
    if (s.begun || s.nested) {
        log::engine_warning("A sequence can only be laid out before it starts or joins another sequence.");
        return nullptr;
    }
    return &s;
}

void TweenSystem::insert_item(TweenRecord& s, SequenceItem item) {
    // Kept in start order, so a pass meets its items chronologically; equal starts keep the
    // order they were added in.
    auto at = std::upper_bound(s.items.begin(), s.items.end(), item.start,
                               [](double start, const SequenceItem& i) { return start < i.start; });
    s.duration = std::max(s.duration, item.end);
    s.items.insert(at, std::move(item));
}

bool TweenSystem::place_in_sequence(TweenRecord& s, double at, const Tween& tween) {
    if (!layout_target(s)) return false;
    TweenRecord* c = record(tween);
    if (!c || c->state != TweenState::Active) return false;
    if (c == &s || c->nested || c->begun) {
        log::engine_warning(
            "Only a tween that has not started, and is in no other sequence, can join a sequence.");
        return false;
    }
    if (c->loops < 0) {
        log::engine_warning("A tween that loops forever plays once inside a sequence.");
        c->loops = 1;
    }
    c->nested = true;
    at = std::max(0.0, at);
    const double start = at + c->delay;
    insert_item(s, SequenceItem{tween.slot_, start, start + c->full_duration(), {}});
    s.last_placed = at;
    return true;
}

// A callback is an item of zero length. Unlike a placed tween, it leaves last_placed alone.
void TweenSystem::add_sequence_callback(TweenRecord& s, double at, std::function<void()> callback) {
    if (!layout_target(s)) return;
    at = std::max(0.0, at);
    insert_item(s, SequenceItem{SequenceItem::kCallback, at, at, std::move(callback)});
}

void TweenSystem::add_sequence_interval(TweenRecord& s, double seconds) {
    if (!layout_target(s)) return;
    // Lengthens the sequence without adding an item; zero, negative and NaN values change nothing.
    if (seconds > 0.0) s.duration += seconds;
}

void TweenSystem::release(uint32_t slot) {
    TweenRecord& r = records_[slot];
    // Children are not in the running list after compaction, so the sequence that owns them has to
    // hand their slots back.
    for (const SequenceItem& item : r.items)
        if (item.slot != SequenceItem::kCallback) release(item.slot);
    // Keep the buffers' capacity for the slot's next tween.
    auto waypoints = std::move(r.waypoints);
    auto items = std::move(r.items);
    waypoints.clear();
    items.clear();
    // The new generation makes old handles to this slot fail in record, even after another tween
    // has moved in.
    const uint32_t generation = r.generation + 1;
    r = TweenRecord{};
    r.generation = generation;
    r.waypoints = std::move(waypoints);
    r.items = std::move(items);
    free_.push_back(slot);
}

void TweenSystem::compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        const uint32_t slot = running_[i];
        TweenRecord& r = records_[slot];
        // A nested record leaves the list, as its sequence holds the slot. The check for Free
        // matters when a sequence was released earlier in this same loop: its child's entry may
        // still follow, and releasing that slot twice would put it in the free list twice.
        if (r.nested || r.state == TweenState::Free) continue;
        // Kept slots shift down in place, so the tweens stay in creation order.
        if (r.state == TweenState::Active)
            running_[kept++] = slot;
        else
            release(slot);
    }
    running_.resize(kept);
}

}  // namespace engine
