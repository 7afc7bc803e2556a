#include "game/progression/skills/customizable_selection_with_save_load.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "game/core/util/rarity_shares.h"
#include "game/progression/skills/skill_manager.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/progression/skills/skill_ui_manager.h"

namespace {

// Draws that miss (a tier without candidates, or above every running sum) before the draw is
// limited to the tiers that can still give something. Ordinary offers never get near it.
constexpr int kMaxMisses = 1000;

const char* bool_text(bool value) { return value ? "True" : "False"; }

}  // namespace

void Customizable_Selection_With_Save_Load::start() { load(); }

std::string Customizable_Selection_With_Save_Load::lock_key() const {
    return save_key_prefix + "lock_last_time_random_skill";
}

std::string Customizable_Selection_With_Save_Load::last_names_key() const {
    return save_key_prefix + "LastItemNames";
}

void Customizable_Selection_With_Save_Load::load() {
    engine::SaveStore& store = engine::save_store(runtime());
    for (RarityLevel& tier : rarityLevels) {
        for (Item& item : tier.items) {
            const std::string stock_key = item.name + "_stock";
            if (store.has(stock_key)) item.stock = store.load(stock_key, item.stock);
            item.obtainedCount = store.load(item.name + "_obtainedCount", int32_t{0});
        }
    }
}

void Customizable_Selection_With_Save_Load::save() {
    engine::SaveStore& store = engine::save_store(runtime());
    for (const RarityLevel& tier : rarityLevels) {
        for (const Item& item : tier.items) {
            store.save(item.name + "_stock", item.stock);
            store.save(item.name + "_obtainedCount", item.obtainedCount);
        }
    }
}

void Customizable_Selection_With_Save_Load::Clear_ItemData() {
    engine::SaveStore& store = engine::save_store(runtime());
    for (RarityLevel& tier : rarityLevels) {
        for (Item& item : tier.items) {
            store.remove(item.name + "_stock");
            store.remove(item.name + "_obtainedCount");
            item.obtainedCount = 0;
            item.stock = 5;
        }
    }
}

std::vector<float> Customizable_Selection_With_Save_Load::percentages() const {
    std::vector<float> values;
    values.reserve(rarityLevels.size());
    for (const RarityLevel& tier : rarityLevels) values.push_back(tier.percentage);
    return values;
}

void Customizable_Selection_With_Save_Load::set_percentages(const std::vector<float>& values) {
    for (std::size_t i = 0; i < rarityLevels.size(); ++i) rarityLevels[i].percentage = values[i];
}

void Customizable_Selection_With_Save_Load::AdjustRarityPercentagesToTotal() {
    std::vector<float> values = percentages();
    std::vector<bool> fixed;
    fixed.reserve(rarityLevels.size());
    for (const RarityLevel& tier : rarityLevels)
        fixed.push_back(tier.ignore_autoadjust_percentage_in_run_time);
    rarity_shares::adjust_to_total(values, fixed);
    set_percentages(values);
}

void Customizable_Selection_With_Save_Load::RecalculateRarityPercentagesIfDepleted() {
    std::vector<float> values = percentages();
    std::vector<bool> in_stock;
    in_stock.reserve(rarityLevels.size());
    for (const RarityLevel& tier : rarityLevels)
        in_stock.push_back(
            std::any_of(tier.items.begin(), tier.items.end(), [](const Item& i) { return i.stock > 0; }));
    rarity_shares::hand_on_depleted(values, in_stock);
    set_percentages(values);
}

std::vector<std::string> Customizable_Selection_With_Save_Load::candidates_in(
    const RarityLevel& tier, const std::unordered_set<std::string>& chosen) const {
    std::vector<std::string> names;
    for (const Item& item : tier.items)
        if (item.stock > 0 && !chosen.contains(item.name)) names.push_back(item.name);
    return names;
}

