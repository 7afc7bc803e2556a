/*
 * Drives the client's cloud storage calls against the simulated backend and compares what the
 * client reads with what the backend holds. Values travel as JSON and come back as items whose
 * typed reads refuse to convert. Each test signs in before its first client call, because the
 * store belongs to the signed-in player.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online_fixture.h"

namespace engine::testing {
namespace {

TEST_F(OnlineTest, CloudStoreSavesLoadsRemovesAndListsPerPlayer) {
    sign_in();
    ASSERT_TRUE(await(client.cloud_save({{"coins", 10}, {"name", "Ayla"}})).ok());
    // A save merges: it overwrites coins, adds level and leaves name alone.
    ASSERT_TRUE(await(client.cloud_save({{"coins", 12}, {"level", 3}})).ok());
    EXPECT_EQ(await(client.cloud_keys()).value(), (std::vector<std::string>{"coins", "name", "level"}));

    // A key that does not exist is left out of the result and does not fail the load, so three
    // requested keys give two items.
    auto loaded = await(client.cloud_load({"coins", "name", "missing"})).value();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at("coins").as_int32(), 12);
    EXPECT_EQ(loaded.at("name").as_string(), "Ayla");

    ASSERT_TRUE(await(client.cloud_remove("name")).ok());
    // Removing a key that was never stored succeeds, so callers need not check first.
    ASSERT_TRUE(await(client.cloud_remove("never-there")).ok());
    EXPECT_EQ(await(client.cloud_keys()).value(), (std::vector<std::string>{"coins", "level"}));
    EXPECT_EQ(nlohmann::json(backend.stored_data()), (nlohmann::json{{"coins", 12}, {"level", 3}}));

    // Another player has a store of their own.
    backend.sign_out();
    // The new id is set while signed out, so the next sign-in picks it up. The first player's two
    // remaining values must survive the switch.
    backend.set_player_id("second");
    ASSERT_TRUE(await(client.sign_in_anonymously()).ok());
    EXPECT_TRUE(await(client.cloud_keys()).value().empty());
    EXPECT_EQ(backend.stored_data("sim-player-0001").size(), 2u);
}

TEST_F(OnlineTest, CloudItemTypedReadsFailOnMismatch) {
    backend.put_stored_data("text", "12");
    backend.put_stored_data("whole", -7);
    backend.put_stored_data("fraction", 2.5);
    backend.put_stored_data("huge", 3'000'000'000LL);
    backend.put_stored_data("flag", true);
    sign_in();
    auto items = await(client.cloud_load({"text", "whole", "fraction", "huge", "flag"})).value();
    ASSERT_EQ(items.size(), 5u);

    EXPECT_EQ(items.at("text").as_string(), "12");
    EXPECT_EQ(items.at("whole").as_int32(), -7);
    // None of these may be coerced: "12" is not parsed, 2.5 is not rounded and true does not
    // become 1. The huge value is a whole number, but 3,000,000,000 exceeds the int32 limit of
    // 2,147,483,647.
    for (const char* key : {"text", "fraction", "huge", "flag"}) {
        SCOPED_TRACE(key);
        try {
            (void)items.at(key).as_int32();
            ADD_FAILURE() << "read as int32";
        } catch (const OnlineFailure& failure) {
            EXPECT_EQ(failure.error().kind, OnlineErrorKind::Generic);
            // The message must name the key, so that a failed read among several items can be
            // traced.
            EXPECT_NE(failure.error().message.find(key), std::string::npos);
        }
    }
    for (const char* key : {"whole", "fraction", "flag"})
        EXPECT_THROW((void)items.at(key).as_string(), OnlineFailure) << key;
}

}  // namespace
}  // namespace engine::testing
