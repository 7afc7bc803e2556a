/*
 * Checks how equipped items flow through the game: equipping by name changes the slot, the stats,
 * the saved list and the loaded weapon together. Most tests take a ready gun scene and start the
 * level, which equips the default gun or restores the saved one. Whatever should influence that
 * start, such as a changed item list or save, is therefore set up before start_level(). The
 * remaining tests cover scene loads, value lookup and the window that shows an item's numbers on
 * sliders.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/gun/ammo_manager.h"
#include "game/core/ui/ui_scale_bounce_up.h"
#include "game/progression/equipment/equipment_display.h"
#include "game/progression/equipment/equipment_manager.h"
#include "game/progression/equipment/equipment_stats.h"
#include "game/progression/equipment/equipment_ui_manager.h"
#include "game/progression/equipment/raw_image_object_manager.h"
#include "game/progression/stats/stats_manager.h"
#include "tests/fixtures/gun_scene.h"
#include "tests/fixtures/temp_save_dir.h"

using namespace engine;

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

TEST(Equipment, SwappingTheGunReplacesItsBonusSavesTheListAndFollowsWithTheAmmunition) {
    Runtime rt;
    fixtures::GunScene s(rt);
    s.start_level();
    EXPECT_EQ(s.equipment->getcurrent_EquipmentNameBySlot("Weapon"), "Desert_Eagle");
    EXPECT_EQ(s.ammo->current_weapon_name, "Desert_Eagle");

    s.equipment->equip_equipment("Revolver");
    // One entry after the swap: the new gun takes the old one's slot instead of joining it.
    ASSERT_EQ(s.equipment->currenttEquipment.size(), 1u);
    EXPECT_EQ(s.equipment->getcurrent_EquipmentNameBySlot("Weapon"), "Revolver");
    EXPECT_EQ(save_store().load("currentEquipment", TextList{}), TextList{"Revolver"});
    EXPECT_EQ(s.ammo->current_weapon_name, "Revolver");
    EXPECT_TRUE(s.ammo->ammo_Manager[1].inited);
    // The Revolver adds 8 to a base of 10. The PB adds 4, so the next swap must give 14; a bonus
    // left behind would make it 22.
    EXPECT_FLOAT_EQ(s.stats->getStat("AttackPower"), 18.0f);

    s.equipment->equip_equipment("PB");
    EXPECT_FLOAT_EQ(s.stats->getStat("AttackPower"), 14.0f) << "the Revolver's bonus is gone";
    EXPECT_FLOAT_EQ(s.stats->getStat("Health"), 100.0f) << "a row key outside the total array adds nothing";
    EXPECT_FALSE(s.equipment->getcurrent_EquipmentNameBySlot("Body").has_value());
}

TEST(Equipment, ANameWithoutADefinedItemLeavesTheWeaponInPlace) {
    Runtime rt;
    fixtures::GunScene s(rt);
    // Removed before the level starts, so the name has no item behind it by the time it is
    // equipped.
    s.equipment->definedEquipment.pop_back();  // no "PB" item
    s.start_level();
    LogCapture log;
    s.equipment->equip_equipment("PB");
    s.equipment->equip_equipment("Shotgun");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "No equipment found with name: PB"));
    EXPECT_EQ(s.equipment->getcurrent_EquipmentNameBySlot("Weapon"), "Desert_Eagle");
    ASSERT_EQ(s.equipment->currenttEquipment.size(), 1u);
    // Neither failed attempt writes the list, and neither does starting the level with the default
    // gun.
    EXPECT_FALSE(save_store().has("currentEquipment"));
}

TEST(Equipment, SubscribesToSceneLoadsOnceAndNotAfterItIsGone) {
    Runtime rt;
    fixtures::GunScene s(rt);
    // Counted before init(), so that listeners belonging to others do not affect the comparison.
    const std::size_t before = rt.scenes().scene_loaded.size();
    s.equipment->init();
    s.equipment->init();
    EXPECT_EQ(rt.scenes().scene_loaded.size(), before + 1);
    // The listener must go with its object, or the next scene load would call into a destroyed
    // manager.
    rt.destroy(s.equipment->object());
    rt.step(kFrame);
    EXPECT_EQ(rt.scenes().scene_loaded.size(), before);
}

TEST(Equipment, ASceneLoadShowsTheDisplaysAndLoadsTheEquippedGun) {
    Runtime rt;
    fixtures::GunScene s(rt);
    Object& kept = rt.create_object("Kept");
    // Objects under this parent survive the scene load below, so the equipment manager is still
    // there to react to it.
    kept.keep_alive();
    for (Object* o :
         {&s.equipment->object(), &s.ammo->object(), &s.stats->object(), &s.desert_eagle->object()})
        o->set_parent(&kept);
    auto& displays = rt.create_object("Displays", &kept).add<Equipment_Display_Manager>();
    for (const char* name : {"Desert_Eagle", "Revolver"}) {
        auto& d = rt.create_object(std::string(name) + "_Model", &kept).add<Equipment_Display>();
        d.slot_key = "Weapon";
        d.equipment_name = name;
        displays.equipment_Display.emplace_back(&d);
    }
    // Called directly instead of starting the level. The display whose name matches the equipped
    // gun is shown and the other is hidden.
    s.equipment->init();
    EXPECT_TRUE(displays.equipment_Display[0]->object().active_self());
    EXPECT_FALSE(displays.equipment_Display[1]->object().active_self());

    // The new scene is empty, so the loaded gun checked below can come from nothing but the kept
    // objects.
    rt.scenes().register_scene("Level_2", [](Runtime&) {});
    rt.scenes().load("Level_2");
    rt.step(kFrame);
    EXPECT_TRUE(s.ammo->ammo_Manager[0].inited);
    EXPECT_EQ(s.ammo->current_weapon_name, "Desert_Eagle");
}

TEST(Equipment, ARestartRestoresTheGunByNameWithItsSavedRows) {
    fixtures::TempSaveDir dir;
    RuntimeSettings settings;
    settings.save_dir = dir.path();
    {
        // This runtime is destroyed at the end of the block, before the second one starts on the
        // same directory.
        Runtime rt(settings);
        fixtures::GunScene s(rt);
        s.start_level();
        s.equipment->equip_equipment("Revolver");
        LogCapture log;
        // Level 1 raises the Revolver's attack from 8 to 9, and the second launch has to find that
        // value in the save.
        s.revolver->level_up_equipment();
        EXPECT_TRUE(log.contains("Equipment Revolver has been leveled up to 1"));
    }
    Runtime rt(settings);
    fixtures::GunScene s(rt);
    // Written before the level starts, because that is when the list is read. The unknown name
    // must be skipped with a warning and not stop the Revolver from being restored.
    save_store().save("currentEquipment", TextList{"Revolver", "Gone_Item"});
    LogCapture log;
    s.start_level();
    EXPECT_TRUE(log.contains("Loaded current equipment."));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "No equipment found with name: Gone_Item"));
    ASSERT_EQ(s.equipment->currenttEquipment.size(), 1u);
    EXPECT_EQ(s.equipment->getcurrent_EquipmentNameBySlot("Weapon"), "Revolver");
    EXPECT_EQ(s.revolver->equipmentLevel, 1);
    EXPECT_EQ(s.revolver->GetValueByKey("AttackPower"), 9) << "the restored item loads its saved rows";
    // The base of 10 plus the saved 9; the unsaved row would have given 18.
    EXPECT_FLOAT_EQ(s.stats->getStat("AttackPower"), 19.0f);
    EXPECT_EQ(s.ammo->current_weapon_name, "Revolver");
}

TEST(Equipment, GetValueByKeyReportsAMissingKey) {
    Runtime rt;
    fixtures::GunScene s(rt);
    LogCapture log;
    EXPECT_EQ(s.pb->GetValueByKey("AttackPower"), 4);
    // A missing key yields 0 along with an error, so a caller cannot tell it from a real 0 by the
    // value alone.
    EXPECT_EQ(s.pb->GetValueByKey("CriticalRate"), 0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Key not found: CriticalRate"));
}

TEST(EquipmentWindow, ShowsAnItemOnScaledSlidersAndEquipsOnlyTheGuns) {
    Runtime rt;
    fixtures::GunScene s(rt);
    s.start_level();
    auto& previews = rt.create_object("Previews").add<Raw_Image_Object_Manager>();
    Object& revolver_preview = rt.create_object("RevolverPreview");
    Object& pb_preview = rt.create_object("PBPreview");
    previews.Raw_Image_Objects = {{"Revolver", &revolver_preview}, {"PB", &pb_preview}};
    auto& window = rt.create_object("Window").add<Equipment_UI_Manager>();
    Object& panel = rt.create_object("RevolverPanel");
    panel.add<UIScaleBounce_Up>();
    panel.set_active(false);
    Equipment_UI_Manager::Equipt entry;
    entry.equipt_Name = "Revolver";
    entry.detail_panel = &panel;
    entry.equipmentUIs.push_back({"AttackPower", &rt.create_object("PowerSlider").add<Slider>(),
                                  &rt.create_object("PowerText").add<Text>()});
    // This row has no text label, so the window must cope with an empty one.
    entry.equipmentUIs.push_back({"Health", &rt.create_object("HealthSlider").add<Slider>(), {}});
    window.equipmentList.push_back(entry);

    window.show_ui("Revolver");
    EXPECT_TRUE(revolver_preview.active_self());
    EXPECT_FALSE(pb_preview.active_self());
    EXPECT_TRUE(panel.active_self());
    // The window gets a copy of the entry, but both point to the same widgets, so the local entry
    // can be used to read the result.
    EXPECT_FLOAT_EQ(entry.equipmentUIs[0].slider->max_value(), 1000.0f);
    EXPECT_FLOAT_EQ(entry.equipmentUIs[0].slider->value(), 8.0f);
    EXPECT_EQ(entry.equipmentUIs[0].amountText->text(), "8");
    EXPECT_FLOAT_EQ(entry.equipmentUIs[1].slider->max_value(), 1.0f) << "other keys keep their maximum";

    LogCapture log;
    // A name without a preview logs a warning.
    previews.activateRaw_Image_Object_by_name("Bazooka");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Equipt with name Bazooka not found."));

    // Not a gun, so the detail panel closes but the weapon stays as it was.
    window.on_select_equip_button("Helmet");
    EXPECT_FALSE(panel.active_self());
    EXPECT_EQ(s.equipment->getcurrent_EquipmentNameBySlot("Weapon"), "Desert_Eagle");
    window.on_select_equip_button("Revolver");
    EXPECT_EQ(s.equipment->getcurrent_EquipmentNameBySlot("Weapon"), "Revolver");
}
