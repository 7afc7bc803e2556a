#include "engine/input/input_state.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

// Callers compare with Count first, because indexing a bitset does no range check.
std::size_t index_of(Key key) { return static_cast<std::size_t>(key); }
std::size_t index_of(MouseButton button) { return static_cast<std::size_t>(button); }

// A finished touch stays in the list for the rest of its frame so scripts can see how it ended;
// the next snapshot removes it.
bool finished(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; }

}  // namespace

InputState::InputState(Runtime& runtime) : runtime_(runtime) {
    for (auto& binding : AxisBinding::defaults()) axes_.push_back({std::move(binding)});
    // The hook holds this object's address, so the object has to stay in place for as long as the
    // runtime can call it.
    runtime_.add_phase_hook(Phase::Input, [this] { take_snapshot(); });
}

InputState& InputState::of(Runtime& runtime) { return runtime.system<InputState>(); }

// ---- reading --------------------------------------------------------------------------------

bool InputState::held(Key key) const {
    // Presence is tested on reading as well as on applying, so a key reads up as soon as the
    // keyboard is marked absent, even though its bit is still set.
    return has_keyboard() && key < Key::Count && keys_held_[index_of(key)];
}
bool InputState::pressed(Key key) const {
    return has_keyboard() && key < Key::Count && keys_pressed_[index_of(key)];
}
bool InputState::released(Key key) const {
    return has_keyboard() && key < Key::Count && keys_released_[index_of(key)];
}
bool InputState::any_held() const { return has_keyboard() && keys_held_.any(); }
bool InputState::any_pressed() const { return has_keyboard() && keys_pressed_.any(); }

bool InputState::held(MouseButton button) const {
    return has_mouse() && button < MouseButton::Count && buttons_held_[index_of(button)];
}
bool InputState::pressed(MouseButton button) const {
    return has_mouse() && button < MouseButton::Count && buttons_pressed_[index_of(button)];
}
bool InputState::released(MouseButton button) const {
    return has_mouse() && button < MouseButton::Count && buttons_released_[index_of(button)];
}

// The index is a place in the list, not a finger id, and shifts when an earlier touch is removed.
const Touch& InputState::touch(int index) const {
    if (index < 0 || index >= touch_count())
        throw Error(fmt::format("Touch index {} is out of range ({} touches).", index, touch_count()));
    return touches_[static_cast<std::size_t>(index)];
}

// A finger has at most one entry, since must_wait holds back a new begin until the finished touch
// is gone. The pointer is into touches_, so don't keep it past the next snapshot.
const Touch* InputState::find_touch(int finger_id) const {
    for (const auto& t : touches_)
        if (t.finger_id == finger_id) return &t;
    return nullptr;
}

Touch* InputState::touch_by_finger(int finger) {
    for (auto& t : touches_)
        if (t.finger_id == finger) return &t;
    return nullptr;
}

const InputState::AxisState* InputState::find_axis_state(std::string_view name) const {
    for (const auto& a : axes_)
        if (a.binding.name == name) return &a;
    if (std::find(unknown_axes_reported_.begin(), unknown_axes_reported_.end(), name) ==
        unknown_axes_reported_.end()) {
        unknown_axes_reported_.emplace_back(name);
        log::engine_error(fmt::format("Input axis \"{}\" is not set up.", name));
    }
    return nullptr;
}

float InputState::axis(std::string_view name) const {
    const AxisState* a = find_axis_state(name);
    return a ? a->value : 0.0f;
}

float InputState::axis_raw(std::string_view name) const {
    const AxisState* a = find_axis_state(name);
    return a ? a->raw : 0.0f;
}

void InputState::define_axis(AxisBinding binding) {
    for (auto& a : axes_) {
        if (a.binding.name == binding.name) {
            a.binding = std::move(binding);  // the current value carries on under the new rules
            return;
        }
    }
    axes_.push_back({std::move(binding)});
}

// Unlike axis(), this stays silent on an unknown name. The pointer is into axes_, and adding an
// axis can move its elements.
const AxisBinding* InputState::find_axis(std::string_view name) const {
    for (const auto& a : axes_)
        if (a.binding.name == name) return &a.binding;
    return nullptr;
}

