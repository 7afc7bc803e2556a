#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// A named call made when a clip's normalised time reaches `time` (0..1), with or without an
// int argument.
struct ClipEvent {
    float time = 0.0f;
    std::string name;
    std::optional<int> argument;
    // A text argument, for handlers that take one; an event carries an int or a text, not both.
    std::optional<std::string> text;
};

struct CurveKey {
    float time = 0.0f;  // normalised 0..1
    float value = 0.0f;
};

// A float parameter that the clip writes while its state plays (a foot curve, say).
// Piecewise linear between keys, held flat before the first and after the last.
struct ParameterCurve {
    std::string parameter;
    std::vector<CurveKey> keys;

    float evaluate(float normalized_time) const;
};

// Clip data: a name, a length in seconds, whether it loops, its events and parameter curves.
// Clips are values; states and clip animations keep their own copies.
class AnimationClip {
public:
    // Loops a clip may run through in one visit; a larger step fires only this many.
    static constexpr int kMaxCyclesPerVisit = 64;

    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop = false);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    void set_length(float seconds);
    void set_loop(bool loop) { loop_ = loop; }

    // Events are kept in time order; those at the same time keep the order they were added in.
    // Times outside 0..1 are clamped.
    AnimationClip& add_event(float time, std::string name);
    AnimationClip& add_event(float time, std::string name, int argument);
    AnimationClip& add_event(float time, std::string name, std::string text);
    const std::vector<ClipEvent>& events() const { return events_; }

    AnimationClip& add_curve(std::string parameter, std::vector<CurveKey> keys);
    const std::vector<ParameterCurve>& curves() const { return curves_; }

    // Visits, in time order, every event whose mark lies in [from, to) of normalised time that
    // counts loops in its whole part: marks recur each cycle when `repeat`, else only the first
    // cycle has them. Stops early when visit returns false. Nothing is visited unless to > from.
    // A template so the per-frame call needs no type-erased callable.
    template <class Visit>
    void visit_events(double from, double to, bool repeat, Visit&& visit) const {
        if (events_.empty() || !(to > from)) return;
        const double first = first_cycle(from);
        const double last = last_cycle(from, to, repeat);
        for (double cycle = first; cycle <= last; cycle += 1.0) {
            for (const ClipEvent& e : events_) {
                const double mark = cycle + static_cast<double>(e.time);
                if (mark >= to) break;
                if (mark >= from && !visit(e)) return;
            }
        }
    }

private:
    void insert_event(ClipEvent event);
    static double first_cycle(double from);
    static double last_cycle(double from, double to, bool repeat);

    std::string name_;
    float length_ = 1.0f;
    bool loop_ = false;
    std::vector<ClipEvent> events_;
    std::vector<ParameterCurve> curves_;
};

}  // namespace engine
