#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

// Sits on an object that pooled objects may cling to (an enemy hit by a freezing shot) and gives
// them back to their pools with it.
class Pool_Object_Attach_Handler : public engine::Script {
public:
    std::vector<engine::Ref<engine::Object>> attachedPoolObjects;

    void OnAttach(engine::Object& poolObject);
    void OnDetach(engine::Object& poolObject);
    void clear_all_attach_pool_object();

    void on_destroy() override;

private:
    // The hand-out generation each attached object had when it was attached; an object that has
    // since gone back (and maybe out again to someone else) is left alone.
    std::vector<uint64_t> attachedGenerations;
};
