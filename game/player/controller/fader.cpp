/*
 * Runs a fade as a routine that moves one stored value or colour and emits it to listeners after
 * each step. Instance finds or makes the fader of an object, Fade resets the state and starts
 * FadeRoutine, and FadeOutSignal sets the flag that the routine may be waiting for. Listeners
 * apply the emitted values; the fader itself only activates the faded object.
 */
#include "game/player/controller/fader.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/player/controller/utilities.h"

namespace Corvane::Helpers {

Fader& Fader::Instance(engine::Object& FadingObj, const std::string& name, HideFlags hideFlags) {
    engine::Runtime& runtime = FadingObj.runtime();
    // An existing fader is returned as it is, so name and hideFlags count only when a new one is
    // made.
    for (Fader* fader : runtime.find_all<Fader>())
        if (fader->FadingObj.get() == &FadingObj) return *fader;
    engine::Object& holder = runtime.create_object(name);
    Fader& fader = holder.add<Fader>();
    fader.FadingObj = FadingObj;
    fader.hideFlags = hideFlags;
    return fader;
}

void Fader::Fade(const FadeSettings& fadeSettings) {
    if (fadeSettings.colorFade)
        FadingColor = fadeSettings.startColor;
    else
        FadingValue = fadeSettings.startValue;
    // Clearing the signal keeps one left from an earlier fade from ending this fade's hold at
    // once.
    fadeOut = false;
    IsFadedIn = false;
    IsFadedOut = false;
    // The old routine must stop first, or two would move the same value. A fade cut short this way
    // does not emit OnFadeCompleted.
    stop_all_routines();
    start_routine(FadeRoutine(fadeSettings));
}

void Fader::FadeOutSignal() { fadeOut = true; }

// The settings are taken by value because the routine outlives the call to Fade, and a reference
// could dangle after the first wait.
engine::Routine Fader::FadeRoutine(FadeSettings settings) {
    using Corvane::Utility::Utilities;
    engine::Runtime& rt = runtime();
    if (!settings.destroyFader) object().set_active(true);
    if (FadingObj && !FadingObj->active_self()) FadingObj->set_active(true);

    if (settings.colorFade) {
        while (FadingColor != settings.endColor) {
            FadingColor = Utilities::MoveTowards(FadingColor, settings.endColor,
                                                 rt.unscaled_delta_time() * settings.fadeInSpeed);
            OnColorFade.emit(FadingColor);
            co_await engine::next_frame();
        }
    } else {
        // Equal start and end values skip the loop without emitting. Otherwise the speed must be
        // positive for it to end; 0 to 1 at 1.2 per second takes about 0.83 seconds.
        while (!engine::maths::approximately(FadingValue, settings.endValue)) {
            FadingValue = engine::maths::move_towards(FadingValue, settings.endValue,
                                                      rt.unscaled_delta_time() * settings.fadeInSpeed);
            OnFade.emit(FadingValue);
            co_await engine::next_frame();
        }
    }
    IsFadedIn = true;

    if (!settings.oneWayFade) {
        // The signal takes precedence over fadeOutWait. One sent during the fade-in is kept and
        // ends this wait immediately.
        if (settings.fadeOutAfterSignal)
            co_await engine::wait_until([this] { return fadeOut; });
        else if (settings.fadeOutWait > 0.0f)
            co_await engine::wait_real_seconds(settings.fadeOutWait);

        if (settings.colorFade) {
            // The colour fade-out runs at the fade-in speed, as the value fade-out does not.
            while (FadingColor != settings.startColor) {
                FadingColor = Utilities::MoveTowards(FadingColor, settings.startColor,
                                                     rt.unscaled_delta_time() * settings.fadeInSpeed);
                OnColorFade.emit(FadingColor);
                co_await engine::next_frame();
            }
        } else {
            while (!engine::maths::approximately(FadingValue, settings.startValue)) {
                FadingValue = engine::maths::move_towards(FadingValue, settings.startValue,
                                                          rt.unscaled_delta_time() * settings.fadeOutSpeed);
                OnFade.emit(FadingValue);
                co_await engine::next_frame();
            }
        }
        IsFadedOut = true;
    }

    // Listeners hear of the end before the action object is disabled or destroyed and before the
    // fader goes.
    OnFadeCompleted.emit();
    if (settings.actionObj) {
        if (settings.fadedOutAction == DestroyType::Disable)
            settings.actionObj->set_active(false);
        else if (settings.fadedOutAction == DestroyType::Destroy)
            rt.destroy(*settings.actionObj);
    }
    // This removes the fader's holder, not FadingObj. A kept holder can be found again by
    // Instance.
    if (settings.destroyFader) rt.destroy(object());
}

}  // namespace Corvane::Helpers
