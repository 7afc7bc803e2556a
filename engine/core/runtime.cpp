#include "engine/core/runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace engine {

namespace detail {
// One counter serves the whole process: the first caller gets 0, the next 1, and the atomic add
// keeps the numbers distinct across threads.
std::size_t next_slot_index() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}
}  // namespace detail

namespace {
constexpr int kMaxFixedSteps = 8;

// Runtimes alive, oldest first: outside every switch below, the newest is current.
std::vector<Runtime*> g_alive;

// Makes one Runtime current for a step or a teardown. Switches nest (a hook may step or destroy
// another Runtime), each inside the one open before it. A Runtime that goes while a switch to it
// is open empties that switch instead of leaving it dangling, so current falls back to the next
// open switch out, or the newest alive. Nothing is saved and restored: a restore could bring
// back a Runtime destroyed in the meantime.
struct CurrentScope {
    explicit CurrentScope(Runtime* rt) : runtime(rt), outer(innermost) { innermost = this; }
    ~CurrentScope() { innermost = outer; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

    Runtime* runtime;
    CurrentScope* outer;
    static inline CurrentScope* innermost = nullptr;
};
}  // namespace

Runtime::Runtime(RuntimeSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed), app_(*this), routines_(*this), scenes_(*this) {
    app_.set_platform(settings_.platform);
    g_alive.push_back(this);
}

Runtime::~Runtime() {
    CurrentScope scope(this);
    // Everything goes with the launch: hooks still run, so components can let go of what they hold.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_[i].get();
        if (o && o->alive() && !o->parent_) destroy_tree(*o);
    }
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_[i].get();
        if (o && o->alive()) destroy_tree(*o);
    }
    compact();
    objects_.clear();
    for (auto it = system_order_.rbegin(); it != system_order_.rend(); ++it) systems_[*it].reset();
    states_.clear();
    g_alive.erase(std::remove(g_alive.begin(), g_alive.end(), this), g_alive.end());
    for (CurrentScope* s = CurrentScope::innermost; s; s = s->outer)
        if (s->runtime == this) s->runtime = nullptr;
}

Runtime& Runtime::current() {
    Runtime* rt = current_or_null();
    if (!rt) throw Error("No Runtime is running.");
    return *rt;
}

Runtime* Runtime::current_or_null() {
    for (const CurrentScope* s = CurrentScope::innermost; s; s = s->outer)
        if (s->runtime) return s->runtime;
    return g_alive.empty() ? nullptr : g_alive.back();
}

void Runtime::set_time_scale(float scale) {
    // std::max(0.0f, NaN) gives 0, so without this test a NaN would freeze game time.
    if (std::isnan(scale)) return;
    time_scale_ = std::max(0.0f, scale);
}

void Runtime::set_fixed_delta_time(double seconds) {
    // A step of zero or less would never drain the accumulator in run_fixed, which would then hit
    // its step cap in each frame.
    if (!std::isfinite(seconds) || seconds <= 0.0) return;
    fixed_delta_ = seconds;
}

// The epoch counts each change, but an object is listed once until the list is taken. moved_slot_
// lets unregister_object null the entry without a search.
void Runtime::note_transform_change(Object& object) {
    ++transform_epoch_;
    if (!watching_moves_ || object.in_moved_list_) return;
    object.in_moved_list_ = true;
    object.moved_slot_ = moved_.size();
    moved_.push_back(&object);
}

void Runtime::watch_moves(bool on) {
    watching_moves_ = on;
    if (on) return;
    // The flags must be cleared with the list, or these objects would never be listed again after
    // watching is switched back on.
    for (Object* o : moved_)
        if (o) o->in_moved_list_ = false;
    moved_.clear();
}

void Runtime::take_moved_objects(std::vector<Object*>& out) {
    out.clear();
    for (Object* o : moved_) {
        // Null entries belong to objects destroyed since they moved.
        if (!o) continue;
        o->in_moved_list_ = false;
        out.push_back(o);
    }
    moved_.clear();
}

