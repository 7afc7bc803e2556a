/*
 * Sends a burst of pooled icons from a start anchor out to random points and on to an end anchor.
 * PlayAnimation takes the icons from the pool one by one and hands each to fly, which resets it,
 * draws its random values and builds its sequence. When that sequence completes, the icon goes
 * back to the pool. Each icon has its own sequence, so a second burst can start while the first is
 * still in the air.
 */
#include "game/core/ui/ui_object_mover.h"

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"

namespace {

engine::Vec3 position_of(const engine::Ref<engine::Object>& anchor) {
    return anchor ? anchor->transform().position() : engine::Vec3{0.0f};
}

}  // namespace

void UIObjectMover::PlayAnimation() {
    auto& pooler = Tessaline::ObjectPooler::Instance();
    for (int32_t i = 0; i < numOfObjects; ++i) {
        engine::log::info(startTransform ? startTransform->name() : std::string("null"));
        engine::Object* icon =
            pooler.GetFromPool(uiPoolerTag, position_of(startTransform), engine::maths::kIdentity);
        if (!icon || !icon->get<engine::RectTransform>()) continue;
        fly(*icon);
    }
}

void UIObjectMover::fly(engine::Object& icon) {
    // The parent is set before position and scale, so both are applied under the new parent and
    // replace what a reused icon kept from its last flight.
    icon.set_parent(parentCanvas.get(), false);
    const engine::Vec3 start = position_of(startTransform);
    icon.transform().set_position(start);
    icon.transform().set_local_scale(engine::Vec3{1.0f});

    // The draws come in this order, so a seeded launch replays the same burst.
    engine::Random& random = runtime().random();
    const float flight = random.range(moveDurationMin, moveDurationMax);
    const float scatter = random.range(scatterDurationMin, scatterDurationMax);
    const float radius = random.range(scatterRadiusMin, scatterRadiusMax);
    const float speed = random.range(scatterSpeedMin, scatterSpeedMax);
    const engine::Vec2 direction = engine::maths::normalize_safe(random.inside_unit_circle());

    // The direction has unit length, so radius times speed alone gives the distance: radius 50 and
    // speed 2 put the point 100 units from the start. The speed lengthens the path; the time stays
    // that of scatter.
    const engine::Vec2 offset = direction * (radius * speed);
    const engine::Vec3 scattered{start.x + offset.x, start.y + offset.y, start.z};
    // The callbacks run when the flight is over, so they carry copies: the icon returns under the
    // tag it was taken with even if the field has changed since.
    const std::string pool_tag = uiPoolerTag;
    const std::string sound_tag = soundPoolerTag;
    engine::Ref<engine::Object> self = icon;
    engine::TweenSequence sequence = engine::tween_sequence(runtime());
    sequence.append(engine::tween_position(icon.transform(), scattered, scatter))
        .append(engine::tween_position(icon.transform(), position_of(endTransform), flight))
        .append_callback([sound_tag] {
            // The sound comes on arrival, before disappearDelay is waited out; with no sound
            // manager the icon lands silently and the sequence goes on.
            if (SimultaneousSounds_Pool_Manager::HasReference())
                SimultaneousSounds_Pool_Manager::Instance().generate_sound(sound_tag);
        })
        .append_interval(disappearDelay);
    sequence.set_target(icon);
    sequence.on_complete([self, pool_tag] {
        if (self) Tessaline::ObjectPooler::Instance().ReturnToPool(pool_tag, *self);
    });
}

void UIObjectMover::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::M)) PlayAnimation();
}
