#include "engine/store/store_service.h"

#include "engine/core/runtime.h"

namespace engine {

namespace {
SaveStore open_for(const Runtime& runtime) {
    const auto& dir = runtime.settings().save_dir;
    return dir.empty() ? SaveStore::in_memory() : SaveStore(dir);
}
}  // namespace

StoreService::StoreService(Runtime& runtime) : store_(open_for(runtime)) {
    runtime.add_phase_hook(Phase::Commit, [this] { store_.end_frame(); });
}

SaveStore& save_store(Runtime& runtime) { return runtime.system<StoreService>().store(); }
SaveStore& save_store() { return save_store(Runtime::current()); }

}  // namespace engine
