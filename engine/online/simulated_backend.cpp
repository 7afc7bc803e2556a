/*
 * Plays the online services in memory, so that calls can be answered, delayed, failed or left
 * hanging on demand. An asynchronous call goes through start_call, which logs it, settles its
 * outcome and latency at once and schedules the answer on the service loop; the answer then works
 * on the backend's state, and finish completes the promise. mutex_ guards the state shared by
 * callers and the loop thread. The economy is held twice: balance calls check the server's copy,
 * while the configuration reads return the synced one. Initialisation must complete before sign-in
 * is sent, and sign-in before cloud and economy calls.
 */
#include "engine/online/simulated_backend.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <iterator>

namespace engine {

namespace {

constexpr std::int64_t virtual_server_epoch_ms = 1'704'067'200'000;  // 2024-01-01T00:00:00Z
constexpr std::int64_t demo_latency_ms = 60;

// Flooring to days rounds towards the past, so a time before 1970 still gets a time of day that is
// not negative: 1'704'067'200'123 gives 2024-01-01T00:00:00.123Z and -1 gives
// 1969-12-31T23:59:59.999Z.
std::string iso_utc(std::int64_t ms_since_epoch) {
    using namespace std::chrono;
    const sys_time<milliseconds> at{milliseconds{ms_since_epoch}};
    const auto day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count(),
                       time.subseconds().count());
}

// The set's order carries over, so the logged keys are sorted. An empty set gives an empty array,
// not null.
nlohmann::json keys_json(const std::set<std::string>& keys) {
    auto out = nlohmann::json::array();
    for (const auto& key : keys) out.push_back(key);
    return out;
}

}  // namespace

SimulatedBackendSettings SimulatedBackendSettings::demo() {
    SimulatedBackendSettings settings;
    // With the real clock answers arrive by themselves; nobody has to call advance().
    settings.clock = ServiceClockMode::Real;
    settings.latency_ms = demo_latency_ms;
    return settings;
}

// The initialisers read settings_ and not the parameter, which has been moved from, so settings_
// has to be declared ahead of the members that use it.
SimulatedBackend::SimulatedBackend(SimulatedBackendSettings settings)
    : settings_(std::move(settings)),
      next_player_id_(settings_.player_id),
      server_economy_(EconomyConfig::standard()),
      loop_(settings_.clock) {
    // An explicit server time wins. Otherwise the virtual clock starts from a fixed date, which
    // keeps timestamps the same from run to run, and the real clock starts from the system's time.
    if (settings_.server_time_ms) {
        server_base_ms_ = *settings_.server_time_ms;
    } else if (settings_.clock == ServiceClockMode::Virtual) {
        server_base_ms_ = virtual_server_epoch_ms;
    } else {
        server_base_ms_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    }
    server_mark_ms_ = loop_.now_ms();
    // The loop thread is already running but has no task before the first call, so the handlers
    // can be registered without the lock.
    register_builtins();
}

// The thread has to stop first, because its tasks hold this pointer and use members that are about
// to be destroyed. Answers still waiting are dropped with it.
SimulatedBackend::~SimulatedBackend() { loop_.stop(); }

void SimulatedBackend::register_builtins() {
    // Both fields come from the one time passed in the call, so they describe the same instant.
    functions_["GetServerTime"] = [](const CloudFunctionCall& call) {
        nlohmann::json reply;
        reply["timestamp"] = call.server_time_ms;
        reply["formattedDate"] = iso_utc(call.server_time_ms);
        return reply;
    };
    const auto hello = [](const CloudFunctionCall&) { return nlohmann::json("Hello World"); };
    functions_["HelloWorld"] = hello;
    functions_["SayHello"] = hello;
}

// ---- The call machinery ----

