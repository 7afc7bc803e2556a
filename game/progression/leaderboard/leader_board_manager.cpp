#include "game/progression/leaderboard/leader_board_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/progression/leaderboard/leader_board_markers.h"
#include "game/progression/leaderboard/random_country_generator.h"
#include "game/progression/leaderboard/random_name_generator.h"
#include "game/progression/leaderboard/scroll_view_focus.h"

namespace {

constexpr const char* kOutOfRange = "Index out of range or rect not found in the list.";

// Finds a row's part by its marker component, then takes T from the object that carries the
// marker. Null means that either the marker or the T is absent, so callers check the result.
template <class Marker, class T>
T* part_of(const engine::Object& row) {
    auto* marker = row.get_in_children<Marker>(true);
    return marker ? marker->object().template get<T>() : nullptr;
}

engine::Text* rank_text_of(const engine::RectTransform& row) {
    return part_of<Rank_Text, engine::Text>(row.object());
}

// Slots count from 0 and ranks from 1, so slot 0 reads "#1" and slot 19 reads "#20".
std::string rank_text(int32_t slot) { return "#" + std::to_string(slot + 1); }

// An axis-aligned area in world x and y. Points on the edge count as inside, and z is ignored.
struct Box {
    engine::Vec2 min{0.0f};
    engine::Vec2 max{0.0f};
    bool contains(const engine::Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

Box box_around(const engine::RectTransform& rect) {
    const auto corners = rect.world_corners();
    // Both ends start at a real corner. Starting from zero would stretch the box to the world
    // origin.
    Box b{engine::Vec2(corners[0]), engine::Vec2(corners[0])};
    for (const engine::Vec3& c : corners) {
        b.min = glm::min(b.min, engine::Vec2(c));
        b.max = glm::max(b.max, engine::Vec2(c));
    }
    return b;
}

// Exchanges the places of two children of one parent, everything else keeping its order.
void swap_siblings(engine::Object& a, engine::Object& b) {
    const std::size_t ia = a.sibling_index();
    const std::size_t ib = b.sibling_index();
    engine::Object& low = ia < ib ? a : b;
    engine::Object& high = ia < ib ? b : a;
    const std::size_t low_index = std::min(ia, ib);
    const std::size_t high_index = std::max(ia, ib);
    // The order matters. With indexes 2 and 5, the later child goes to 2 and pushes the earlier
    // one to 3; sending that one to 5 then pulls the children between back to their old places.
    high.set_sibling_index(low_index);
    low.set_sibling_index(high_index);
}

}  // namespace

// Looks up the components that sit on known objects. A reference is replaced only when the lookup
// finds something, so one set beforehand survives a miss.
void Leader_Board_Manager::awake() {
    if (auto* own = get<engine::CanvasGroup>()) canvasGroup = own;
    if (deattach_me_object) {
        if (auto* text = rank_text_of(*deattach_me_object)) deattach_me_rank_text = text;
        if (auto* group = deattach_me_object->object().get<engine::CanvasGroup>())
            deattach_me_object_canvas = group;
    }
    if (me_object)
        if (auto* group = me_object->object().get<engine::CanvasGroup>()) meobj_canvasgroup = group;
}

void Leader_Board_Manager::start() { start_routine(Loading()); }

void Leader_Board_Manager::on_destroy() { scroll_listener_.disconnect(); }

engine::Routine Leader_Board_Manager::Loading() {
    engine::SaveStore& store = engine::save_store(runtime());
    if (store.has(me_spawn_index_tag)) {
        const int32_t saved = store.load(me_spawn_index_tag, me_object_spawn_pos);
        // The position picks the player's row on the board; the nearest row stands in for one
        // past either end.
        const int32_t rows = std::max(leaderboardTotalSize, 1);
        me_object_spawn_pos = engine::maths::clamp(saved, 1, rows);
        if (me_object_spawn_pos != saved)
            engine::log::warning("Saved \"" + std::string(me_spawn_index_tag) +
                                 "\" = " + std::to_string(saved) + " is no row of the board (1 to " +
                                 std::to_string(rows) + "); row " + std::to_string(me_object_spawn_pos) +
                                 " is used.");
    } else
        store.save(me_spawn_index_tag, me_object_spawn_pos);
    co_await engine::end_of_frame();

    const int32_t size = std::max(leaderboardTotalSize, 0);
    // A batch of 0 or less would never end the loading.
    const int32_t batch = std::max(batchSize, 1);
    const int32_t batches = (size + batch - 1) / batch;
    for (int32_t b = 0; b < batches; ++b) {
        for (int32_t slot = b * batch; slot < std::min((b + 1) * batch, size); ++slot) {
            const std::string key = player_name_KeyPrefix + std::to_string(slot);
            if (store.has(key)) {
                random_name_list.push_back(store.load(key, std::string_view{}));
            } else {
                random_name_list.push_back(Random_Name_Generator::Instance().GenerateRandomName());
                store.save(key, std::string_view{random_name_list.back()});
            }
        }
        co_await engine::next_frame();
    }
    engine::log::info("Loading names completed.");
    for (int32_t b = 0; b < batches; ++b) {
        for (int32_t slot = b * batch; slot < std::min((b + 1) * batch, size); ++slot) {
            const std::string key = country_name_KeyPrefix + std::to_string(slot);
            if (store.has(key)) {
                std::string country = store.load(key, std::string_view{});
                // The code picks the row's flag; one of no country would show none. A country
                // drawn as for a new row stands in, and the store keeps its text.
                const std::vector<std::string>& known = Random_Country_Generator::Instance().countryNameList;
                if (std::find(known.begin(), known.end(), country) == known.end()) {
                    constexpr std::size_t kShown = 64;
                    const std::string shown = country.size() > kShown
                                                  ? country.substr(0, kShown) + "... (" +
                                                        std::to_string(country.size()) + " characters)"
                                                  : country;
                    country = Random_Country_Generator::Instance().GetRandomCountry();
                    engine::log::warning("Saved \"" + key + "\" = \"" + shown + "\" names no country; " +
                                         country + " is shown.");
                }
                random_country_list.push_back(std::move(country));
            } else {
                random_country_list.push_back(Random_Country_Generator::Instance().GetRandomCountry());
                store.save(key, std::string_view{random_country_list.back()});
            }
        }
        co_await engine::next_frame();
    }
    engine::log::info("Loading countries completed.");
    init();
    engine::log::info("Loading completed.");
}

void Leader_Board_Manager::init() {
    const int32_t size = std::max(leaderboardTotalSize, 0);
    allRectTransforms.assign(static_cast<std::size_t>(size), {});
    if (size > 0 && me_object) {
        const int32_t p =
            engine::maths::clamp(engine::maths::saturating_sub(me_object_spawn_pos, 1), 0, size - 1);
        me_object->object().set_sibling_index(static_cast<std::size_t>(p));
        allRectTransforms[static_cast<std::size_t>(p)] = me_object;
        if (auto* text = part_of<Rank_Text, engine::Text>(me_object->object())) meRankText = text;
        if (auto* text = part_of<Name_Text, engine::Text>(me_object->object())) meNameText = text;
        competitor_and_me_RectTransforms.push_back(me_object);
        if (meRankText) meRankText->set_text(rank_text(p));
        GenerateCompetitors(numberOfCompetitors, me_object_spawn_pos);
    }
    if (content && emptyPrefab)
        for (int32_t slot = 0; slot < size; ++slot) {
            if (allRectTransforms[static_cast<std::size_t>(slot)]) continue;
            engine::Object& row = runtime().instantiate(emptyPrefab, &content->object());
            row.set_name(row.name() + std::to_string(slot));
            row.set_sibling_index(static_cast<std::size_t>(slot));
            allRectTransforms[static_cast<std::size_t>(slot)] = &engine::ensure_rect(row);
        }
    if (scrollRect)
        scroll_listener_ = scrollRect->on_value_changed().connect(
            *this, [this](engine::Vec2 p) { OnScrollRectValueChanged(p); });
    start_routine(AfterBuild());
    if (loaing_leader_board_ui) loaing_leader_board_ui->set_active(false);
}

void Leader_Board_Manager::GenerateCompetitors(int32_t count, int32_t mePosition) {
    const int32_t size = static_cast<int32_t>(allRectTransforms.size());
    if (size == 0 || !content || !competitorPrefab) return;
    if (count > size - 1) {
        engine::log::warning("Leaderboard of " + std::to_string(size) + " slots holds at most " +
                             std::to_string(size - 1) + " competitors; " + std::to_string(count) + " asked.");
        count = size - 1;
    }
    const int32_t p = engine::maths::clamp(engine::maths::saturating_sub(mePosition, 1), 0, size - 1);
    int32_t above = p - 1;
    int32_t below = p + 1;
    for (int32_t k = 0; k < count; ++k) {
        int32_t slot = -1;
        if (k % 2 == 0) {
            if (above >= 0)
                slot = above--;
            else if (below < size)
                slot = below++;
        } else {
            if (below < size)
                slot = below++;
            else if (above >= 0)
                slot = above--;
        }
        if (slot < 0) break;
        engine::Object& row = runtime().instantiate(competitorPrefab, &content->object());
        row.set_sibling_index(static_cast<std::size_t>(slot));
        engine::RectTransform& rect = engine::ensure_rect(row);
        allRectTransforms[static_cast<std::size_t>(slot)] = &rect;
        if (auto* rank = part_of<Rank_Text, engine::Text>(row)) {
            rank->set_text(rank_text(slot));
            auto* name = part_of<Name_Text, engine::Text>(row);
            auto* flag = part_of<Leader_Board_Icon, engine::Image>(row);
            const auto index = static_cast<std::size_t>(slot);
            if (index < random_name_list.size() && index < random_country_list.size()) {
                if (name) name->set_text(random_name_list[index]);
                const std::string sprite =
                    Random_Country_Generator::Instance().GetCountryImage(random_country_list[index]);
                if (flag) flag->set_sprite(sprite);
            } else {
                engine::log::warning(kOutOfRange);
            }
            competitorrankTexts.push_back(rank);
            competitprnameTexts.push_back(name);
            competitorIcon.push_back(flag);
        }
        competitorRectTransforms.push_back(&rect);
        competitor_and_me_RectTransforms.push_back(&rect);
    }
    place_rows();
    renumber_competitors();
}

// Goes from the lowest slot up, so moving a row never disturbs those already placed. Empty slots
// are passed over.
void Leader_Board_Manager::place_rows() {
    for (std::size_t slot = 0; slot < allRectTransforms.size(); ++slot)
        if (allRectTransforms[slot]) allRectTransforms[slot]->object().set_sibling_index(slot);
}

// Rewrites competitor ranks from their present slots. The player's text is left to init and
// SwapMe.
void Leader_Board_Manager::renumber_competitors() {
    for (const auto& row : competitorRectTransforms) {
        if (!row) continue;
        const int32_t slot = slot_of(*row);
        if (auto* rank = rank_text_of(*row); rank && slot >= 0) rank->set_text(rank_text(slot));
    }
}

// Compares identity and searches from the start, as recycling and moves keep changing a row's
// slot.
int32_t Leader_Board_Manager::slot_of(const engine::RectTransform& row) const {
    for (std::size_t i = 0; i < allRectTransforms.size(); ++i)
        if (allRectTransforms[i].get() == &row) return static_cast<int32_t>(i);
    return -1;
}

// Takes the first inside or outside reading after the frame has ended, then scrolls to the player.
// One corner within the area is enough to count as inside.
engine::Routine Leader_Board_Manager::AfterBuild() {
    co_await engine::end_of_frame();
    if (recycle_bounds) {
        const Box area = box_around(*recycle_bounds);
        for (engine::Object* child : recycle_bounds->object().children()) {
            auto* rect = child->get<engine::RectTransform>();
            if (!rect) continue;
            const auto corners = rect->world_corners();
            previousStates[child->id()] = std::any_of(
                corners.begin(), corners.end(), [&](const engine::Vec3& c) { return area.contains(c); });
        }
        record_states();
    }
    if (me_object && scrollView) ScrollViewFocus::FocusOnItem(*me_object, *scrollView);
}

// Rebuilds the list form of previousStates for competitors, leaving out rows that have no recorded
// state yet.
void Leader_Board_Manager::record_states() {
    previousStatesSerialized.clear();
    for (const auto& row : competitorRectTransforms) {
        if (!row) continue;
        const auto it = previousStates.find(row->object().id());
        if (it != previousStates.end()) previousStatesSerialized.push_back({row, it->second});
    }
}

// Moves a competitor only on the change from inside to outside. A row seen for the first time is
// just recorded.
void Leader_Board_Manager::OnScrollRectValueChanged(engine::Vec2 /*normalizedPosition*/) {
    if (!recycle_bounds) return;
    const Box area = box_around(*recycle_bounds);
    for (std::size_t i = 0; i < competitorRectTransforms.size(); ++i) {
        engine::RectTransform* row = competitorRectTransforms[i].get();
        if (!row) continue;
        const auto corners = row->world_corners();
        const bool outside = std::none_of(corners.begin(), corners.end(),
                                          [&](const engine::Vec3& c) { return area.contains(c); });
        const uint64_t id = row->object().id();
        const auto it = previousStates.find(id);
        if (it != previousStates.end() && it->second && outside) CompetitorOutOfBounds(*row);
        // Stores the reading taken before any hop, so a row that has just hopped counts as outside
        // and cannot hop again until a later scroll finds it inside.
        previousStates[id] = !outside;
    }
    record_states();
}

// Moves a row that left the area to the first placeholder on the far side of the competitor group,
// exchanging places with it.
void Leader_Board_Manager::CompetitorOutOfBounds(engine::RectTransform& row) {
    const int32_t i = slot_of(row);
    if (i < 0) {
        engine::log::warning("Target RectTransform not found in allRectTransforms list.");
        return;
    }
    if (!recycle_bounds) return;
    const Box area = box_around(*recycle_bounds);
    const auto corners = row.world_corners();
    int32_t from = 0;
    int32_t step = 0;
    // Past the upper edge the row goes to higher slots, past the lower edge to lower ones. With
    // the player in slot 5 and ten competitors in the other slots of 0 to 10, slot 0 starts
    // looking at 10, finds it taken and lands in 11.
    if (corners[0].y > area.max.y) {
        from = engine::maths::saturating_add(i, numberOfCompetitors);
        step = 1;
    } else if (corners[3].y < area.min.y) {
        from = engine::maths::saturating_sub(i, numberOfCompetitors);
        step = -1;
    } else {
        return;
    }
    const int32_t size = static_cast<int32_t>(allRectTransforms.size());
    // A start beyond either end skips the loop, so near the first or last rank a row simply stays
    // where it is. The saturating sums keep a huge count from wrapping back into range.
    for (int32_t j = from; j >= 0 && j < size; j += step) {
        engine::RectTransform* other = allRectTransforms[static_cast<std::size_t>(j)].get();
        if (!other || other == me_object.get() || !other->object().get<Empty>()) continue;
        // Child order and slot list are exchanged together; changing just one would break the
        // match between slot and child index. Only the rank is rewritten, while name and flag
        // travel with the row.
        swap_siblings(row.object(), other->object());
        std::swap(allRectTransforms[static_cast<std::size_t>(i)],
                  allRectTransforms[static_cast<std::size_t>(j)]);
        if (auto* rank = rank_text_of(row)) rank->set_text(rank_text(j));
        return;
    }
}

// Sets the target n ranks above the current one: from slot 19, rank 20, with n = 5 it is 20 - 5 =
// 15. The result may drop below 1 here, and SwapMe brings it into range.
void Leader_Board_Manager::set_increase_position(int32_t n) {
    meIndex_original = me_object ? slot_of(*me_object) : -1;
    me_object_swap_position =
        engine::maths::saturating_sub(engine::maths::saturating_add(meIndex_original, 1), n);
}

void Leader_Board_Manager::SwapMe() {
    // The slot is looked up afresh: one remembered from an earlier move would take another row
    // out of the board.
    const int32_t m = me_object ? slot_of(*me_object) : -1;
    if (m < 0) {
        engine::log::warning("Target RectTransform not found in allRectTransforms list.");
        return;
    }
    if (leader_board_continue_button) leader_board_continue_button->set_interactable(false);
    meIndex_original = m;
    if (scrollView) ScrollViewFocus::FocusOnItem(*me_object, *scrollView);
    init_me_obj_y_position = me_object->transform().position().y;
    init_meRankText = meRankText ? meRankText->text() : std::string{};

    allRectTransforms.erase(allRectTransforms.begin() + m);
    const int32_t size = static_cast<int32_t>(allRectTransforms.size()) + 1;
    if (me_object_swap_position <= 0) me_object_swap_position = 1;
    // Past the last rank the row would fall off the board.
    if (me_object_swap_position > size) me_object_swap_position = size;
    const int32_t s = me_object_swap_position;
    engine::log::info(s < m ? "Moving me to a lower index position."
                            : "Moving me to a higher index position.");
    allRectTransforms.insert(allRectTransforms.begin() + (s - 1), me_object);
    place_rows();

    meIndex_after_move = s - 1;
    target_meRankText = rank_text(meIndex_after_move);
    if (meRankText) meRankText->set_text(target_meRankText);
    renumber_competitors();
    if (caculate_focus_duration)
        focus_duration =
            0.1f + 14.9f * std::min(static_cast<float>(std::abs(m - meIndex_after_move)) / 1000.0f, 1.0f);
    start_routine(MoveAnimation());
    engine::save_store(runtime()).save(me_spawn_index_tag, s);
}

// Plays the move in stages: the copy grows over the old place, the list scrolls while the rank
// counts, then the copy glides onto the real row and shrinks back.
engine::Routine Leader_Board_Manager::MoveAnimation() {
    co_await engine::end_of_frame();
    if (deattach_me_object) {
        engine::Transform& copy = deattach_me_object->transform();
        copy.set_position({copy.position().x, init_me_obj_y_position, 0.0f});
        engine::tween_scale(copy, deattach_me_object_target_scale, 0.5f).set_ease(engine::Ease::OutQuad);
    }
    // The real row is made transparent rather than inactive, so it keeps its position as the
    // target of the scroll and the glide.
    if (meobj_canvasgroup) meobj_canvasgroup->set_alpha(0.0f);
    if (deattach_me_object_canvas) deattach_me_object_canvas->set_alpha(1.0f);
    if (deattach_me_rank_text) deattach_me_rank_text->set_text(init_meRankText);
    co_await engine::wait_seconds(0.5);

    // Counting and scrolling run side by side for focus_duration, and the wait below lasts just as
    // long, so the glide starts when both are due to end.
    start_routine(RankCount());
    start_routine(ScrollViewFocus::FocusOnItemCoroutine2(me_object, focus_duration, scrollView));
    co_await engine::wait_seconds(focus_duration);

    // The tween callbacks run after this routine has ended, so they hold their own references and
    // check them before use.
    engine::Ref<Leader_Board_Manager> self = this;
    auto finish = [self] {
        if (!self) return;
        if (self->deattach_me_object_canvas) self->deattach_me_object_canvas->set_alpha(0.0f);
        if (self->meobj_canvasgroup) self->meobj_canvasgroup->set_alpha(1.0f);
        if (self->leader_board_continue_button) self->leader_board_continue_button->set_interactable(true);
    };
    // With no copy or no row there is nothing to glide, so the final state is shown and the button
    // enabled straight away.
    if (!deattach_me_object || !me_object) {
        finish();
        co_return;
    }
    engine::Ref<engine::RectTransform> copy = deattach_me_object;
    // The row's position is read only now, after the scroll, because scrolling moves it.
    engine::tween_position(copy->transform(), me_object->transform().position(), inset_me_duration)
        .set_ease(engine::Ease::InOutSine)
        .on_complete([copy, finish] {
            if (!copy) return;
            engine::tween_scale(copy->transform(), 1.0f, 0.5f)
                .set_ease(engine::Ease::OutQuad)
                .on_complete(finish);
        });
}

// Counts the copy's rank evenly from the old to the new value. From "#20" to rank 15, 40 percent
// of the time gives 20 - 2, shown as "#18".
engine::Routine Leader_Board_Manager::RankCount() {
    const int32_t from = getIntFromRankString(init_meRankText);
    const int32_t to = meIndex_after_move + 1;
    const std::string digits = std::to_string(from);
    const float duration = focus_duration;
    float t = 0.0f;
    while (t < duration) {
        const float progress = engine::maths::clamp(t / duration, 0.0f, 1.0f);
        const int32_t value =
            engine::maths::round_to_int(static_cast<float>(from) + progress * static_cast<float>(to - from));
        // Replaces the digits in the original text rather than in the one on screen, so the digits
        // searched for are still there on every frame and the "#" is kept.
        if (deattach_me_rank_text)
            deattach_me_rank_text->set_text(
                engine::text::replace_all(init_meRankText, digits, std::to_string(value)));
        t += runtime().delta_time();
        co_await engine::next_frame();
    }
    // The loop can stop short of the last value, and with a duration of 0 it does not run at all,
    // so the exact target text is set here.
    if (deattach_me_rank_text) deattach_me_rank_text->set_text(target_meRankText);
}

int32_t Leader_Board_Manager::getIntFromRankString(const std::string& rankText) {
    const std::optional<std::string> digits = engine::text::first_digit_run(rankText);
    // Text without digits gives 0 silently; only digits that cannot be parsed are logged.
    if (!digits) return 0;
    const std::optional<int32_t> value = engine::text::parse_int32(*digits);
    if (!value) {
        engine::log::warning("Parsing failed for rank text " + rankText);
        return 0;
    }
    return *value;
}

void Leader_Board_Manager::showLeaderboard() {
    if (!canvasGroup) return;
    // Input is accepted from the first frame of the fade, not from its end.
    canvasGroup->set_blocks_raycasts(true);
    canvasGroup->set_interactable(true);
    // Ends a fade still under way; otherwise two routines would write different alphas in the same
    // frames.
    stop_routine(fade_);
    fade_ = start_routine(Fade(1.0f));
}

void Leader_Board_Manager::hideLeaderboard() {
    if (!canvasGroup) return;
    // Input is cut off at once, so a board that is still fading out no longer takes taps.
    canvasGroup->set_blocks_raycasts(false);
    canvasGroup->set_interactable(false);
    stop_routine(fade_);
    fade_ = start_routine(Fade(0.0f));
}

// Starts from the present alpha, so reversing a fade causes no jump. It lasts half a second
// whatever the distance: from 0.4 to 1, the alpha is 0.7 after 0.25 seconds.
engine::Routine Leader_Board_Manager::Fade(float target) {
    constexpr float kLength = 0.5f;
    const float start = canvasGroup ? canvasGroup->alpha() : target;
    float elapsed = 0.0f;
    while (elapsed < kLength) {
        // Checked on each pass because the group may have gone while the routine was suspended.
        if (!canvasGroup) co_return;
        canvasGroup->set_alpha(start +
                               engine::maths::clamp(elapsed / kLength, 0.0f, 1.0f) * (target - start));
        elapsed += runtime().delta_time();
        co_await engine::next_frame();
    }
    if (canvasGroup) canvasGroup->set_alpha(target);
}

void Leader_Board_Manager::update() {
    auto& input = engine::InputState::of(runtime());
    // The index is checked against the real board: the default of 500 lies outside 50 slots, so
    // the key then does nothing.
    if (input.pressed(engine::Key::U) && scrollView && focus_index >= 0 &&
        focus_index < static_cast<int32_t>(allRectTransforms.size()))
        if (auto& row = allRectTransforms[static_cast<std::size_t>(focus_index)])
            start_routine(ScrollViewFocus::FocusOnItemCoroutine(row, 0.2f, scrollView));
    if (input.pressed(engine::Key::S)) SwapMe();
}
