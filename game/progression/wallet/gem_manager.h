#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "game/progression/wallet/wallet.h"

namespace engine {
class Text;
}

// The gem wallet: the balance the rewarded revive pays into, saved under "gems"
// while saving is allowed, shown in one text that counts to each new balance.
class GemManager : public Wallet<GemManager> {
public:
    // Raised with the new balance after every change.
    engine::Signal<int32_t> OnGemChanged;
    engine::Ref<engine::Text> gemText;
    int32_t gems = 0;
    // What the text shows; moves toward gems while the count animation runs.
    int32_t displayGems = 0;
    int32_t debugg_add_gem_amount = 150;

    int32_t coin() const { return gems; }

    // save() and the saves on pause, focus loss, quit and destroy come from Wallet.
    void load();
    void init();
    void UpdateGemsText();

    // Any amount, negatives included; the balance saturates at the int32 range.
    void AddGems(int32_t amount);
    // Refused with a warning when the balance does not cover the amount.
    void ConsumeGems(int32_t amount);
    bool HasEnoughCoins(int32_t amount) const;

    GemManager();

    void awake() override;

private:
    friend Wallet;
    WalletFields wallet_fields() { return {gems, displayGems, gemText, OnGemChanged, debugg_add_gem_amount}; }
};
