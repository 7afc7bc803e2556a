#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "game/core/singleton.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class ScrollView;
class Text;
}  // namespace engine

// The offline leaderboard: a fixed number of ranked slots with generated competitors that are
// drawn once and kept, and the player's row, which climbs on every level pass. Only a handful of
// competitor rows exist; the other slots hold placeholders, and a competitor that scrolls out
// of the recycle area hops over them so that competitors always surround what is on screen.
class Leader_Board_Manager : public Singleton<Leader_Board_Manager> {
public:
    struct RectTransformBoolPair {
        engine::Ref<engine::RectTransform> obj;
        bool State = false;
    };

    static constexpr const char* player_name_KeyPrefix = "LeaderBoard_Random_Name";
    static constexpr const char* country_name_KeyPrefix = "LeaderBoard_Random_Country";
    static constexpr const char* me_spawn_index_tag = "me_spawn_index";

    // The player's rank at start; replaced by the saved rank.
    int32_t me_object_spawn_pos = 1;
    // The rank the next move goes to.
    int32_t me_object_swap_position = 10;
    int32_t leaderboardTotalSize = 50;
    engine::Ref<engine::RectTransform> me_object;
    engine::Ref<engine::CanvasGroup> meobj_canvasgroup;
    engine::Ref<engine::Text> meRankText;
    engine::Ref<engine::Text> meNameText;
    std::string init_meRankText;
    std::string target_meRankText;
    float init_me_obj_y_position = 0.0f;
    engine::Ref<engine::Button> leader_board_continue_button;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::ScrollView> scrollView;
    // The loading cover, hidden once the board is built.
    engine::Ref<engine::Object> loaing_leader_board_ui;
    // A stand-in for the player's row that plays the move while the real row waits unseen.
    engine::Ref<engine::RectTransform> deattach_me_object;
    engine::Ref<engine::Text> deattach_me_rank_text;
    engine::Ref<engine::CanvasGroup> deattach_me_object_canvas;
    float focus_duration = 1.0f;
    float inset_me_duration = 0.25f;
    float deattach_me_object_target_scale = 1.05f;
    bool caculate_focus_duration = true;
    engine::Prefab emptyPrefab;
    engine::Prefab competitorPrefab;
    std::vector<engine::Ref<engine::Image>> competitorIcon;
    std::vector<engine::Ref<engine::Text>> competitorrankTexts;
    std::vector<engine::Ref<engine::Text>> competitprnameTexts;
    engine::Ref<engine::RectTransform> Viewport;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::RectTransform> recycle_bounds;
    // In creation order.
    std::vector<engine::Ref<engine::RectTransform>> competitorRectTransforms;
    // The player's row first, then the competitors.
    std::vector<engine::Ref<engine::RectTransform>> competitor_and_me_RectTransforms;
    // The slots: slot i is rank i + 1 and child i of the content.
    std::vector<engine::Ref<engine::RectTransform>> allRectTransforms;
    // The list whose scrolling drives recycling.
    engine::Ref<engine::ScrollView> scrollRect;
    int32_t numberOfCompetitors = 10;
    bool enable_debugg = false;
    // The slot the test key scrolls to.
    int32_t focus_index = 500;
    int32_t meIndex_original = 0;
    int32_t meIndex_after_move = 0;
    // Names and countries are read or drawn this many slots a frame.
    int32_t batchSize = 10;
    std::vector<RectTransformBoolPair> previousStatesSerialized;
    // By row object id: whether the row was inside the recycle area at the last check.
    std::unordered_map<uint64_t, bool> previousStates;
    std::vector<std::string> random_name_list;
    std::vector<std::string> random_country_list;

    void set_increase_position(int32_t n);
    void SwapMe();
    void showLeaderboard();
    void hideLeaderboard();
    // The first run of decimal digits as a number; 0 when there is none or it does not fit.
    static int32_t getIntFromRankString(const std::string& rankText);
    void OnScrollRectValueChanged(engine::Vec2 normalizedPosition);

    void init();
    void GenerateCompetitors(int32_t count, int32_t mePosition);
    void CompetitorOutOfBounds(engine::RectTransform& row);
    // The slot a row is in; -1 when it is in none.
    int32_t slot_of(const engine::RectTransform& row) const;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

private:
    engine::Routine Loading();
    engine::Routine AfterBuild();
    engine::Routine MoveAnimation();
    engine::Routine RankCount();
    engine::Routine Fade(float target);
    void place_rows();
    void renumber_competitors();
    void record_states();

    engine::RoutineHandle fade_;
    engine::Connection scroll_listener_;
};
