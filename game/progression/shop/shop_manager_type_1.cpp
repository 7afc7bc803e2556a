#include "game/progression/shop/shop_manager_type_1.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/ui/text.h"
#include "game/progression/wallet/coin_manager.h"

namespace {
std::string level_key(const std::string& name) { return name + "_level"; }
std::string price_key(const std::string& name) { return name + "_price"; }
}  // namespace

void Shop_Manager_Type_1::start() { LoadPurchasedItems(); }

void Shop_Manager_Type_1::LoadPurchasedItems() {
    engine::SaveStore& store = engine::save_store(runtime());
    for (ItemDisplay& item : itemsToPurchase) {
        if (!store.has(level_key(item.itemName))) continue;
        const int32_t level = store.load(level_key(item.itemName), item.purchaseLevel);
        const int32_t price = store.load(price_key(item.itemName), item.itemPrice);
        // Levels count up from 0 and prices only grow from the configured one: a price below it
        // was never saved, and a negative one would pay the buyer.
        if (level < 0)
            engine::log::warning("Saved \"" + level_key(item.itemName) + "\" = " + std::to_string(level) +
                                 " is no level; 0 is used.");
        if (price < item.itemPrice)
            engine::log::warning("Saved \"" + price_key(item.itemName) + "\" = " + std::to_string(price) +
                                 " is below the first price; " + std::to_string(item.itemPrice) +
                                 " is used.");
        item.purchaseLevel = std::max(level, int32_t{0});
        item.itemPrice = std::max(price, item.itemPrice);
        UpdateItemUI(item);
    }
}

// A wallet set on this object wins over the shared one. The result is null when neither exists,
// which a purchase treats as a refusal.
CoinManager* Shop_Manager_Type_1::wallet() const {
    if (coinManager) return coinManager.get();
    return CoinManager::HasReference() ? &CoinManager::Instance() : nullptr;
}

// Increases compound on the rounded price: at 50 percent, 10 becomes 15, then 22.5 rounds to 22,
// and 22 becomes 33.
int32_t Shop_Manager_Type_1::NextPrice(int32_t price, float percentage) {
    // Single precision throughout: 22.5f and 37.5f round to the even neighbour.
    return engine::maths::round_to_int((percentage / 100.0f + 1.0f) * static_cast<float>(price));
}

void Shop_Manager_Type_1::PurchaseItemByName(const std::string& itemName) {
    CoinManager* coins = wallet();
    ItemDisplay* bought = nullptr;
    if (coins)
        for (ItemDisplay& item : itemsToPurchase)
            if (item.itemName == itemName && coins->coins >= item.itemPrice) {
                bought = &item;
                break;
            }
    // An unknown name, a missing wallet and too few coins all end here, with nothing charged or
    // saved.
    if (!bought) {
        PlayNotEnoughCoinsSound();
        engine::log::warning("未找到该物品或金币不足。");
        return;
    }
    // Charged before the price is raised; the other way round the player would pay the next
    // level's price.
    coins->consumeCoins(bought->itemPrice);
    bought->purchaseLevel = engine::maths::saturating_add(bought->purchaseLevel, 1);
    bought->itemPrice = NextPrice(bought->itemPrice, bought->priceIncreasePercentage);
    UpdateItemUI(*bought);
    SavePurchasedItem(*bought);
    PlaypurchasedSound();
    engine::log::info("成功购买物品: " + itemName);
}

void Shop_Manager_Type_1::UpdateItemUI(const ItemDisplay& item) {
    if (item.levelText) item.levelText->set_text(item.itemName + " LVL" + std::to_string(item.purchaseLevel));
    if (item.priceText) item.priceText->set_text(std::to_string(item.itemPrice));
}

void Shop_Manager_Type_1::SavePurchasedItem(const ItemDisplay& item) {
    engine::SaveStore& store = engine::save_store(runtime());
    store.save(level_key(item.itemName), item.purchaseLevel);
    store.save(price_key(item.itemName), item.itemPrice);
}

void Shop_Manager_Type_1::PlaypurchasedSound() { play(purchasedClip); }

void Shop_Manager_Type_1::PlayNotEnoughCoinsSound() { play(notEnoughCoinsClip); }

void Shop_Manager_Type_1::play(const engine::AudioClipHandle& clip) {
    if (audioSource && clip) audioSource->play_one_shot(clip);
}

void Shop_Manager_Type_1::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::B))
        PurchaseItemByName(debugg_purchase_item_name);
}
