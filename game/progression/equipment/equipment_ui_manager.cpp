#include "game/progression/equipment/equipment_ui_manager.h"

#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/ui/ui_scale_bounce_up.h"
#include "game/core/util/equipment_keys.h"
#include "game/progression/equipment/equipment_manager.h"
#include "game/progression/equipment/equipment_stats.h"
#include "game/progression/equipment/raw_image_object_manager.h"
#include "game/progression/stats/stats_manager.h"

namespace {
// The full scale of a stat's slider; other keys keep the slider's own maximum.
const float* slider_maximum(const Stats_Manager& table, const std::string& key) {
    // A pointer is returned so that null can mean that no scale is known for the key.
    if (key == "AttackPower") return &table.max_damage_amount;
    if (key == "AttackSpeed") return &table.max_attack_speed_amount;
    if (key == "BulletCount_Per_Magazine") return &table.max_magazie_amount;
    if (key == "CriticalDamageBonus") return &table.max_crticle_damage_bonus_amount;
    if (key == "ReloadSpeed") return &table.max_reload_speed_amount;
    return nullptr;
}
}  // namespace

// Everything is hidden first, so the previous item's preview and panel do not stay up beside the
// new ones. The numbers are filled in before the panel appears, so it does not open on old values.
void Equipment_UI_Manager::show_ui(const std::string& name) {
    Raw_Image_Object_Manager& previews = Raw_Image_Object_Manager::Instance();
    previews.deactivateAllRaw_Image_Object();
    previews.activateRaw_Image_Object_by_name(name);
    CloseAllDetailPanels();
    UpdateEquipmentStats(name);
    ShowDetailPanel(name);
}

// The panels close for any name, but only the three guns are passed on to be equipped.
void Equipment_UI_Manager::on_select_equip_button(const std::string& name) {
    CloseAllDetailPanels();
    if (name == Equipment_Item_Key::Desert_Eagle || name == Equipment_Item_Key::Revolver ||
        name == Equipment_Item_Key::PB)
        Equipment_Manager::Instance().equip_equipment(name);
}

void Equipment_UI_Manager::UpdateEquipmentStats(const std::string& name) {
    const Equipment_Stats* item = Equipment_Manager::Instance().getEquipmentByName(name);
    const Stats_Manager& table = Stats_Manager::Instance();
    for (Equipt& entry : equipmentList) {
        if (entry.equipt_Name != name) continue;
        for (EquipmentUI& row : entry.equipmentUIs) {
            // An item that is not defined shows zeros, like a key the item lacks.
            const int32_t value = item ? item->GetValueByKey(row.Stats_key) : 0;
            if (row.slider) {
                // The maximum is set before the value, so the value lands on the scale meant for
                // this stat.
                if (const float* maximum = slider_maximum(table, row.Stats_key))
                    row.slider->set_max_value(*maximum);
                row.slider->set_value(static_cast<float>(value));
            }
            if (row.amountText) row.amountText->set_text(std::to_string(value));
        }
    }
}

void Equipment_UI_Manager::ShowDetailPanel(const std::string& name) {
    for (Equipt& entry : equipmentList) {
        // An entry without a panel is passed over and the search goes on; the first match that has
        // one is shown and ends it.
        if (entry.equipt_Name != name || !entry.detail_panel) continue;
        entry.detail_panel->set_active(true);
        if (auto* bounce = entry.detail_panel->get<UIScaleBounce_Up>()) bounce->PlayBounceAnimation();
        return;
    }
}

void Equipment_UI_Manager::CloseAllDetailPanels() {
    for (Equipt& entry : equipmentList)
        if (entry.detail_panel) entry.detail_panel->set_active(false);
}

// V refreshes the rows of all three guns without opening a panel or changing the preview.
void Equipment_UI_Manager::update() {
    if (!engine::InputState::of(runtime()).pressed(engine::Key::V)) return;
    for (const char* gun :
         {Equipment_Item_Key::Desert_Eagle, Equipment_Item_Key::Revolver, Equipment_Item_Key::PB})
        UpdateEquipmentStats(gun);
}
