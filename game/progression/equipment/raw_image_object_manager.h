#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"

// The equipment previews shown in the interface, one per item name.
class Raw_Image_Object_Manager : public Singleton<Raw_Image_Object_Manager> {
public:
    struct Raw_Image_Object {
        std::string equipt_Name;
        engine::Ref<engine::Object> object_and_raw_ui_image;
    };

    std::vector<Raw_Image_Object> Raw_Image_Objects;

    void activateRaw_Image_Object_by_name(const std::string& name);
    void deactivateAllRaw_Image_Object();
};
