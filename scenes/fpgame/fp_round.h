#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/script.h"

class AI_Health;
class Health_UI_Bar_2D_Space_Manager;
class LevelManager_TransitionType;
class Save_Level_If_Key_Is_False;
class Transition_To_Target_Scene;
namespace engine {
class Button;
class Object;
}  // namespace engine

namespace scenes::fpgame {

// The arena's own bookkeeping, as its scene binds it: it starts the HUD bar, takes fallen
// chasers off the field (this game's fighter health leaves a fallen chaser standing), completes the
// level with the level manager (its analytics and the saved next arena), records the arena's first
// clear and shows the clear window, whose continue button goes on to the next arena through the
// scene transition.
class FpArenaRound : public engine::Script {
public:
    std::vector<engine::Ref<engine::Object>> chasers;
    std::string next_scene;
    engine::Ref<LevelManager_TransitionType> levels;
    engine::Ref<Transition_To_Target_Scene> transition;
    engine::Ref<Save_Level_If_Key_Is_False> level_record;
    std::string record_key;
    engine::Ref<Health_UI_Bar_2D_Space_Manager> health_bar;
    engine::Ref<engine::Object> clear_window;
    engine::Ref<engine::Button> continue_button;
    // How long a fallen chaser lies before it is gone, seconds.
    float corpse_time = 1.5f;

    void start() override;
    void update() override;

    int32_t fallen() const { return fallen_; }
    int32_t total() const { return static_cast<int32_t>(chasers.size()); }
    bool cleared() const { return cleared_; }

private:
    void fall(engine::Object& chaser);

    std::vector<float> fell_at_;
    int32_t fallen_ = 0;
    bool cleared_ = false;
};

}  // namespace scenes::fpgame
