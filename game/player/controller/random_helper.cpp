#include "game/player/controller/random_helper.h"

#include <algorithm>
#include <limits>

#include "engine/core/random.h"
#include "engine/core/runtime.h"

namespace Corvane::Helpers {

namespace {

// The last value of the `count` integers from min, kept inside int32.
int64_t last_of(int32_t min, int32_t count) { return static_cast<int64_t>(min) + count - 1; }

}  // namespace

int32_t RandomHelper::Range(int32_t min, int32_t max) {
    if (min == max) return min;
    // `max` is how many integers the range holds; an empty range has nothing to pick.
    if (max <= 0) return min;
    const int64_t last = std::min<int64_t>(last_of(min, max), std::numeric_limits<int32_t>::max());
    const int64_t count = last - min + 1;
    const bool old_inside = _old >= min && _old <= last;
    const int64_t candidates = old_inside ? count - 1 : count;
    if (candidates <= 0) {
        _old = min;
        return min;
    }
    // A uniform pick among the values other than the previous one: the same odds as shuffling
    // the range and taking the first value that is not the previous pick, without the shuffle.
    engine::Random& random = engine::Runtime::current().random();
    int64_t pick = min + static_cast<int64_t>(random.range(0, static_cast<int32_t>(candidates)));
    if (old_inside && pick >= _old) ++pick;
    _old = static_cast<int32_t>(pick);
    return _old;
}

std::vector<int32_t> RandomHelper::RandomList(int32_t min, int32_t max, int32_t count) {
    std::vector<int32_t> values;
    if (max <= 0 || count <= 0) return values;
    const int64_t last = std::min<int64_t>(last_of(min, max), std::numeric_limits<int32_t>::max());
    for (int64_t v = min; v <= last; ++v) values.push_back(static_cast<int32_t>(v));
    engine::Random& random = engine::Runtime::current().random();
    // Fisher-Yates on the launch's generator, so a seeded launch deals the same list.
    for (std::size_t i = values.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(random.range(0, static_cast<int32_t>(i)));
        std::swap(values[i - 1], values[j]);
    }
    if (static_cast<std::size_t>(count) < values.size()) values.resize(static_cast<std::size_t>(count));
    return values;
}

}  // namespace Corvane::Helpers
