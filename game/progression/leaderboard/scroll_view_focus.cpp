/*
 * Turns a row's place inside a scroll view's content into a normalised scroll position and moves
 * the view there, at once or over several frames. The immediate call and the routines that take a
 * row share one calculation, and the routines make it once at the start, so a layout that changes
 * during the scroll is not followed. Each routine checks its list handle again after every wait
 * and finishes by setting the exact target.
 */
#include "game/progression/leaderboard/scroll_view_focus.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

engine::Vec2 ScrollViewFocus::CalculateFocusedScrollPosition(const engine::RectTransform& item,
                                                             const engine::ScrollView& scrollView) {
    engine::Vec2 result = scrollView.normalized_position();
    engine::RectTransform* content = scrollView.content();
    if (!content) return result;
    const auto corners = item.world_corners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the row's centre whatever its
    // pivot.
    const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const engine::Vec2 size = content->size();
    // The local point is measured from the content's pivot; adding size times pivot measures it
    // from the content's corner instead.
    const engine::Vec2 focus =
        engine::Vec2(content->transform().inverse_transform_point(centre)) + size * content->pivot();
    const engine::Vec3 scale = content->transform().local_scale();
    const engine::RectTransform* viewport = content->parent_rect();
    // Without a parent rect the view counts as zero wide and high.
    const engine::Vec2 view = viewport ? viewport->size() : engine::Vec2{0.0f};
    const bool scrolls[2] = {scrollView.horizontal(), scrollView.vertical()};
    for (int axis = 0; axis < 2; ++axis) {
        const float length = size[axis] * scale[axis];
        // Content no longer than the view has nothing to scroll, and the division below would be
        // by zero or a negative number.
        if (!scrolls[axis] || !(length > view[axis])) continue;
        // Content 1000 long in a view of 200 with the row's centre at 300 gives (300 - 100) / 800
        // = 0.25. A centre at 50 gives a negative value, clamped to 0, so a row near an end is not
        // centred.
        result[axis] =
            engine::maths::clamp01((focus[axis] * scale[axis] - view[axis] / 2.0f) / (length - view[axis]));
    }
    return result;
}

void ScrollViewFocus::FocusOnItem(const engine::RectTransform& item, engine::ScrollView& scrollView) {
    scrollView.set_normalized_position(CalculateFocusedScrollPosition(item, scrollView));
}

engine::Routine ScrollViewFocus::FocusOnItemCoroutine2(engine::Ref<engine::RectTransform> item,
                                                       float duration,
                                                       engine::Ref<engine::ScrollView> scrollView) {
    if (!item || !scrollView) co_return;
    const engine::Vec2 start = scrollView->normalized_position();
    const engine::Vec2 target = CalculateFocusedScrollPosition(*item, *scrollView);
    engine::Runtime& runtime = engine::Runtime::current();
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop, and with it the division, and jumps to the
    // target.
    while (elapsed < duration) {
        if (!scrollView) co_return;
        scrollView->set_normalized_position(start + (target - start) * (elapsed / duration));
        elapsed += runtime.delta_time();
        co_await engine::next_frame();
    }
    if (scrollView) scrollView->set_normalized_position(target);
}

engine::RoutineHandle ScrollViewFocus::FocusOnItemWithCoroutine(engine::RectTransform& item, float duration,
                                                                engine::ScrollView& scrollView) {
    return start_routine(FocusOnItemCoroutine2(item, duration, scrollView));
}

engine::Routine ScrollViewFocus::FocusOnItemCoroutine(engine::Ref<engine::RectTransform> item, float speed,
                                                      engine::Ref<engine::ScrollView> scrollView) {
    // The target is taken now; starting the routine runs its first step at once anyway.
    const engine::Vec2 target =
        item && scrollView ? CalculateFocusedScrollPosition(*item, *scrollView) : engine::Vec2{0.0f};
    // A missing row passes on an empty list handle, so the routine ends at once instead of
    // scrolling to the zero placeholder.
    return LerpToScrollPositionCoroutine(target, speed,
                                         item && scrollView ? scrollView : engine::Ref<engine::ScrollView>{});
}

engine::Routine ScrollViewFocus::LerpToScrollPositionCoroutine(engine::Vec2 targetPosition, float speed,
                                                               engine::Ref<engine::ScrollView> scrollView) {
    if (!scrollView) co_return;
    const engine::Vec2 start = scrollView->normalized_position();
    engine::Runtime& runtime = engine::Runtime::current();
    float t = 0.0f;
    while (t < 1.0f) {
        if (!scrollView) co_return;
        // Fast at first, then slowing: halfway through, at t = 0.5, three quarters of the way is
        // done.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        scrollView->set_normalized_position(start + (targetPosition - start) * eased);
        // The speed must be above zero, or t never reaches 1 and the loop lasts as long as the
        // list. A speed of 2 takes half a second.
        t += speed * runtime.unscaled_delta_time();
        co_await engine::next_frame();
    }
    if (scrollView) scrollView->set_normalized_position(targetPosition);
}
