#include "game/core/util/unparent_children.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

void UnparentChildren::start() {
    // Copied first: detaching edits the list being walked.
    const std::vector<engine::Object*> children = object().children();
    for (engine::Object* child : children) child->set_parent(nullptr, true);
    if (destroyParent_after_unparent) runtime().destroy(object());
}
