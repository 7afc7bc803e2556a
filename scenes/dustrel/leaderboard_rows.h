#pragma once

#include <string>

#include "engine/core/prefab.h"
#include "engine/ui/ui_rect.h"

namespace engine {
class Object;
class Runtime;
}  // namespace engine

namespace scenes::dustrel {

// The size of one leaderboard row; its parts are laid out in proportion to it.
struct RowSize {
    float width = 600.0f;
    float height = 80.0f;
};

// A child of `parent` anchored and pivoted at its lower-left corner, so `at` reads as screen
// space.
engine::Object& ui_element(engine::Runtime& rt, const std::string& name, engine::UiRect at,
                           engine::Object* parent);

// A row's "Rank" and "Name" texts, each carrying the marker the board fills it through.
void row_texts(engine::Runtime& rt, engine::Object& row, RowSize size);
// A competitor's row: the texts and its country's "Flag" image.
engine::Prefab competitor_prefab(RowSize size);
// A placeholder of the rows out of sight.
engine::Prefab empty_row_prefab(RowSize size);

}  // namespace scenes::dustrel
