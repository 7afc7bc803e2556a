/*
 * Limits the fill amount, keeping the previous value when given NaN.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/maths.h"

namespace engine {

void Image::set_fill_amount(float amount) {
    if (std::isnan(amount)) return;
    fill_amount_ = maths::clamp01(amount);
}

}  // namespace engine
