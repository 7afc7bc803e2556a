#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/online/online_client.h"
#include "engine/online/simulated_backend.h"

namespace engine::testing {

// A game thread (this one, with its dispatcher), the simulated backend on the virtual clock
// and the client the games would hold.
class OnlineTest : public ::testing::Test {
protected:
    Dispatcher dispatcher;
    SimulatedBackend backend;
    OnlineClient client{backend, dispatcher};

    // Runs the backend until nothing is due, then drains the game thread.
    void settle() {
        backend.run_until_idle();
        dispatcher.drain();
    }

    template <class T>
    Result<T> await(const Future<T>& future) {
        settle();
        EXPECT_TRUE(future.done());
        return future.result();
    }

    void sign_in() {
        ASSERT_TRUE(await(client.initialize()).ok());
        ASSERT_TRUE(await(client.sign_in_anonymously()).ok());
    }
};

// The error a finished call failed with, none when it succeeded.
template <class T>
std::optional<OnlineError> error_of(const Future<T>& future) {
    auto result = future.result();
    if (result.ok()) return std::nullopt;
    return result.error();
}

// A started call of any result type: whether it finished, and how.
struct CallProbe {
    std::function<bool()> done;
    std::function<std::optional<OnlineError>()> error;
};

template <class T>
CallProbe probe(Future<T> future) {
    return {[future] { return future.done(); }, [future] { return error_of(future); }};
}

// One call of each operation, each of which succeeds for a signed-in player.
struct OperationCase {
    OnlineOperation operation;
    std::function<CallProbe(OnlineClient&)> start;
};

inline std::vector<OperationCase> every_operation() {
    return {
        {OnlineOperation::Initialize, [](OnlineClient& c) { return probe(c.initialize()); }},
        {OnlineOperation::SignIn, [](OnlineClient& c) { return probe(c.sign_in_anonymously()); }},
        {OnlineOperation::CallFunction,
         [](OnlineClient& c) { return probe(c.call_function("HelloWorld", {})); }},
        {OnlineOperation::CallModuleFunction,
         [](OnlineClient& c) { return probe(c.call_module_function("Tools", "SayHello", {})); }},
        {OnlineOperation::CloudSave,
         [](OnlineClient& c) {
             return probe(c.cloud_save({{"k", 1}}));
         }},
        {OnlineOperation::CloudLoad, [](OnlineClient& c) { return probe(c.cloud_load({"k"})); }},
        {OnlineOperation::CloudRemove, [](OnlineClient& c) { return probe(c.cloud_remove("k")); }},
        {OnlineOperation::CloudKeys, [](OnlineClient& c) { return probe(c.cloud_keys()); }},
        {OnlineOperation::SyncEconomy, [](OnlineClient& c) { return probe(c.sync_economy_configuration()); }},
        {OnlineOperation::SetBalance, [](OnlineClient& c) { return probe(c.set_balance("COIN", 5)); }},
        {OnlineOperation::GetBalance, [](OnlineClient& c) { return probe(c.get_balance("COIN")); }},
    };
}

}  // namespace engine::testing
