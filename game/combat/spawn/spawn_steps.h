#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

class Custom_Combo_AI_Type_1;
class UISlide_InOut;
namespace engine {
class RectTransform;
}

// Steps the monster and boss spawners share.
namespace spawn_steps {

// A spawn point drawn uniformly from a non-empty list. A point the scene has lost is a
// null-reference error.
engine::Object* pick_point(const std::vector<engine::Ref<engine::Object>>& points);
// The pool reset of the copy's own Pooler_Object_Reset, or its first child's.
void reset_copy(engine::Object& copy, const std::string& tag);
// The copy's melee brain; a copy without one is a null-reference error.
Custom_Combo_AI_Type_1& melee_brain(engine::Object& copy);
// The slider of a fight-scene panel; field names the panel in the error when it is unset.
UISlide_InOut& panel_slider(const engine::Ref<engine::RectTransform>& panel, const char* field);

}  // namespace spawn_steps
