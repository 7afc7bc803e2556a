#include "scenes/dustrel/leaderboard_rows.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/progression/leaderboard/leader_board_markers.h"

using namespace engine;

namespace scenes::dustrel {

namespace {

template <class Marker, class Widget>
void row_part(Runtime& rt, Object& row, const std::string& name, UiRect at) {
    Object& o = ui_element(rt, name, at, &row);
    o.add<Widget>();
    o.add<Marker>();
}

}  // namespace

Object& ui_element(Runtime& rt, const std::string& name, UiRect at, Object* parent) {
    Object& o = rt.create_object(name, parent);
    RectTransform& r = ensure_rect(o);
    r.set_anchors(Vec2{0.0f}, Vec2{0.0f});
    r.set_pivot(Vec2{0.0f});
    r.set_size_delta(at.size);
    r.set_anchored_position(at.position);
    return o;
}

void row_texts(Runtime& rt, Object& row, RowSize size) {
    ensure_rect(row).set_size_delta({size.width, size.height});
    const float w = size.width;
    row_part<Rank_Text, Text>(rt, row, "Rank", {{0, 0}, {0.2f * w, size.height}});
    row_part<Name_Text, Text>(rt, row, "Name", {{w / 3.0f, 0}, {2.0f * w / 3.0f, size.height}});
}

Prefab competitor_prefab(RowSize size) {
    return Prefab{"Competitor", [size](Object& root) {
                      Runtime& r = root.runtime();
                      row_texts(r, root, size);
                      const float side = 0.75f * size.height;
                      row_part<Leader_Board_Icon, Image>(
                          r, root, "Flag", {{0.22f * size.width, (size.height - side) / 2.0f}, {side, side}});
                  }};
}

Prefab empty_row_prefab(RowSize size) {
    return Prefab{"Empty", [size](Object& root) {
                      ensure_rect(root).set_size_delta({size.width, size.height});
                      root.add<Empty>();
                  }};
}

}  // namespace scenes::dustrel
