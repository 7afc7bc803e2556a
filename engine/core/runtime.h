#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/dispatcher.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/script.h"

namespace engine {

struct RuntimeSettings {
    uint64_t seed = 0x5EEDu;
    // Where the save store lives. Empty keeps saves in memory for this launch only (tests); the
    // runner passes the user's data directory or --save-dir.
    std::filesystem::path save_dir;
    Platform platform = Platform::Desktop;
};

// Points in the frame where engine modules do their work.
enum class Phase {
    FixedStep,   // after each fixed_update pass: physics step, trigger and contact hooks
    Input,       // the input snapshot of the frame
    Tweens,      // after routines and delayed calls
    Animation,   // after tweens
    AfterLate,   // after late_update (camera rigs)
    FrameEnd,    // after deferred destruction
    Navigation,  // after update, before routines: agents move toward what scripts just asked for
    Commit,      // last of all, after FrameEnd: the frame's saves go to the store as one commit
    Count
};

namespace detail {
std::size_t next_slot_index();
template <class T>
std::size_t slot_index() {
    static const std::size_t index = next_slot_index();
    return index;
}
struct SlotBase {
    virtual ~SlotBase() = default;
};
template <class T>
struct Slot : SlotBase {
    template <class... A>
    explicit Slot(A&&... args) : value(std::forward<A>(args)...) {}
    T value;
};
}  // namespace detail

// One launch of the game: objects, scenes, clocks, the frame loop and everything a launch
// owns, class-level state of game classes included. A new Runtime is a new launch.
class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The Runtime being stepped or torn down or, outside those, the newest one alive, whatever
    // order Runtimes were made and destroyed in. current() throws when none is alive.
    static Runtime& current();
    static Runtime* current_or_null();

    const RuntimeSettings& settings() const { return settings_; }

    // One frame of dt real seconds, in the engine's fixed phase order.
    void step(double dt);
    // Convenience for tests and tools: frames of equal length.
    void run_frames(int frames, double dt = 1.0 / 60.0);
    void run_for(double seconds, double dt = 1.0 / 60.0);

