#include "scenes/dustrel/dustrel_leaderboard.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/linear_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/progression/leaderboard/leader_board_manager.h"
#include "game/progression/leaderboard/leader_board_markers.h"
#include "game/progression/leaderboard/random_country_generator.h"
#include "game/progression/leaderboard/random_name_generator.h"
#include "game/progression/leaderboard/scroll_view_focus.h"
#include "scenes/dustrel/leaderboard_rows.h"

using namespace engine;

namespace scenes::dustrel {

namespace {

constexpr RowSize kRow{600.0f, 80.0f};

}  // namespace

Leader_Board_Manager& build_leaderboard(Runtime& rt, LevelManager_TransitionType& levels) {
    UiSystem::of(rt);
    Object& canvas = rt.create_object("Leaderboard_Canvas");
    canvas.add<Canvas>().fit_to_screen();
    rt.create_object("Random_Name_Generator").add<Random_Name_Generator>();
    auto& countries = rt.create_object("Random_Country_Generator").add<Random_Country_Generator>();
    for (auto& country : countries.countries) country.countryImage = "flag_" + country.countryName;

    Object& board_object = ui_element(rt, "Leaderboard", {{0, 0}, {1920, 1080}}, &canvas);
    auto& group = board_object.add<CanvasGroup>();
    group.set_alpha(0.0f);
    group.set_interactable(false);
    group.set_blocks_raycasts(false);
    Object& view = ui_element(rt, "Viewport", {{660, 140}, {kRow.width, 800}}, &board_object);
    auto& scroll = view.add<ScrollView>();
    scroll.set_horizontal(false);
    Object& list = ui_element(rt, "Content", {{0, 0}, {kRow.width, 0}}, &view);
    auto* content = list.get<RectTransform>();
    content->set_anchors({0, 1}, {1, 1});
    content->set_pivot({0.5f, 1.0f});
    content->set_size_delta({0, 0});
    content->set_anchored_position({0, 0});
    list.add<VerticalLayout>().set_fit_to_children(true);
    scroll.set_content(content);

    Object& me_row = rt.create_object("Me", &list);
    row_texts(rt, me_row, kRow);
    me_row.find_child("Name")->get<Text>()->set_text("You");
    me_row.add<Leader_Board_Me>();
    me_row.add<CanvasGroup>();
    Object& stand_in = ui_element(rt, "Me_Climbing", {{660, 500}, {kRow.width, kRow.height}}, &canvas);
    row_texts(rt, stand_in, kRow);
    stand_in.find_child("Name")->get<Text>()->set_text("You");
    stand_in.add<CanvasGroup>().set_alpha(0.0f);
    auto& next =
        ui_element(rt, "Leaderboard_Continue_Button", {{860, 40}, {200, 80}}, &board_object).add<Button>();
    next.set_interactable(false);
    next.add_listener(levels, [&levels] { levels.on_leaderboard_continue(); });
    Object& cover = ui_element(rt, "Leaderboard_Loading", {{0, 0}, {1920, 1080}}, &canvas);

    auto& board = board_object.add<Leader_Board_Manager>();
    // The player starts at the foot of the board, so every pass has ranks to climb.
    board.me_object_spawn_pos = board.leaderboardTotalSize;
    board.me_object = me_row.get<RectTransform>();
    board.deattach_me_object = stand_in.get<RectTransform>();
    board.leader_board_continue_button = &next;
    board.scrollView = &scroll;
    board.scrollRect = &scroll;
    board.Viewport = view.get<RectTransform>();
    board.content = content;
    board.recycle_bounds = view.get<RectTransform>();
    board.loaing_leader_board_ui = &cover;
    board.competitorPrefab = competitor_prefab(kRow);
    board.emptyPrefab = empty_row_prefab(kRow);
    // The board centres the player's row through the focus helper as it climbs.
    board_object.add<ScrollViewFocus>();
    return board;
}

}  // namespace scenes::dustrel
