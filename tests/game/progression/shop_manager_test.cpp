#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/progression/shop/shop_manager_type_1.h"
#include "game/progression/wallet/coin_manager.h"
#include "tests/fixtures/temp_save_dir.h"

using namespace engine;

namespace {

// One message covers both an unknown name and too few coins, so tests tell the two apart by state
// and not by text.
constexpr const char* kNotFound = "未找到该物品或金币不足。";

// A wallet and a shop with its sounds; items are added per test. Saving is off on purpose: the
// shop writes its keys whatever the switch says.
struct ShopScene {
    // The wiring is done in a batch so that the shop does not start before its audio source and
    // clips are assigned. The raw pointers refer to objects of the runtime, which must outlive
    // this struct.
    explicit ShopScene(Runtime& rt) {
        rt.begin_batch();
        rt.create_object("GameManager").add<GameManager>().allow_save = false;
        wallet = &rt.create_object("Coins").add<CoinManager>();
        Object& o = rt.create_object("Shop");
        shop = &o.add<Shop_Manager_Type_1>();
        shop->audioSource = &o.add<AudioSource>();
        shop->purchasedClip = make_audio_clip("bought", 0.3f);
        shop->notEnoughCoinsClip = make_audio_clip("denied", 0.3f);
        rt.end_batch();
        runtime = &rt;
    }
    // The label texts are markers: a test that still finds "scene price" knows that the shop has
    // not written to the label. The returned reference points into the shop's list; the tests
    // index the list after the last add instead.
    ItemDisplay& add(const std::string& name, int32_t price, float percent = 50.0f) {
        ItemDisplay item;
        item.itemName = name;
        item.itemPrice = price;
        item.priceIncreasePercentage = percent;
        item.levelText = &runtime->create_object(name + "Level").add<Text>();
        item.priceText = &runtime->create_object(name + "Price").add<Text>();
        item.levelText->set_text("scene level");
        item.priceText->set_text("scene price");
        shop->itemsToPurchase.push_back(item);
        return shop->itemsToPurchase.back();
    }
    Runtime* runtime;
    CoinManager* wallet;
    Shop_Manager_Type_1* shop;
};

}  // namespace

// Halves go to the even neighbour: 15 at 50 percent is 22.5 and becomes 22, 25 gives 37.5 and
// becomes 38, and 7 gives 10.5 and becomes 10. Two billion would grow to three billion, beyond
// int32_t, so the result is capped at INT32_MAX.
TEST(ShopPrice, GrowsByThePercentageInSinglePrecisionRoundedHalfToEven) {
    struct Case {
        int32_t price;
        float percent;
        int32_t next;
    };
    for (const Case c :
         {Case{100, 50.0f, 150}, Case{150, 50.0f, 225}, Case{15, 50.0f, 22}, Case{25, 50.0f, 38},
          Case{7, 50.0f, 10}, Case{10, 0.0f, 10}, Case{2000000000, 50.0f, INT32_MAX}}) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(Shop_Manager_Type_1::NextPrice(c.price, c.percent), c.next);
    }
}

// The 250 coins pay for exactly two purchases, 100 and then 150, and the price moves on to 225.
// The third attempt meets an empty wallet and must leave level, price and stored keys as they
// were.
TEST(Shop, APurchaseTakesThePriceRaisesLevelAndPriceAndWritesBothKeysUngated) {
    Runtime rt;
    ShopScene s(rt);
    s.add("Speed", 100);
    rt.step(0.02);
    s.wallet->AddCoins(250);
    LogCapture log;
    s.shop->PurchaseItemByName("Speed");
    s.shop->PurchaseItemByName("Speed");
    const ItemDisplay& item = s.shop->itemsToPurchase[0];
    EXPECT_EQ(s.wallet->coins, 0) << "100, then 150: an exact balance is enough";
    EXPECT_EQ(item.purchaseLevel, 2);
    EXPECT_EQ(item.itemPrice, 225);
    EXPECT_EQ(item.levelText->text(), "Speed LVL2");
    EXPECT_EQ(item.priceText->text(), "225");
    EXPECT_EQ(save_store(rt).load("Speed_level", int32_t{-1}), 2);
    EXPECT_EQ(save_store(rt).load("Speed_price", int32_t{-1}), 225);
    EXPECT_EQ(log.count("成功购买物品: Speed"), 2u);
    EXPECT_EQ(s.shop->audioSource->one_shot_count(), 2);

    s.shop->PurchaseItemByName("Speed");
    EXPECT_TRUE(log.contains(LogLevel::Warning, kNotFound));
    EXPECT_EQ(item.purchaseLevel, 2);
    EXPECT_EQ(save_store(rt).load("Speed_price", int32_t{-1}), 225);
    EXPECT_EQ(s.shop->audioSource->one_shot_count(), 3) << "the not-enough clip";
}