template <class T>
Future<T> SimulatedBackend::start_call(OnlineOperation operation, std::string name,
                                       const std::string& function, nlohmann::json args,
                                       std::optional<std::chrono::milliseconds> timeout, Answer<T> answer) {
    // Refusal, script and latency are settled here, when the call is sent, while the answer runs
    // later on the loop thread. Switching the network off therefore does not touch a call already
    // sent, and a sign-in sent before initialize() has completed is refused, even if
    // initialisation would be done by the time it is answered.
    Promise<T> promise;
    ScriptedOutcome outcome;
    std::int64_t latency = 0;
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        // The id is the record's index. The log only grows, so the index stays valid when the
        // vector reallocates, which a pointer to the record would not.
        id = calls_.size();
        OnlineCallRecord record;
        record.id = id;
        record.operation = operation;
        record.name = name;
        record.args = std::move(args);
        record.sent_ms = loop_.now_ms();
        record.caller_thread = std::this_thread::get_id();
        calls_.push_back(std::move(record));
        // A refused call leaves the script queue alone: the script is meant for a call that
        // gets through.
        if (auto refusal = refusal_locked(operation))
            outcome = ScriptedOutcome::fail(std::move(*refusal));
        else
            outcome = take_script_locked(operation, function);
        // A refusal carries no latency of its own, so it arrives after the usual one and not at
        // once.
        latency = latency_locked(operation, function, outcome);
    }
    // A hanging call gets no answer task. Without a time-out its record stays uncompleted, and
    // run_until_idle() does not wait for it.
    if (outcome.kind() != ScriptedOutcome::Kind::Hang) {
        loop_.schedule_after(latency, [this, promise, outcome, answer = std::move(answer), id] {
            // Returning here also skips the answer's effects: with a latency of 60 and a time-out
            // of 50 the call is Cancelled at 50, and at 60 the cloud function's handler is not
            // run.
            if (promise.done()) return;  // timed out already
            Result<T> result =
                outcome.kind() == ScriptedOutcome::Kind::Fail ? Result<T>(outcome.error()) : answer(outcome);
            finish(promise, std::move(result), id);
        });
    }
    // Scheduled after the answer, so the answer wins a tie: with latency and time-out both 60 the
    // reply is delivered, and the cancellation then finds the promise completed.
    if (timeout) {
        loop_.schedule_after(timeout->count(), [this, promise, id] {
            finish(promise, Result<T>(OnlineError::cancelled()), id);
        });
    }
    return promise.future();
}

// Answer and time-out can both get here for one call. Whichever comes second is turned away by
// complete(), and the record stays as the first one wrote it.
template <class T>
void SimulatedBackend::finish(const Promise<T>& promise, Result<T> result, std::uint64_t call_id) {
    // Copied out now because the result is moved into the promise below.
    std::optional<OnlineError> error;
    if (!result.ok()) error = result.error();
    if (!promise.complete(std::move(result))) return;
    // Locked only after the promise is completed, so that code run by the completion can call the
    // backend without blocking on mutex_.
    std::lock_guard lock(mutex_);
    auto& record = calls_[call_id];
    record.completed = true;
    record.completed_ms = loop_.now_ms();
    record.completion_thread = std::this_thread::get_id();
    record.error = std::move(error);
}

// The network is checked before anything else, so a call without it reports network_unavailable
// even when the player is not signed in either. Initialize needs nothing but the network. The
// caller holds mutex_.
std::optional<OnlineError> SimulatedBackend::refusal_locked(OnlineOperation operation) const {
    if (!network_)
        return OnlineError::request_failed(online_code::network_unavailable, "Network unavailable");
    if (operation == OnlineOperation::Initialize) return std::nullopt;
    if (operation == OnlineOperation::SignIn) {
        if (!initialized_)
            return OnlineError::request_failed(online_code::not_initialized,
                                               "Online services are not initialized");
        // What counts is a sign-in that has completed: of two sent together both pass this test,
        // and the second finds the player signed in when it is answered.
        if (signed_in_ && repeat_sign_in_ == RepeatSignIn::Fails)
            return OnlineError::authentication(online_code::already_signed_in,
                                               "The player is already signed in");
        return std::nullopt;
    }
    // Signing in needs initialisation and nothing here resets initialized_, so this one test
    // covers both. A call made before initialize() therefore also reports not_signed_in.
    if (!signed_in_)
        return OnlineError::request_failed(online_code::not_signed_in, "The player is not signed in");
    return std::nullopt;
}

