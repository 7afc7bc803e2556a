/*
 * Anchors the full-screen ad interface's virtual destructor in one translation unit.
 */
#include "engine/ads/full_screen_ad.h"

namespace engine {

FullScreenAd::~FullScreenAd() = default;

}  // namespace engine
