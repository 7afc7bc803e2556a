// Each game's play scene through a real window while the demo player fights, looked at as a
// person would: the picture is not one colour; where the camera sees the floor and the player's
// target enemy, those colours show; the HUD's health bar and a HUD text are drawn where they are
// laid out. Needs an X server (scripts/test.sh runs it under xvfb-run); skipped without one.
//
// The games' scenes give their interface no layout yet: the dressing below puts each game's HUD
// bar and its text on a screen canvas, as the scene data would, before the scene's first start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input_state.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/display_module.h"
#include "engine/render/draw_list.h"
#include "engine/render/scene_collector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/chaser_brain.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "scenes/catalog.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMaxFrames = 60 * 60;
const PixelRect kBar{{24.0f, kHeight - 56.0f}, {320.0f, 28.0f}};
const PixelRect kBarText{{360.0f, kHeight - 60.0f}, {240.0f, 36.0f}};
constexpr Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kFront{0.85f, 0.1f, 0.1f, 1.0f};
constexpr Color kFade{1.0f, 0.8f, 0.2f, 1.0f};

struct Game {
    std::string name;
    std::string scene;
    int frames = 360;
    // The object whose subtree is the HUD health bar (empty: the game has none on screen), and
    // the HUD text to look for when the bar has none.
    std::string bar;
    std::string text;
    std::function<std::vector<Object*>(Runtime&)> enemies;
};

std::vector<Object*> tagged_enemies(Runtime& rt) {
    std::vector<Object*> out;
    for (Info_TAG* tag : rt.find_all<Info_TAG>())
        if (tag->roletype == Info_TAG::role::Enemy) out.push_back(&tag->object());
    return out;
}

template <class T>
std::vector<Object*> objects_with(Runtime& rt) {
    std::vector<Object*> out;
    for (T* c : rt.find_all<T>()) out.push_back(&c->object());
    return out;
}

std::vector<Game> games() {
    return {
        {"Prendak_3D_Shooting_Gun", "Level_1", 360, "HUD_Health_Bar", "", objects_with<AI_Health_Creep>},
        {"Velmora_Dustrel", "Level_1", 420, "", "Level_Text", tagged_enemies},
        {"Velmora_Quillet", "Farm", 420, "Hero_Health_Bar", "", tagged_enemies},
        {"Harvoc_Fight", "Fight_Arena", 420, "Player_Health_Bar", "", tagged_enemies},
        {"Useless", "Level_1", 420, "HUD", "", objects_with<chaser::ChaserBrain>},
    };
}

// Lays an element out by screen pixels under a parent placed at `parent_min`.
void place(Object& o, const PixelRect& r, Vec2 parent_min) {
    RectTransform& rect = ensure_rect(o);
    rect.set_anchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.set_pivot({0.0f, 0.0f});
    rect.set_size_delta(r.size);
    rect.set_anchored_position(r.min - parent_min);
}

// Puts the game's HUD bar on a screen canvas: the bar's sliders and images over kBar, its
// texts beside it. The shooter's bar manager is given the slider and text its scene leaves out.
void dress_hud(Runtime& rt, const Game& game) {
    Object& canvas = rt.create_object("Test_HUD_Canvas");
    canvas.add<Canvas>();
    auto text_style = [](Text& text) {
        text.set_color(kTextColor);
        text.set_font_size(22);
        text.set_alignment(Alignment::MiddleLeft);
    };
    if (!game.text.empty()) {
        if (Object* o = rt.find_object(game.text)) {
            o->set_parent(&canvas, false);
            place(*o, kBarText, {0.0f, 0.0f});
            if (Text* text = o->get<Text>()) text_style(*text);
        }
    }
    if (game.bar.empty()) return;
    Object* root = rt.find_object(game.bar);
    if (!root) return;
    if (auto* manager = root->get<Health_UI_Bar_2D_ui_Slider_Manager>()) {
        if (!manager->health_bar_slider)
            manager->health_bar_slider = &rt.create_object("Front", root).add<Slider>();
        if (!manager->health_bar_Text)
            manager->health_bar_Text = &rt.create_object("HealthText", root).add<Text>();
    }
    root->set_parent(&canvas, false);
    place(*root, kBar, {0.0f, 0.0f});
    for (Object* child : root->children()) {
        if (Text* text = child->get<Text>()) {
            place(*child, kBarText, kBar.min);
            text_style(*text);
        } else if (child->get<Slider>() || child->get<Image>()) {
            place(*child, kBar, kBar.min);
            if (Image* image = child->get<Image>()) {
                image->set_kind(ImageKind::Filled);
                image->set_color(child->name().find("Fade") != std::string::npos ? kFade : kFront);
            }
        }
    }
}

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    // At screen pixels from the bottom-left.
    Color at(Vec2 screen) const {
        const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
        const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return Color{p[0], p[1], p[2], 255} / 255.0f;
    }
    bool on_screen(const Vec3& s) const {
        return s.z > 0.0f && s.x >= 2 && s.y >= 2 && s.x < width - 2 && s.y < height - 2;
    }
};

