#include "game/progression/wallet/wallet.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/ui/text.h"
#include "game/core/game_identity.h"
#include "game/progression/wallet/balance_animation.h"

namespace wallet {

namespace {

void changed(engine::Component& owner, const WalletTraits& traits, WalletFields fields) {
    // Saved in the frame of the change, so the balance lands in the same commit as whatever it paid
    // for or came with: a crash can no longer hand back coins spent on an upgrade that was kept.
    save(traits, fields.balance);
    if (!fields.changed.empty()) fields.changed.emit(fields.balance);
    play_balance_animation(owner, fields.text.get(), fields.display, fields.balance, traits.real_time,
                           [fields] { show(fields); });
}

}  // namespace

bool load(const WalletTraits& traits, WalletFields fields) {
    auto& store = engine::save_store();
    if (!store.has(traits.key)) return false;
    fields.balance = store.load(traits.key, fields.balance);
    // Setting the display too makes a loaded balance appear at once instead of counting up.
    fields.display = fields.balance;
    return true;
}

void save(const WalletTraits& traits, int32_t balance) {
    if (!GameIdentity::HasReference() || !GameIdentity::Instance().allow_save) return;
    engine::save_store().save(traits.key, balance);
}

void show(WalletFields fields) {
    if (fields.text) fields.text->set_text(std::to_string(fields.display));
}

void add(engine::Component& owner, const WalletTraits& traits, WalletFields fields, int32_t amount) {
    fields.balance = engine::maths::saturating_add(fields.balance, amount);
    changed(owner, traits, fields);
}

void consume(engine::Component& owner, const WalletTraits& traits, WalletFields fields, int32_t amount) {
    // Spending the exact balance is allowed: 50 from 50 leaves 0, while 50 from 40 is refused
    // without an event or animation.
    if (fields.balance < amount) {
        engine::log::warning(traits.shortfall_warning);
        return;
    }
    fields.balance = engine::maths::saturating_sub(fields.balance, amount);
    changed(owner, traits, fields);
}

void debug_keys(engine::Component& owner, const WalletTraits& traits, WalletFields fields) {
    auto& input = engine::InputState::of(owner.runtime());
    if (input.pressed(engine::Key::A)) add(owner, traits, fields, fields.debug_amount);
    if (input.pressed(engine::Key::S)) consume(owner, traits, fields, 5);
}

}  // namespace wallet