void Runtime::add_phase_hook(Phase phase, std::function<void()> hook) {
    phase_hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void Runtime::run_phase(Phase phase) {
    auto& hooks = phase_hooks_[static_cast<int>(phase)];
    for (std::size_t i = 0; i < hooks.size(); ++i) guarded([&] { hooks[i](); });
}

void Runtime::step(double dt) {
    CurrentScope scope(this);
    if (!std::isfinite(dt) || dt < 0.0) dt = 0.0;

    // 1. Clocks.
    ++frame_;
    unscaled_delta_ = dt;
    delta_ = dt * static_cast<double>(time_scale_);
    time_ += delta_;
    unscaled_time_ += dt;
    smooth_delta_ = frame_ == 1 ? delta_ : smooth_delta_ + (delta_ - smooth_delta_) * 0.2;

    // 2. Work handed over by service threads.
    dispatcher_.drain();
    // 3. Scene activation.
    scenes_.process();
    // 4. Fixed steps.
    run_fixed();
    // 5. Input.
    run_phase(Phase::Input);
    // 6. Start, then update.
    run_starts();
    run_updates();
    run_phase(Phase::Navigation);
    // 7. Routines, then delayed calls.
    routines_.tick();
    run_invokes();
    // 8. Tweens, then animators.
    run_phase(Phase::Tweens);
    run_phase(Phase::Animation);
    // 9. Late update.
    run_late_updates();
    run_phase(Phase::AfterLate);
    // 10. End of frame.
    routines_.end_of_frame();
    // 11. Deferred destruction.
    process_destroys();
    run_phase(Phase::FrameEnd);
    run_phase(Phase::Commit);
}

void Runtime::run_frames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) step(dt);
}

void Runtime::run_for(double seconds, double dt) {
    // The small subtraction absorbs division noise: 3.0000000000000004 gives 3 frames, not 4,
    // while 2.5 still gives 3. dt has to be above 0.
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    run_frames(frames, dt);
}

void Runtime::run_fixed() {
    // Fed with scaled time, so a time scale of 0 adds nothing. With a fixed step of 0.02, a delta
    // of 0.05 runs 2 steps and carries 0.01 into the next frame.
    fixed_accumulator_ += delta_;
    int steps = 0;
    while (fixed_accumulator_ + 1e-9 >= fixed_delta_ && steps < kMaxFixedSteps) {
        // Scripts need started_ to get fixed_update, so waiting starts go first. Those queued
        // during the fixed steps wait for run_starts ahead of the updates.
        if (steps == 0) run_starts();
        in_fixed_ = true;
        // Scripts added by a hook lie beyond n and join in the next pass; destroyed ones leave a
        // null in place, so the indices hold.
        const std::size_t n = scripts_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Script* s = scripts_[i];
            if (s && s->started_ && s->active_and_enabled()) guarded([&] { s->fixed_update(); });
        }
        run_phase(Phase::FixedStep);
        in_fixed_ = false;
        fixed_accumulator_ -= fixed_delta_;
        ++steps;
    }
    // A long stall would otherwise be paid back over many frames.
    if (steps == kMaxFixedSteps) fixed_accumulator_ = std::min(fixed_accumulator_, fixed_delta_);
}

void Runtime::run_starts() {
    if (start_queue_.empty()) return;
    // The queue and a spare take turns holding the list, so a frame with starts due allocates
    // nothing once both have room. A start that steps this launch again works on lists of its own.
    std::vector<Ref<Component>> due = std::move(start_queue_);
    start_queue_ = std::move(starts_spare_);
    start_queue_.clear();
    for (auto& ref : due) {
        Component* c = ref.get();
        if (!c) continue;
        c->start_queued_ = false;
        if (c->started_ || !c->active_and_enabled() || !c->enabled_delivered_) continue;
        c->started_ = true;
        guarded([&] { c->start(); });
    }
    due.clear();
    starts_spare_ = std::move(due);
}

