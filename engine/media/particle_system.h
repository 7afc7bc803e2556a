#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/maths.h"

namespace engine {

struct ParticleMainModule {
    float duration = 5.0f;  // seconds of one emission cycle
    bool loop = true;
    float delay = 0.0f;     // seconds before emission begins
    float lifetime = 5.0f;  // seconds each particle lives
    float start_speed = 5.0f;
    float start_size = 1.0f;
    Color start_color{1.0f, 1.0f, 1.0f, 1.0f};
    float speed = 1.0f;  // how fast the whole simulation runs
    bool play_on_enable = true;
    bool real_time = false;  // runs on real time instead of game time
    int max_count = 1000;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rate = 10.0f;  // particles per second
};

// Whether stopping leaves the live particles to die out or removes them at once.
enum class ParticleStop { KeepParticles, ClearParticles };

// A particle effect, simulated as timings only: when it emits, how long its particles live and
// roughly how many are alive. Nothing is drawn.
//
// States: playing (emitting, or a non-looping cycle whose particles still live), stopping
// (stopped emitting, particles still alive: neither playing nor stopped), paused, stopped
// (nothing emits and nothing is alive). Time runs on game time (or real time) times the
// simulation speed; the operations with `with_children` also act on every particle system
// below this one. Enabling plays when play_on_enable is set; disabling stops and clears.
class ParticleSystem : public Component {
public:
    ParticleMainModule& main_module() { return main_; }
    const ParticleMainModule& main_module() const { return main_; }
    ParticleEmissionModule& emission() { return emission_; }
    const ParticleEmissionModule& emission() const { return emission_; }

    // Starts a fresh cycle unless it is already playing; a paused system resumes.
    void play(bool with_children = true);
    void stop(bool with_children = true, ParticleStop how = ParticleStop::KeepParticles);
    void pause(bool with_children = true);
    void clear(bool with_children = true);
    // A burst of particles now, whatever the state.
    void emit(int count);

    bool is_playing() const;
    bool is_stopped() const;
    bool is_paused() const;
    bool is_emitting() const;
    // Emitting or with particles alive.
    bool is_alive() const;
    // Seconds into the current cycle.
    float time() const;
    int particle_count() const;
    int play_count() const { return play_count_; }

    void on_enable() override;
    void on_disable() override;

private:
    enum class Run { Stopped, Playing, Stopping };
    struct Burst {
        double at;
        int count;
    };

    std::vector<ParticleSystem*> targets(bool with_children);
    double clock() const;
    double elapsed() const;
    void rebase();
    void start_fresh();
    // Sim seconds at which emission ends (infinity while it goes on).
    double emission_end() const;
    // Particles alive at sim second e.
    int live_count(double e) const;
    bool finished() const;

    ParticleMainModule main_;
    ParticleEmissionModule emission_;
    Run run_ = Run::Stopped;
    bool paused_ = false;
    double base_elapsed_ = 0.0;
    double base_clock_ = 0.0;
    double stopped_emitting_at_ = 0.0;
    double cleared_at_ = 0.0;
    std::vector<Burst> bursts_;
    int play_count_ = 0;
};

}  // namespace engine
