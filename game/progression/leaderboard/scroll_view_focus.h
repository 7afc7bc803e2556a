#pragma once

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/singleton.h"

namespace engine {
class RectTransform;
class ScrollView;
}  // namespace engine

// Scrolls a list so that one of its rows sits in the middle of the viewport.
class ScrollViewFocus : public Singleton<ScrollViewFocus> {
public:
    // The normalised position that centres the row; axes that cannot scroll keep theirs.
    static engine::Vec2 CalculateFocusedScrollPosition(const engine::RectTransform& item,
                                                       const engine::ScrollView& scrollView);
    static void FocusOnItem(const engine::RectTransform& item, engine::ScrollView& scrollView);
    // Linear over `duration` seconds of game time. Routines take their targets by handle, so a
    // row or list destroyed meanwhile only ends them.
    static engine::Routine FocusOnItemCoroutine2(engine::Ref<engine::RectTransform> item, float duration,
                                                 engine::Ref<engine::ScrollView> scrollView);
    engine::RoutineHandle FocusOnItemWithCoroutine(engine::RectTransform& item, float duration,
                                                   engine::ScrollView& scrollView);
    // An ease-out over 1 / speed seconds of real time.
    static engine::Routine FocusOnItemCoroutine(engine::Ref<engine::RectTransform> item, float speed,
                                                engine::Ref<engine::ScrollView> scrollView);
    static engine::Routine LerpToScrollPositionCoroutine(engine::Vec2 targetPosition, float speed,
                                                         engine::Ref<engine::ScrollView> scrollView);
};
