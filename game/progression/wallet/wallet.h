#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "game/core/singleton.h"

namespace engine {
class Component;
class InputState;
class Text;
}  // namespace engine

// What sets one wallet apart from the other besides its names.
struct WalletTraits {
    // The save key of the balance.
    const char* key;
    // Logged when a spend is refused.
    const char* shortfall_warning;
    // Whether the count animation runs on real time (on through paused windows) or game time.
    bool real_time;
};

// A wallet's own fields, seen by the shared steps.
struct WalletFields {
    int32_t& balance;
    int32_t& display;
    engine::Ref<engine::Text>& text;
    engine::Signal<int32_t>& changed;
    int32_t debug_amount;
};

namespace wallet {
// Reads the stored balance into balance and display; false (nothing changed) without one.
bool load(const WalletTraits& traits, WalletFields fields);
// Writes the balance only while the game manager allows saving.
void save(const WalletTraits& traits, int32_t balance);
void show(WalletFields fields);
void add(engine::Component& owner, const WalletTraits& traits, WalletFields fields, int32_t amount);
void consume(engine::Component& owner, const WalletTraits& traits, WalletFields fields, int32_t amount);
// A adds the debug amount, S spends 5.
void debug_keys(engine::Component& owner, const WalletTraits& traits, WalletFields fields);
}  // namespace wallet

// The shell both wallets share: saving on pause, focus loss, quit and destroy, the change event
// and count animation, and the debug keys. The wallet keeps its own fields and names and hands
// them over through fields().
template <class Manager>
class Wallet : public Singleton<Manager> {
public:
    // Writes the balance only while the game manager allows saving.
    void save() { wallet::save(traits_, fields().balance); }

    void update() override { wallet::debug_keys(*this, traits_, fields()); }
    void on_pause(bool paused) override {
        if (paused) save();
    }
    void on_focus(bool focused) override {
        if (!focused) save();
    }
    void on_quit() override { save(); }
    // Money paid after the level's own save (a doubled reward, loot after the clear) would be lost
    // with the scene otherwise.
    void on_destroy() override { save(); }

protected:
    explicit Wallet(WalletTraits traits) : traits_(traits) {}

    bool load_balance() { return wallet::load(traits_, fields()); }
    void show_balance() { wallet::show(fields()); }
    // Any amount, negatives included; the balance saturates at the int32 range.
    void add_to_balance(int32_t amount) { wallet::add(*this, traits_, fields(), amount); }
    // Refused with a warning when the balance does not cover the amount.
    void take_from_balance(int32_t amount) { wallet::consume(*this, traits_, fields(), amount); }

private:
    WalletFields fields() { return static_cast<Manager&>(*this).wallet_fields(); }

    const WalletTraits traits_;
};
