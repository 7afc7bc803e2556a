/*
 * Exercises three online components against a simulated backend: one that calls a cloud function
 * at start, a save panel worked by buttons and a key, and an economy tool worked by keys. All
 * three depend on sign-in, and the tests look at them both before and after it is answered. A test
 * clicks or taps, calls settle() when an answer from the backend is needed, and then compares the
 * log, the text widgets and the backend's record of calls and stored values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_state.h"
#include "engine/online/online_host.h"
#include "engine/online/simulated_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/services/online/call_cloud_code.h"
#include "game/services/online/cloud_save.h"
#include "game/services/online/economy_basic.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct CloudTools : ::testing::Test {
    Runtime rt;
    SimulatedBackend& backend = install_online_backend(rt, std::make_unique<SimulatedBackend>());

    // Chained calls need several rounds: a frame that receives one answer may send the next
    // request, which the following round then answers.
    void settle(int rounds = 4) {
        for (int i = 0; i < rounds; ++i) {
            backend.run_until_idle();
            rt.step(kFrame);
        }
    }
    // Runs one frame but not the backend, so a request caused by the key stays unanswered until
    // settle().
    void tap(Key key) {
        InputState::of(rt).feed().tap(key);
        rt.step(kFrame);
    }
};

TEST_F(CloudTools, CloudCodeIsCalledOnceAtStartAndItsAnswerOrErrorLogged) {
    LogCapture log;
    rt.create_object("Hello").add<Call_Cloud_Code>();
    settle();
    EXPECT_TRUE(log.contains(LogLevel::Info, "Hello World"));
    const auto calls = backend.calls(OnlineOperation::CallModuleFunction);
    ASSERT_EQ(calls.size(), 1u);
    // The record joins module and function with a slash, while script_function() below goes by the
    // function name alone.
    EXPECT_EQ(calls[0].name, "HelloWorld/SayHello");
    EXPECT_EQ(calls[0].args, (nlohmann::json{{"name", "World"}}));

    Runtime second;
    auto& failing = install_online_backend(second, std::make_unique<SimulatedBackend>());
    failing.script_function("SayHello", ScriptedOutcome::fail(OnlineError::cloud_function(500, "it broke")));
    LogCapture errors;
    second.create_object("Hello").add<Call_Cloud_Code>();
    // Same loop as settle(), written out because settle() works on the fixture's own runtime and
    // backend.
    for (int i = 0; i < 4; ++i) {
        failing.run_until_idle();
        second.step(kFrame);
    }
    EXPECT_EQ(errors.texts(LogLevel::Error), std::vector<std::string>{"CloudFunction (500): it broke"});
}

TEST_F(CloudTools, AFailedSignInEndsTheStartWithAnErrorAndCallsNothing) {
    // Scripted before the component exists, so the failure is waiting when it signs in.
    backend.script(OnlineOperation::SignIn, ScriptedOutcome::fail(OnlineError::authentication(7, "refused")));
    LogCapture log;
    rt.create_object("Hello").add<Call_Cloud_Code>();
    settle();
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Authentication (7): refused"});
    EXPECT_TRUE(backend.calls(OnlineOperation::CallModuleFunction).empty());
}

// Adds a wired save panel to the base fixture. The base members are constructed first, so rt is
// ready when these objects are created.
struct CloudPanel : CloudTools {
    Object& root = rt.create_object("CloudSave");
    Text& save_log = rt.create_object("SaveLog", &root).add<Text>();
    Text& first_log = rt.create_object("FirstLog", &root).add<Text>();
    Text& second_log = rt.create_object("SecondLog", &root).add<Text>();
    Button& save = rt.create_object("Save", &root).add<Button>();
    Button& load = rt.create_object("Load", &root).add<Button>();
    Button& remove = rt.create_object("Delete", &root).add<Button>();
    CloudSave_* panel = nullptr;

    // No frame is stepped here, so each test begins with sign-in unanswered and the buttons still
    // disabled.
    void SetUp() override {
        // The panel's references are scene data, set before its creation step runs.
        rt.begin_batch();
        Object& holder = rt.create_object("Panel", &root);
        panel = &holder.add<CloudSave_>();
        panel->cloudSaveLog = save_log;
        panel->firstKeyLog = first_log;
        panel->secondKeyLog = second_log;
        panel->saveButton = save;
        panel->loadButton = load;
        panel->deleteButton = remove;
        rt.end_batch();
    }
};

TEST_F(CloudPanel, ButtonsWakeAfterSignInAndSaveLoadDeleteAndListWork) {
    EXPECT_FALSE(save.interactable());
    EXPECT_FALSE(load.interactable());
    EXPECT_FALSE(remove.interactable());
    settle();
    ASSERT_TRUE(load.interactable());

    LogCapture log;
    // Nothing has been stored yet, so both labels must report a missing key rather than stay
    // blank.
    load.click();
    settle();
    EXPECT_EQ(first_log.text(), "firstKeyName: not found");
    EXPECT_EQ(second_log.text(), "secondKeyName: not found");

    save.click();
    settle();
    EXPECT_TRUE(log.contains("Saved data [firstKeyName, a text value],[secondKeyName, 123]"));
    EXPECT_EQ(save_log.text(), "[firstKeyName, a text value],[secondKeyName, 123]");
    EXPECT_EQ(backend.stored_data().size(), 2u);

    load.click();
    settle();
    EXPECT_TRUE(log.contains("firstKeyName value: a text value"));
    EXPECT_TRUE(log.contains("secondKey value: 123"));
    EXPECT_EQ(first_log.text(), "firstKeyName: a text value");
    EXPECT_EQ(second_log.text(), "secondKeyName: 123");

    tap(Key::L);
    settle();
    // The log still holds "firstKeyName value: a text value" from the load, yet the count is 1:
    // count() compares whole lines, so just the key listing matches.
    EXPECT_EQ(log.count("firstKeyName"), 1u);
    EXPECT_EQ(log.count("secondKeyName"), 1u);

    remove.click();
    settle();
    const auto removes = backend.calls(OnlineOperation::CloudRemove);
    ASSERT_EQ(removes.size(), 2u);
    // The keys are removed by two separate calls, the second key first.
    EXPECT_EQ(removes[0].name, "secondKeyName");
    EXPECT_EQ(removes[1].name, "firstKeyName");
    log.clear();
    tap(Key::L);
    settle();
    // Two calls, one for each tap of L, show that the second listing was really made, so the
    // missing names mean an empty store.
    EXPECT_EQ(backend.calls(OnlineOperation::CloudKeys).size(), 2u);
    EXPECT_FALSE(log.contains("firstKeyName"));
    EXPECT_FALSE(log.contains("secondKeyName"));
}

TEST_F(CloudTools, EconomyKeysWaitForSignInThenListLookUpSetAndReadTheBalance) {
    Text& coin = rt.create_object("Coin").add<Text>();
    LogCapture log;
    auto& economy = rt.create_object("Economy").add<Economy_Basic>();
    economy.current_coin = coin;
    rt.step(kFrame);
    // The backend has not run yet, so sign-in is still open: both keys log the waiting line and
    // send no call.
    tap(Key::S);
    tap(Key::B);
    EXPECT_EQ(log.count("Wait until sign in is done"), 2u);
    EXPECT_TRUE(backend.calls(OnlineOperation::SetBalance).empty());
    EXPECT_TRUE(backend.calls(OnlineOperation::GetBalance).empty());

    settle();
    EXPECT_TRUE(log.contains("Currency ID: COIN, Name: Coin, Initial Balance: 0, Maximum Balance: "));
    tap(Key::F);
    EXPECT_TRUE(log.contains("ID: BASIC_SWORD, Name: Basic Sword\n"));
    tap(Key::I);
    EXPECT_EQ(log.count("ID: BASIC_SWORD, Name: Basic Sword\n"), 2u);
    economy.inventory_item_name = "GOLDEN_AXE";
    tap(Key::I);
    EXPECT_TRUE(log.contains("item not found"));

    tap(Key::S);
    settle();
    EXPECT_TRUE(log.contains("COIN has been set to 100"));
    EXPECT_EQ(coin.text(), "100");
    EXPECT_EQ(backend.stored_balance("COIN"), 100);
    // Blanked so that the 100 expected next has to come from the balance read by B and not from
    // the earlier S.
    coin.set_text("");
    tap(Key::B);
    settle();
    EXPECT_EQ(coin.text(), "100");
    EXPECT_TRUE(log.contains("100"));

    // The empty configuration is set on the backend, then synced and answered, so F now finds a
    // list without items.
    backend.set_economy_configuration(EconomyConfig{});
    backend.sync_economy_configuration();
    backend.run_until_idle();
    log.clear();
    tap(Key::F);
    EXPECT_TRUE(log.contains("No items"));
}

}  // namespace
