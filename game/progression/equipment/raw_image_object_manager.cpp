/*
 * Switches the item previews on by name or all off; switching one on leaves the others alone, so
 * callers hide them all first.
 */
#include "game/progression/equipment/raw_image_object_manager.h"

#include "engine/core/log.h"

// Only the first entry of that name is used. If its object is unset nothing appears and no warning
// is logged, since the name was found.
void Raw_Image_Object_Manager::activateRaw_Image_Object_by_name(const std::string& name) {
    for (Raw_Image_Object& entry : Raw_Image_Objects) {
        if (entry.equipt_Name != name) continue;
        if (entry.object_and_raw_ui_image) entry.object_and_raw_ui_image->set_active(true);
        return;
    }
    engine::log::warning("Equipt with name " + name + " not found.");
}

void Raw_Image_Object_Manager::deactivateAllRaw_Image_Object() {
    for (Raw_Image_Object& entry : Raw_Image_Objects)
        if (entry.object_and_raw_ui_image) entry.object_and_raw_ui_image->set_active(false);
}
