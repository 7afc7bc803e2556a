#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Shapes of a tween's progress. Every ease maps 0 to 0 and 1 to 1 exactly; back and elastic
// overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease a new tween starts with: a quick start that settles into the target, which suits
// counters, moves and fades alike. Sequences, punches and shakes start on Linear instead.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back eases pull past their ends by default.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress for t in 0..1 (clamped). overshoot only shapes the back eases.
float ease_value(Ease ease, float t, float overshoot = kDefaultOvershoot);

// "OutQuad" and back, for scene data and messages.
std::string_view ease_name(Ease ease);
std::optional<Ease> ease_from_name(std::string_view name);

}  // namespace engine
