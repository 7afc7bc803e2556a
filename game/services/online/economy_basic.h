#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Text;
}

// Developer tool for the online economy: after its own sign-in and a configuration sync it
// logs the currencies; keys F (items), I (one item), S (set the balance) and B (read it).
class Economy_Basic : public engine::Script {
public:
    int32_t new_balance = 100;
    std::string inventory_item_name = "BASIC_SWORD";
    std::string Coin_ID = "COIN";
    engine::Ref<engine::Text> current_coin;

    void awake() override;
    void update() override;

private:
    bool signed_in() const;
    void list_items();
    void find_item();
    void set_balance();
    void read_balance();
};
