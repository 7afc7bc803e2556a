#pragma once

#include "engine/store/save_store.h"

namespace engine {

class Runtime;

// The launch's save store, opened on first use from the Runtime's settings: the save directory
// when one is set, memory otherwise. Each frame's saves are committed together at the frame's end;
// the store flushes when the launch ends.
class StoreService {
public:
    explicit StoreService(Runtime& runtime);
    SaveStore& store() { return store_; }

private:
    SaveStore store_;
};

// The save store of the given launch (the running one by default).
SaveStore& save_store(Runtime& runtime);
SaveStore& save_store();

}  // namespace engine
