#pragma once

#include <string>

#include "engine/core/component.h"

// A name a character's root carries for weapons that only hit some kinds of character.
class Label : public engine::Component {
public:
    std::string lable;

    const std::string& label() const { return lable; }
};