void Runtime::run_updates() {
    const std::size_t n = scripts_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Script* s = scripts_[i];
        if (s && s->started_ && s->active_and_enabled()) guarded([&] { s->update(); });
    }
}

void Runtime::run_late_updates() {
    const std::size_t n = scripts_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Script* s = scripts_[i];
        if (s && s->started_ && s->active_and_enabled()) guarded([&] { s->late_update(); });
    }
}

// ---- objects -------------------------------------------------------------------------------

Object& Runtime::create_object(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(*this, std::move(name), next_object_id_++);
    Object& o = *object;
    o.registry_index_ = objects_.size();
    if (!parent) {
        if (building_scene_ != 0)
            o.scene_ = building_scene_;
        else if (const Scene* active = scenes_.active_scene())
            o.scene_ = active->handle;
    }
    // Moves the owning pointer, not the object, so o stays valid here and through later growth of
    // the list.
    objects_.push_back(std::move(object));
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.update_hierarchy_flags();
    }
    return o;
}

Object& Runtime::instantiate(const Prefab& prefab, Object* parent) {
    return instantiate(prefab, Vec3{0.0f}, maths::kIdentity, parent);
}

Object& Runtime::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                             Object* parent) {
    begin_batch();
    Object* root = nullptr;
    try {
        root = &create_object(prefab.name, parent);
        root->transform().set_position(position);
        root->transform().set_rotation(rotation);
        if (prefab.build) prefab.build(*root);
    } catch (...) {
        end_batch();
        throw;
    }
    end_batch();
    return *root;
}

void Runtime::begin_batch() {
    // The stored value is an index into components_, and the outermost batch alone sets it.
    if (batch_depth_++ == 0) batch_first_object_ = components_.size();
}

void Runtime::end_batch() {
    // An inner end just lowers the depth, and a call without a matching begin is ignored.
    if (batch_depth_ == 0 || --batch_depth_ > 0) return;
    const std::size_t end = components_.size();
    // Goes in order of registration, with awake and on_enable of one component before awake of the
    // next. Components added by these hooks are past end and were already refreshed by
    // register_component, as the depth is 0 by now.
    for (std::size_t i = batch_first_object_; i < end && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->destroying_) refresh(*c);
    }
}

void Runtime::register_component(Component& c) {
    c.seq_ = next_component_seq_++;
    c.registry_index_ = components_.size();
    components_.push_back(&c);
    if (auto* script = dynamic_cast<Script*>(&c)) {
        c.is_script_ = true;
        // Remembering the slot lets destruction null the entry directly; compact rewrites it when
        // entries shift.
        c.script_index_ = scripts_.size();
        scripts_.push_back(script);
    }
    if (batch_depth_ == 0) refresh(c);
}

// Compares the state a component should have with what its hooks were last told, and delivers the
// difference. Calling it again with nothing changed has no effect, so it can follow any change of
// activity.
void Runtime::refresh(Component& c) {
    if (c.destroying_) return;
    Object& o = *c.object_;
    if (batch_depth_ > 0) return;
    if (o.hierarchy_active_ && !c.awoken_ && !o.destroying_) {
        // Set before the hook, so a refresh triggered from inside awake can't call it twice.
        c.awoken_ = true;
        guarded([&] { c.awake(); });
        if (c.destroying_) return;
    }
    // Worked out after awake, which may have disabled the component or its object.
    const bool should = c.enabled_ && o.hierarchy_active_ && c.awoken_ && !o.destroying_;
    if (should && !c.enabled_delivered_) {
        c.enabled_delivered_ = true;
        guarded([&] { c.on_enable(); });
        // on_enable may have switched the component off again; then enabled_delivered_ is false
        // and no start is queued.
        if (!c.started_ && !c.start_queued_ && c.enabled_delivered_) {
            c.start_queued_ = true;
            start_queue_.emplace_back(&c);
        }
    } else if (!should && c.enabled_delivered_) {
        c.enabled_delivered_ = false;
        guarded([&] { c.on_disable(); });
    }
    // Routines stop when the object goes inactive; disabling just the component leaves them
    // running.
    if (!o.hierarchy_active_ && c.live_routines_ > 0) routines_.stop_all(c);
}