// Affordability is part of the search, not a check after it. With 100 coins the Armor at 500 is
// passed over and the one at 40 is bought, leaving 60 coins; its next price, 40 * 1.5, happens to
// be 60 as well.
TEST(Shop, TheFirstAffordableEntryOfTheNameIsBoughtAndUnknownNamesChangeNothing) {
    Runtime rt;
    ShopScene s(rt);
    s.add("Armor", 500);
    s.add("Armor", 40);
    s.add("Magnet", 10);
    rt.step(0.02);
    s.wallet->AddCoins(100);
    LogCapture log;
    s.shop->PurchaseItemByName("Armor");
    EXPECT_EQ(s.shop->itemsToPurchase[0].purchaseLevel, 0);
    EXPECT_EQ(s.shop->itemsToPurchase[0].levelText->text(), "scene level");
    EXPECT_EQ(s.shop->itemsToPurchase[1].purchaseLevel, 1);
    EXPECT_EQ(s.shop->itemsToPurchase[1].itemPrice, 60);
    EXPECT_EQ(s.wallet->coins, 60);

    // The log is emptied so that the whole text list can be compared: the refusal must be the sole
    // message.
    log.clear();
    s.shop->PurchaseItemByName("Shield");
    EXPECT_EQ(log.texts(), (std::vector<std::string>{kNotFound}));
    EXPECT_EQ(s.wallet->coins, 60);
    EXPECT_FALSE(save_store(rt).has("Shield_level"));
}

TEST(Shop, ARestartRestoresStoredItemsAndLeavesTheOthersAsTheSceneHasThem) {
    fixtures::TempSaveDir dir;
    RuntimeSettings settings;
    settings.save_dir = dir.path();
    {
        Runtime rt(settings);
        ShopScene s(rt);
        s.add("Speed", 15);
        rt.step(0.02);
        s.wallet->AddCoins(15);
        // The tap is only queued here and is read when the frames run, so the item name may still
        // be set after it.
        InputState::of(rt).feed().tap(Key::B);
        s.shop->debugg_purchase_item_name = "Speed";
        rt.run_frames(2);
        ASSERT_EQ(s.shop->itemsToPurchase[0].purchaseLevel, 1) << "the test key buys";
    }
    // The second runtime starts with the scene's price of 15 again. Speed must come back at level
    // 1 and 22, from 22.5 rounded to even, while Magnet has no stored keys and keeps both its
    // price and its untouched label.
    Runtime rt(settings);
    ShopScene s(rt);
    s.add("Speed", 15);
    s.add("Magnet", 30);
    rt.step(0.02);
    EXPECT_EQ(s.shop->itemsToPurchase[0].purchaseLevel, 1);
    EXPECT_EQ(s.shop->itemsToPurchase[0].itemPrice, 22);
    EXPECT_EQ(s.shop->itemsToPurchase[0].levelText->text(), "Speed LVL1");
    EXPECT_EQ(s.shop->itemsToPurchase[0].priceText->text(), "22");
    EXPECT_EQ(s.shop->itemsToPurchase[1].itemPrice, 30);
    EXPECT_EQ(s.shop->itemsToPurchase[1].priceText->text(), "scene price");
}

// The item is given no price, yet it is refused because there is no CoinManager to ask. The shop
// is also given no sounds or labels, so the refusal has to manage without them.
TEST(Shop, WithoutAWalletInTheSceneNothingIsSold) {
    Runtime rt;
    rt.begin_batch();
    auto& shop = rt.create_object("Shop").add<Shop_Manager_Type_1>();
    ItemDisplay free_item;
    free_item.itemName = "Gift";
    shop.itemsToPurchase.push_back(free_item);
    rt.end_batch();
    LogCapture log;
    shop.PurchaseItemByName("Gift");
    EXPECT_TRUE(log.contains(LogLevel::Warning, kNotFound));
    EXPECT_EQ(shop.itemsToPurchase[0].purchaseLevel, 0);
}
