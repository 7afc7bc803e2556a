/*
 * Checks how the client and the simulated backend share the economy. Currency and item definitions
 * reach the client as a snapshot that changes only on a sync, while balances are read and set on
 * the backend, which enforces the limits. The second test therefore configures the backend and
 * never syncs the client.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online_fixture.h"

namespace engine::testing {
namespace {

TEST_F(OnlineTest, EconomyConfigurationIsSeenAfterASync) {
    sign_in();
    EXPECT_TRUE(client.currencies().empty());
    EXPECT_EQ(client.item("BASIC_SWORD"), std::nullopt);

    ASSERT_TRUE(await(client.sync_economy_configuration()).ok());
    EXPECT_EQ(client.currencies(), (std::vector<Currency>{{"COIN", "Coin", 0, std::nullopt}}));
    EXPECT_EQ(client.items(), (std::vector<InventoryItem>{{"BASIC_SWORD", "Basic Sword"}}));

    EconomyConfig config;
    config.currencies = {{"GEM", "Gem", 5, 100}};
    // The ids are deliberately not in alphabetical order, so the comparison after the sync would
    // catch a client that sorts them.
    config.items = {{"Z_AXE", "Axe"}, {"A_BOW", "Bow"}, {"M_MACE", "Mace"}};
    backend.set_economy_configuration(config);
    EXPECT_EQ(client.items().size(), 1u) << "not until the next sync";

    ASSERT_TRUE(await(client.sync_economy_configuration()).ok());
    EXPECT_EQ(client.currencies(), config.currencies);
    EXPECT_EQ(client.items(), config.items) << "configuration order";
    EXPECT_EQ(client.item("A_BOW"), (InventoryItem{"A_BOW", "Bow"}));
    // A sync replaces the earlier snapshot and does not merge into it, so the old sword is gone.
    EXPECT_EQ(client.item("BASIC_SWORD"), std::nullopt);
}

TEST_F(OnlineTest, BalancesStartAtTheInitialValueAndRefuseBadAmounts) {
    EconomyConfig config;
    // GEM starts at 5 with a maximum of 100; COIN starts at 0 and has none.
    config.currencies = {{"GEM", "Gem", 5, 100}, {"COIN", "Coin", 0, std::nullopt}};
    backend.set_economy_configuration(config);
    sign_in();

    EXPECT_EQ(await(client.get_balance("GEM")).value(), 5);
    // The maximum is inclusive: 100 is accepted here and 101 refused below.
    EXPECT_EQ(await(client.set_balance("GEM", 100)).value(), 100);
    EXPECT_EQ(await(client.get_balance("GEM")).value(), 100);
    // Nine billion does not fit in 32 bits, so this also shows that amounts stay 64-bit all the
    // way to the backend.
    EXPECT_EQ(await(client.set_balance("COIN", 9'000'000'000)).value(), 9'000'000'000);
    EXPECT_EQ(backend.stored_balance("COIN"), 9'000'000'000);

    struct Case {
        Future<std::int64_t> call;
        int code;
    };
    // All four calls are under way before settle() lets them finish, and each result is then read
    // directly from its future. An unknown currency is refused for reads as well as for writes.
    std::vector<Case> refused = {
        {client.set_balance("GEM", 101), online_code::balance_above_maximum},
        {client.set_balance("GEM", -1), online_code::balance_below_zero},
        {client.set_balance("RUBY", 1), online_code::unknown_currency},
        {client.get_balance("RUBY"), online_code::unknown_currency},
    };
    settle();
    for (const auto& c : refused) {
        auto result = c.call.result();
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, OnlineErrorKind::RequestFailed);
        EXPECT_EQ(result.error().code, c.code) << result.error().message;
    }
    EXPECT_EQ(await(client.set_balance("GEM", 101)).error().message,
              "Balance 101 of 'GEM' is above its maximum 100");
    EXPECT_EQ(backend.stored_balance("GEM"), 100) << "a refused set leaves the balance";
}

}  // namespace
}  // namespace engine::testing
