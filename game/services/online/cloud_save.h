#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// Developer panel for the player's cloud store: saves, loads and deletes two sample keys, and
// lists the stored keys on key L. Its buttons wake once it has signed in by itself.
class CloudSave_ : public engine::Script {
public:
    static constexpr const char* kFirstKey = "firstKeyName";
    static constexpr const char* kSecondKey = "secondKeyName";

    engine::Ref<engine::Text> cloudSaveLog;
    engine::Ref<engine::Text> firstKeyLog;
    engine::Ref<engine::Text> secondKeyLog;
    engine::Ref<engine::Button> saveButton;
    engine::Ref<engine::Button> loadButton;
    engine::Ref<engine::Button> deleteButton;

    void SaveData();
    void LoadData();
    void DeleteAllData();
    void ListKeys();

    void awake() override;
    void update() override;

private:
    void set_buttons_interactable(bool on);
};
