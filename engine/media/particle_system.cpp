#include "engine/media/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();
}

std::vector<ParticleSystem*> ParticleSystem::targets(bool with_children) {
    if (!with_children) return {this};
    auto all = object().get_all_in_children<ParticleSystem>(false);
    if (all.empty()) all.push_back(this);  // an inactive system still answers for itself
    return all;
}

double ParticleSystem::clock() const {
    const Runtime& rt = runtime();
    return main_.real_time ? rt.unscaled_time() : rt.time();
}

// Frozen at the base while stopped or paused. Otherwise the clock time since base_clock_ is
// scaled: a base of 2, 3 clock seconds and speed 2 give 8.
double ParticleSystem::elapsed() const {
    if (run_ == Run::Stopped || paused_) return base_elapsed_;
    // A negative speed counts as 0 and a non-finite one as 1, so infinity times a zero time
    // difference can't produce NaN.
    const double speed = std::isfinite(main_.speed) ? std::max(0.0f, main_.speed) : 1.0;
    return base_elapsed_ + (clock() - base_clock_) * speed;
}

// Folds the time run so far into the base. elapsed() reads base_clock_, so moving the clock first
// would lose that time.
void ParticleSystem::rebase() {
    base_elapsed_ = elapsed();
    base_clock_ = clock();
}

void ParticleSystem::start_fresh() {
    run_ = Run::Playing;
    paused_ = false;
    base_elapsed_ = 0.0;
    base_clock_ = clock();
    cleared_at_ = 0.0;
    bursts_.clear();
    ++play_count_;
}

double ParticleSystem::emission_end() const {
    if (run_ == Run::Stopped) return 0.0;
    double end = main_.loop ? kForever : static_cast<double>(main_.delay) + std::max(0.0f, main_.duration);
    // Stopping can only shorten the window: with delay 1 and duration 5, a stop at 2 gives 2,
    // while a stop at 8 still gives 6.
    if (run_ == Run::Stopping) end = std::min(end, stopped_emitting_at_);
    return end;
}

int ParticleSystem::live_count(double e) const {
    const double life = std::max(0.0f, main_.lifetime);
    double count = 0.0;
    if (emission_.enabled && emission_.rate > 0.0f) {
        // Particles emitted during the last lifetime, within the emission window.
        const double from = std::max({e - life, static_cast<double>(main_.delay), cleared_at_});
        const double to = std::min(e, emission_end());
        if (to > from) count += std::floor((to - from) * emission_.rate);
    }
    for (const Burst& b : bursts_)
        if (e < b.at + life) count += b.count;
    return static_cast<int>(std::min(count, static_cast<double>(std::max(0, main_.max_count))));
}

bool ParticleSystem::finished() const {
    if (run_ == Run::Stopped) return true;
    const double e = elapsed();
    // Still able to emit later on counts as unfinished.
    if (run_ == Run::Playing && e < emission_end()) return false;
    // Done once no particle is left, which may come before the stop plus a whole lifetime: a
    // stop within the first particle's spacing leaves nothing behind, and callers restart on
    // is_stopped().
    return live_count(e) == 0;
}

void ParticleSystem::play(bool with_children) {
    for (ParticleSystem* p : targets(with_children)) {
        // Resuming moves only the clock base, so the paused time is skipped and elapsed() carries
        // on from the frozen value.
        if (p->paused_ && p->run_ != Run::Stopped && !p->finished()) {
            p->paused_ = false;
            p->base_clock_ = p->clock();
            continue;
        }
        // A system that is stopping, or whose cycle has finished, gets past this check and starts
        // over.
        if (p->run_ == Run::Playing && !p->finished()) continue;
        p->start_fresh();
    }
}

void ParticleSystem::stop(bool with_children, ParticleStop how) {
    for (ParticleSystem* p : targets(with_children)) {
        if (how == ParticleStop::ClearParticles) {
            p->run_ = Run::Stopped;
            p->paused_ = false;
            p->base_elapsed_ = 0.0;
            p->bursts_.clear();
            continue;
        }
        if (p->run_ != Run::Playing) continue;
        // The stop time is taken in simulation seconds while the state is still Playing. The
        // paused flag is left alone, so a paused system stays frozen and its particles die out
        // only after it resumes.
        p->rebase();
        p->stopped_emitting_at_ = p->base_elapsed_;
        p->run_ = Run::Stopping;
    }
}

void ParticleSystem::pause(bool with_children) {
    for (ParticleSystem* p : targets(with_children)) {
        if (p->run_ == Run::Stopped || p->paused_) continue;
        p->rebase();
        p->paused_ = true;
    }
}

void ParticleSystem::clear(bool with_children) {
    for (ParticleSystem* p : targets(with_children)) {
        // No particle is removed one by one: later counts simply ignore whatever was born before
        // this mark, and emission goes on.
        p->cleared_at_ = p->elapsed();
        p->bursts_.clear();
    }
}

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    if (run_ == Run::Stopped || finished()) {
        // Particles of a burst live on their own: the system runs without emitting.
        run_ = Run::Stopping;
        paused_ = false;
        base_elapsed_ = 0.0;
        base_clock_ = clock();
        // A stop time of 0 closes the emission window before it opens, so only bursts count.
        stopped_emitting_at_ = 0.0;
        cleared_at_ = 0.0;
        bursts_.clear();
    }
    // Stamped in simulation seconds, so a burst added while paused doesn't age until the system
    // resumes.
    bursts_.push_back({elapsed(), count});
}

bool ParticleSystem::is_playing() const { return run_ == Run::Playing && !paused_ && !finished(); }
bool ParticleSystem::is_stopped() const { return finished(); }
bool ParticleSystem::is_paused() const { return paused_ && !finished(); }

bool ParticleSystem::is_emitting() const {
    if (run_ != Run::Playing || paused_) return false;
    const double e = elapsed();
    return e >= main_.delay && e < emission_end();
}

bool ParticleSystem::is_alive() const { return !finished(); }

// With delay 1 and duration 5, 8 elapsed seconds give 2 when looping and 5 when not. A zero
// duration returns early because fmod by 0 is NaN.
float ParticleSystem::time() const {
    if (run_ == Run::Stopped) return 0.0f;
    const double e = std::max(0.0, elapsed() - static_cast<double>(main_.delay));
    const double d = std::max(0.0f, main_.duration);
    if (d <= 0.0) return 0.0f;
    return static_cast<float>(main_.loop ? std::fmod(e, d) : std::min(e, d));
}

int ParticleSystem::particle_count() const { return finished() ? 0 : live_count(elapsed()); }

void ParticleSystem::on_enable() {
    if (main_.play_on_enable) play(false);
}

void ParticleSystem::on_disable() { stop(false, ParticleStop::ClearParticles); }

}  // namespace engine
