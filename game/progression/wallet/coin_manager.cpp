#include "game/progression/wallet/coin_manager.h"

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
constexpr const char* kCoinsKey = "coins";
}

void CoinManager::awake() { load(); }

void CoinManager::load() {
    auto& store = engine::save_store();
    if (!store.has(kCoinsKey)) return;
    coins = store.load(kCoinsKey, coins);
    displayCoins = coins;
    UpdateCoinText();
}

void CoinManager::init() { load(); }

void CoinManager::save() {
    if (!GameManager::HasReference() || !GameManager::Instance().allow_save) return;
    engine::save_store().save(kCoinsKey, coins);
}

void CoinManager::UpdateCoinText() {
    if (coinText) coinText->set_text(std::to_string(displayCoins));
}

void CoinManager::AddCoins(int32_t amount) {
    coins = engine::maths::saturating_add(coins, amount);
    changed();
}

void CoinManager::consumeCoins(int32_t amount) {
    if (coins < amount) {
        engine::log::warning("Not enough coins to consume.");
        return;
    }
    coins = engine::maths::saturating_sub(coins, amount);
    changed();
}

bool CoinManager::hasEnoughCoins(int32_t amount) const { return coins >= amount; }

void CoinManager::changed() {
    if (!OnCoinChanged.empty()) OnCoinChanged.emit(coins);
    // Coins count on through paused windows, so their tweens run on real time.
    play_balance_animation(*this, coinText.get(), displayCoins, coins, true, [this] { UpdateCoinText(); });
}

void CoinManager::update() {
    auto& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::A)) AddCoins(debugg_add_coin_amount);
    if (input.pressed(engine::Key::S)) consumeCoins(5);
}

void CoinManager::on_pause(bool paused) {
    if (paused) save();
}

void CoinManager::on_focus(bool focused) {
    if (!focused) save();
}

void CoinManager::on_quit() { save(); }

// Coins paid after the level's own save (a doubled reward, loot after the clear) would be lost
// with the scene otherwise.
void CoinManager::on_destroy() { save(); }
