#include "engine/core/object.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

Object::Object(Runtime& runtime, std::string name, uint64_t id)
    : runtime_(&runtime), id_(id), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

namespace {
std::atomic<uint64_t>& layer_change_count() {
    static std::atomic<uint64_t> count{0};
    return count;
}
}  // namespace

void Object::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        log::engine_error(
            fmt::format("A layer must be between 0 and 31 (object '{}' was given {}).", name_, layer));
        return;
    }
    if (layer != layer_) layer_change_count().fetch_add(1, std::memory_order_relaxed);
    layer_ = layer;
}

uint64_t Object::layer_changes() { return layer_change_count().load(std::memory_order_relaxed); }

// Sets this object's flag before visiting the children, because each child reads its parent's
// cached flag.
bool Object::update_hierarchy_flags() {
    const bool now = active_self_ && (!parent_ || parent_->hierarchy_active_);
    bool changed = now != hierarchy_active_;
    hierarchy_active_ = now;
    // The recursive call stands on the left of || so that it runs for each child even after a
    // change was found.
    for (Object* child : children_) changed = child->update_hierarchy_flags() || changed;
    return changed;
}

void Object::set_active(bool active) {
    // An object being destroyed only stores the flag; no hierarchy update or Runtime refresh
    // follows.
    if (active_self_ == active || destroying_) {
        active_self_ = active;
        return;
    }
    active_self_ = active;
    // Under an inactive parent the effective flags stay false, so no refresh is sent.
    if (update_hierarchy_flags()) runtime_->refresh_hierarchy(*this);
}

void Object::set_parent(Object* parent, bool keep_world) {
    if (parent == parent_ || destroying_) return;
    if (parent == this || (parent && parent->is_child_of(*this))) {
        log::engine_error(fmt::format("Cannot make '{}' a child of its own descendant.", name_));
        return;
    }
    const Vec3 world_position = transform_.position();
    const Quat world_rotation = transform_.rotation();
    const Vec3 world_scale = transform_.lossy_scale();
    const int scene = scene_handle();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        scene_ = scene;
    }

    runtime_->note_transform_change(*this);
    if (keep_world) {
        transform_.set_position(world_position);
        transform_.set_rotation(world_rotation);
        const Vec3 parent_scale = parent_ ? parent_->transform_.lossy_scale() : Vec3{1.0f};
        transform_.set_local_scale(
            Vec3{parent_scale.x != 0.0f ? world_scale.x / parent_scale.x : world_scale.x,
                 parent_scale.y != 0.0f ? world_scale.y / parent_scale.y : world_scale.y,
                 parent_scale.z != 0.0f ? world_scale.z / parent_scale.z : world_scale.z});
    }
    if (update_hierarchy_flags()) runtime_->refresh_hierarchy(*this);
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

bool Object::is_child_of(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

std::size_t Object::sibling_index() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Object::set_sibling_index(std::size_t index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions after removal: in [A, B, C], moving A to 1 gives [B, A, C].
    // Larger values mean last.
    index = std::min(index, s.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Object::set_as_last_sibling() {
    if (parent_) set_sibling_index(parent_->children_.size());
}

// Follows one name per level, taking the first match that is not being destroyed; inactive
// children are found too.
Object* Object::find_child(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* child : current->children_)
            if (!child->destroying_ && child->name_ == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this object, and that is reported as not found.
    return const_cast<Object*>(current == this ? nullptr : current);
}

int Object::scene_handle() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

// Marks the root, since that is where scene_handle() looks.
void Object::keep_alive() { root().scene_ = kKeepAliveScene; }

void Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    ++components_version_;
    runtime_->register_component(c);
}

}  // namespace engine
