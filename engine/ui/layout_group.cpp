/*
 * Rebuilds a layout and records the state it was built from. rebuild() gathers the children that
 * take part, passes them to the subclass's arrange, then stores a signature in last_signature_ and
 * sets built_. The signature hashes the settings version, the group's own size and pivot, and the
 * state of each child, so a later difference shows that something has changed.
 */
#include "engine/ui/layout_group.h"

#include <bit>
#include <cstring>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// An FNV-1a style hash that mixes in whole 64-bit values instead of single bytes. The result
// depends on the order of the calls.
struct Fnv {
    uint64_t h = 0xcbf29ce484222325ull;
    void add(uint64_t v) {
        h ^= v;
        h *= 0x100000001b3ull;
    }
    // Hashes the bit pattern, so even the smallest change in a float counts, and so does 0.0
    // turning into -0.0.
    void add(float f) { add(static_cast<uint64_t>(std::bit_cast<uint32_t>(f))); }
    void add(Vec2 v) {
        add(v.x);
        add(v.y);
    }
};

// Looks at the child's own active flag, not its ancestors'. A disabled LayoutElement cannot take
// its child out of the layout.
bool takes_part(const Object& child) {
    if (!child.active_self() || child.destroying()) return false;
    const auto* element = child.get<LayoutElement>();
    return !(element && element->enabled() && element->ignore_layout());
}

}  // namespace

void LayoutGroup::set_padding(const Padding& padding) {
    padding_ = padding;
    settings_changed();
}

void LayoutGroup::set_child_alignment(Alignment alignment) {
    alignment_ = alignment;
    settings_changed();
}

RectTransform& LayoutGroup::own_rect() const { return ensure_rect(object()); }

Vec2 LayoutGroup::inner_size() const {
    const Vec2 size = own_rect().size();
    return Vec2{size.x - padding_.left - padding_.right, size.y - padding_.top - padding_.bottom};
}

uint64_t LayoutGroup::signature() const {
    Fnv f;
    f.add(settings_version_);
    const RectTransform& own = own_rect();
    f.add(own.size());
    f.add(own.pivot());
    for (const Object* child : object().children()) {
        // Ids go in by sibling order, so reordering children changes the signature.
        f.add(child->id());
        // Children left out are hashed too, so one joining or leaving the layout is noticed.
        f.add(static_cast<uint64_t>(takes_part(*child)));
        if (const auto* rect = child->get<RectTransform>()) {
            f.add(rect->shape_version());
            f.add(rect->size());
        }
        if (const auto* element = child->get<LayoutElement>()) {
            f.add(element->version());
            f.add(static_cast<uint64_t>(element->enabled()));
        }
    }
    return f.h;
}

void LayoutGroup::rebuild() {
    // A member instead of a local, so its capacity is reused between rebuilds.
    scratch_.clear();
    for (Object* child : object().children()) {
        if (!takes_part(*child)) continue;
        if (auto* rect = child->get<RectTransform>()) scratch_.push_back(rect);
    }
    arrange(scratch_);
    // Leaves no child pointers behind that could outlive their objects.
    scratch_.clear();
    // Taken after arrange, which may resize the children and the group itself; an earlier
    // signature would already be out of date.
    last_signature_ = signature();
    built_ = true;
}

void LayoutGroup::on_enable() {
    // Cleared on each enable, so a result from before the group was disabled no longer counts as
    // built.
    built_ = false;
    UiSystem::of(runtime()).add_layout(*this);
}

void LayoutGroup::on_disable() {
    if (auto* ui = runtime().find_system<UiSystem>()) ui->remove_layout(*this);
}

}  // namespace engine