void Runtime::refresh_hierarchy(Object& o) {
    if (batch_depth_ > 0) return;
    // Hooks may add components (appended, so indices hold) and move children; the children are
    // walked from a snapshot kept on a shared scratch stack, so activation allocates nothing.
    // Objects are never freed inside a frame, so alive() is safe to ask after any hook.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.alive()) return;
        refresh(*o.components_[i]);
    }
    // Each level of the recursion uses its own stretch of the shared stack, from base to end.
    // Deeper calls append past end and trim back, and indices survive the reallocation this may
    // cause.
    const std::size_t base = hierarchy_scratch_.size();
    hierarchy_scratch_.insert(hierarchy_scratch_.end(), o.children_.begin(), o.children_.end());
    const std::size_t end = hierarchy_scratch_.size();
    for (std::size_t i = base; i < end; ++i) {
        Object* k = hierarchy_scratch_[i];
        // A hook of an earlier sibling may have destroyed this child or moved it to another
        // parent.
        if (o.alive() && k->alive() && k->parent_ == &o) refresh_hierarchy(*k);
    }
    hierarchy_scratch_.resize(base);
}

// The delay counts game time, so it stands still at time scale 0. Without a delay the object lives
// on until process_destroys in this frame or the next. Asking twice is harmless: the second Ref
// tests false once the first has been carried out.
void Runtime::destroy(Object& object, double delay) {
    if (object.destroying_) return;
    if (delay > 0.0)
        timed_destroy_.push_back({Ref<Object>(&object), {}, time_ + delay});
    else
        pending_destroy_.emplace_back(&object);
}

void Runtime::destroy(Component& component, double delay) {
    if (component.destroying_) return;
    if (delay > 0.0)
        timed_destroy_.push_back({{}, Ref<Component>(&component), time_ + delay});
    else
        pending_component_destroy_.emplace_back(&component);
}

// The hooks run before this returns, but the object's memory stays until compact, so a loop that
// is holding the pointer can still ask alive().
void Runtime::destroy_now(Object& object) {
    destroy_tree(object);
    if (batch_depth_ == 0) needs_compact_ = true;
}

void Runtime::process_destroys() {
    if (!timed_destroy_.empty()) {
        // Filtered in place, in order: the ones still waiting close up at the front.
        std::size_t kept = 0;
        for (std::size_t r = 0; r < timed_destroy_.size(); ++r) {
            TimedDestroy& t = timed_destroy_[r];
            if (time_ + 1e-9 >= t.due) {
                if (t.object) pending_destroy_.push_back(t.object);
                if (t.component) pending_component_destroy_.push_back(t.component);
            } else if (t.object || t.component) {
                if (kept != r) timed_destroy_[kept] = std::move(t);
                ++kept;
            }
        }
        timed_destroy_.erase(timed_destroy_.begin() + static_cast<std::ptrdiff_t>(kept),
                             timed_destroy_.end());
    }
    // Destroy hooks may destroy more; keep going until nothing is left. The pending lists and
    // their spares take turns, as the start queue's do.
    while (!pending_destroy_.empty() || !pending_component_destroy_.empty()) {
        std::vector<Ref<Component>> comps = std::move(pending_component_destroy_);
        pending_component_destroy_ = std::move(component_destroy_spare_);
        pending_component_destroy_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.get()) destroy_component_now(*c);
        comps.clear();
        component_destroy_spare_ = std::move(comps);
        std::vector<Ref<Object>> objs = std::move(pending_destroy_);
        pending_destroy_ = std::move(destroy_spare_);
        pending_destroy_.clear();
        for (auto& ref : objs)
            if (Object* o = ref.get()) destroy_tree(*o);
        objs.clear();
        destroy_spare_ = std::move(objs);
    }
    if (needs_compact_) compact();
}

