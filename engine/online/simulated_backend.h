#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/online/online_services.h"
#include "engine/online/scripted_outcome.h"
#include "engine/online/service_loop.h"

namespace engine {

// One call as the simulated backend saw it.
struct OnlineCallRecord {
    std::uint64_t id = 0;
    OnlineOperation operation = OnlineOperation::Initialize;
    std::string name;  // function, "module/function", key or currency; empty otherwise
    nlohmann::json args;
    std::int64_t sent_ms = 0;  // backend clock
    std::thread::id caller_thread;
    bool completed = false;
    std::int64_t completed_ms = 0;
    std::thread::id completion_thread;
    std::optional<OnlineError> error;  // set when it completed with a failure
};

// What a cloud function handler is given.
struct CloudFunctionCall {
    std::string module;  // empty for a plain cloud function
    std::string function;
    nlohmann::json args;
    std::string player_id;
    std::int64_t server_time_ms = 0;
};

// Returns the reply; throwing OnlineFailure answers with that error, any other exception
// with a CloudFunction error carrying its message.
using CloudFunctionHandler = std::function<nlohmann::json(const CloudFunctionCall&)>;

// What a sign-in does while the player is already signed in.
enum class RepeatSignIn { Succeeds, Fails };

struct SimulatedBackendSettings {
    ServiceClockMode clock = ServiceClockMode::Virtual;
    std::int64_t latency_ms = 0;  // of every operation without its own latency
    // Where the server clock starts: 2024-01-01T00:00:00Z with the virtual clock, the system
    // time with the real one.
    std::optional<std::int64_t> server_time_ms;
    std::string player_id = "sim-player-0001";

    // Real clock and a short latency; nothing scripted, so everything succeeds.
    static SimulatedBackendSettings demo();
};

// The local online backend: the games' runtime services in demo runs and the test double.
// Calls are answered on its own thread after their latency. Preconditions (network,
// initialisation, sign-in) are checked when a call is made; the answer is computed when it
// is due, so handlers and the server clock see that moment.
//
// Built-in functions: "GetServerTime" answers {"timestamp": server clock in ms since the
// Unix epoch, "formattedDate": ISO 8601 UTC}; "HelloWorld" and "SayHello" answer the text
// "Hello World". A module function not registered for its module falls back to the plain
// function of that name, so the built-ins answer in every module.
class SimulatedBackend final : public OnlineServices {
public:
    explicit SimulatedBackend(SimulatedBackendSettings settings = {});
    ~SimulatedBackend() override;
    SimulatedBackend(const SimulatedBackend&) = delete;
    SimulatedBackend& operator=(const SimulatedBackend&) = delete;

    // OnlineServices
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

    // Latencies: a scripted outcome's own, else the function's, else the operation's, else
    // the settings' default. Functions go by name alone, a module function's without its
    // module.
    void set_latency(OnlineOperation operation, std::int64_t ms);
    void set_function_latency(const std::string& function, std::int64_t ms);

    // The next `times` calls of the operation (or of the function, which is looked at first)
    // take this outcome; afterwards calls are answered normally. A call refused by a
    // precondition does not use up a script.
    void script(OnlineOperation operation, const ScriptedOutcome& outcome, int times = 1);
    void script_function(const std::string& function, const ScriptedOutcome& outcome, int times = 1);
    void clear_scripts();

    // Off: every call fails as RequestFailed (network_unavailable).
    void set_network(bool on);
    bool network() const;

    void set_repeat_sign_in(RepeatSignIn behaviour);
    // The id the next sign-in gets.
    void set_player_id(std::string id);
    void sign_out();

    void register_function(const std::string& name, CloudFunctionHandler handler);
    void register_module_function(const std::string& module, const std::string& function,
                                  CloudFunctionHandler handler);

    // The service-side configuration; clients see it after their next sync.
    void set_economy_configuration(EconomyConfig config);

    // The server clock ticks with the backend clock and is otherwise its own: game time
    // never moves it.
    std::int64_t server_time_ms() const;
    void set_server_time_ms(std::int64_t ms);
    void advance_server_time_ms(std::int64_t ms);

    // The backend clock (see ServiceLoop): tests drive the virtual one.
    void advance(std::int64_t ms);
    void run_until_idle();
    std::int64_t now_ms() const;

    // Observation.
    std::vector<OnlineCallRecord> calls() const;
    std::vector<OnlineCallRecord> calls(OnlineOperation operation) const;
    std::size_t pending_calls() const;
    std::thread::id thread_id() const { return loop_.thread_id(); }
    // Stored data and balances of a player (the current player id when empty).
    CloudData stored_data(const std::string& player = {}) const;
    void put_stored_data(const std::string& key, nlohmann::json value, const std::string& player = {});
    std::optional<std::int64_t> stored_balance(const std::string& currency_id,
                                               const std::string& player = {}) const;

private:
    template <class T>
    using Answer = std::function<Result<T>(const ScriptedOutcome&)>;

    template <class T>
    Future<T> start_call(OnlineOperation operation, std::string name, const std::string& function,
                         nlohmann::json args, std::optional<std::chrono::milliseconds> timeout,
                         Answer<T> answer);
    template <class T>
    void finish(const Promise<T>& promise, Result<T> result, std::uint64_t call_id);

    std::optional<OnlineError> refusal_locked(OnlineOperation operation) const;
    ScriptedOutcome take_script_locked(OnlineOperation operation, const std::string& function);
    std::int64_t latency_locked(OnlineOperation operation, const std::string& function,
                                const ScriptedOutcome& outcome) const;
    std::int64_t server_time_locked() const;
    const std::string& player_locked(const std::string& player) const;

    // Runs the handler and applies the outcome's reply edit; the outcome's reply text, when
    // set, is handled by the callers.
    Result<nlohmann::json> run_function(const std::string& module, const std::string& function,
                                        const nlohmann::json& args, const ScriptedOutcome& outcome);

    void register_builtins();

    mutable std::mutex mutex_;
    SimulatedBackendSettings settings_;
    bool network_ = true;
    bool initialized_ = false;
    bool signed_in_ = false;
    RepeatSignIn repeat_sign_in_ = RepeatSignIn::Succeeds;
    std::string next_player_id_;
    std::string player_id_;

    std::map<OnlineOperation, std::int64_t> operation_latency_;
    std::map<std::string, std::int64_t> function_latency_;
    std::map<OnlineOperation, std::deque<ScriptedOutcome>> operation_scripts_;
    std::map<std::string, std::deque<ScriptedOutcome>> function_scripts_;

    std::map<std::string, CloudFunctionHandler> functions_;
    std::map<std::pair<std::string, std::string>, CloudFunctionHandler> module_functions_;

    std::map<std::string, CloudData> stores_;
    std::map<std::string, std::map<std::string, std::int64_t>> balances_;
    EconomyConfig server_economy_;
    EconomyConfig synced_economy_;

    std::int64_t server_base_ms_ = 0;
    std::int64_t server_mark_ms_ = 0;  // backend clock when server_base_ms_ was read

    std::vector<OnlineCallRecord> calls_;

    // Last member, and stopped first in the destructor: its tasks use everything above.
    ServiceLoop loop_;
};

}  // namespace engine