// An override wins; without one the app is asked on every call.
bool InputState::has_keyboard() const { return keyboard_override_.value_or(!runtime_.app().is_mobile()); }
bool InputState::has_mouse() const { return mouse_override_.value_or(!runtime_.app().is_mobile()); }
bool InputState::has_touchscreen() const { return touch_override_.value_or(true); }

Vec2 InputState::screen_size() const {
    return Vec2{static_cast<float>(screen_width_), static_cast<float>(screen_height_)};
}

void InputState::set_screen_size(int width, int height) {
    // Neither side can become 0 or negative, so dividing by the screen size stays defined.
    screen_width_ = std::max(1, width);
    screen_height_ = std::max(1, height);
}

std::optional<Vec2> InputState::pointer_position(int pointer_id) const {
    if (pointer_id == PointerEvent::kMousePointer) {
        if (!has_mouse()) return std::nullopt;
        return mouse_position_;
    }
    // A finger that ended or was cancelled this frame still has a position until the next
    // snapshot.
    if (const Touch* t = find_touch(pointer_id)) return t->position;
    return std::nullopt;
}

bool InputState::pointer_over_interface(int pointer_id) const {
    if (!probe_) return false;
    const auto position = pointer_position(pointer_id);
    // The probe runs only when the pointer has a position.
    return position && probe_(*position);
}

// Only leaves a request. The change waits for the snapshot so that the released flags last a whole
// frame, like those of any other release.
void InputState::release_all() { release_all_ = true; }

// ---- the input phase ------------------------------------------------------------------------

void InputState::take_snapshot() {
    const uint64_t frame = runtime_.frame_count();
    keys_pressed_.reset();
    keys_released_.reset();
    buttons_pressed_.reset();
    buttons_released_.reset();
    mouse_delta_ = Vec2{0.0f};
    scroll_ = 0.0f;
    // These touches have had their frame on show. They must go before the loop below, which would
    // turn them back into Stationary ones.
    std::erase_if(touches_, finished);
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2{0.0f};
    }
    // Runs before the feed is read, so events due this frame apply on top: a key that was held and
    // is pressed again now reads both released and pressed.
    if (release_all_) {
        release_all_ = false;
        // Copied before the held bits are cleared, so only keys that were really down report a
        // release.
        keys_released_ = keys_held_;
        keys_held_.reset();
        buttons_released_ = buttons_held_;
        buttons_held_.reset();
        for (auto& t : touches_) t.phase = TouchPhase::Cancelled;
    }

    due_.clear();
    feed_.take_due(frame, due_);
    waiting_.clear();
    waiting_fingers_.clear();
    for (const auto& event : due_) {
        if (must_wait(event)) {
            waiting_.push_back(event);
            // Marks the finger so that its later events in this frame wait too and keep their
            // order.
            waiting_fingers_.push_back(event.finger);
            continue;
        }
        apply(event);
    }
    feed_.defer(waiting_, frame + 1);
    // Comes after the events so that axes reflect this frame's keys, mouse movement and scroll.
    update_axes(runtime_.unscaled_delta_time());
}

// A finger's Began and Ended each get a frame of their own, so a tap injected within one frame
// is still seen going down; whatever else that finger did this frame waits behind it.
bool InputState::must_wait(const InputEvent& event) const {
    // Take begin, end, begin for one finger, all due on frame 10. The first begin applies on 10
    // and the rest wait; on 11 the end applies and the second begin waits behind it; on 12 the old
    // touch is removed and the new one begins.
    if (!event.is_touch()) return false;
    if (std::find(waiting_fingers_.begin(), waiting_fingers_.end(), event.finger) != waiting_fingers_.end())
        return true;
    const Touch* t = find_touch(event.finger);
    if (!t) return false;
    switch (event.kind) {
        case InputEventKind::TouchBegin:
            // The old touch is still on show this frame, and beginning now would put two entries
            // with the same finger id in the list.
            return finished(*t);
        case InputEventKind::TouchEnd:
        case InputEventKind::TouchCancel:
            // Ending now would overwrite Began before any script had read it.
            return t->phase == TouchPhase::Began;
        default:
            return false;
    }
}

