#include "game/combat/spawn/spawn_steps.h"

#include "engine/core/errors.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/core/pool/pooled_copy_reset.h"
#include "game/core/ui/ui_slide_in_out.h"

namespace spawn_steps {

engine::Object* pick_point(const std::vector<engine::Ref<engine::Object>>& points) {
    const int32_t index = engine::Runtime::current().random().range(0, static_cast<int32_t>(points.size()));
    engine::Object* point = points[static_cast<std::size_t>(index)].get();
    if (!point) throw engine::NullReferenceError("The spawn point " + std::to_string(index) + " is missing.");
    return point;
}

void reset_copy(engine::Object& copy, const std::string& tag) {
    PooledCopyReset* reset = copy.get<PooledCopyReset>();
    if (!reset && copy.child(0)) reset = copy.child(0)->get<PooledCopyReset>();
    if (!reset) throw engine::NullReferenceError(copy.name() + " has no Pooler_Object_Reset.");
    reset->reset_pool_object(tag);
}

Custom_Combo_AI_Type_1& melee_brain(engine::Object& copy) {
    auto* brain = copy.get<Custom_Combo_AI_Type_1>();
    if (!brain) throw engine::NullReferenceError(copy.name() + " has no Custom_Combo_AI_Type_1.");
    return *brain;
}

UISlide_InOut& panel_slider(const engine::Ref<engine::RectTransform>& panel, const char* field) {
    if (!panel) throw engine::NullReferenceError(std::string("The panel ") + field + " is missing.");
    auto* slide = panel->get<UISlide_InOut>();
    if (!slide) throw engine::NullReferenceError(panel->object().name() + " has no UISlide_InOut.");
    return *slide;
}

}  // namespace spawn_steps