    // Clocks.
    double time() const { return time_; }
    double unscaled_time() const { return unscaled_time_; }
    float delta_time() const { return static_cast<float>(in_fixed_ ? fixed_delta_ : delta_); }
    float unscaled_delta_time() const { return static_cast<float>(unscaled_delta_); }
    float smooth_delta_time() const { return static_cast<float>(smooth_delta_); }
    float fixed_delta_time() const { return static_cast<float>(fixed_delta_); }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale);
    // Game seconds per fixed step (0.02 unless changed). A game stepping at a fixed frame rate
    // sets it to its frame length for exactly one physics step per frame. Refused unless positive
    // and finite.
    void set_fixed_delta_time(double seconds);
    uint64_t frame_count() const { return frame_; }
    bool in_fixed_step() const { return in_fixed_; }

    // Bumped whenever any transform's local values or any parent link change. Modules that
    // mirror placements (the physics world) skip their resync while it holds still.
    uint64_t transform_epoch() const { return transform_epoch_; }
    void note_transform_change() { ++transform_epoch_; }
    // The same, naming the object whose transform or parent link changed. While moves are
    // watched, the object also joins the moved list, once until the list is taken, so a mirror
    // holding thousands of placements resyncs the few that moved instead of comparing them all.
    // An entry stands for the object and everything under it.
    void note_transform_change(Object& object);
    // One module keeps the list (the physics world): it turns watching on while it lives.
    // Turning it off forgets the list.
    void watch_moves(bool on);
    bool watching_moves() const { return watching_moves_; }
    // Replaces out with the objects noted since the last take, in the order first noted, and
    // empties the list. Objects destroyed meanwhile are left out.
    void take_moved_objects(std::vector<Object*>& out);

    // Objects.
    Object& create_object(std::string name, Object* parent = nullptr);
    Object& instantiate(const Prefab& prefab, Object* parent = nullptr);
    Object& instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);
    // Deferred to the end of the frame, or to a delay in game seconds. Children go too.
    void destroy(Object& object, double delay = 0.0);
    void destroy(Component& component, double delay = 0.0);
    // Destroys at once; for teardown paths and tests.
    void destroy_now(Object& object);

    // Components of type T (or derived) on objects active in hierarchy, in creation order,
    // whatever their enabled flag.
    template <class T>
    T* find_first() const {
        for (Component* c : components_)
            if (c && !c->destroying_ && c->object_->active_in_hierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_all() const {
        std::vector<T*> out;
        find_all(out);
        return out;
    }
    // The same into the caller's list (emptied first), whose room is kept from call to call.
    template <class T>
    void find_all(std::vector<T*>& out) const {
        out.clear();
        for (Component* c : components_)
            if (c && !c->destroying_ && c->object_->active_in_hierarchy())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    Object* find_with_tag(std::string_view tag) const;
    std::vector<Object*> find_all_with_tag(std::string_view tag) const;
    // The same into the caller's list (emptied first).
    void find_all_with_tag(std::string_view tag, std::vector<Object*>& out) const;
    Object* find_object(std::string_view name) const;
    std::size_t object_count() const;
    // Every object not being destroyed, active or not, in creation order: for tools and tests
    // that survey a whole launch, which find_all (active objects only) cannot. fn must not create
    // or destroy objects.
    template <class Fn>
    void for_each_object(Fn&& fn) const {
        for (const auto& o : objects_)
            if (o && o->alive() && !o->destroying()) fn(static_cast<const Object&>(*o));
    }

    SceneManager& scenes() { return scenes_; }
    Application& app() { return app_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }

    // Class-level (static) values of game classes, one per type per launch.
    template <class T>
    T& class_state() {
        const std::size_t i = detail::slot_index<T>();
        if (i >= states_.size()) states_.resize(i + 1);
        if (!states_[i]) states_[i] = std::make_unique<detail::Slot<T>>();
        return static_cast<detail::Slot<T>*>(states_[i].get())->value;
    }
    // Engine module systems (physics world, tween runner, ...), made on first use with
    // T(Runtime&) and torn down after every object.
    template <class T>
    T& system() {
        const std::size_t i = detail::slot_index<T>();
        if (i >= systems_.size()) systems_.resize(i + 1);
        if (!systems_[i]) {
            systems_[i] = std::make_unique<detail::Slot<T>>(*this);
            system_order_.push_back(i);
        }
        return static_cast<detail::Slot<T>*>(systems_[i].get())->value;
    }
    template <class T>
    T* find_system() const {
        const std::size_t i = detail::slot_index<T>();
        if (i >= systems_.size() || !systems_[i]) return nullptr;
        return &static_cast<detail::Slot<T>*>(systems_[i].get())->value;
    }
    // Engine modules hook into the frame here; hooks of a phase run in the order added.
    void add_phase_hook(Phase phase, std::function<void()> hook);

    // Runs the scripts' hook on every script of active objects (physics, pointer, app events).
    template <class Fn>
    void for_each_active_script(Fn&& fn) {
        for (std::size_t i = 0; i < scripts_.size(); ++i) {
            Script* s = scripts_[i];
            if (s && !s->destroying_ && s->active_and_enabled()) fn(*s);
        }
    }

    // Scene building: objects made between begin and end get their awake and on_enable once
    // the outermost batch ends, in creation order.
    void begin_batch();
    void end_batch();
    int building_scene() const { return building_scene_; }
    void set_building_scene(int handle) { building_scene_ = handle; }
    // Destroys every root object whose scene is not keep-alive (scene replacement).
    void destroy_scene_objects();

    // Component lifecycle, used by Object and Component.
    void register_component(Component& component);
    void refresh(Component& component);
    void refresh_hierarchy(Object& object);
    void unregister_object(Object& object);

    // Delayed calls.
    void schedule_invoke(Component& owner, std::string_view name, double delay, double rate);
    void cancel_invokes(const Component& owner, std::string_view name, bool all);
    bool has_invoke(const Component& owner, std::string_view name, bool any) const;

private:
    struct Invoke {
        OwnerToken owner_token;
        Component* owner;
        std::string name;
        double due;
        double rate;
        uint64_t seq;
        uint64_t frame;
        bool cancelled = false;
    };
    struct TimedDestroy {
        Ref<Object> object;
        Ref<Component> component;
        double due;
    };

    void run_starts();
    void run_fixed();
    void run_updates();
    void run_late_updates();
    void run_invokes();
    void run_phase(Phase phase);
    void process_destroys();
    void destroy_component_now(Component& component);
    void destroy_tree(Object& object);
    void compact();

    RuntimeSettings settings_;

    double time_ = 0.0;
    double unscaled_time_ = 0.0;
    double delta_ = 0.0;
    double unscaled_delta_ = 0.0;
    double smooth_delta_ = 0.0;
    double fixed_delta_ = 0.02;
    double fixed_accumulator_ = 0.0;
    float time_scale_ = 1.0f;
    uint64_t frame_ = 0;
    uint64_t transform_epoch_ = 0;
    bool watching_moves_ = false;
    // Destroyed objects leave a null behind, so an entry never dangles.
    std::vector<Object*> moved_;
    bool in_fixed_ = false;

    uint64_t next_object_id_ = 1;
    uint64_t next_component_seq_ = 1;
    uint64_t next_invoke_seq_ = 1;
    int batch_depth_ = 0;
    std::size_t batch_first_object_ = 0;
    int building_scene_ = 0;

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Component*> components_;
    std::vector<Script*> scripts_;
    std::vector<Ref<Component>> start_queue_;
    std::vector<Object*> hierarchy_scratch_;
    std::vector<Invoke> invokes_;
    std::vector<Ref<Object>> pending_destroy_;
    std::vector<Ref<Component>> pending_component_destroy_;
    std::vector<TimedDestroy> timed_destroy_;
    // Room kept between frames for the lists the frame loop works through.
    std::vector<Ref<Component>> starts_spare_;
    std::vector<Ref<Object>> destroy_spare_;
    std::vector<Ref<Component>> component_destroy_spare_;
    std::vector<std::size_t> invokes_due_spare_;
    std::string invoke_name_spare_;
    bool needs_compact_ = false;

    std::vector<std::function<void()>> phase_hooks_[static_cast<int>(Phase::Count)];
    std::vector<std::unique_ptr<detail::SlotBase>> states_;
    std::vector<std::unique_ptr<detail::SlotBase>> systems_;
    std::vector<std::size_t> system_order_;

    Dispatcher dispatcher_;
    Random random_;
    Application app_;
    RoutineScheduler routines_;
    SceneManager scenes_;
};

}  // namespace engine
