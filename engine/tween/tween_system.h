#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_record.h"

namespace engine {

class Runtime;

// Every tween of a Runtime: a pool of tween records and the dense list of those running on
// their own, advanced in creation order in the Tweens phase (so of two tweens writing one value,
// the newer wins). Finished records go back to the pool; a running tween allocates nothing.
class TweenSystem : public Tracked {
public:
    explicit TweenSystem(Runtime& runtime);
    ~TweenSystem() override;

    static TweenSystem& of(Runtime& runtime);
    Runtime& runtime() const { return *runtime_; }

    // An empty record of the kind, running from the next update; builders fill it in.
    Tween create(detail::TweenKind kind);
    TweenSequence create_sequence();
    // A value, punch or shake tween over the accessor, its record returned for the builder.
    detail::TweenRecord& create(detail::TweenKind kind, detail::ValueKind value, detail::Accessor accessor,
                                float duration, Tween& out);
    // The record behind a handle, or null once its slot went back to the pool.
    detail::TweenRecord* record(const Tween& tween);

    // Kills the top-level tweens and sequences linked to the target; returns how many.
    int kill_target(const Tracked& target, bool complete = false);
    int kill_all(bool complete = false);
    bool is_tweening(const Tracked& target) const;

    // Top-level tweens and sequences still active.
    std::size_t active_count() const;
    // Records ever made, free ones included.
    std::size_t pool_size() const { return records_.size(); }

    // One frame: the Tweens phase calls it.
    void update();

    // Handle operations.
    void kill(detail::TweenRecord& record, bool complete);
    bool place_in_sequence(detail::TweenRecord& sequence, double at, const Tween& tween);
    void add_sequence_callback(detail::TweenRecord& sequence, double at, std::function<void()> callback);
    void add_sequence_interval(detail::TweenRecord& sequence, double seconds);

private:
    void tick(detail::TweenRecord& record, double dt);
    void begin(detail::TweenRecord& record);
    void move_to(detail::TweenRecord& record, double position);
    void move_sequence(detail::TweenRecord& sequence, double from, double to);
    void play_span(detail::TweenRecord& sequence, double from, double to, bool forward, bool inclusive);
    void play_item(detail::SequenceItem& item, double from, double to, bool forward, bool inclusive);
    void rewind_children(detail::TweenRecord& sequence);
    void finish(detail::TweenRecord& record);
    void apply(detail::TweenRecord& record, double position);
    detail::TweenRecord* layout_target(detail::TweenRecord& sequence);
    void insert_item(detail::TweenRecord& sequence, detail::SequenceItem item);
    void release(uint32_t slot);
    void compact();

    Runtime* runtime_;
    std::deque<detail::TweenRecord> records_;  // a deque keeps records in place as the pool grows
    std::vector<uint32_t> free_;
    std::vector<uint32_t> running_;
    bool clock_started_ = false;
    double last_game_time_ = 0.0;
    double last_real_time_ = 0.0;
};

}  // namespace engine
