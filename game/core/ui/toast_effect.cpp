/*
 * Builds a fresh toast from the prefab for each message and drives it with a tween sequence that
 * destroys it at the end. ShowToast runs its steps in a fixed order: send the current toast away,
 * instantiate, write the text, start the sequence. The last two dereference currentToastInstance
 * without a test, so InstantiateToast has to come before them. The instance and its sequence are
 * also what the next call uses to cut this toast short.
 */
#include "game/core/ui/toast_effect.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/ui/toast_component.h"

namespace {

engine::Vec3 position_of(const engine::Ref<engine::Object>& anchor) {
    // A missing anchor counts as the world origin.
    return anchor ? anchor->transform().position() : engine::Vec3{0.0f};
}

// A fade of the toast's canvas group, linked to the toast so that it dies with it.
engine::Tween fade(engine::Runtime& runtime, engine::Object& toast, float to, float duration) {
    engine::Ref<engine::CanvasGroup> group = toast.get<engine::CanvasGroup>();
    return engine::tween_float(
               runtime, [group] { return group ? group->alpha() : 0.0f; },
               [group](float a) {
                   if (group) group->set_alpha(a);
               },
               to, duration)
        .set_target(toast);
}

}  // namespace

void ToastEffect::ShowToast(const std::string& message) {
    ForceEndCurrentToast();
    InstantiateToast();
    InitializeToast(message);
    CreateToastSequence();
}

void ToastEffect::ForceEndCurrentToast() {
    if (!currentToastInstance) return;
    // Killed without completing: its own end (the destruction) must not run now.
    currentToastTween.kill(false);
    engine::Object& leaving = *currentToastInstance;
    // The old toast leaves from wherever it is and with the alpha it has. These tweens stand apart
    // from currentToastTween, which is about to be given to the new toast.
    engine::tween_position(leaving.transform(), position_of(endPoint), moveUpDuration)
        .set_ease(engine::Ease::Linear);
    engine::Ref<engine::Object> doomed = leaving;
    engine::Runtime* rt = &runtime();
    // The end of the fade destroys the toast, not the end of the move; with both at 0.5 s they
    // finish together.
    fade(runtime(), leaving, 0.0f, fadeOutDuration).set_ease(engine::Ease::Linear).on_complete([doomed, rt] {
        if (doomed) rt->destroy(*doomed);
    });
}

void ToastEffect::InstantiateToast() {
    engine::Object& toast = runtime().instantiate(toastPrefab, canvasTransform.get());
    toast.transform().set_position(position_of(startPoint));
    // Starts invisible, because the first fade runs to 1 from the alpha it finds.
    if (auto* group = toast.get<engine::CanvasGroup>()) group->set_alpha(0.0f);
    currentToastInstance = toast;
}

void ToastEffect::InitializeToast(const std::string& message) {
    // An empty message leaves the prefab's own text in place.
    if (message.empty()) return;
    auto* component = currentToastInstance->get<Toast_Component>();
    if (component && component->toast_text) component->toast_text->set_text(message);
}

void ToastEffect::CreateToastSequence() {
    engine::Object& toast = *currentToastInstance;
    engine::Ref<engine::Object> self = toast;
    engine::Runtime* rt = &runtime();
    engine::TweenSequence sequence = engine::tween_sequence(runtime());
    // A joined tween runs beside the one before it, an appended one after it: the defaults give
    // 0.5 s in, 1 s held and 0.5 s out, 2 s in all.
    sequence.append(fade(runtime(), toast, 1.0f, fadeInDuration))
        .join(engine::tween_position(toast.transform(), position_of(stayPoint), moveDuration))
        .append_interval(stayDuration)
        .append(engine::tween_position(toast.transform(), position_of(endPoint), moveUpDuration))
        .join(fade(runtime(), toast, 0.0f, fadeOutDuration));
    sequence.set_target(toast);
    sequence.on_complete([self, rt] {
        if (self) rt->destroy(*self);
    });
    currentToastTween = sequence;
}

void ToastEffect::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::Space)) ShowToast("test");
}
