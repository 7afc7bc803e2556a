#include "game/core/ui/cut_out_ui_mask.h"

namespace {
// The stencil test "not equal": draw wherever the mask did not write.
constexpr int kStencilNotEqual = 6;
}  // namespace

engine::MaterialHandle CutOutUIMask::materialForRendering() const {
    engine::MaterialHandle copy = base_material
                                      ? std::make_shared<engine::Material>(*base_material)
                                      : engine::make_material(material().empty() ? "UI" : material());
    copy->set_int("_StencilComp", kStencilNotEqual);
    return copy;
}
