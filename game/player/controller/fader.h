#pragma once

#include <cstdint>
#include <string>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/core/signal.h"

namespace engine {
class Object;
}

namespace Corvane::Helpers {

// How a made object shows in the editing tool's hierarchy. It has no effect at run time; the
// fader keeps it so the intent of the caller stays visible.
enum class HideFlags : int32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSave = 4,
    HideAndDontSave = 7
};

// Fades one value (or one colour) in, holds, and fades it out again, in real time so a paused
// game still fades. One fader per faded object, found again through that object.
class Fader : public engine::Script {
public:
    // What happens to the action object when the fade ends.
    enum class DestroyType : int32_t { None = 0, Disable = 1, Destroy = 2 };

    struct FadeSettings {
        engine::Color startColor{0.0f, 0.0f, 0.0f, 0.0f};
        engine::Color endColor{0.0f, 0.0f, 0.0f, 0.0f};
        float startValue = 0.0f;
        float endValue = 0.0f;
        // Units per second.
        float fadeInSpeed = 1.2f;
        float fadeOutSpeed = 2.5f;
        // Seconds held between the fades when no signal is awaited.
        float fadeOutWait = 0.0f;
        bool fadeOutAfterSignal = false;
        bool colorFade = false;
        bool oneWayFade = false;
        bool destroyFader = true;
        engine::Ref<engine::Object> actionObj;
        DestroyType fadedOutAction = DestroyType::None;
    };

    engine::Signal<float> OnFade;
    engine::Signal<engine::Color> OnColorFade;
    engine::Signal<> OnFadeCompleted;

    bool IsFadedIn = false;
    bool IsFadedOut = false;
    engine::Color FadingColor{0.0f, 0.0f, 0.0f, 0.0f};
    float FadingValue = 0.0f;
    // The object this fader belongs to.
    engine::Ref<engine::Object> FadingObj;
    // The fade-out signal.
    bool fadeOut = false;
    HideFlags hideFlags = HideFlags::None;

    // The live fader of FadingObj, or a new one on a new object called `name`.
    static Fader& Instance(engine::Object& FadingObj, const std::string& name, HideFlags hideFlags);

    // Restarts the fade from the settings' start.
    void Fade(const FadeSettings& fadeSettings);
    // Lets a fade that waits for the signal go on to fade out.
    void FadeOutSignal();

private:
    engine::Routine FadeRoutine(FadeSettings settings);
};

}  // namespace Corvane::Helpers