void InputState::apply(const InputEvent& event) {
    // Events for an absent device are dropped, not kept for when it returns.
    if (event.is_key() && !has_keyboard()) return;
    if (event.is_mouse() && !has_mouse()) return;
    if (event.is_touch()) {
        if (has_touchscreen()) apply_touch(event);
        return;
    }
    switch (event.kind) {
        case InputEventKind::KeyDown:
            // A repeated down for a held key changes nothing, so pressed is set only on a real
            // change. Down and up within one frame leave both flags set and the key not held.
            if (event.key < Key::Count && !keys_held_[index_of(event.key)]) {
                keys_held_.set(index_of(event.key));
                keys_pressed_.set(index_of(event.key));
            }
            break;
        case InputEventKind::KeyUp:
            if (event.key < Key::Count && keys_held_[index_of(event.key)]) {
                keys_held_.reset(index_of(event.key));
                keys_released_.set(index_of(event.key));
            }
            break;
        case InputEventKind::ButtonDown:
            if (event.button < MouseButton::Count && !buttons_held_[index_of(event.button)]) {
                buttons_held_.set(index_of(event.button));
                buttons_pressed_.set(index_of(event.button));
            }
            break;
        case InputEventKind::ButtonUp:
            if (event.button < MouseButton::Count && buttons_held_[index_of(event.button)]) {
                buttons_held_.reset(index_of(event.button));
                buttons_released_.set(index_of(event.button));
            }
            break;
        case InputEventKind::MouseTo:
            // Worked out before the position is overwritten. Movement adds up over the frame: from
            // x 100, a move to 110 and then one by 5 give a delta of 15 and a position of 115.
            mouse_delta_ += event.value - mouse_position_;
            mouse_position_ = event.value;
            break;
        case InputEventKind::MouseBy:
            mouse_delta_ += event.value;
            mouse_position_ += event.value;
            break;
        case InputEventKind::Scroll:
            scroll_ += event.value.y;
            break;
        default:
            break;
    }
}

void InputState::apply_touch(const InputEvent& event) {
    Touch* t = touch_by_finger(event.finger);
    if (t && finished(*t)) t = nullptr;
    if (event.kind == InputEventKind::TouchBegin) {
        if (t) {
            log::engine_warning(
                fmt::format("Touch begin for finger {}, which is already down.", event.finger));
            return;
        }
        Touch fresh;
        fresh.finger_id = event.finger;
        fresh.phase = TouchPhase::Began;
        fresh.position = event.value;
        fresh.start_position = event.value;
        fresh.start_time = runtime_.unscaled_time();
        touches_.push_back(fresh);
        return;
    }
    if (!t) {
        log::engine_warning(fmt::format("Touch event for finger {}, which is not down.", event.finger));
        return;
    }
    switch (event.kind) {
        case InputEventKind::TouchMove:
            if (event.value == t->position) break;
            t->delta += event.value - t->position;
            t->position = event.value;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            break;
        case InputEventKind::TouchEnd:
            t->phase = TouchPhase::Ended;
            break;
        case InputEventKind::TouchCancel:
            t->phase = TouchPhase::Cancelled;
            break;
        default:
            break;
    }
}

float InputState::raw_of(const AxisBinding& binding) const {
    switch (binding.source) {
        case AxisSource::Keys: {
            if (!has_keyboard()) return 0.0f;
            const auto any = [&](const std::vector<Key>& keys) {
                return std::any_of(keys.begin(), keys.end(),
                                   [&](Key k) { return k < Key::Count && keys_held_[index_of(k)]; });
            };
            // Several keys on one side count once, and keys held on both sides cancel out, so the
            // result is -1, 0 or 1.
            return (any(binding.positive) ? 1.0f : 0.0f) - (any(binding.negative) ? 1.0f : 0.0f);
        }
        case AxisSource::MouseX:
            // Goes through the public reader, which gives 0 when there is no mouse.
            return mouse_delta().x * binding.scale;
        case AxisSource::MouseY:
            return mouse_delta().y * binding.scale;
        case AxisSource::ScrollWheel:
            return scroll_delta() * binding.scale;
    }
    return 0.0f;
}

void InputState::update_axes(float dt) {
    for (auto& a : axes_) {
        a.raw = raw_of(a.binding);
        // Key axes move from their previous value by the binding's step, which needs the raw value
        // set just above. Mouse and scroll axes take the raw value as it is, so they fall back to
        // 0 in a frame without movement.
        a.value = a.binding.source == AxisSource::Keys ? a.binding.step(a.value, a.raw, dt) : a.raw;
    }
}

}  // namespace engine
