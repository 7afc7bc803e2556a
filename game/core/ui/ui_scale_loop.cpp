/*
 * Prepares the element once in start() and leaves the motion to an endless tween, so no per-frame
 * code is needed.
 */
#include "game/core/ui/ui_scale_loop.h"

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"

void UIScaleLoop::start() {
    if (!targetUI) return;
    // Scaling about the middle, without the element jumping on screen.
    const engine::Vec2 centre{0.5f, 0.5f};
    targetUI->set_anchors_keep_placement(centre, centre);
    targetUI->set_pivot_keep_placement(centre);
    engine::Transform& t = targetUI->transform();
    t.set_local_scale(startScale);
    // Yoyo plays every second pass backwards: by default 1 to 1.5 in one second, then back in the
    // next.
    engine::tween_scale(t, endScale, duration)
        .set_ease(engine::Ease::InOutQuad)
        .set_loops(-1, engine::LoopType::Yoyo);
}
