#include "engine/nav/nav_world.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"

namespace engine {

NavWorld::NavWorld(Runtime& runtime) : runtime_(runtime) {
    // A scene's surfaces are all in place once its builder has run.
    loaded_ = runtime_.scenes().scene_loaded.connect([this](const Scene& scene, LoadMode) {
        // A load builds quietly, so a scene without geometry logs nothing; an explicit rebuild
        // reports it.
        if (auto_build_) build(scene.handle, true);
    });
    unloaded_ = runtime_.scenes().scene_unloaded.connect([this](const Scene& scene) { drop(scene.handle); });
    runtime_.add_phase_hook(Phase::Navigation, [this] { step(); });
}

NavWorld::~NavWorld() {
    // Objects go before systems, so agents are normally gone; cut any that are not loose.
    for (NavAgent* agent : agents_) {
        agent->attached_ = false;
        agent->world_ = nullptr;
        agent->unbind();
    }
}

int NavWorld::active_handle() const {
    const Scene* scene = runtime_.scenes().active_scene();
    return scene ? scene->handle : 0;
}

void NavWorld::gather(int scene_handle, NavGeometry& out) {
    for (const NavSurface* surface : runtime_.find_all<NavSurface>())
        if (surface->enabled() && surface->object().scene_handle() == scene_handle) surface->append_to(out);
    gathering.emit(scene_handle, out);
}

bool NavWorld::rebuild() { return rebuild(active_handle()); }

bool NavWorld::rebuild(int scene_handle) { return build(scene_handle, false); }

bool NavWorld::build(int scene_handle, bool quiet_when_empty) {
    scratch_.clear();
    gather(scene_handle, scratch_);
    auto it =
        std::find_if(meshes_.begin(), meshes_.end(), [&](const Entry& e) { return e.scene == scene_handle; });
    if (scratch_.empty()) {
        if (!quiet_when_empty)
            log::engine_error(
                fmt::format("Navigation mesh not built: scene {} marks no walkable geometry.", scene_handle));
        if (it != meshes_.end()) drop(scene_handle);
        return false;
    }
    if (it == meshes_.end()) {
        meshes_.push_back({scene_handle, std::make_unique<NavMesh>()});
        it = std::prev(meshes_.end());
    }
    NavMesh& mesh = *it->mesh;
    const bool built = mesh.build(scratch_, settings_);
    rebind_agents(mesh);
    return built;
}

void NavWorld::rebind_agents(const NavMesh& mesh) {
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (mesh_for(agents_[i]->object()) == &mesh) agents_[i]->rebind();
}

void NavWorld::drop(int scene_handle) {
    auto it =
        std::find_if(meshes_.begin(), meshes_.end(), [&](const Entry& e) { return e.scene == scene_handle; });
    if (it == meshes_.end()) return;
    // Tests the mesh an agent is bound to, not the one its object maps to: the erase below
    // destroys the mesh, and a pointer left behind would dangle.
    for (NavAgent* agent : agents_)
        if (agent->mesh_ == it->mesh.get()) agent->unbind();
    meshes_.erase(it);
}

NavMesh* NavWorld::mesh(int scene_handle) const {
    for (const Entry& e : meshes_)
        if (e.scene == scene_handle) return e.mesh.get();
    return nullptr;
}

NavMesh* NavWorld::active_mesh() const { return mesh(active_handle()); }

NavMesh* NavWorld::mesh_for(const Object& object) const {
    const int handle = object.scene_handle();
    return mesh(handle == Object::kKeepAliveScene ? active_handle() : handle);
}

bool NavWorld::sample_position(const Vec3& point, float max_distance, NavSample& out) const {
    const NavMesh* m = active_mesh();
    return m && m->sample_position(point, max_distance, out);
}

NavPathStatus NavWorld::calculate_path(const Vec3& from, const Vec3& to, NavPath& path) const {
    const NavMesh* m = active_mesh();
    if (!m) {
        path.clear();
        return path.status;
    }
    return m->calculate_path(from, to, path);
}

void NavWorld::attach(NavAgent& agent) {
    if (agent.attached_) return;
    agent.world_index_ = agents_.size();
    agents_.push_back(&agent);
    agent.attached_ = true;
}

void NavWorld::detach(NavAgent& agent) {
    if (!agent.attached_) return;
    // Removal takes constant time and does not keep order: with agents in slots 0, 1 and 2,
    // detaching slot 0 moves the agent from slot 2 there and corrects its index.
    NavAgent* last = agents_.back();
    agents_[agent.world_index_] = last;
    last->world_index_ = agent.world_index_;
    agents_.pop_back();
    agent.attached_ = false;
}

void NavWorld::step() {
    const float dt = runtime_.delta_time();
    // The size is read again on each turn, so an agent attached during an advance still moves this
    // frame.
    for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->advance(dt);
}

}  // namespace engine
