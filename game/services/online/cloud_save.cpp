/*
 * Drives a small save, load and delete panel over the online services. Sign-in comes first and its
 * continuation unlocks the buttons and attaches their handlers. Each action then sends an
 * asynchronous request whose callback, bound to this component by an owner token, unwraps the
 * result before it touches a label or the log.
 */
#include "game/services/online/cloud_save.h"

#include <fmt/format.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/online/online_host.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/services/online/cloud_tool_sign_in.h"

namespace {

// A value as the panel shows it: text without quotes, anything else as JSON.
std::string value_text(const nlohmann::json& value) {
    // dump() would put quotes around a string, so text is taken out directly; the number 123
    // becomes "123" either way.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

void CloudSave_::awake() {
    // Locked before the sign-in begins. If that fails, the continuation never runs and the buttons
    // stay locked.
    set_buttons_interactable(false);
    cloud_tool_sign_in(*this, [this] {
        set_buttons_interactable(true);
        if (saveButton) saveButton->add_listener(*this, [this] { SaveData(); });
        if (loadButton) loadButton->add_listener(*this, [this] { LoadData(); });
        if (deleteButton) deleteButton->add_listener(*this, [this] { DeleteAllData(); });
    });
}

void CloudSave_::set_buttons_interactable(bool on) {
    // Walks over pointers to the three members, so the references themselves are not copied; a
    // button not set in the scene is skipped.
    for (auto* button : {&saveButton, &loadButton, &deleteButton})
        if (*button) (*button)->set_interactable(on);
}

void CloudSave_::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::L)) ListKeys();
}

void CloudSave_::SaveData() {
    engine::CloudData data;
    data[kFirstKey] = "a text value";
    data[kSecondKey] = 123;
    // The callback holds its own copy of data, because the local is gone by the time the reply
    // arrives.
    engine::online_services(runtime()).cloud_save(data).then(
        engine::OwnerToken(*this), [this, data](engine::Result<void> saved) {
            // Called only to raise a failure; the log and label below are reached after a
            // successful save alone.
            saved.value();
            std::string joined;
            for (const auto& [key, value] : data) {
                // The comma goes in front of every entry but the first, so none trails; one entry
                // reads "[secondKeyName, 123]".
                if (!joined.empty()) joined += ",";
                joined += "[" + key + ", " + value_text(value) + "]";
            }
            engine::log::info("Saved data " + joined);
            if (cloudSaveLog) cloudSaveLog->set_text(joined);
        });
}

void CloudSave_::LoadData() {
    engine::online_services(runtime())
        .cloud_load({kFirstKey, kSecondKey})
        .then(engine::OwnerToken(*this), [this](engine::Result<engine::CloudItems> loaded) {
            const auto& items = loaded.value();
            // A key missing from the reply is no error: this text stands unless the lookup below
            // replaces it. The second key works the same way.
            std::string first = "firstKeyName: not found";
            if (auto it = items.find(kFirstKey); it != items.end()) {
                const std::string value = it->second.as_string();
                engine::log::info("firstKeyName value: " + value);
                first = "firstKeyName: " + value;
            }
            if (firstKeyLog) firstKeyLog->set_text(first);
            std::string second = "secondKeyName: not found";
            if (auto it = items.find(kSecondKey); it != items.end()) {
                // Read as a 32-bit integer to match the number SaveData() stores under this key.
                const std::int32_t value = it->second.as_int32();
                engine::log::info(fmt::format("secondKey value: {}", value));
                second = fmt::format("secondKeyName: {}", value);
            }
            if (secondKeyLog) secondKeyLog->set_text(second);
        });
}

void CloudSave_::DeleteAllData() {
    auto& client = engine::online_services(runtime());
    const engine::OwnerToken owner(*this);
    // The removals run one after the other. If the first fails, value() raises and firstKeyName is
    // left in place. The owner token is copied into the callback because the second request needs
    // it too.
    client.cloud_remove(kSecondKey).then(owner, [&client, owner](engine::Result<void> removed) {
        removed.value();
        client.cloud_remove(kFirstKey).then(owner, [](engine::Result<void> again) { again.value(); });
    });
}

void CloudSave_::ListKeys() {
    engine::online_services(runtime()).cloud_keys().then(engine::OwnerToken(*this),
                                                         [](engine::Result<std::vector<std::string>> keys) {
                                                             for (const auto& key : keys.value())
                                                                 engine::log::info(key);
                                                         });
}
