#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "game/core/singleton.h"

namespace engine {
class Text;
}

// The coin wallet: the balance everything in the game is bought with, saved under "coins"
// while saving is allowed, shown in one text that counts to each new balance.
class CoinManager : public Singleton<CoinManager> {
public:
    // Raised with the new balance after every change.
    engine::Signal<int32_t> OnCoinChanged;
    engine::Ref<engine::Text> coinText;
    int32_t coins = 0;
    // What the text shows; moves toward coins while the count animation runs.
    int32_t displayCoins = 0;
    int32_t debugg_add_coin_amount = 150;

    int32_t coin() const { return coins; }

    void load();
    void init();
    // Writes the balance only while the game manager allows saving.
    void save();
    void UpdateCoinText();

    // Any amount, negatives included; the balance saturates at the int32 range.
    void AddCoins(int32_t amount);
    // Refused with a warning when the balance does not cover the amount.
    void consumeCoins(int32_t amount);
    bool hasEnoughCoins(int32_t amount) const;

    void awake() override;
    void update() override;
    void on_pause(bool paused) override;
    void on_focus(bool focused) override;
    void on_quit() override;
    void on_destroy() override;

private:
    void changed();
};
