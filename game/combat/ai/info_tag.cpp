/*
 * Gives a role its log name, with "Unknown" for values outside the enum.
 */
#include "game/combat/ai/info_tag.h"

std::string_view Info_TAG::role_name(role value) {
    switch (value) {
        case role::Player:
            return "Player";
        case role::Enemy:
            return "Enemy";
    }
    return "Unknown";
}
