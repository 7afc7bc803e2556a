#include "game/progression/wallet/gem_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/progression/wallet/balance_animation.h"

namespace {
constexpr const char* kGemsKey = "gems";
}

// Loading at creation keeps an early pause or quit from writing 0 over the stored gems.
void GemManager::awake() { init(); }

void GemManager::load() {
    auto& store = engine::save_store();
    if (!store.has(kGemsKey)) return;
    gems = store.load(kGemsKey, gems);
    displayGems = gems;
}

void GemManager::init() {
    load();
    UpdateGemsText();
}

void GemManager::save() {
    if (!GameManager::HasReference() || !GameManager::Instance().allow_save) return;
    engine::save_store().save(kGemsKey, gems);
}

void GemManager::UpdateGemsText() {
    if (gemText) gemText->set_text(std::to_string(displayGems));
}

void GemManager::AddGems(int32_t amount) {
    gems = engine::maths::saturating_add(gems, amount);
    changed();
}

void GemManager::ConsumeGems(int32_t amount) {
    if (gems < amount) {
        engine::log::warning("Not enough gems to consume.");
        return;
    }
    gems = engine::maths::saturating_sub(gems, amount);
    changed();
}

bool GemManager::HasEnoughCoins(int32_t amount) const { return gems >= amount; }

void GemManager::changed() {
    if (!OnGemChanged.empty()) OnGemChanged.emit(gems);
    // Unlike coins, gems count on game time and stand still while play is paused.
    play_balance_animation(*this, gemText.get(), displayGems, gems, false, [this] { UpdateGemsText(); });
}

void GemManager::update() {
    auto& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::A)) AddGems(debugg_add_gem_amount);
    if (input.pressed(engine::Key::S)) ConsumeGems(5);
}

void GemManager::on_pause(bool paused) {
    if (paused) save();
}

void GemManager::on_focus(bool focused) {
    if (!focused) save();
}

void GemManager::on_quit() { save(); }

void GemManager::on_destroy() { save(); }
