#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "game/progression/wallet/wallet.h"

namespace engine {
class Text;
}

// The coin wallet: the balance everything in the game is bought with, saved under "coins"
// while saving is allowed, shown in one text that counts to each new balance.
class CoinManager : public Wallet<CoinManager> {
public:
    // Raised with the new balance after every change.
    engine::Signal<int32_t> OnCoinChanged;
    engine::Ref<engine::Text> coinText;
    int32_t coins = 0;
    // What the text shows; moves toward coins while the count animation runs.
    int32_t displayCoins = 0;
    int32_t debugg_add_coin_amount = 150;

    int32_t coin() const { return coins; }

    // save() and the saves on pause, focus loss, quit and destroy come from Wallet.
    void load();
    void init();
    void UpdateCoinText();

    // Any amount, negatives included; the balance saturates at the int32 range.
    void AddCoins(int32_t amount);
    // Refused with a warning when the balance does not cover the amount.
    void consumeCoins(int32_t amount);
    bool hasEnoughCoins(int32_t amount) const;

    CoinManager();

    void awake() override;

private:
    friend Wallet;
    WalletFields wallet_fields() {
        return {coins, displayCoins, coinText, OnCoinChanged, debugg_add_coin_amount};
    }
};
