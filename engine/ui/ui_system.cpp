/*
 * Keeps lists of graphics, canvases and layout groups and works on them from two phase hooks. In
 * the input phase canvases are refitted to a changed screen before the router handles pointers.
 * After the late phase, layouts whose signature changed are rebuilt. Hit tests gather the graphics
 * under a screen point and sort them topmost first; the probe given to the input system uses the
 * same path. Several vectors are members reused as scratch space, so each use overwrites the last.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_area.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Marks an item that is in no list.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

// Dense lists with swap-removal: each item keeps its own index in `slot`.
template <class T>
void add_to(std::vector<T*>& list, T& item, std::size_t T::*slot) {
    // The slot doubles as a membership mark, so adding twice has no effect.
    if (item.*slot != kNoSlot) return;
    item.*slot = list.size();
    list.push_back(&item);
}

template <class T>
void remove_from(std::vector<T*>& list, T& item, std::size_t T::*slot) {
    const std::size_t i = item.*slot;
    if (i == kNoSlot || i >= list.size() || list[i] != &item) return;
    // The last item fills the hole, which avoids shifting the rest but changes the list's order.
    // When the item is itself last, these lines write its own slot again, so kNoSlot must be
    // stored at the end.
    list[i] = list.back();
    list[i]->*slot = i;
    list.pop_back();
    item.*slot = kNoSlot;
}

std::size_t depth_of(const Object& o) {
    std::size_t depth = 0;
    for (const Object* p = o.parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime), input_(InputState::of(runtime)), router_(*this) {
    // The input system exists now, so its snapshot hook runs before this one in the input phase.
    runtime_.add_phase_hook(Phase::Input, [this] { on_input(); });
    runtime_.add_phase_hook(Phase::AfterLate, [this] { rebuild_layouts(); });
    input_.set_interface_probe([this](Vec2 screen) { return over_interface(screen); });
    fitted_screen_ = input_.screen_size();
}

// The probe captures this object, so the input system must let go of it.
UiSystem::~UiSystem() { input_.set_interface_probe(nullptr); }

UiSystem& UiSystem::of(Runtime& runtime) { return runtime.system<UiSystem>(); }

void UiSystem::add_graphic(Graphic& graphic) { add_to(graphics_, graphic, &Graphic::registry_slot_); }
void UiSystem::remove_graphic(Graphic& graphic) { remove_from(graphics_, graphic, &Graphic::registry_slot_); }
void UiSystem::add_canvas(Canvas& canvas) { add_to(canvases_, canvas, &Canvas::registry_slot_); }
void UiSystem::remove_canvas(Canvas& canvas) { remove_from(canvases_, canvas, &Canvas::registry_slot_); }
void UiSystem::add_layout(LayoutGroup& layout) { add_to(layouts_, layout, &LayoutGroup::registry_slot_); }
void UiSystem::remove_layout(LayoutGroup& layout) {
    remove_from(layouts_, layout, &LayoutGroup::registry_slot_);
}

void UiSystem::on_input() {
    fit_canvases();
    router_.process(input_);
}

void UiSystem::fit_canvases() {
    const Vec2 screen = input_.screen_size();
    if (screen == fitted_screen_) return;
    fitted_screen_ = screen;
    // Indexing stays valid if a call makes the list grow, where iterators might not.
    for (std::size_t i = 0; i < canvases_.size(); ++i) canvases_[i]->fit_to_screen();
}

// Fills the list with every graphic that passes all the checks, topmost first. The graphic's own
// canvas supplies the ray, while the canvas it sorts in supplies the order.
void UiSystem::collect(Vec2 screen, std::vector<UiHit>& out) {
    out.clear();
    for (Graphic* g : graphics_) {
        if (!g->raycast_target() || !g->active_and_enabled()) continue;
        Canvas* own = g->canvas();
        if (!own || !own->enabled()) continue;
        const auto ray = own->ray_through(screen);
        if (!ray) continue;
        const Transform& t = g->transform();
        float distance = 0.0f;
        const auto world = ray->hit_plane(t.position(), t.forward(), &distance);
        if (!world) continue;
        // The rectangle test runs in the graphic's local space, so rotation and scale are
        // accounted for.
        const Vec3 local = t.inverse_transform_point(*world);
        if (!g->rect().rect().contains(Vec2{local.x, local.y})) continue;
        if (!CanvasGroup::effect_at(g->object()).blocks_raycasts) continue;
        if (!ClipArea::lets_through(g->object(), screen)) continue;
        Canvas& sorting = own->sorting_canvas();
        UiHit hit;
        hit.graphic.reset(g);
        hit.object.reset(&g->object());
        hit.canvas.reset(&sorting);
        hit.world_position = *world;
        hit.distance = distance;
        hit.sort_order = sorting.sort_order();
        out.push_back(std::move(hit));
    }
    std::sort(out.begin(), out.end(), [this](const UiHit& a, const UiHit& b) { return above(a, b); });
}

// Screen canvases come before world ones, then the higher sort order wins. Distance decides only
// between different world canvases; within one canvas, and between screen canvases of equal order,
// the hierarchy decides.
bool UiSystem::above(const UiHit& a, const UiHit& b) {
    Canvas* ca = a.canvas.get();
    Canvas* cb = b.canvas.get();
    const bool world_a = ca->effective_mode() == CanvasMode::World;
    const bool world_b = cb->effective_mode() == CanvasMode::World;
    if (world_a != world_b) return !world_a;
    if (a.sort_order != b.sort_order) return a.sort_order > b.sort_order;
    if (world_a && ca != cb && a.distance != b.distance) return a.distance < b.distance;
    return drawn_after(*a.object, *b.object);
}

// Compares the two paths from the root down and decides at the first object that differs. With X
// under sibling 0 and Y under sibling 1 of the same parent, Y is drawn later, however deep X lies.
bool UiSystem::drawn_after(const Object& a, const Object& b) {
    if (&a == &b) return false;
    const auto path = [](const Object& o, std::vector<const Object*>& out) {
        out.clear();
        for (const Object* p = &o; p; p = p->parent()) out.push_back(p);
        std::reverse(out.begin(), out.end());
    };
    path(a, path_a_);
    path(b, path_b_);
    const std::size_t n = std::min(path_a_.size(), path_b_.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (path_a_[i] == path_b_[i]) continue;
        // Separate roots are ordered by id, the higher one counting as later.
        if (i == 0) return path_a_[0]->id() > path_b_[0]->id();
        return path_a_[i]->sibling_index() > path_b_[i]->sibling_index();
    }
    // One is an ancestor of the other: children draw over their parents.
    return path_a_.size() > path_b_.size();
}

std::vector<UiHit> UiSystem::raycast_all(Vec2 screen) {
    std::vector<UiHit> hits;
    collect(screen, hits);
    return hits;
}

std::optional<UiHit> UiSystem::raycast(Vec2 screen) {
    // Uses the shared hits_ list, so its storage is kept between calls; the caller receives a copy
    // of the first hit.
    collect(screen, hits_);
    if (hits_.empty()) return std::nullopt;
    return hits_.front();
}

bool UiSystem::over_interface(Vec2 screen) { return raycast(screen).has_value(); }

void UiSystem::rebuild_layouts() {
    // A rebuilt layout can resize a child or parent layout; a few passes settle nested ones.
    for (int pass = 0; pass < 4; ++pass) {
        // The changed layouts are listed before any is rebuilt, and each pass compares signatures
        // again to catch the effects of the one before. Whatever is still changing after four
        // passes waits for the next run of the hook.
        changed_.clear();
        for (LayoutGroup* layout : layouts_)
            if (!layout->built_ || layout->signature() != layout->last_signature_) changed_.push_back(layout);
        if (changed_.empty()) return;
        // Shallower layouts go first, so a child is rebuilt after its parent has had its turn.
        std::sort(changed_.begin(), changed_.end(), [](const LayoutGroup* a, const LayoutGroup* b) {
            return depth_of(a->object()) < depth_of(b->object());
        });
        for (LayoutGroup* layout : changed_) layout->rebuild();
    }
}

}  // namespace engine
