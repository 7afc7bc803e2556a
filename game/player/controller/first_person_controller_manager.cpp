/*
 * Publishes the chosen device type for the whole runtime on awake, then gives the player's mover
 * control.
 */
#include "game/player/controller/first_person_controller_manager.h"

#include "engine/core/runtime.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/required.h"

First_Person_Controller_Manager::DeviceType& First_Person_Controller_Manager::devicetype() {
    // Returns a reference into the runtime's own state, so awake can assign through it and later
    // readers see the change.
    return engine::Runtime::current().class_state<ClassState>().devicetype;
}

void First_Person_Controller_Manager::awake() {
    devicetype() = currentDeviceType;
    engine::Object& player = Brask::Player::required(m_PlayerObj, "m_PlayerObj");
    Brask::Player::required(player.get<PlayerController>(), "PlayerController of m_PlayerObj")
        .isControllable = true;
}
