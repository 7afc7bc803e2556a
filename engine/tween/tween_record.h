#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class Random;
class Transform;

namespace detail {

enum class TweenKind : uint8_t { Value, Punch, Shake, Sequence };

// What a value tween interpolates. Float uses start.x, Vec2 .xy, Vec3 and Euler .xyz, Color all
// four; Alpha keeps its ends in .x and writes only the alpha channel; Int and Quat keep theirs
// apart so neither loses precision.
enum class ValueKind : uint8_t { Float, Int, Vec2, Vec3, Color, Alpha, Quat, Euler };

enum class TransformProperty : uint8_t { Position, LocalPosition, LocalScale, Rotation, LocalRotation };

template <class T>
struct Access {
    std::function<T()> get;
    std::function<void(T)> set;
};

struct TransformAccess {
    Transform* transform = nullptr;
    TransformProperty property = TransformProperty::Position;
};

using Accessor = std::variant<std::monostate, Access<float>, Access<int32_t>, Access<Vec2>, Access<Vec3>,
                              Access<Color>, TransformAccess>;

enum class TweenState : uint8_t {
    Free,    // in the pool
    Active,  // running, paused or waiting for its delay
    Done,    // completed or killed; released at the next update
};

struct SequenceItem {
    static constexpr uint32_t kCallback = UINT32_MAX;
    uint32_t slot = kCallback;
    double start = 0.0;
    double end = 0.0;
    std::function<void()> callback;
};

struct PunchShape {
    Vec3 strength{0.0f};
    float vibrato = 10.0f;
    float elasticity = 1.0f;   // punch
    float randomness = 90.0f;  // shake, degrees
    bool snapping = false;
    bool fade_out = true;
    ShakeMode mode = ShakeMode::Full;
};

// One pooled tween. Slots are reused; the generation tells a handle whether its tween is
// still the one in the slot.
struct TweenRecord {
    uint32_t generation = 1;
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Value;
    ValueKind value_kind = ValueKind::Float;
    Ease ease = kDefaultEase;
    LoopType loop_type = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    bool relative = false;
    bool from = false;
    bool begun = false;
    bool nested = false;  // owned by a sequence
    bool fresh = false;   // sequence: the next span includes its starting point
    bool int_written = false;
    float overshoot = kDefaultOvershoot;
    int32_t loops = 1;
    int64_t loops_done = 0;
    double delay = 0.0;
    double delay_elapsed = 0.0;
    double duration = 0.0;
    double position = 0.0;

    Accessor accessor;
    Vec4 start{0.0f};
    Vec4 end{0.0f};
    Quat quat_start{1.0f, 0.0f, 0.0f, 0.0f};
    Quat quat_end{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t int_start = 0;
    int32_t int_end = 0;
    int32_t int_last = 0;

    std::shared_ptr<LifeToken> life;
    const void* target_key = nullptr;

    std::function<void()> on_complete;
    std::function<void()> on_update;
    std::function<void()> on_kill;

    PunchShape shape;
    std::vector<Vec3> waypoints;
    std::vector<SequenceItem> items;
    double last_placed = 0.0;

    bool target_dead() const { return life && !life->alive; }
    // Every round, without the delay; infinite when it loops forever.
    double full_duration() const;
};

// Reads the value a tween starts from and settles its two ends; punches and shakes lay out
// their swings here, shakes drawing from random.
void capture_start(TweenRecord& record, Random& random);
// Writes the value at eased progress e of round `round` (which only incremental loops use).
void write_progress(TweenRecord& record, float e, int64_t round);

}  // namespace detail
}  // namespace engine
