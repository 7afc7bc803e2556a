#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/signal.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_path.h"

namespace engine {

class NavAgent;
class Object;
class Runtime;

// The navigation of one launch: a mesh per loaded scene, built when the scene has loaded from
// the surfaces it marks (and whatever the geometry signal adds), and the agents moving on them
// once per frame, right after update.
class NavWorld {
public:
    explicit NavWorld(Runtime& runtime);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // The agent type meshes are built for; takes effect at the next build.
    const NavBuildSettings& settings() const { return settings_; }
    void set_settings(const NavBuildSettings& settings) { settings_ = settings; }
    // Whether a loaded scene gets its mesh at once (on by default).
    bool auto_build() const { return auto_build_; }
    void set_auto_build(bool on) { auto_build_ = on; }

    // Builds, or builds again, the mesh of a scene: that of the active scene, or the one of
    // objects made outside any scene when none is loaded. Agents on it are placed again and
    // keep their destinations. False, with the reason logged, when nothing walkable came out.
    bool rebuild();
    bool rebuild(int scene_handle);
    // Forgets a scene's mesh; its agents are off the mesh until it is built again.
    void drop(int scene_handle);

    // Raised while a scene's geometry is gathered, after its surfaces went in: other modules
    // (static colliders, say) append their own walkable or blocking triangles here.
    Signal<int, NavGeometry&> gathering;
    // The geometry a build of the scene would use.
    void gather(int scene_handle, NavGeometry& out);

    // Rebuild these through rebuild(), which re-places their agents at once; a mesh built
    // directly has its agents re-placed at their next frame.
    NavMesh* mesh(int scene_handle) const;
    NavMesh* active_mesh() const;
    // The mesh an object's agent walks on: its scene's, the active scene's for kept-alive objects.
    NavMesh* mesh_for(const Object& object) const;

    // Queries on the active scene's mesh; they fail without one.
    bool sample_position(const Vec3& point, float max_distance, NavSample& out) const;
    NavPathStatus calculate_path(const Vec3& from, const Vec3& to, NavPath& path) const;

    // Enabled agents, moved every frame.
    void attach(NavAgent& agent);
    void detach(NavAgent& agent);
    std::size_t agent_count() const { return agents_.size(); }

    // One frame of agent movement over the game delta time.
    void step();

private:
    struct Entry {
        int scene = 0;
        std::unique_ptr<NavMesh> mesh;
    };
    int active_handle() const;
    bool build(int scene_handle, bool quiet_when_empty);
    void rebind_agents(const NavMesh& mesh);

    Runtime& runtime_;
    NavBuildSettings settings_;
    bool auto_build_ = true;
    std::vector<Entry> meshes_;
    std::vector<NavAgent*> agents_;
    NavGeometry scratch_;
    Connection loaded_;
    Connection unloaded_;
};

}  // namespace engine
