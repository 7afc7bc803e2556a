#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

// The equipment window: an item's stats on sliders scaled by the stat table's maxima, a detail
// panel that pops in, and the equip buttons.
class Equipment_UI_Manager : public Singleton<Equipment_UI_Manager> {
public:
    struct EquipmentUI {
        std::string Stats_key;
        engine::Ref<engine::Slider> slider;
        engine::Ref<engine::Text> amountText;
    };
    struct Equipt {
        std::string equipt_Name;
        engine::Ref<engine::Object> detail_panel;
        std::vector<EquipmentUI> equipmentUIs;
    };

    std::vector<Equipt> equipmentList;

    void show_ui(const std::string& name);
    void on_select_equip_button(const std::string& name);
    void UpdateEquipmentStats(const std::string& name);
    void ShowDetailPanel(const std::string& name);
    void CloseAllDetailPanels();

    void update() override;
};
