#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/online/cloud_item.h"
#include "engine/online/economy_config.h"
#include "engine/online/future.h"

namespace engine {

// The online game services as the games use them: start-up, anonymous sign-in, cloud
// functions, the player's cloud store and the economy. Every call answers with a Future that
// completes on the service's own thread; game code goes through an OnlineClient, whose
// futures hand their continuations to the game thread.
//
// Errors: not initialised, not signed in and no network fail as RequestFailed; a refused
// sign-in as Authentication; a cloud function that fails or does not exist as CloudFunction;
// an expired time-out as Cancelled; economy refusals as RequestFailed.
class OnlineServices {
public:
    virtual ~OnlineServices() = default;

    // Idempotent; every call completes.
    virtual Future<void> initialize() = 0;
    virtual bool is_initialized() const = 0;

    virtual Future<void> sign_in_anonymously() = 0;
    virtual bool is_signed_in() const = 0;
    // Empty until signed in.
    virtual std::string player_id() const = 0;

    // A cloud function by name. With a time-out the client gives up after it and the call
    // completes as Cancelled; a reply that is not JSON fails as Generic.
    virtual Future<nlohmann::json> call_function(
        const std::string& name, const nlohmann::json& args,
        std::optional<std::chrono::milliseconds> timeout = std::nullopt) = 0;
    // A function of a cloud module; the reply is its text (a JSON string reply unquoted).
    virtual Future<std::string> call_module_function(
        const std::string& module, const std::string& function, const nlohmann::json& args,
        std::optional<std::chrono::milliseconds> timeout = std::nullopt) = 0;

    // The signed-in player's cloud store.
    virtual Future<void> cloud_save(const CloudData& data) = 0;
    // The keys that exist, with their items; missing keys are left out.
    virtual Future<CloudItems> cloud_load(const std::set<std::string>& keys) = 0;
    // Removing a key that is not there succeeds.
    virtual Future<void> cloud_remove(const std::string& key) = 0;
    virtual Future<std::vector<std::string>> cloud_keys() = 0;

    // Fetches the economy configuration; the reads below see it once this has completed and
    // are empty before.
    virtual Future<void> sync_economy_configuration() = 0;
    virtual std::vector<Currency> currencies() const = 0;
    virtual std::vector<InventoryItem> items() const = 0;
    virtual std::optional<InventoryItem> item(const std::string& id) const = 0;
    // Answer with the balance now held.
    virtual Future<std::int64_t> set_balance(const std::string& currency_id, std::int64_t amount) = 0;
    virtual Future<std::int64_t> get_balance(const std::string& currency_id) = 0;
};

}  // namespace engine
