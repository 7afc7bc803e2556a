#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

// Chooses which control set the player uses, touch or keyboard and mouse, for the rest of the
// launch. The choice outlives the scene that made it.
class First_Person_Controller_Manager : public engine::Script {
public:
    enum class DeviceType : int32_t { Mobile = 0, PC = 1 };

    engine::Ref<engine::Object> m_PlayerObj;
    DeviceType currentDeviceType = DeviceType::Mobile;

    // The launch's device type: Mobile until a manager has been created.
    static DeviceType& devicetype();
    static DeviceType Get_CurrentDeviceType() { return devicetype(); }

    void awake() override;

private:
    struct ClassState {
        DeviceType devicetype = DeviceType::Mobile;
    };
};

using DeviceType = First_Person_Controller_Manager::DeviceType;
