/*
 * Plays two tweens side by side over the same duration: a fade on the canvas group, if there is
 * one, and a bouncing scale. Both start values are written first, so a replay begins again from
 * invisible and zero size.
 */
#include "game/core/ui/ui_scale_bounce_up.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

void UIScaleBounce_Up::awake() {
    if (!canvasGroup) canvasGroup = get<engine::CanvasGroup>();
}

void UIScaleBounce_Up::PlayBounceAnimation() {
    if (canvasGroup) {
        canvasGroup->set_alpha(0.0f);
        // The callbacks hold their own reference and test it on every step, so they never reach
        // through this script.
        engine::Ref<engine::CanvasGroup> group = canvasGroup;
        engine::tween_float(
            runtime(), [group] { return group ? group->alpha() : 0.0f; },
            [group](float a) {
                if (group) group->set_alpha(a);
            },
            1.0f, duration)
            .set_target(canvasGroup->object());
    }
    // Without a uiElement the script scales its own object.
    engine::Transform& t = uiElement ? uiElement->transform() : transform();
    t.set_local_scale(engine::Vec3{0.0f});
    engine::tween_scale(t, 1.0f, duration).set_ease(engine::Ease::OutBounce);
}
