#pragma once

#include <cstdint>
#include <vector>

namespace Corvane::Helpers {

// A pick from a range that never repeats the previous pick, so two clips alternate and a set of
// clips never plays the same one twice in a row.
class RandomHelper {
public:
    // The previous pick; 0 at creation, so the first pick of a range from 0 is never 0.
    int32_t _old = 0;

    // One of the `max` consecutive integers from min that differs from the previous pick.
    // min == max gives min and leaves the previous pick alone; a range whose only value is the
    // previous pick gives that value.
    int32_t Range(int32_t min, int32_t max);

    // `count` distinct values of the `max` consecutive integers from min, in random order.
    static std::vector<int32_t> RandomList(int32_t min, int32_t max, int32_t count);
};

}  // namespace Corvane::Helpers