// Takes the next queued outcome out of its queue, so each is used by one call. A script for the
// function's name goes before one for the operation, and with neither the call gets its normal
// answer. The name excludes the module, so functions of the same name in different modules share a
// queue.
ScriptedOutcome SimulatedBackend::take_script_locked(OnlineOperation operation, const std::string& function) {
    const bool is_function =
        operation == OnlineOperation::CallFunction || operation == OnlineOperation::CallModuleFunction;
    if (is_function) {
        // A queue that has run out stays in the map, hence the test for empty as well as for
        // presence.
        if (auto it = function_scripts_.find(function);
            it != function_scripts_.end() && !it->second.empty()) {
            ScriptedOutcome outcome = std::move(it->second.front());
            it->second.pop_front();
            return outcome;
        }
    }
    if (auto it = operation_scripts_.find(operation); it != operation_scripts_.end() && !it->second.empty()) {
        ScriptedOutcome outcome = std::move(it->second.front());
        it->second.pop_front();
        return outcome;
    }
    return ScriptedOutcome::answer();
}

// The most specific latency wins: the script's, the function's, the operation's, then the general
// setting. With a setting of 60, 200 for CallFunction and 500 for one function, a call_function of
// that function takes 500, of another 200, and a cloud_save 60.
std::int64_t SimulatedBackend::latency_locked(OnlineOperation operation, const std::string& function,
                                              const ScriptedOutcome& outcome) const {
    if (outcome.latency_ms()) return *outcome.latency_ms();
    if (auto it = function_latency_.find(function); !function.empty() && it != function_latency_.end())
        return it->second;
    if (auto it = operation_latency_.find(operation); it != operation_latency_.end()) return it->second;
    return settings_.latency_ms;
}

// Server time follows the loop clock from the last mark: a base of 1000 marked at loop time 200
// reads 1300 at loop time 500. The loop's mutex is taken here while mutex_ is held; the two cannot
// deadlock as long as the loop runs its tasks with its own mutex released.
std::int64_t SimulatedBackend::server_time_locked() const {
    return server_base_ms_ + (loop_.now_ms() - server_mark_ms_);
}

// An empty name means the signed-in player or, with nobody signed in, the one who signs in next,
// so data can be put in place ahead of the sign-in. The reference points at a member or at the
// argument itself, so use it only while the lock is held and the argument lives.
const std::string& SimulatedBackend::player_locked(const std::string& player) const {
    if (!player.empty()) return player;
    return signed_in_ ? player_id_ : next_player_id_;
}

// ---- Start-up and sign-in ----

Future<void> SimulatedBackend::initialize() {
    return start_call<void>(OnlineOperation::Initialize, {}, {}, {}, std::nullopt,
                            [this](const ScriptedOutcome&) {
                                // Set when the answer runs, so is_initialized() stays false until
                                // the latency has passed.
                                std::lock_guard lock(mutex_);
                                initialized_ = true;
                                return Result<void>{};
                            });
}

bool SimulatedBackend::is_initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

Future<void> SimulatedBackend::sign_in_anonymously() {
    return start_call<void>(OnlineOperation::SignIn, {}, {}, {}, std::nullopt,
                            [this](const ScriptedOutcome&) {
                                std::lock_guard lock(mutex_);
                                // A repeated sign-in keeps the current player. An id given to
                                // set_player_id() is taken up by a sign-in that finds nobody
                                // signed in.
                                if (!signed_in_) player_id_ = next_player_id_;
                                signed_in_ = true;
                                return Result<void>{};
                            });
}

bool SimulatedBackend::is_signed_in() const {
    std::lock_guard lock(mutex_);
    return signed_in_;
}

