#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/physics/character_mover.h"

namespace engine {

// A stand-in mover for tests of what drives a mover: each move plays back the next scripted
// outcome (flags, contacts, displacement achieved) and moves the object by it; with nothing
// scripted a move achieves all it asks and touches nothing. It keeps the mover's contract
// (refusals, flags during hooks, velocity from what was achieved) but is not in the world.
class ScriptedMover : public CharacterMover {
public:
    struct Outcome {
        MoverFlags flags = MoverFlags::None;
        // What the move achieves; the whole request when empty.
        std::optional<Vec3> achieved;
        // Contacts for the hooks; a zero move direction is filled in from the request, and the
        // mover from this one.
        std::vector<MoverHit> hits;
    };

    void script(Outcome outcome);
    std::size_t scripted() const { return script_.size(); }
    // Every displacement asked for and not refused, in order.
    const std::vector<Vec3>& requests() const { return requests_; }

    MoverFlags move(const Vec3& displacement) override;

protected:
    std::unique_ptr<btCollisionShape> build_shape(const Vec3& scale) const override;
    bool frame_contains(const Vec3& point, const Vec3& scale) const override;
    bool has_world_presence() const override { return false; }

private:
    std::deque<Outcome> script_;
    std::vector<Vec3> requests_;
};

}  // namespace engine