bool close(const Color& a, const Color& b, float tolerance = 3.5f / 255.0f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

// The same colour under any shade: the channels over the largest one.
bool same_hue(const Color& a, const Color& b) {
    const float ma = std::max({a.r, a.g, a.b}), mb = std::max({b.r, b.g, b.b});
    if (ma < 0.05f || mb < 0.05f) return false;
    return glm::length(Vec3{a} / ma - Vec3{b} / mb) < 0.08f;
}

// Where to look at an enemy: the middle of its largest solid collider, or of its agent's capsule.
bool enemy_point(const Object& enemy, Vec3& point, Color& color) {
    float best = -1.0f;
    for (Collider* c : enemy.get_all_in_children<Collider>()) {
        if (!c->enabled() || c->is_trigger()) continue;
        const Bounds b = c->bounds();
        const float volume = b.extents.x * b.extents.y * b.extents.z;
        if (volume > best) {
            best = volume;
            point = b.centre;
            color = SceneCollector::stand_in_color(c->object().layer(), c->object().tag());
        }
    }
    if (best >= 0.0f) return true;
    if (const NavAgent* agent = enemy.get<NavAgent>()) {
        point = enemy.transform().position() + Vec3{0.0f, 0.5f * agent->height(), 0.0f};
        color = SceneCollector::stand_in_color(enemy.layer(), enemy.tag());
        return true;
    }
    return false;
}

// The enemy nearest to the view that the camera sees whole: the player's target. One closer
// than a few steps fills the view or sits inside the near plane, and is no test of anything.
struct Target {
    const Object* enemy = nullptr;
    Vec3 point{0.0f};
    Color color{0.0f};
};
Target find_target(Runtime& rt, const Game& game, const SceneCollector::View& view, const Picture& picture) {
    Target best;
    float nearest = 1e30f;
    for (Object* enemy : game.enemies(rt)) {
        Vec3 p;
        Color c;
        if (!enemy_point(*enemy, p, c)) continue;
        const Vec3 s = view.to_screen(p);
        if (!picture.on_screen(s) || s.z < 2.0f || s.y > kBar.min.y - 8.0f) continue;
        const float d = glm::length(p - view.position);
        if (d < nearest) {
            nearest = d;
            best = {enemy, p, c};
        }
    }
    return best;
}

// One window for every game, as one program would have: it lives until the process ends, so
// the drawing library's own allocations stay reachable to the leak checker.
struct Window {
    DisplayModule* module = nullptr;
    Display* display = nullptr;
    std::string error;
};
const Window& shared_window() {
    static const Window window = [] {
        Window w;
        w.module = DisplayModule::load(&w.error).release();
        if (!w.module) return w;
        DisplaySettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        w.display = w.module->open(settings, &w.error).release();
        return w;
    }();
    return window;
}

class GameScreenshot : public testing::TestWithParam<Game> {};

void PrintTo(const Game& game, std::ostream* out) { *out << game.name; }

}  // namespace

