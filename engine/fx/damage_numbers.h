#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/ref.h"

namespace engine {

class Runtime;

// How numbers of one kind look and move.
struct DamageNumberStyle {
    float lifetime = 1.0f;            // game seconds on screen
    Vec3 velocity{0.0f, 1.0f, 0.0f};  // world units a second
    float scale = 1.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fade_time = 0.3f;  // the alpha falls to 0 over the last seconds of life
    // Numbers spawned as numbers: decimals < 0 is the shortest exact form ("87.5"), otherwise
    // fixed ("-20.0" with one decimal and prefix "-").
    int decimals = -1;
    std::string prefix;
    std::string suffix;
    bool unscaled = false;  // real time instead of game time
};

class DamageNumbers;

// A spawned number. Calls on a number that has expired do nothing and reads give defaults.
class DamageNumber {
public:
    DamageNumber() = default;

    bool alive() const;
    explicit operator bool() const { return alive(); }

    void set_scale(float scale);
    void set_scale(const Vec3& scale);
    void set_text(std::string text);
    void set_color(const Color& color);
    // Ends it now.
    void remove();

    std::string text() const;
    Vec3 position() const;
    Vec3 scale() const;
    Color color() const;
    // The colour's alpha after fading.
    float alpha() const;
    float age() const;

private:
    friend class DamageNumbers;
    DamageNumber(DamageNumbers& owner, uint32_t slot, uint32_t generation)
        : owner_(&owner), slot_(slot), generation_(generation) {}

    Ref<DamageNumbers> owner_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// What was spawned, kept for inspection (the most recent kSpawnsKept).
struct DamageNumberSpawn {
    std::string style;
    std::string text;
    Vec3 position{0.0f};
    double time = 0.0;
    uint64_t frame = 0;
};

// The Runtime's floating damage numbers: styles by name, the numbers on screen, and a record of
// every spawn. Numbers drift by their style's velocity and expire on their own, advanced in the
// Animation phase. Spawning with a style nobody defined warns and uses the default style, so a
// hit always shows.
class DamageNumbers : public Tracked {
public:
    static constexpr std::size_t kSpawnsKept = 4096;

    explicit DamageNumbers(Runtime& runtime);
    static DamageNumbers& of(Runtime& runtime);

    void define_style(std::string name, DamageNumberStyle style);
    bool has_style(std::string_view name) const;

    DamageNumber spawn(std::string_view style, const Vec3& position, std::string text);
    DamageNumber spawn(std::string_view style, const Vec3& position, float number);

    std::vector<DamageNumber> live() const;
    std::size_t live_count() const;
    const std::deque<DamageNumberSpawn>& spawns() const { return spawns_; }
    uint64_t spawn_count() const { return spawn_count_; }
    // Removes every number on screen; the spawn record stays.
    void clear();
    void clear_spawns() { spawns_.clear(); }

    // The Animation phase calls it.
    void update();

private:
    friend class DamageNumber;
    struct Floating {
        uint32_t generation = 1;
        bool alive = false;
        std::string text;
        Vec3 position{0.0f};
        Vec3 scale{1.0f};
        Color color{1.0f};
        float age = 0.0f;
        const DamageNumberStyle* style = nullptr;
    };
    Floating* find(uint32_t slot, uint32_t generation);
    const DamageNumberStyle& style_or_default(std::string_view name);

    Runtime* runtime_;
    std::unordered_map<std::string, DamageNumberStyle> styles_;
    DamageNumberStyle default_style_;
    std::vector<Floating> numbers_;
    std::vector<uint32_t> free_;
    std::deque<DamageNumberSpawn> spawns_;
    uint64_t spawn_count_ = 0;
};

}  // namespace engine
