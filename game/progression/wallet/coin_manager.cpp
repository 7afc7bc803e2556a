#include "game/progression/wallet/coin_manager.h"

// Coins count on through paused windows, so their tweens run on real time.
CoinManager::CoinManager() : Wallet({"coins", "Not enough coins to consume.", true}) {}

void CoinManager::awake() { load(); }

void CoinManager::load() {
    if (load_balance()) UpdateCoinText();
}

void CoinManager::init() { load(); }

void CoinManager::UpdateCoinText() { show_balance(); }

void CoinManager::AddCoins(int32_t amount) { add_to_balance(amount); }

void CoinManager::consumeCoins(int32_t amount) { take_from_balance(amount); }

bool CoinManager::hasEnoughCoins(int32_t amount) const { return coins >= amount; }
