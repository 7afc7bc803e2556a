#include "game/progression/equipment/equipment_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "game/core/util/equipment_keys.h"
#include "game/progression/equipment/equipment_display.h"
#include "game/progression/equipment/equipment_stats.h"
#include "game/progression/stats/stats_manager.h"

namespace {
constexpr const char* kCurrentEquipmentKey = "currentEquipment";
}

void Equipment_Manager::init() {
    // The items equipped before the stored list is read, then those it brings back, so a
    // restored item carries its own saved level and rows.
    LoadAllcurrentEquipmentData();
    // The copy lets the loop below tell items that were already loaded from those the stored list
    // adds, so an item in both is read once.
    const std::vector<engine::Ref<Equipment_Stats>> before = currenttEquipment;
    LoadCurrentEquipment();
    for (auto& item : currenttEquipment)
        if (item && std::find(before.begin(), before.end(), item) == before.end()) item->Load();
    // The sums are taken after the loads because Load can replace the rows they are built from.
    UpdateTotalEquipmentStatsBonus();
    if (!scene_loaded_.connected())
        scene_loaded_ = runtime().scenes().scene_loaded.connect(
            *this, [this](const engine::Scene&, engine::LoadMode) { on_scene_loaded(); });
    SetDisplay();
}

void Equipment_Manager::LoadAllcurrentEquipmentData() {
    for (auto& item : currenttEquipment)
        if (item) item->Load();
}

void Equipment_Manager::LoadCurrentEquipment() {
    auto& store = engine::save_store();
    if (!store.has(kCurrentEquipmentKey)) return;
    const engine::TextList names = store.load(kCurrentEquipmentKey, engine::TextList{});
    std::vector<engine::Ref<Equipment_Stats>> restored;
    std::size_t dropped = 0;
    // A stored name with no defined item is left out rather than kept as an empty entry, and so
    // is a second item for a slot: equipping keeps one per slot, and every extra one would count
    // its bonuses again.
    for (const std::string& name : names) {
        Equipment_Stats* item = getEquipmentByName(name);
        if (!item) continue;
        if (std::any_of(restored.begin(), restored.end(), [&](const engine::Ref<Equipment_Stats>& e) {
                return e && e->slot_key == item->slot_key;
            })) {
            ++dropped;
            continue;
        }
        restored.emplace_back(item);
    }
    if (dropped > 0)
        engine::log::warning("Saved \"" + std::string(kCurrentEquipmentKey) + "\" names " +
                             std::to_string(names.size()) +
                             " items; only the first of each slot is equipped.");
    currenttEquipment = std::move(restored);
    engine::log::info("Loaded current equipment.");
}

// Only names are stored here, and LoadCurrentEquipment looks them up among the defined items, so
// renaming an item drops it from existing saves. Levels and rows are saved by the items
// themselves.
void Equipment_Manager::SaveCurrentEquipment() {
    engine::TextList names;
    for (const auto& item : currenttEquipment)
        if (item) names.push_back(item->equipmentName);
    engine::save_store().save(kCurrentEquipmentKey, names);
}

// Rebuilds the sums from zero, so the bonus of an item just taken off does not linger. Worn items
// giving 5 and 7 for one key make 12; with the first one gone the next run gives 7.
void Equipment_Manager::UpdateTotalEquipmentStatsBonus() {
    for (const Equipment_StatEntry& entry : totall_equipment_stats_bonus)
        totalStatsBonusDictionary[entry.key] = 0;
    for (const auto& item : currenttEquipment) {
        if (!item) continue;
        for (const auto& row : item->stats) {
            auto it = std::find_if(totall_equipment_stats_bonus.begin(), totall_equipment_stats_bonus.end(),
                                   [&](const Equipment_StatEntry& e) { return e.key == row.key; });
            // The table decides which stats equipment may raise, so a row for a key outside it
            // adds nothing.
            if (it == totall_equipment_stats_bonus.end()) continue;
            int32_t& sum = totalStatsBonusDictionary[row.key];
            sum = engine::maths::saturating_add(sum, row.value);
        }
    }
    for (Equipment_StatEntry& entry : totall_equipment_stats_bonus)
        entry.value = totalStatsBonusDictionary[entry.key];
}

