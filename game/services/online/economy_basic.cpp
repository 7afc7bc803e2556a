/*
 * Logs and changes economy data on key presses, once a sign-in and a configuration sync have been
 * started from awake. Item lookups are answered on the spot, while the balance calls are
 * asynchronous and update the label from their callbacks. Each key action first passes through
 * signed_in().
 */
#include "game/services/online/economy_basic.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/online/online_host.h"
#include "engine/ui/text.h"
#include "game/services/online/cloud_tool_sign_in.h"

namespace {

std::string item_line(const engine::InventoryItem& item) {
    return "ID: " + item.id + ", Name: " + item.name + "\n";
}

// A currency without a maximum gives empty text, so its log line ends after "Maximum Balance: ".
std::string max_text(const std::optional<std::int64_t>& max) { return max ? std::to_string(*max) : ""; }

}  // namespace

void Economy_Basic::awake() {
    cloud_tool_sign_in(*this, [this] {
        engine::online_services(runtime()).sync_economy_configuration().then(
            engine::OwnerToken(*this), [this](engine::Result<void> synced) {
                // Raises a failed sync, so currencies are listed only after a successful one.
                synced.value();
                for (const auto& currency : engine::online_services(runtime()).currencies())
                    engine::log::info(
                        fmt::format("Currency ID: {}, Name: {}, Initial Balance: {}, Maximum Balance: {}",
                                    currency.id, currency.name, currency.initial, max_text(currency.max)));
            });
    });
}

void Economy_Basic::update() {
    const auto& input = engine::InputState::of(runtime());
    // The key is tested first; the other way round, signed_in() would log its waiting message
    // every frame until sign-in is done.
    if (input.pressed(engine::Key::F) && signed_in()) list_items();
    if (input.pressed(engine::Key::I) && signed_in()) find_item();
    if (input.pressed(engine::Key::S) && signed_in()) set_balance();
    if (input.pressed(engine::Key::B) && signed_in()) read_balance();
}

bool Economy_Basic::signed_in() const {
    if (engine::online_services(runtime()).is_signed_in()) return true;
    engine::log::info("Wait until sign in is done");
    return false;
}

void Economy_Basic::list_items() {
    const auto items = engine::online_services(runtime()).items();
    if (items.empty()) {
        engine::log::info("No items");
        return;
    }
    std::string text;
    for (const auto& item : items) text += item_line(item);
    engine::log::info(text);
}

void Economy_Basic::find_item() {
    const auto item = engine::online_services(runtime()).item(inventory_item_name);
    // An item that is not found yields an empty result, which must be tested before it is
    // dereferenced.
    engine::log::info(item ? item_line(*item) : std::string("item not found"));
}

void Economy_Basic::set_balance() {
    // Copied because Coin_ID is a public field that may change while the request is out; the log
    // then still names the currency that was set.
    const std::string currency = Coin_ID;
    engine::online_services(runtime())
        .set_balance(currency, new_balance)
        .then(engine::OwnerToken(*this), [this, currency](engine::Result<std::int64_t> balance) {
            // Label and log use the balance the service returned, not new_balance.
            const std::int64_t now = balance.value();
            if (current_coin) current_coin->set_text(std::to_string(now));
            engine::log::info(fmt::format("{} has been set to {}", currency, now));
        });
}

void Economy_Basic::read_balance() {
    engine::online_services(runtime()).get_balance(Coin_ID).then(
        engine::OwnerToken(*this), [this](engine::Result<std::int64_t> balance) {
            // A failed read raises here, so the label keeps its earlier figure.
            const std::int64_t now = balance.value();
            engine::log::info(std::to_string(now));
            if (current_coin) current_coin->set_text(std::to_string(now));
        });
}
