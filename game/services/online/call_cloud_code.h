#pragma once

#include "engine/core/script.h"

// Developer tool: signs in by itself and calls the cloud function "SayHello" of the module
// "HelloWorld" once at start, logging the answer.
class Call_Cloud_Code : public engine::Script {
public:
    void start() override;
};
