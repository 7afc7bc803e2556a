#include "game/progression/wallet/gem_manager.h"

// Unlike coins, gems count on game time and stand still while play is paused.
GemManager::GemManager() : Wallet({"gems", "Not enough gems to consume.", false}) {}

// Loading at creation keeps an early pause or quit from writing 0 over the stored gems.
void GemManager::awake() { init(); }

void GemManager::load() { load_balance(); }

void GemManager::init() {
    load();
    UpdateGemsText();
}

void GemManager::UpdateGemsText() { show_balance(); }

void GemManager::AddGems(int32_t amount) { add_to_balance(amount); }

void GemManager::ConsumeGems(int32_t amount) { take_from_balance(amount); }

bool GemManager::HasEnoughCoins(int32_t amount) const { return gems >= amount; }
