/*
 * Forwards calls to the wrapped services and binds the futures they return to one shared
 * DispatchGate. When a service completes a call, the callback registered by then() posts the
 * result through that gate, and the continuation runs when the dispatcher is drained. State
 * queries pass straight through and return whatever the services report at that moment.
 */
#include "engine/online/online_client.h"

namespace engine {

OnlineClient::OnlineClient(OnlineServices& services, Dispatcher& dispatcher)
    : services_(services), gate_(std::make_shared<detail::DispatchGate>(dispatcher)) {}

// Bound futures share ownership of the gate and can outlive this client, so the gate is closed
// rather than just released. close() takes the same lock as post(): a hand-over in progress
// finishes first, and later ones are dropped. Work already posted is not withdrawn.
OnlineClient::~OnlineClient() { gate_->close(); }

// The bound future shares its state with the service's own, so done() and result() see the
// completion without waiting for a drain; only then() depends on the gate.
Future<void> OnlineClient::initialize() { return services_.initialize().bound_to(gate_); }

bool OnlineClient::is_initialized() const { return services_.is_initialized(); }

Future<void> OnlineClient::sign_in_anonymously() { return services_.sign_in_anonymously().bound_to(gate_); }

bool OnlineClient::is_signed_in() const { return services_.is_signed_in(); }

std::string OnlineClient::player_id() const { return services_.player_id(); }

// An empty timeout is forwarded as it is, which leaves the limit to the services.
Future<nlohmann::json> OnlineClient::call_function(const std::string& name, const nlohmann::json& args,
                                                   std::optional<std::chrono::milliseconds> timeout) {
    return services_.call_function(name, args, timeout).bound_to(gate_);
}

Future<std::string> OnlineClient::call_module_function(const std::string& module, const std::string& function,
                                                       const nlohmann::json& args,
                                                       std::optional<std::chrono::milliseconds> timeout) {
    return services_.call_module_function(module, function, args, timeout).bound_to(gate_);
}

Future<void> OnlineClient::cloud_save(const CloudData& data) {
    return services_.cloud_save(data).bound_to(gate_);
}

Future<CloudItems> OnlineClient::cloud_load(const std::set<std::string>& keys) {
    return services_.cloud_load(keys).bound_to(gate_);
}

Future<void> OnlineClient::cloud_remove(const std::string& key) {
    return services_.cloud_remove(key).bound_to(gate_);
}

Future<std::vector<std::string>> OnlineClient::cloud_keys() { return services_.cloud_keys().bound_to(gate_); }

Future<void> OnlineClient::sync_economy_configuration() {
    return services_.sync_economy_configuration().bound_to(gate_);
}

std::vector<Currency> OnlineClient::currencies() const { return services_.currencies(); }

std::vector<InventoryItem> OnlineClient::items() const { return services_.items(); }

std::optional<InventoryItem> OnlineClient::item(const std::string& id) const { return services_.item(id); }

Future<std::int64_t> OnlineClient::set_balance(const std::string& currency_id, std::int64_t amount) {
    return services_.set_balance(currency_id, amount).bound_to(gate_);
}

Future<std::int64_t> OnlineClient::get_balance(const std::string& currency_id) {
    return services_.get_balance(currency_id).bound_to(gate_);
}

}  // namespace engine