void Runtime::destroy_component_now(Component& c) {
    if (c.destroying_) return;
    if (c.enabled_delivered_) {
        c.enabled_delivered_ = false;
        guarded([&] { c.on_disable(); });
    }
    if (c.live_routines_ > 0) routines_.stop_all(c);
    cancel_invokes(c, {}, true);
    if (c.awoken_) guarded([&] { c.on_destroy(); });
    c.destroying_ = true;
    ++c.object_->components_version_;
    if (c.live_routines_ > 0) routines_.stop_all(c);
    c.mark_dead();
    components_[c.registry_index_] = nullptr;
    if (c.is_script_) scripts_[c.script_index_] = nullptr;
    auto& owned = c.object_->components_;
    auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != owned.end()) owned.erase(it);
    needs_compact_ = true;
}

void Runtime::destroy_tree(Object& o) {
    if (o.destroying_) return;
    o.destroying_ = true;
    const Ref<Object> self(&o);
    std::vector<Component*> comps;
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->enabled_delivered_) {
            c->enabled_delivered_ = false;
            guarded([&] { c->on_disable(); });
        }
        if (c->live_routines_ > 0) routines_.stop_all(*c);
    }
    for (Component* c : comps) {
        cancel_invokes(*c, {}, true);
        if (c->awoken_ && !c->destroying_) guarded([&] { c->on_destroy(); });
        c->destroying_ = true;
        ++o.components_version_;
        // A destroy hook may have started a routine.
        if (c->live_routines_ > 0) routines_.stop_all(*c);
    }
    // Children still attached go too; a destroy hook may have moved some away to save them.
    const std::vector<Object*> kids = o.children_;
    for (Object* k : kids)
        if (k->parent_ == &o) destroy_tree(*k);
    if (o.parent_) {
        auto& siblings = o.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
        o.parent_ = nullptr;
    }
    unregister_object(o);
}

void Runtime::unregister_object(Object& o) {
    if (o.in_moved_list_) {
        // Nulled in place because erasing would shift the entries that other objects' moved_slot_
        // values point to.
        moved_[o.moved_slot_] = nullptr;
        o.in_moved_list_ = false;
    }
    for (auto& c : o.components_) {
        c->mark_dead();
        if (c->registry_index_ < components_.size() && components_[c->registry_index_] == c.get())
            components_[c->registry_index_] = nullptr;
        if (c->is_script_ && c->script_index_ < scripts_.size() && scripts_[c->script_index_] == c.get())
            scripts_[c->script_index_] = nullptr;
    }
    o.mark_dead();
    needs_compact_ = true;
}

void Runtime::destroy_scene_objects() {
    // Objects created by destroy hooks during this pass lie beyond n and are left alone.
    const std::size_t n = objects_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Object* o = objects_[i].get();
        if (o && o->alive() && !o->parent_ && o->scene_ != Object::kKeepAliveScene) destroy_tree(*o);
    }
    // Frees the dead objects at once, so this must not be called from inside a loop over the
    // object or script lists.
    compact();
}

void Runtime::compact() {
    // A batch holds an index into components_, which closing gaps would make stale. needs_compact_
    // stays set, so process_destroys tries again later.
    if (batch_depth_ > 0) return;
    needs_compact_ = false;
    // w is the next free slot and r the one being read: A, null, B becomes A, B, and B's index
    // goes from 2 to 1. Order is kept, and with it the order of updates.
    std::size_t w = 0;
    for (std::size_t r = 0; r < components_.size(); ++r) {
        if (!components_[r]) continue;
        components_[r]->registry_index_ = w;
        components_[w++] = components_[r];
    }
    components_.resize(w);
    w = 0;
    for (std::size_t r = 0; r < scripts_.size(); ++r) {
        if (!scripts_[r]) continue;
        scripts_[r]->script_index_ = w;
        scripts_[w++] = scripts_[r];
    }
    scripts_.resize(w);
    // Dead objects are freed here, with their components.
    std::vector<std::unique_ptr<Object>> dead;
    w = 0;
    for (std::size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        if (!objects_[r]->alive()) {
            dead.push_back(std::move(objects_[r]));
            continue;
        }
        objects_[r]->registry_index_ = w;
        objects_[w++] = std::move(objects_[r]);
    }
    objects_.resize(w);
    // Destructors run here, when the three lists and their indices agree again, in case one
    // reaches back into the Runtime.
    dead.clear();
}

