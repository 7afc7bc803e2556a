#include "game/flow/loading_manager.h"

#include "engine/core/object.h"
#include "game/flow/game_manager.h"

void Loading_Manager::awake() {
    expose("loading_end", [this] { loading_end(); });
}

void Loading_Manager::start() { invoke("loading_end", delay); }

void Loading_Manager::loading_end() {
    GameManager::Instance().on_loading_end();
    if (disable_object_when_loading_end) disable_loading();
}

void Loading_Manager::disable_loading() { object().set_active(false); }
