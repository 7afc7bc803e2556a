#include "engine/media/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

constexpr double kStep = 0.25;

struct Effect {
    Runtime rt;
    Object& root = rt.create_object("foam");
    Object& spray = rt.create_object("spray", &root);
    ParticleSystem& main = add(root);
    ParticleSystem& child = add(spray);

    static ParticleSystem& add(Object& o) {
        o.set_active(false);  // configure before it can play on enable
        auto& p = o.add<ParticleSystem>();
        p.main_module().play_on_enable = false;
        // Half a second is two frames of kStep, which the frame counts in the tests rely on.
        p.main_module().lifetime = 0.5f;
        o.set_active(true);
        return p;
    }
    void frames(int n) { rt.run_frames(n, kStep); }
};

}  // namespace

TEST(ParticleSystem, PlayAndStopReachChildrenAndParticlesOutliveTheStop) {
    Effect e;
    EXPECT_TRUE(e.main.is_stopped());
    e.main.play();
    EXPECT_TRUE(e.main.is_playing());
    EXPECT_TRUE(e.child.is_playing());
    e.frames(2);
    EXPECT_EQ(e.main.particle_count(), 5);  // 10 a second over the half-second lifetime

    e.main.stop();
    EXPECT_FALSE(e.main.is_playing());
    EXPECT_FALSE(e.child.is_emitting());
    EXPECT_FALSE(e.child.is_stopped()) << "its particles are still alive";
    e.frames(2);
    EXPECT_TRUE(e.main.is_stopped());
    EXPECT_TRUE(e.child.is_stopped());

    // False keeps the call to this system, so the child stays as it was.
    e.main.play(false);
    EXPECT_TRUE(e.main.is_playing());
    EXPECT_FALSE(e.child.is_playing());
}

TEST(ParticleSystem, AStopWithNoParticleLeftIsStoppedAndPlaysAgain) {
    // 10 a second over a half-second lifetime: the last particle of a stop at 0.5 s is gone
    // before 1 s, as soon as the count falls to zero.
    struct Case {
        const char* name;
        bool loop;
        double stop_at;  // < 0: no stop, the non-looping one-second cycle runs out
        double look_at;
    };
    const Case cases[] = {
        {"stopped before the first particle", true, 0.05, 0.05},
        {"stopped, the last particle gone early", true, 0.5, 0.96},
        {"a finished cycle, the last particle gone early", false, -1.0, 1.46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Effect e;
        e.main.main_module().loop = c.loop;
        e.main.main_module().duration = 1.0f;
        e.main.play(false);
        if (c.stop_at >= 0.0) {
            if (c.stop_at > 0.0) e.rt.step(c.stop_at);
            e.main.stop(false);
        }
        const double now = c.stop_at > 0.0 ? c.stop_at : 0.0;
        if (c.look_at > now) e.rt.step(c.look_at - now);
        EXPECT_EQ(e.main.particle_count(), 0);
        EXPECT_TRUE(e.main.is_stopped());
        EXPECT_FALSE(e.main.is_alive());
        EXPECT_FALSE(e.main.is_playing());
        e.main.play(false);
        EXPECT_TRUE(e.main.is_playing()) << "plays again at once";
        EXPECT_EQ(e.main.play_count(), 2);
    }
}

TEST(ParticleSystem, NonLoopingCycleEndsAfterItsDurationAndLastLifetime) {
    Effect e;
    // Emission ends at 1.0, and a particle born just before that lives until just before 1.5,
    // which is six frames in all. Unlike after a call to stop, the system still counts as playing
    // while these last ones live.
    e.main.main_module().loop = false;
    e.main.main_module().duration = 1.0f;
    e.main.play(false);
    e.frames(3);
    EXPECT_TRUE(e.main.is_emitting());
    EXPECT_EQ(e.main.time(), 0.75f);
    e.frames(2);  // 1.25: done emitting, particles live on
    EXPECT_FALSE(e.main.is_emitting());
    EXPECT_TRUE(e.main.is_playing());
    e.frames(1);  // 1.5: the last ones are gone
    EXPECT_TRUE(e.main.is_stopped());
    EXPECT_EQ(e.main.particle_count(), 0);
    e.main.play(false);
    EXPECT_TRUE(e.main.is_playing()) << "a finished system plays again";
    EXPECT_EQ(e.main.play_count(), 2);
}

TEST(ParticleSystem, ClearStopAndClearPauseAndGameTime) {
    Effect e;
    e.main.play(false);
    e.frames(2);
    e.main.clear(false);
    EXPECT_EQ(e.main.particle_count(), 0);
    EXPECT_TRUE(e.main.is_playing()) << "clearing does not stop emission";

    e.main.pause(false);
    e.frames(4);
    EXPECT_TRUE(e.main.is_paused());
    EXPECT_FALSE(e.main.is_playing());
    e.main.play(false);
    EXPECT_TRUE(e.main.is_playing());
    // The four paused frames would have added a whole second had time gone on, and a restart would
    // have given 0.
    EXPECT_EQ(e.main.time(), 0.5f) << "resumed where it paused";

    // Particle time follows the scaled clock, so at scale 0 four more frames change nothing.
    e.rt.set_time_scale(0.0f);
    e.frames(4);
    EXPECT_EQ(e.main.time(), 0.5f);

    // With its particles cleared there is nothing to wait for, so the system is stopped without
    // another step.
    e.main.stop(false, ParticleStop::ClearParticles);
    EXPECT_TRUE(e.main.is_stopped());
}

TEST(ParticleSystem, BurstOnAStoppedSystemLivesItsLifetime) {
    Effect e;
    // A burst needs no play call: the system is alive through its particles but not playing, and
    // is stopped once their two frames are over.
    e.main.emit(12);
    EXPECT_EQ(e.main.particle_count(), 12);
    EXPECT_FALSE(e.main.is_playing());
    EXPECT_TRUE(e.main.is_alive());
    e.frames(2);
    EXPECT_TRUE(e.main.is_stopped());
}

TEST(ParticleSystem, PlaysOnEnableAndDisablingStopsAndClears) {
    Runtime rt;
    Object& o = rt.create_object("sparks");
    auto& p = o.add<ParticleSystem>();
    // The object is active when the component is added, so it plays straight away by default.
    EXPECT_TRUE(p.is_playing());
    p.main_module().start_size = 0.2f;
    p.main_module().start_color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    p.emission().enabled = false;
    EXPECT_EQ(p.particle_count(), 0);
    o.set_active(false);
    EXPECT_TRUE(p.is_stopped());
    o.set_active(true);
    EXPECT_TRUE(p.is_playing());
    // Switching off clears particles, not settings.
    EXPECT_EQ(p.main_module().start_size, 0.2f);
}
