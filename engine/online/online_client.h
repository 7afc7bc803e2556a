#pragma once

#include <memory>

#include "engine/core/dispatcher.h"
#include "engine/online/online_services.h"

namespace engine {

// What game code holds: the online services with every future bound to the game-thread
// dispatcher, so then() continuations run in the dispatcher's drain and are dropped for a
// dead owner. Destroy the client before the dispatcher; once the client is gone no
// continuation of its calls is posted any more. The services must outlive the client.
class OnlineClient final : public OnlineServices {
public:
    OnlineClient(OnlineServices& services, Dispatcher& dispatcher);
    ~OnlineClient() override;
    OnlineClient(const OnlineClient&) = delete;
    OnlineClient& operator=(const OnlineClient&) = delete;

    OnlineServices& services() { return services_; }

    Future<void> initialize() override;
    bool is_initialized() const override;
    Future<void> sign_in_anonymously() override;
    bool is_signed_in() const override;
    std::string player_id() const override;
    Future<nlohmann::json> call_function(
        const std::string& name, const nlohmann::json& args,
        std::optional<std::chrono::milliseconds> timeout = std::nullopt) override;
    Future<std::string> call_module_function(
        const std::string& module, const std::string& function, const nlohmann::json& args,
        std::optional<std::chrono::milliseconds> timeout = std::nullopt) override;
    Future<void> cloud_save(const CloudData& data) override;
    Future<CloudItems> cloud_load(const std::set<std::string>& keys) override;
    Future<void> cloud_remove(const std::string& key) override;
    Future<std::vector<std::string>> cloud_keys() override;
    Future<void> sync_economy_configuration() override;
    std::vector<Currency> currencies() const override;
    std::vector<InventoryItem> items() const override;
    std::optional<InventoryItem> item(const std::string& id) const override;
    Future<std::int64_t> set_balance(const std::string& currency_id, std::int64_t amount) override;
    Future<std::int64_t> get_balance(const std::string& currency_id) override;

private:
    OnlineServices& services_;
    std::shared_ptr<detail::DispatchGate> gate_;
};

}  // namespace engine
