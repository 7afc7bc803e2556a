/*
 * Anchors the banner interface's virtual destructor in one translation unit.
 */
#include "engine/ads/banner_view.h"

namespace engine {

BannerView::~BannerView() = default;

}  // namespace engine
