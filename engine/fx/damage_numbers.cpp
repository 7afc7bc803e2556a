#include "engine/fx/damage_numbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"

namespace engine {

bool DamageNumber::alive() const {
    DamageNumbers* owner = owner_.get();
    return owner && owner->find(slot_, generation_);
}

void DamageNumber::set_scale(float scale) { set_scale(Vec3{scale}); }

void DamageNumber::set_scale(const Vec3& scale) {
    if (DamageNumbers* owner = owner_.get())
        if (auto* n = owner->find(slot_, generation_)) n->scale = scale;
}

void DamageNumber::set_text(std::string text) {
    if (DamageNumbers* owner = owner_.get())
        if (auto* n = owner->find(slot_, generation_)) n->text = std::move(text);
}

void DamageNumber::set_color(const Color& color) {
    if (DamageNumbers* owner = owner_.get())
        if (auto* n = owner->find(slot_, generation_)) n->color = color;
}

// A second call finds nothing, so the slot cannot enter the free list twice.
void DamageNumber::remove() {
    if (DamageNumbers* owner = owner_.get())
        if (auto* n = owner->find(slot_, generation_)) {
            n->alive = false;
            // Makes every handle to this number stale before the slot is reused: a handle with
            // generation 1 no longer matches once the slot holds 2.
            ++n->generation;
            owner->free_.push_back(slot_);
        }
}

std::string DamageNumber::text() const {
    DamageNumbers* owner = owner_.get();
    const auto* n = owner ? owner->find(slot_, generation_) : nullptr;
    return n ? n->text : std::string{};
}

Vec3 DamageNumber::position() const {
    DamageNumbers* owner = owner_.get();
    const auto* n = owner ? owner->find(slot_, generation_) : nullptr;
    return n ? n->position : Vec3{0.0f};
}

Vec3 DamageNumber::scale() const {
    DamageNumbers* owner = owner_.get();
    const auto* n = owner ? owner->find(slot_, generation_) : nullptr;
    return n ? n->scale : Vec3{0.0f};
}

// Returns the colour as set, without the fade; alpha() applies that.
Color DamageNumber::color() const {
    DamageNumbers* owner = owner_.get();
    const auto* n = owner ? owner->find(slot_, generation_) : nullptr;
    return n ? n->color : Color{0.0f};
}

float DamageNumber::alpha() const {
    DamageNumbers* owner = owner_.get();
    const auto* n = owner ? owner->find(slot_, generation_) : nullptr;
    if (!n) return 0.0f;
    const DamageNumberStyle& s = *n->style;
    const float left = s.lifetime - n->age;
    // With a lifetime of 1 and a fade time of 0.3, an age of 0.85 leaves 0.15, so the alpha is
    // halved. A fade time of 0 skips the division and keeps full alpha until expiry.
    const float fade = s.fade_time > 0.0f ? maths::clamp01(left / s.fade_time) : 1.0f;
    return n->color.a * fade;
}

float DamageNumber::age() const {
    DamageNumbers* owner = owner_.get();
    const auto* n = owner ? owner->find(slot_, generation_) : nullptr;
    return n ? n->age : 0.0f;
}

DamageNumbers::DamageNumbers(Runtime& runtime) : runtime_(&runtime) {
    // The hook holds a bare this pointer, so it must not run after this object is gone.
    runtime.add_phase_hook(Phase::Animation, [this] { update(); });
}

DamageNumbers& DamageNumbers::of(Runtime& runtime) { return runtime.system<DamageNumbers>(); }

void DamageNumbers::define_style(std::string name, DamageNumberStyle style) {
    // Replacing a style overwrites it in place, so numbers already on screen take on its new
    // velocity, lifetime and fade at once. Their scale and colour were copied at spawn and do not
    // change.
    styles_.insert_or_assign(std::move(name), std::move(style));
}

bool DamageNumbers::has_style(std::string_view name) const { return styles_.contains(std::string(name)); }

const DamageNumberStyle& DamageNumbers::style_or_default(std::string_view name) {
    if (auto it = styles_.find(std::string(name)); it != styles_.end()) return it->second;
    log::engine_warning(fmt::format("No damage number style named \"{}\"; using the default.", name));
    return default_style_;
}

DamageNumber DamageNumbers::spawn(std::string_view style_name, const Vec3& position, std::string text) {
    const DamageNumberStyle& style = style_or_default(style_name);
    uint32_t slot;
    if (!free_.empty()) {
        // The most recently freed slot is reused first, with the generation it was left at.
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(numbers_.size());
        numbers_.emplace_back();
    }
    // Taken only after the pool has grown, since growing can move the entries.
    Floating& n = numbers_[slot];
    n.alive = true;
    // Copied here because the spawn record below takes the original by move.
    n.text = text;
    n.position = position;
    n.scale = Vec3{style.scale};
    n.color = style.color;
    n.age = 0.0f;
    // Stays valid as styles are added, because an unordered_map does not move its elements when it
    // rehashes.
    n.style = &style;

    ++spawn_count_;
    // Records the requested name, even when the default style stood in for it.
    spawns_.push_back(DamageNumberSpawn{std::string(style_name), std::move(text), position, runtime_->time(),
                                        runtime_->frame_count()});
    // Drops the oldest record beyond the cap; the spawn count still includes it.
    if (spawns_.size() > kSpawnsKept) spawns_.pop_front();
    return DamageNumber(*this, slot, n.generation);
}

DamageNumber DamageNumbers::spawn(std::string_view style_name, const Vec3& position, float number) {
    const DamageNumberStyle* style = &default_style_;
    // Looks the style up without a warning, since the text overload called below gives it once.
    if (auto it = styles_.find(std::string(style_name)); it != styles_.end()) style = &it->second;
    const std::string digits =
        style->decimals < 0 ? text::float_text(number) : text::fixed(number, style->decimals);
    // With one decimal and the prefix "-", 20 becomes "-20.0".
    return spawn(style_name, position, style->prefix + digits + style->suffix);
}

std::vector<DamageNumber> DamageNumbers::live() const {
    std::vector<DamageNumber> out;
    // Handles can change their number, so they need a non-const owner even from this const method.
    auto* self = const_cast<DamageNumbers*>(this);
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        if (numbers_[i].alive)
            out.push_back(DamageNumber(*self, static_cast<uint32_t>(i), numbers_[i].generation));
    return out;
}

std::size_t DamageNumbers::live_count() const {
    return static_cast<std::size_t>(
        std::count_if(numbers_.begin(), numbers_.end(), [](const Floating& n) { return n.alive; }));
}

void DamageNumbers::clear() {
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        // Dead slots are already in the free list; adding them again would hand one slot to two
        // numbers.
        if (!numbers_[i].alive) continue;
        numbers_[i].alive = false;
        ++numbers_[i].generation;
        free_.push_back(static_cast<uint32_t>(i));
    }
}

void DamageNumbers::update() {
    const float game_dt = runtime_->delta_time();
    const float real_dt = runtime_->unscaled_delta_time();
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        Floating& n = numbers_[i];
        if (!n.alive) continue;
        // Unscaled styles keep moving and ageing by real time when game time is slowed.
        const float dt = n.style->unscaled ? real_dt : game_dt;
        n.age += dt;
        n.position += n.style->velocity * dt;
        // Checked after ageing, so a number with a lifetime of 0 goes at its first update.
        if (n.age >= n.style->lifetime) {
            n.alive = false;
            ++n.generation;
            free_.push_back(static_cast<uint32_t>(i));
        }
    }
}

DamageNumbers::Floating* DamageNumbers::find(uint32_t slot, uint32_t generation) {
    if (slot >= numbers_.size()) return nullptr;
    Floating& n = numbers_[slot];
    // Both tests matter: the slot must be in use, and by the same number the handle was made for.
    return n.alive && n.generation == generation ? &n : nullptr;
}

}  // namespace engine