std::string SimulatedBackend::player_id() const {
    std::lock_guard lock(mutex_);
    // sign_out() leaves player_id_ filled, so the flag decides what is shown.
    return signed_in_ ? player_id_ : std::string{};
}

// ---- Cloud functions ----

Result<nlohmann::json> SimulatedBackend::run_function(const std::string& module, const std::string& function,
                                                      const nlohmann::json& args,
                                                      const ScriptedOutcome& outcome) {
    // The handler, the player and the server time are gathered under the lock, and the handler is
    // called after it is released. A scripted edit applies only to a reply the handler returned;
    // an error goes out unedited.
    CloudFunctionHandler handler;
    CloudFunctionCall call{module, function, args, {}, 0};
    {
        std::lock_guard lock(mutex_);
        if (!module.empty()) {
            if (auto it = module_functions_.find({module, function}); it != module_functions_.end())
                handler = it->second;
        }
        // A function the module does not have falls back to the plain ones, so GetServerTime can
        // be reached through a module name too. An empty handler counts as not found.
        if (!handler) {
            if (auto it = functions_.find(function); it != functions_.end()) handler = it->second;
        }
        call.player_id = player_id_;
        call.server_time_ms = server_time_locked();
    }
    if (!handler) {
        const std::string shown = module.empty() ? function : module + "/" + function;
        return OnlineError::cloud_function(online_code::function_not_found,
                                           fmt::format("Cloud function '{}' not found", shown));
    }
    // Handlers run without the lock so that they may read the backend (the server clock,
    // the store) themselves.
    nlohmann::json reply;
    // An OnlineFailure passes its own error on, so a handler can choose the kind and code. Its
    // catch has to stand first; other standard exceptions become CloudFunction errors with their
    // message.
    try {
        reply = handler(call);
    } catch (const OnlineFailure& failure) {
        return failure.error();
    } catch (const std::exception& e) {
        return OnlineError::cloud_function(online_code::function_exception, e.what());
    }
    if (outcome.reply_edit()) outcome.reply_edit()(reply);
    return reply;
}

Future<nlohmann::json> SimulatedBackend::call_function(const std::string& name, const nlohmann::json& args,
                                                       std::optional<std::chrono::milliseconds> timeout) {
    // The name goes in twice: once for the log and once as the key for function scripts and
    // latencies.
    return start_call<nlohmann::json>(
        OnlineOperation::CallFunction, name, name, args, timeout,
        [this, name, args](const ScriptedOutcome& outcome) {
            // Scripted text replaces the handler altogether: it is not run, its effects do not
            // happen, and a function that does not exist is not reported.
            if (outcome.text()) {
                // The last argument turns parse exceptions off, so text that is not JSON comes
                // back as a discarded value.
                auto parsed = nlohmann::json::parse(*outcome.text(), nullptr, false);
                if (parsed.is_discarded())
                    return Result<nlohmann::json>(
                        OnlineError{OnlineErrorKind::Generic, online_code::malformed_reply,
                                    fmt::format("The reply of '{}' is not JSON: {}", name, *outcome.text())});
                return Result<nlohmann::json>(std::move(parsed));
            }
            return run_function({}, name, args, outcome);
        });
}

Future<std::string> SimulatedBackend::call_module_function(const std::string& module,
                                                           const std::string& function,
                                                           const nlohmann::json& args,
                                                           std::optional<std::chrono::milliseconds> timeout) {
    // The log shows module/function, while scripts and latencies go by the function name alone.
    return start_call<std::string>(
        OnlineOperation::CallModuleFunction, module + "/" + function, function, args, timeout,
        [this, module, function, args](const ScriptedOutcome& outcome) {
            // Scripted text is handed over as it stands, with no check that it is JSON.
            if (outcome.text()) return Result<std::string>(*outcome.text());
            auto reply = run_function(module, function, args, outcome);
            if (!reply) return Result<std::string>(reply.error());
            const auto& value = reply.value();
            // A JSON string gives its bare text, so "Hello World" arrives without the quotes;
            // other replies are serialised, such as {"a":1}.
            return Result<std::string>(value.is_string() ? value.get<std::string>() : value.dump());
        });
}

