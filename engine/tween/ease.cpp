/*
 * Turns linear progress into eased progress and converts eases to and from their names. ease_value
 * settles both ends itself and passes only values strictly between 0 and 1 to evaluate, which
 * picks the formula and leans on the power and bounce helpers. The work is done in double and
 * narrowed to float at the end. Name lookups use the enum value as an index into kNames, so table
 * and enum must stay in step.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Same order as the Ease enumerators, which count up from 0: inserting or moving one without the
// other gives every later ease the wrong name.
constexpr std::array<std::string_view, 31> kNames{
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

double power_in(double t, int n) { return std::pow(t, n); }
double power_out(double t, int n) { return 1.0 - std::pow(1.0 - t, n); }
double power_in_out(double t, int n) {
    return t < 0.5 ? std::pow(2.0, n - 1) * std::pow(t, n) : 1.0 - std::pow(-2.0 * t + 2.0, n) / 2.0;
}

// Four parabolas with the same curvature. As k is d squared, the first reaches 1 at t = 1/d; each
// later one is shifted to its own centre and raised so that it is 1 again at both edges. The
// second, for example, is 0.25 + 0.75 at half a 1/d from its centre. Changing one constant alone
// opens a jump between the arcs.
double bounce_out(double t) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return k * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

// Expects t inside 0..1: beyond it the circular eases would take the root of a negative number. s
// is read by the three back eases alone.
double evaluate(Ease ease, double t, double s) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad:
            return power_in(t, 2);
        case Ease::OutQuad:
            return power_out(t, 2);
        case Ease::InOutQuad:
            return power_in_out(t, 2);
        case Ease::InCubic:
            return power_in(t, 3);
        case Ease::OutCubic:
            return power_out(t, 3);
        case Ease::InOutCubic:
            return power_in_out(t, 3);
        case Ease::InQuart:
            return power_in(t, 4);
        case Ease::OutQuart:
            return power_out(t, 4);
        case Ease::InOutQuart:
            return power_in_out(t, 4);
        case Ease::InQuint:
            return power_in(t, 5);
        case Ease::OutQuint:
            return power_out(t, 5);
        case Ease::InOutQuint:
            return power_in_out(t, 5);
        // Starts at 2^-10, about 0.001, rather than 0, which is why ease_value handles the ends
        // itself.
        case Ease::InExpo:
            return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
        // With s = 0 this is plain cubic. The default overshoot dips to about -0.1 near t = 0.42,
        // so users of the result must accept values outside 0..1.
        case Ease::InBack:
            return (s + 1.0) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const double u = t - 1.0;
            return 1.0 + (s + 1.0) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Both halves give 0.5 at the midpoint whatever c is, so the overshoot can change
            // without breaking the join.
            const double c = s * 1.525;
            return t < 0.5 ? (4.0 * t * t * ((c + 1.0) * 2.0 * t - c)) / 2.0
                           : (std::pow(2.0 * t - 2.0, 2) * ((c + 1.0) * (2.0 * t - 2.0) + c) + 2.0) / 2.0;
        }
        case Ease::InElastic:
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * (2.0 * kPi / 3.0));
        case Ease::OutElastic:
            return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * (2.0 * kPi / 3.0)) + 1.0;
        // The two halves share one sine phase, which is -1 at t = 0.5, so both arrive at 0.5
        // there.
        case Ease::InOutElastic: {
            const double c = 2.0 * kPi / 4.5;
            return t < 0.5
                       ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0
                       : (std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0 + 1.0;
        }
        case Ease::InBounce:
            return 1.0 - bounce_out(1.0 - t);
        case Ease::OutBounce:
            return bounce_out(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1.0 - bounce_out(1.0 - 2.0 * t)) / 2.0
                           : (1.0 + bounce_out(2.0 * t - 1.0)) / 2.0;
    }
    // Reached only by a value that matches no enumerator; it is treated as linear, in line with
    // the fallback in ease_name.
    return t;
}

}  // namespace

// The negated comparison also catches NaN, which becomes 0 instead of spreading into the tweened
// value.
float ease_value(Ease ease, float t, float overshoot) {
    // The formulas only come close to their end points; tweens must land on them exactly.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(evaluate(ease, t, overshoot));
}

std::string_view ease_name(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view{"Linear"};
}

// Exact, case-sensitive match: "outquad" gives nullopt, leaving the fallback to the caller.
std::optional<Ease> ease_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine
