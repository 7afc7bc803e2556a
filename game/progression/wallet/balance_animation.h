#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Component;
class Text;
}  // namespace engine

// The wallets' change animation: the shown number counts to the new balance over 1 s while the
// text pops to 1.2 and back. Earlier animations are left running, so quick changes overlap and
// the last one started ends on the last balance. Linked to the owner: it stops with it.
void play_balance_animation(engine::Component& owner, engine::Text* text, int32_t& displayed, int32_t target,
                            bool unscaled, std::function<void()> refresh);