// ---- Cloud store ----

Future<void> SimulatedBackend::cloud_save(const CloudData& data) {
    // Built for the call log; the answer works from its own copy of data, since the caller's may
    // be gone by then.
    auto args = nlohmann::json::object();
    for (const auto& [key, value] : data) args[key] = value;
    return start_call<void>(OnlineOperation::CloudSave, {}, {}, std::move(args), std::nullopt,
                            [this, data](const ScriptedOutcome&) {
                                std::lock_guard lock(mutex_);
                                // The player is looked up when the answer runs, not when the call
                                // is sent. Saving merges: the given keys are overwritten and the
                                // others stay.
                                auto& store = stores_[player_id_];
                                for (const auto& [key, value] : data) store[key] = value;
                                return Result<void>{};
                            });
}

Future<CloudItems> SimulatedBackend::cloud_load(const std::set<std::string>& keys) {
    return start_call<CloudItems>(OnlineOperation::CloudLoad, {}, {}, keys_json(keys), std::nullopt,
                                  [this, keys](const ScriptedOutcome&) {
                                      std::lock_guard lock(mutex_);
                                      CloudItems found;
                                      // Indexing creates an empty store for a player who has none,
                                      // so a first load needs no special case.
                                      const auto& store = stores_[player_id_];
                                      for (const auto& key : keys) {
                                          if (auto it = store.find(key); it != store.end())
                                              found.emplace(key, CloudItem(key, it->second));
                                      }
                                      return Result<CloudItems>(std::move(found));
                                  });
}

Future<void> SimulatedBackend::cloud_remove(const std::string& key) {
    return start_call<void>(OnlineOperation::CloudRemove, key, {}, {}, std::nullopt,
                            [this, key](const ScriptedOutcome&) {
                                std::lock_guard lock(mutex_);
                                // Erasing an absent key does nothing, which is why removing it
                                // twice succeeds.
                                stores_[player_id_].erase(key);
                                return Result<void>{};
                            });
}

Future<std::vector<std::string>> SimulatedBackend::cloud_keys() {
    return start_call<std::vector<std::string>>(OnlineOperation::CloudKeys, {}, {}, {}, std::nullopt,
                                                [this](const ScriptedOutcome&) {
                                                    std::lock_guard lock(mutex_);
                                                    std::vector<std::string> keys;
                                                    for (const auto& entry : stores_[player_id_])
                                                        keys.push_back(entry.first);
                                                    return Result<std::vector<std::string>>(std::move(keys));
                                                });
}

// ---- Economy ----

Future<void> SimulatedBackend::sync_economy_configuration() {
    return start_call<void>(OnlineOperation::SyncEconomy, {}, {}, {}, std::nullopt,
                            [this](const ScriptedOutcome&) {
                                std::lock_guard lock(mutex_);
                                // The reads return this copy, so a later
                                // set_economy_configuration() shows in them only after another
                                // sync.
                                synced_economy_ = server_economy_;
                                return Result<void>{};
                            });
}

std::vector<Currency> SimulatedBackend::currencies() const {
    std::lock_guard lock(mutex_);
    return synced_economy_.currencies;
}

std::vector<InventoryItem> SimulatedBackend::items() const {
    std::lock_guard lock(mutex_);
    return synced_economy_.items;
}

std::optional<InventoryItem> SimulatedBackend::item(const std::string& id) const {
    std::lock_guard lock(mutex_);
    // Handed out as a copy, because the pointer leads into synced_economy_, which the next sync
    // replaces.
    if (const auto* found = synced_economy_.find_item(id)) return *found;
    return std::nullopt;
}

