#include "scenes/demo/demo_scene.h"

#include "engine/core/runtime.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/stayward.h"
#include "game/flow/game_manager.h"
#include "scenes/demo/demo_spawner.h"

namespace scenes::demo {

namespace {

engine::Prefab orb_prefab() {
    return {"Orb", [](engine::Object& root) {
                auto& info = root.add<Pool_Object_Info>();
                // This tag, the one of the pool entry below and the spawner's pool_tag must be
                // equal, or copies are sought under a tag no pool has.
                info.pool_object_pool_tag = "Orb";
                root.runtime().create_object("Glow", &root);
            }};
}

}  // namespace

void register_scenes(engine::Runtime& runtime) {
    runtime.scenes().register_scene("Demo", [](engine::Runtime& rt) {
        engine::Object& manager = rt.create_object("GameManager");
        manager.add<GameManager>();
        manager.add<Stayward>();

        engine::Object& pooler_object = rt.create_object("ObjectPooler");
        auto& pooler = pooler_object.add<Tessaline::ObjectPooler>();
        pooler.isDebug = true;
        pooler.pools.push_back({"Orb", orb_prefab(), 3, true, 2});

        engine::Object& spawner = rt.create_object("Spawner");
        spawner.add<DemoSpawner>();
    });
}

}  // namespace scenes::demo