// Returns the first match in creation order and passes over inactive objects; the scan is linear.
Object* Runtime::find_with_tag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o && o->alive() && !o->destroying_ && o->hierarchy_active_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<Object*> Runtime::find_all_with_tag(std::string_view tag) const {
    std::vector<Object*> out;
    find_all_with_tag(tag, out);
    return out;
}

void Runtime::find_all_with_tag(std::string_view tag, std::vector<Object*>& out) const {
    out.clear();
    for (const auto& o : objects_)
        if (o && o->alive() && !o->destroying_ && o->hierarchy_active_ && o->tag_ == tag)
            out.push_back(o.get());
}

Object* Runtime::find_object(std::string_view name) const {
    for (const auto& o : objects_)
        if (o && o->alive() && !o->destroying_ && o->hierarchy_active_ && o->name_ == name) return o.get();
    return nullptr;
}

// Counts inactive objects too, unlike the searches above.
std::size_t Runtime::object_count() const {
    std::size_t n = 0;
    for (const auto& o : objects_)
        if (o && o->alive()) ++n;
    return n;
}

// ---- delayed calls -------------------------------------------------------------------------

void Runtime::schedule_invoke(Component& owner, std::string_view name, double delay, double rate) {
    if (!owner.has_method(name) || owner.destroying_) return;
    invokes_.push_back({OwnerToken(owner), &owner, std::string(name), time_ + std::max(0.0, delay), rate,
                        next_invoke_seq_++, frame_});
}

void Runtime::cancel_invokes(const Component& owner, std::string_view name, bool all) {
    // Flags without erasing, because run_invokes may be walking the list by index.
    for (auto& i : invokes_)
        if (i.owner == &owner && (all || i.name == name)) i.cancelled = true;
}

bool Runtime::has_invoke(const Component& owner, std::string_view name, bool any) const {
    for (const auto& i : invokes_)
        if (!i.cancelled && i.owner == &owner && i.owner_token.alive() && (any || i.name == name))
            return true;
    return false;
}

void Runtime::run_invokes() {
    if (invokes_.empty()) return;
    std::vector<std::size_t> due = std::move(invokes_due_spare_);
    due.clear();
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        const auto& inv = invokes_[i];
        if (!inv.cancelled && inv.owner_token.alive() && inv.frame < frame_ && time_ + 1e-9 >= inv.due)
            due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        if (invokes_[a].due != invokes_[b].due) return invokes_[a].due < invokes_[b].due;
        return invokes_[a].seq < invokes_[b].seq;
    });
    // Calls may schedule (append) or cancel (flag) others, but nothing is erased until the end,
    // so the indices stay valid; a call cancelled by an earlier one this frame does not run.
    for (std::size_t i : due) {
        if (invokes_[i].cancelled || !invokes_[i].owner_token.alive()) continue;
        Component* owner = invokes_[i].owner;
        // A copy: the call may add invokes and move the list. Its room is kept for the next.
        std::string name = std::move(invoke_name_spare_);
        name.assign(invokes_[i].name);
        if (invokes_[i].rate > 0.0) {
            invokes_[i].due += invokes_[i].rate;
            invokes_[i].frame = frame_;
        } else {
            invokes_[i].cancelled = true;
        }
        owner->call_method(name);
        invoke_name_spare_ = std::move(name);
    }
    invokes_due_spare_ = std::move(due);
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(),
                       [](const Invoke& inv) { return inv.cancelled || !inv.owner_token.alive(); }),
        invokes_.end());
}

}  // namespace engine
