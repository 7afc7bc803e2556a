#pragma once

#include "engine/core/script.h"

// Whether the joystick's finger lies in its run zone; kept as it was when the finger lifts.
class FingerAreaDetect : public engine::Script {
public:
    bool is_on_finger_area_detect = false;
};
