#pragma once

#include "engine/media/material.h"
#include "engine/ui/image.h"

// An image that draws only outside the shape of the stencil mask above it: the hole cut into a
// tutorial overlay.
class CutOutUIMask : public engine::Image {
public:
    // What the image would render with unmasked; a plain material when the scene sets none.
    engine::MaterialHandle base_material;

    // A fresh copy every time it is asked, as the interface asks at every rebuild.
    engine::MaterialHandle materialForRendering() const;
};
