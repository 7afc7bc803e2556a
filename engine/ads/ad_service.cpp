/*
 * Anchors the abstract ad service's virtual destructor in one translation unit.
 */
#include "engine/ads/ad_service.h"

namespace engine {

AdService::~AdService() = default;

}  // namespace engine
