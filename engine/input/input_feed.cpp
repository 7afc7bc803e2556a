/*
 * Queues input events by the frame they fall due and hands them over in queue order when that
 * frame is taken.
 */
#include "engine/input/input_feed.h"

#include <algorithm>

namespace engine {

uint64_t InputFeed::next_due(int frames_later) const {
    // Counts from the frame after the last one taken: after frame 10, a delay of 0 means 11.
    // Negative delays count as 0.
    return last_taken_frame_ + 1 + static_cast<uint64_t>(std::max(0, frames_later));
}

void InputFeed::push(const InputEvent& event, int frames_later) {
    pending_.push_back({next_due(frames_later), event});
}

void InputFeed::tap(Key key) {
    push(InputEvent::key_down(key));
    // Released a frame later, so the key is seen held in between.
    push(InputEvent::key_up(key), 1);
}

void InputFeed::play(const InputScript& script) {
    for (const auto& entry : script.entries()) push(entry.event, entry.frame);
}

void InputFeed::take_due(uint64_t frame, std::vector<InputEvent>& out) {
    last_taken_frame_ = frame;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // Overdue events go out too, so skipped frames lose nothing; the others slide forward in
        // order.
        if (pending_[i].due <= frame)
            out.push_back(pending_[i].event);
        else
            pending_[kept++] = pending_[i];
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
}

void InputFeed::defer(const std::vector<InputEvent>& events, uint64_t next_frame) {
    if (events.empty()) return;
    std::vector<Pending> front;
    front.reserve(events.size());
    for (const auto& e : events) front.push_back({next_frame, e});
    // Deferred events go in front, ahead of those already queued for the same frame.
    pending_.insert(pending_.begin(), front.begin(), front.end());
}

}  // namespace engine