// Sets each display on or off afresh, so the call can be repeated at will. Name and slot must both
// match a worn item for the display to show.
void Equipment_Manager::SetDisplay() {
    if (!Equipment_Display_Manager::HasReference()) return;
    for (auto& display : Equipment_Display_Manager::Instance().equipment_Display) {
        if (!display) continue;
        bool shown = false;
        for (const auto& item : currenttEquipment) {
            if (item && item->equipmentName == display->equipment_name &&
                item->slot_key == display->slot_key) {
                shown = true;
                break;
            }
        }
        display->object().set_active(shown);
    }
}

std::optional<std::string> Equipment_Manager::getcurrent_EquipmentNameBySlot(const std::string& slot) const {
    for (const auto& item : currenttEquipment)
        if (item && item->slot_key == slot) return item->equipmentName;
    return std::nullopt;
}

Equipment_Stats* Equipment_Manager::getEquipmentByName(const std::string& name) const {
    for (const auto& item : definedEquipment)
        if (item && item->equipmentName == name) return item.get();
    engine::log::warning("No equipment found with name: " + name);
    return nullptr;
}

// The slot argument only chooses which item is removed; later lookups go by the item's own
// slot_key. The two must therefore agree, or the new item would count for another slot.
void Equipment_Manager::equipSlot(const std::string& slot, Equipment_Stats* item) {
    // Without an item the slot keeps what it holds: emptying it would drop the weapon.
    if (!item) return;
    auto it = std::find_if(currenttEquipment.begin(), currenttEquipment.end(),
                           [&](const engine::Ref<Equipment_Stats>& e) { return e && e->slot_key == slot; });
    if (it != currenttEquipment.end()) currenttEquipment.erase(it);
    currenttEquipment.emplace_back(item);
    UpdateTotalEquipmentStatsBonus();
    SaveCurrentEquipment();
}

// Names other than the three guns are ignored without a log line, while a gun missing from the
// defined items gives the lookup's warning. Either way the worn weapon stays.
void Equipment_Manager::equip_equipment(const std::string& name) {
    if (name != Equipment_Item_Key::Desert_Eagle && name != Equipment_Item_Key::Revolver &&
        name != Equipment_Item_Key::PB)
        return;
    Equipment_Stats* item = getEquipmentByName(name);
    if (!item) return;
    equipSlot(Equipment_Slot_Key::Wepaon, item);
    apply_equipped_weapon();
}

void Equipment_Manager::apply_equipped_weapon() {
    if (WeaponAmmoPort::HasReference())
        WeaponAmmoPort::Instance().SetWeapon_And_Ammo(
            getcurrent_EquipmentNameBySlot(Equipment_Slot_Key::Wepaon), true);
    if (Stats_Manager::HasReference())
        Stats_Manager::Instance().UpdateEquipStatsBonus(totall_equipment_stats_bonus);
    SetDisplay();
}

void Equipment_Manager::on_scene_loaded() {
    SetDisplay();
    if (WeaponAmmoPort::HasReference())
        WeaponAmmoPort::Instance().SetWeapon_And_Ammo(
            getcurrent_EquipmentNameBySlot(Equipment_Slot_Key::Wepaon), true);
}

void Equipment_Manager::update() {
    if (!engine::InputState::of(runtime()).pressed(engine::Key::O)) return;
    // If PB is not defined, equipSlot changes nothing and the call below merely sends out the
    // present state again.
    equipSlot(Equipment_Slot_Key::Wepaon, getEquipmentByName(Equipment_Item_Key::PB));
    apply_equipped_weapon();
}