Future<std::int64_t> SimulatedBackend::set_balance(const std::string& currency_id, std::int64_t amount) {
    return start_call<std::int64_t>(
        OnlineOperation::SetBalance, currency_id, {}, amount, std::nullopt,
        [this, currency_id, amount](const ScriptedOutcome&) -> Result<std::int64_t> {
            std::lock_guard lock(mutex_);
            // Looked up in the server's configuration, so a balance can be set without a sync. All
            // checks come before the write, and a refused amount leaves the old balance in place.
            const Currency* currency = server_economy_.find_currency(currency_id);
            if (!currency)
                return OnlineError::request_failed(online_code::unknown_currency,
                                                   fmt::format("Currency '{}' does not exist", currency_id));
            if (amount < 0)
                return OnlineError::request_failed(
                    online_code::balance_below_zero,
                    fmt::format("Balance {} of '{}' is below zero", amount, currency_id));
            // The maximum itself is allowed, and a currency without one has no upper limit: with a
            // maximum of 100, 100 is stored and 101 is refused.
            if (currency->max && amount > *currency->max)
                return OnlineError::request_failed(online_code::balance_above_maximum,
                                                   fmt::format("Balance {} of '{}' is above its maximum {}",
                                                               amount, currency_id, *currency->max));
            balances_[player_id_][currency_id] = amount;
            return amount;
        });
}

Future<std::int64_t> SimulatedBackend::get_balance(const std::string& currency_id) {
    return start_call<std::int64_t>(OnlineOperation::GetBalance, currency_id, {}, {}, std::nullopt,
                                    [this, currency_id](const ScriptedOutcome&) -> Result<std::int64_t> {
                                        std::lock_guard lock(mutex_);
                                        const Currency* currency = server_economy_.find_currency(currency_id);
                                        if (!currency)
                                            return OnlineError::request_failed(
                                                online_code::unknown_currency,
                                                fmt::format("Currency '{}' does not exist", currency_id));
                                        // The initial amount is worked out on reading and not
                                        // stored, so a new configuration changes it at once for
                                        // players whose balance was not set.
                                        const auto& held = balances_[player_id_];
                                        auto it = held.find(currency_id);
                                        return it == held.end() ? currency->initial : it->second;
                                    });
}

// ---- Control ----

void SimulatedBackend::set_latency(OnlineOperation operation, std::int64_t ms) {
    std::lock_guard lock(mutex_);
    // Counts for calls sent from now on; those already scheduled keep their due time.
    operation_latency_[operation] = ms;
}

void SimulatedBackend::set_function_latency(const std::string& function, std::int64_t ms) {
    std::lock_guard lock(mutex_);
    function_latency_[function] = ms;
}

// Queues the outcome behind those already waiting; a count of zero or less adds nothing. Edits and
// fixed text have an effect on function calls alone, while the other operations heed the kind,
// error and latency.
void SimulatedBackend::script(OnlineOperation operation, const ScriptedOutcome& outcome, int times) {
    std::lock_guard lock(mutex_);
    auto& queue = operation_scripts_[operation];
    for (int i = 0; i < times; ++i) queue.push_back(outcome);
}

void SimulatedBackend::script_function(const std::string& function, const ScriptedOutcome& outcome,
                                       int times) {
    std::lock_guard lock(mutex_);
    auto& queue = function_scripts_[function];
    for (int i = 0; i < times; ++i) queue.push_back(outcome);
}

// Latencies set for operations and functions stay, and a call already sent keeps the outcome it
// took.
void SimulatedBackend::clear_scripts() {
    std::lock_guard lock(mutex_);
    operation_scripts_.clear();
    function_scripts_.clear();
}

void SimulatedBackend::set_network(bool on) {
    std::lock_guard lock(mutex_);
    network_ = on;
}

bool SimulatedBackend::network() const {
    std::lock_guard lock(mutex_);
    return network_;
}

void SimulatedBackend::set_repeat_sign_in(RepeatSignIn behaviour) {
    std::lock_guard lock(mutex_);
    repeat_sign_in_ = behaviour;
}

