#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/script.h"
#include "game/core/singleton.h"

// What a chaser's blow does to the first-person player besides the health: the HUD bar, the hurt
// flash, the block that softens it and the camera shake. The fighters reach the player's classes
// through these ports; each singleton port stands for the one manager derived from it
// (SingletonThrough), so a lookup finds that manager through the same cached reference.

class SpaceHealthBarPort : public Singleton<SpaceHealthBarPort> {
public:
    virtual void Apply_Damage_to_2d_health_bar(int32_t damage) = 0;

    static std::string singleton_name() { return "Health_UI_Bar_2D_Space_Manager"; }

protected:
    SpaceHealthBarPort() = default;
};

class HurtScreenPort : public Singleton<HurtScreenPort> {
public:
    virtual void screen_flash() = 0;

    static std::string singleton_name() { return "Get_Hurt_Screen"; }

protected:
    HurtScreenPort() = default;
};

class BlockPort : public Singleton<BlockPort> {
public:
    virtual bool is_blocking() const = 0;
    virtual float GetDamageReductionPercentage() const = 0;

    static std::string singleton_name() { return "Block_Manager"; }

protected:
    BlockPort() = default;
};

// The camera shaker is no singleton: the last one to wake is the current one, and none is an
// answer too.
class CameraShakerPort : public engine::Script {
public:
    // Shakes with the shaker's own default values.
    virtual void shake_once() = 0;

    static CameraShakerPort* current() { return slot().current.get(); }

protected:
    // Called where the shaker takes over as the current one.
    void become_current() { slot().current = this; }

private:
    struct Slot {
        engine::Ref<CameraShakerPort> current;
    };
    static Slot& slot() { return engine::Runtime::current().class_state<Slot>(); }
};
