#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/maths.h"
#include "engine/core/ref.h"

namespace engine {

class Object;

// A camera placement the rig can hand the real camera to. It follows a target at an offset and
// turns to look at another, each smoothed by its own damping; the rig moves this component's
// object, and the live camera's pose is copied onto the main camera after late update. Without a
// follow target it stays where it is put; without a look-at target it keeps its own rotation.
class VirtualCamera : public Component {
public:
    int priority() const { return priority_; }
    void set_priority(int priority) { priority_ = priority; }

    Object* follow() const { return follow_.get(); }
    void set_follow(Object* target) { follow_.reset(target); }
    Object* look_at() const { return look_at_.get(); }
    void set_look_at(Object* target) { look_at_.reset(target); }

    const Vec3& follow_offset() const { return follow_offset_; }
    // In world axes, or turned with the follow target when in_target_space.
    void set_follow_offset(const Vec3& offset, bool in_target_space = false);
    bool offset_in_target_space() const { return offset_in_target_space_; }

    // Seconds for the gap to the goal to halve; 0 snaps every frame.
    float follow_damping() const { return follow_damping_; }
    void set_follow_damping(float seconds);
    float look_damping() const { return look_damping_; }
    void set_look_damping(float seconds);

    // The next rig update places the camera on its goal without smoothing, as after enabling.
    void snap() { snap_ = true; }
    // Drives the main camera now.
    bool live() const;

    // Moves toward the goal by dt game seconds; the rig calls it once a frame.
    void advance(float dt);
    // Order of the last enabling, which breaks priority ties (the most recent wins).
    uint64_t activation() const { return activation_; }

    void on_enable() override;
    void on_disable() override;

private:
    int priority_ = 10;
    Ref<Object> follow_;
    Ref<Object> look_at_;
    Vec3 follow_offset_{0.0f};
    bool offset_in_target_space_ = false;
    float follow_damping_ = 0.0f;
    float look_damping_ = 0.0f;
    bool snap_ = true;
    uint64_t activation_ = 0;
};

}  // namespace engine