std::optional<std::string> Customizable_Selection_With_Save_Load::GetUniqueRandomItemName(
    std::unordered_set<std::string>& chosen) {
    const std::vector<float> shares = percentages();
    const std::vector<float> widths = rarity_shares::reachable_widths(shares);
    // Only tiers that a draw can land in and that still have something to give count; without
    // any the draw would go on for ever.
    float open_width = 0.0f;
    for (std::size_t i = 0; i < rarityLevels.size(); ++i)
        if (widths[i] > 0.0f && !candidates_in(rarityLevels[i], chosen).empty()) open_width += widths[i];
    if (!(open_width > 0.0f)) {
        engine::log::warning(
            "No item can be drawn: no tier with a share holds an item in stock that is not taken.");
        return std::nullopt;
    }
    engine::Random& random = runtime().random();
    auto pick = [&](const RarityLevel& tier) {
        const std::vector<std::string> names = candidates_in(tier, chosen);
        const std::string& name =
            names[static_cast<std::size_t>(random.range(0, static_cast<int32_t>(names.size())))];
        chosen.insert(name);
        return name;
    };
    for (int miss = 0; miss < kMaxMisses; ++miss) {
        const int tier = rarity_shares::tier_for(shares, random.range(0.0f, 100.0f));
        if (tier < 0) continue;
        if (candidates_in(rarityLevels[static_cast<std::size_t>(tier)], chosen).empty()) continue;
        return pick(rarityLevels[static_cast<std::size_t>(tier)]);
    }
    // Only slivers of the range still lead anywhere: draw within them alone.
    float r = random.range(0.0f, open_width);
    for (std::size_t i = 0; i < rarityLevels.size(); ++i) {
        if (!(widths[i] > 0.0f) || candidates_in(rarityLevels[i], chosen).empty()) continue;
        if (r <= widths[i]) return pick(rarityLevels[i]);
        r -= widths[i];
    }
    for (std::size_t i = rarityLevels.size(); i-- > 0;)
        if (widths[i] > 0.0f && !candidates_in(rarityLevels[i], chosen).empty()) return pick(rarityLevels[i]);
    return std::nullopt;
}

std::vector<std::string> Customizable_Selection_With_Save_Load::GetRandomItemNames(int32_t count) {
    if (enable_keep_item_) {
        Loadlock_last_time_random_skill_stats();
        LoadLastItemNames();
        // The kept offer stands for the cards shown: one of another size, or naming what is no
        // item, was never an offer of this selection and is drawn anew.
        if (lock_last_time_random_skill && !lastSavedItemNames.empty()) {
            const bool offer_of_ours =
                lastSavedItemNames.size() == static_cast<std::size_t>(std::max(count, int32_t{0})) &&
                std::all_of(lastSavedItemNames.begin(), lastSavedItemNames.end(),
                            [this](const std::string& name) { return name.empty() || GetItemByName(name); });
            if (offer_of_ours) return lastSavedItemNames;
            engine::log::warning("Saved \"" + last_names_key() + "\" holds " +
                                 std::to_string(lastSavedItemNames.size()) + " names that are no offer of " +
                                 std::to_string(count) + " items; a new one is drawn.");
            lastSavedItemNames.clear();
        }
        if (!lock_last_time_random_skill) {
            lock_last_time_random_skill = true;
            Savelock_last_time_random_skill_stats();
        }
    }
    AdjustRarityPercentagesToTotal();

    // Names, not entries: a name listed twice is still one item to offer.
    std::vector<std::string> in_stock;
    for (const RarityLevel& tier : rarityLevels)
        for (const Item& item : tier.items)
            if (item.stock > 0 && std::find(in_stock.begin(), in_stock.end(), item.name) == in_stock.end())
                in_stock.push_back(item.name);

    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::vector<std::string> offer;
    offer.reserve(wanted);
    if (in_stock.size() >= wanted) {
        std::unordered_set<std::string> chosen;
        for (std::size_t i = 0; i < wanted; ++i) {
            std::optional<std::string> name = GetUniqueRandomItemName(chosen);
            if (!name) break;
            offer.push_back(std::move(*name));
        }
    } else {
        offer = in_stock;
    }
    offer.resize(wanted);  // what could not be drawn shows as empty entries

    if (enable_keep_item_ && lock_last_time_random_skill) {
        engine::log::info("Saved selected items due to locking mechanism.");
        lastSavedItemNames = offer;
        SaveLastItemNames();
    }
    return offer;
}