void SimulatedBackend::set_player_id(std::string id) {
    std::lock_guard lock(mutex_);
    next_player_id_ = std::move(id);
}

// player_id_ and the stores stay in place: a call already sent still works on this player's data,
// and signing in again under the same id finds it.
void SimulatedBackend::sign_out() {
    std::lock_guard lock(mutex_);
    signed_in_ = false;
}

// Replaces a handler of the same name, built-in ones included. Handlers are looked up when the
// answer runs, so a call on its way uses the new one.
void SimulatedBackend::register_function(const std::string& name, CloudFunctionHandler handler) {
    std::lock_guard lock(mutex_);
    functions_[name] = std::move(handler);
}

void SimulatedBackend::register_module_function(const std::string& module, const std::string& function,
                                                CloudFunctionHandler handler) {
    std::lock_guard lock(mutex_);
    module_functions_[{module, function}] = std::move(handler);
}

// Balances already held are left alone, even above a new maximum; the limits are checked when a
// balance is next set.
void SimulatedBackend::set_economy_configuration(EconomyConfig config) {
    std::lock_guard lock(mutex_);
    server_economy_ = std::move(config);
}

std::int64_t SimulatedBackend::server_time_ms() const {
    std::lock_guard lock(mutex_);
    return server_time_locked();
}

// Base and mark change together. With the old mark, loop time that has already passed would be
// added on top of ms.
void SimulatedBackend::set_server_time_ms(std::int64_t ms) {
    std::lock_guard lock(mutex_);
    server_base_ms_ = ms;
    server_mark_ms_ = loop_.now_ms();
}

// Moves the server's clock alone: no task comes due through it, and a negative ms turns it back.
// advance() moves both, as server time follows the loop.
void SimulatedBackend::advance_server_time_ms(std::int64_t ms) {
    std::lock_guard lock(mutex_);
    server_base_ms_ += ms;
}

// Must not be called with mutex_ held, since the answers it waits for take that lock.
void SimulatedBackend::advance(std::int64_t ms) { loop_.advance(ms); }

void SimulatedBackend::run_until_idle() { loop_.run_until_idle(); }

std::int64_t SimulatedBackend::now_ms() const { return loop_.now_ms(); }

// ---- Observation ----

std::vector<OnlineCallRecord> SimulatedBackend::calls() const {
    std::lock_guard lock(mutex_);
    // A copy, so the caller can read it while further calls are logged and completed.
    return calls_;
}

std::vector<OnlineCallRecord> SimulatedBackend::calls(OnlineOperation operation) const {
    std::lock_guard lock(mutex_);
    std::vector<OnlineCallRecord> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [&](const OnlineCallRecord& r) { return r.operation == operation; });
    return out;
}

// Counted from the log, so a hanging call without a time-out stays in the count.
std::size_t SimulatedBackend::pending_calls() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const OnlineCallRecord& r) { return !r.completed; }));
}

CloudData SimulatedBackend::stored_data(const std::string& player) const {
    std::lock_guard lock(mutex_);
    auto it = stores_.find(player_locked(player));
    // A player without a store reads as empty data, and the lookup does not create one.
    return it == stores_.end() ? CloudData{} : it->second;
}

// Writes straight to the store: no sign-in is needed, no latency applies and no call is logged.
void SimulatedBackend::put_stored_data(const std::string& key, nlohmann::json value,
                                       const std::string& player) {
    std::lock_guard lock(mutex_);
    stores_[player_locked(player)][key] = std::move(value);
}

// Answers nullopt when no balance was set for this player and currency, where get_balance() would
// give the initial amount.
std::optional<std::int64_t> SimulatedBackend::stored_balance(const std::string& currency_id,
                                                             const std::string& player) const {
    std::lock_guard lock(mutex_);
    auto it = balances_.find(player_locked(player));
    if (it == balances_.end()) return std::nullopt;
    auto found = it->second.find(currency_id);
    if (found == it->second.end()) return std::nullopt;
    return found->second;
}

}  // namespace engine
