#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/media/audio_clip.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class CoinManager;

// One shop item: what the next purchase costs and how many were bought.
struct ItemDisplay {
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> priceText;
    // Also the prefix of its save keys, which stats, equipment and heroes share.
    std::string itemName;
    int32_t itemPrice = 0;
    int32_t purchaseLevel = 0;
    float priceIncreasePercentage = 50.0f;
};

// Sells levels of named items for coins; each purchase makes the next one dearer. Levels and
// prices are written at every purchase, whatever the game's save switch says.
class Shop_Manager_Type_1 : public engine::Script {
public:
    // The item that the test key buys.
    std::string debugg_purchase_item_name;
    // Unset, the scene's coin wallet is used.
    engine::Ref<CoinManager> coinManager;
    std::vector<ItemDisplay> itemsToPurchase;
    engine::AudioClipHandle purchasedClip;
    engine::AudioClipHandle notEnoughCoinsClip;
    engine::Ref<engine::AudioSource> audioSource;

    void PurchaseItemByName(const std::string& itemName);
    void LoadPurchasedItems();
    void UpdateItemUI(const ItemDisplay& item);
    void SavePurchasedItem(const ItemDisplay& item);
    void PlaypurchasedSound();
    void PlayNotEnoughCoinsSound();

    // The price after one purchase at `percentage` percent.
    static int32_t NextPrice(int32_t price, float percentage);

    void start() override;
    void update() override;

private:
    CoinManager* wallet() const;
    void play(const engine::AudioClipHandle& clip);
};