void Customizable_Selection_With_Save_Load::ObtainItem(const std::string& itemName) {
    runtime().set_time_scale(1.0f);
    if (SkillPointManager::HasReference()) SkillPointManager::Instance().UseSkillPoints(1);
    if (Skill_UI_Manager::HasReference()) {
        Skill_UI_Manager& window = Skill_UI_Manager::Instance();
        if (window.skill_window) window.skill_window->set_active(false);
        window.set_show_skill_button_status();
    }
    for (RarityLevel& tier : rarityLevels) {
        const auto it = std::find_if(tier.items.begin(), tier.items.end(),
                                     [&](const Item& i) { return i.name == itemName; });
        if (it == tier.items.end()) continue;
        Item& item = *it;
        item.obtainedCount = engine::maths::saturating_add(item.obtainedCount, 1);
        item.stock = engine::maths::saturating_sub(item.stock, 1);
        engine::log::info("Obtained Item: " + item.name + " from Rarity: " + tier.rarity_name +
                          ". Stock left: " + std::to_string(item.stock) + ". ObtainedCount: " +
                          std::to_string(item.obtainedCount) + ". Depleted: " + bool_text(item.depleted()));
        if (Skill_Manager::HasReference()) Skill_Manager::Instance().SaveSkill(item.name, item.obtainedCount);
        save();
        lock_last_time_random_skill = false;
        Savelock_last_time_random_skill_stats();
        lastSavedItemNames.clear();
        DeleteLastItemNames();
        break;
    }
    lock_last_time_random_skill = false;
    Savelock_last_time_random_skill_stats();
    if (recalculatePercentagesWhenDepleted) RecalculateRarityPercentagesIfDepleted();
}

Customizable_Selection_With_Save_Load::ItemStatus Customizable_Selection_With_Save_Load::GetItemStatusByName(
    const std::string& itemName) const {
    for (const RarityLevel& tier : rarityLevels)
        for (const Item& item : tier.items)
            if (item.name == itemName) return {item.obtainedCount, item.stock, item.depleted()};
    engine::log::warning("Item not found: " + itemName);
    return {0, 0, true};
}

bool Customizable_Selection_With_Save_Load::areAllItemsDepleted() const {
    for (const RarityLevel& tier : rarityLevels)
        for (const Item& item : tier.items)
            if (item.stock > 0) return false;
    return true;
}

Customizable_Selection_With_Save_Load::Item* Customizable_Selection_With_Save_Load::GetItemByName(
    const std::string& itemName) {
    for (RarityLevel& tier : rarityLevels)
        for (Item& item : tier.items)
            if (item.name == itemName) return &item;
    return nullptr;
}

void Customizable_Selection_With_Save_Load::Loadlock_last_time_random_skill_stats() {
    lock_last_time_random_skill = engine::save_store(runtime()).load(lock_key(), false);
}

void Customizable_Selection_With_Save_Load::Savelock_last_time_random_skill_stats() {
    engine::save_store(runtime()).save(lock_key(), lock_last_time_random_skill);
}

void Customizable_Selection_With_Save_Load::LoadLastItemNames() {
    lastSavedItemNames = engine::save_store(runtime()).load(last_names_key(), engine::TextList{});
}

void Customizable_Selection_With_Save_Load::SaveLastItemNames() {
    engine::save_store(runtime()).save(last_names_key(), engine::TextList(lastSavedItemNames));
}

void Customizable_Selection_With_Save_Load::DeleteLastItemNames() {
    engine::save_store(runtime()).remove(last_names_key());
}