TEST_P(GameScreenshot, ShowsTheFightAsAPersonWouldSeeIt) {
    const Game& game = GetParam();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    std::string error;
    const Window& window = shared_window();
    ASSERT_TRUE(window.display) << window.error;
    DisplayModule* module = window.module;
    Display* display = window.display;
    ASSERT_EQ(display->width(), kWidth);
    ASSERT_EQ(display->height(), kHeight);

    const scenes::GameEntry* entry = scenes::find_game(game.name);
    ASSERT_TRUE(entry);
    Runtime rt;
    rt.app().set_screen_size(kWidth, kHeight);
    InputState::of(rt).set_screen_size(kWidth, kHeight);
    scenes::register_game(rt, *entry, true);
    bool dressed = false;
    auto loaded = rt.scenes().scene_loaded.connect([&](const Scene& scene, LoadMode) {
        if (scene.name != game.scene || dressed) return;
        dress_hud(rt, game);
        dressed = true;
    });
    ASSERT_TRUE(rt.scenes().load(game.scene));
    SceneCollector collector(rt);
    DrawList frame;
    // The fight is on once the autopilot has played a while and an enemy is in sight.
    const Picture sized{{}, kWidth, kHeight};
    int frames = 0;
    for (; frames < game.frames || (frames < kMaxFrames && !find_target(
                                                                rt, game,
                                                                [&] {
                                                                    collector.collect(frame);
                                                                    return collector.view();
                                                                }(),
                                                                sized)
                                                                .enemy);
         ++frames)
        rt.step(1.0 / 60.0);
    ASSERT_TRUE(dressed);
    ASSERT_EQ(rt.scenes().active_name(), game.scene);
    collector.collect(frame);
    display->draw(frame);
    Picture picture{display->read_pixels(), kWidth, kHeight};
    display->present();

    const std::filesystem::path dir = ARENA_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    const std::string file = (dir / (game.name + ".png")).string();
    EXPECT_TRUE(module->write_png(file, picture.rgba.data(), kWidth, kHeight, &error)) << error;

    // Not one colour: many distinct colours over the picture.
    std::vector<uint32_t> colours;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4 * 97)
        colours.push_back(picture.rgba[i] << 16 | picture.rgba[i + 1] << 8 | picture.rgba[i + 2]);
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    EXPECT_GE(colours.size(), 8u) << file;

    const SceneCollector::View& view = collector.view();
    // The floor: its top face lit from above, where the camera sees it and nothing stands on it.
    const Object* floor = rt.find_object("Floor");
    ASSERT_TRUE(floor);
    const Color floor_color =
        flat_shade(SceneCollector::stand_in_color(floor->layer(), floor->tag()), maths::kUp, frame.light);
    const Bounds floor_box = floor->get<Collider>()->bounds();
    int seen = 0, matching = 0;
    for (float u = 0.05f; u < 1.0f; u += 0.1f)
        for (float v = 0.05f; v < 1.0f; v += 0.1f) {
            const Vec3 world{floor_box.min().x + u * floor_box.size().x, floor_box.max().y,
                             floor_box.min().z + v * floor_box.size().z};
            const Vec3 s = view.to_screen(world);
            if (!picture.on_screen(s) || (s.y > kBar.min.y - 8.0f)) continue;
            ++seen;
            if (close(picture.at(s), floor_color)) ++matching;
        }
    EXPECT_GE(seen, 10) << file;
    EXPECT_GE(matching * 10, seen * 7) << file << ": " << matching << " of " << seen << " floor points";

    // The enemy nearest to the view that the camera sees: the player's target.
    const Target target = find_target(rt, game, collector.view(), picture);
    ASSERT_TRUE(target.enemy) << file << ": no enemy in view";
    const Vec3 target_point = target.point;
    const Color target_color = target.color;
    const Vec3 s = view.to_screen(target_point);
    int hits = 0;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (same_hue(picture.at({s.x + dx, s.y + dy}), target_color)) ++hits;
    EXPECT_GE(hits, 13) << file << ": enemy '" << target.enemy->name() << "' at " << s.x << ", " << s.y
                        << " depth " << s.z << " world " << target_point.x << " " << target_point.y << " "
                        << target_point.z << " triangles " << frame.triangles.size();

    // The HUD bar: its front fill at the left end of its rectangle (where any health left shows).
    if (!game.bar.empty()) {
        const Color left = picture.at({kBar.min.x + 3.0f, kBar.min.y + kBar.size.y * 0.5f});
        EXPECT_TRUE(close(left, SceneCollector::kSliderFill) || close(left, kFront) || close(left, kFade))
            << file << ": the health bar's left end is " << left.r << " " << left.g << " " << left.b;
    }
    // A HUD text: pixels of the text's colour inside its rectangle.
    int text_pixels = 0;
    for (float x = kBarText.min.x; x < kBarText.min.x + kBarText.size.x; x += 1.0f)
        for (float y = kBarText.min.y; y < kBarText.min.y + kBarText.size.y; y += 1.0f)
            if (close(picture.at({x, y}), kTextColor, 8.0f / 255.0f)) ++text_pixels;
    EXPECT_GE(text_pixels, 20) << file << ": no HUD text drawn";
}

INSTANTIATE_TEST_SUITE_P(EveryGame, GameScreenshot, testing::ValuesIn(games()),
                         [](const testing::TestParamInfo<Game>& info) { return info.param.name; });
