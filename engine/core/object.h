#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Runtime;
class Script;

// A scene object: name, tag, layer, own active flag, parent and ordered children, a transform
// and owned components. Made by the Runtime (create_object, instantiate); destroyed through it.
class Object : public Tracked {
public:
    Object(Runtime& runtime, std::string name, uint64_t id);
    ~Object() override;

    Runtime& runtime() const { return *runtime_; }
    uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layers are 0..31; anything else is refused with a logged error.
    void set_layer(int layer);
    // Bumped by every change of any object's layer, in any launch: an index by layer knows from
    // it when to look again.
    static uint64_t layer_changes();

    // How many of this object's components a module mirrors elsewhere (the physics world its
    // colliders and bodies), kept by that module: a moved object with none is passed over
    // without a look at its components.
    int mirrored_components() const { return mirrored_components_; }
    void add_mirrored_components(int delta) { mirrored_components_ += delta; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return hierarchy_active_; }
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    // Re-parents; keep_world keeps the world placement, otherwise the local values are kept.
    void set_parent(Object* parent, bool keep_world = true);
    const std::vector<Object*>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    Object* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    Object& root();
    bool is_child_of(const Object& ancestor) const;
    std::size_t sibling_index() const;
    void set_sibling_index(std::size_t index);
    void set_as_first_sibling() { set_sibling_index(0); }
    void set_as_last_sibling();
    // Direct child by name, or a path of names separated by '/'.
    Object* find_child(std::string_view path) const;

    // Which loaded scene holds this object (its root's); -1 for keep-alive objects.
    int scene_handle() const;
    // Keeps this object's whole hierarchy alive across scene loads.
    void keep_alive();
    bool kept_alive() const { return scene_handle() == kKeepAliveScene; }
    bool destroying() const { return destroying_; }

    template <class T, class... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }

    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_all() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then children depth first.
    template <class T>
    T* get_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy()) return nullptr;
        if (auto* t = get<T>()) return t;
        for (Object* child : children_)
            if (auto* t = child->get_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_all_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children<T>(out, include_inactive);
        return out;
    }
    // Self first, then each ancestor.
    template <class T>
    T* get_in_parent(bool include_inactive = false) const {
        for (const Object* o = this; o; o = o->parent_) {
            if (!include_inactive && !o->active_in_hierarchy()) continue;
            if (auto* t = o->get<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Bumped whenever a component joins or starts going: what a caller found among the
    // components holds while it stays the same.
    uint64_t components_version() const { return components_version_; }

    static constexpr int kKeepAliveScene = -1;

private:
    friend class Runtime;
    friend class Transform;

    void attach(std::unique_ptr<Component> component);
    // Recomputes the cached active-in-hierarchy flag of this subtree; true when any changed.
    bool update_hierarchy_flags();
    template <class T>
    void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy()) return;
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Object* child : children_) child->template collect_in_children<T>(out, include_inactive);
    }

    Runtime* runtime_;
    uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int mirrored_components_ = 0;
    uint64_t components_version_ = 0;
    bool active_self_ = true;
    bool hierarchy_active_ = true;
    std::size_t registry_index_ = 0;
    bool destroying_ = false;
    // Where this object sits in the runtime's moved list, while it is in it.
    bool in_moved_list_ = false;
    std::size_t moved_slot_ = 0;
    int scene_ = 0;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

template <class T>
T* Component::get() const {
    return object_->get<T>();
}
template <class T>
T* Component::get_in_children(bool include_inactive) const {
    return object_->get_in_children<T>(include_inactive);
}
template <class T>
T* Component::get_in_parent(bool include_inactive) const {
    return object_->get_in_parent<T>(include_inactive);
}

}  // namespace engine
