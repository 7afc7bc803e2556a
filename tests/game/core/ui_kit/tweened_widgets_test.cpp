#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"
#include "game/core/ui/button_juice.h"
#include "game/core/ui/hand_pointer_movement.h"
#include "game/core/ui/lerp_text_animation.h"
#include "game/core/ui/open_close_ui_glidework.h"
#include "game/core/ui/ui_object_mover.h"
#include "game/core/ui/ui_scale_bounce_up.h"
#include "game/core/ui/ui_scale_effect.h"
#include "game/core/ui/ui_scale_loop.h"
#include "game/core/ui/ui_slide_in_out.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"

using namespace engine;

namespace {

constexpr double kStep = 0.125;  // durations below are whole steps, so ends land exactly

// Sets the position before the caller adds a widget component, so a component that records its
// origin when added finds this one.
RectTransform& panel(Runtime& rt, const char* name, Vec2 at) {
    Object& o = rt.create_object(name);
    RectTransform& r = o.add<RectTransform>();
    r.set_anchored_position(at);
    return r;
}

// The distance is 500 from the origin (10, 20), so Top ends at y 520 and Left at x -490. Neither
// the later move to (99, 99) nor the place reached so far may enter the result.
TEST(Widgets, ASlideGoesOneDistanceTowardItsSideFromTheOriginAndBack) {
    struct Case {
        UISlide_InOut::SlideDirection direction;
        Vec2 end;
    };
    const Vec2 origin{10.0f, 20.0f};
    for (const Case c : {Case{UISlide_InOut::SlideDirection::Top, {10.0f, 520.0f}},
                         Case{UISlide_InOut::SlideDirection::Bottom, {10.0f, -480.0f}},
                         Case{UISlide_InOut::SlideDirection::Left, {-490.0f, 20.0f}},
                         Case{UISlide_InOut::SlideDirection::Right, {510.0f, 20.0f}}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        Runtime rt;
        RectTransform& rect = panel(rt, "Panel", origin);
        auto& slide = rect.object().add<UISlide_InOut>();
        slide.direction = c.direction;
        rect.set_anchored_position({99.0f, 99.0f});  // moved after creation: the origin stays
        slide.SlideTo();
        rt.run_for(0.5, kStep);
        // Called again in the middle of the slide. It must head for the same end and not add
        // another 500 to the point reached.
        slide.SlideTo();
        rt.run_for(1.0, kStep);
        EXPECT_EQ(rect.anchored_position(), c.end);
        slide.SlideBack();
        rt.run_for(1.0, kStep);
        EXPECT_EQ(rect.anchored_position(), origin);
    }
}

// With the time scale at 0 the slides that respect it stay put, while the others arrive after one
// second of real frames.
TEST(Widgets, WhilePausedOnlySlidesThatIgnoreTheTimeScaleMove) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        Runtime rt;
        RectTransform& side = panel(rt, "Side", {0.0f, 0.0f});
        auto& slide = side.object().add<UISlide_InOut>();
        slide.ignoreTimeScale = ignore;
        RectTransform& window = panel(rt, "Window", {0.0f, -900.0f});
        auto& centre = window.object().add<UISlide_InOut_Screen_Center>();
        centre.ignoreTimeScale = ignore;
        rt.step(kStep);
        rt.set_time_scale(0.0f);
        slide.SlideTo();
        centre.MoveToCenterOfScreen();
        rt.run_for(1.0, kStep);
        EXPECT_EQ(side.anchored_position(), ignore ? Vec2(0.0f, 500.0f) : Vec2(0.0f));
        EXPECT_EQ(window.anchored_position(), ignore ? Vec2(0.0f) : Vec2(0.0f, -900.0f));
        centre.MoveToOriginalPosition();
        rt.run_for(1.0, kStep);
        // Holds in both rounds for different reasons: the window that ignores the time scale has
        // travelled back, the other one has not left -900.
        EXPECT_EQ(window.anchored_position(), Vec2(0.0f, -900.0f));
    }
}

// The start value is shown at once, before any frame. The count and the pop then run side by side
// on unscaled time, the pop reaching 1.2 after 0.1 s.
TEST(Widgets, TheCountingTextReachesItsEndWhilePausedAndItsPopSettles) {
    Runtime rt;
    auto& lerp = rt.create_object("Lerp").add<Lerp_Text_Animation>();
    Text& text = rt.create_object("Amount").add<Text>();
    rt.set_time_scale(0.0f);
    lerp.animatextChange(text, 0, 150, 1.0f);
    EXPECT_EQ(text.text(), "0");
    rt.run_for(0.1, 0.05);
    EXPECT_NEAR(text.transform().local_scale().x, 1.2f, 1e-4f) << "popped after 0.1 s";
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        rt.step(0.125);
        // std::stoi throws when the text does not start with a number, so each of the eight frames
        // has to show a count.
        seen.push_back(std::stoi(text.text()));
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0);
    // Together with the 0.1 s before the loop, 1.1 s have passed, a little more than the duration
    // of 1 s.
    EXPECT_EQ(seen.back(), 150);
    EXPECT_FLOAT_EQ(text.transform().local_scale().x, 1.0f);
}

TEST(Widgets, OverlappingPunchesEndAtFullSizeAndADestroyedJuiceLetsGoOfItsButton) {
    Runtime rt;
    Object& o = rt.create_object("Play");
    Button& button = o.add<Button>();
    o.add<ButtonJuice>();
    rt.step(0.05);
    const std::size_t listeners = button.listener_count();
    EXPECT_EQ(listeners, 1u);
    button.click();
    rt.step(0.05);
    // The second click comes one frame into the first punch, when the scale may be off its resting
    // value. Ending at exactly 1 shows that this passing scale was not taken as the size to return
    // to.
    button.click();
    rt.run_for(0.5, 0.05);
    EXPECT_FLOAT_EQ(o.transform().local_scale().x, 1.0f);
    // Destroys the component and leaves the object and its Button alive. A listener left behind
    // would call into a component that no longer exists.
    rt.destroy(*o.get<ButtonJuice>());
    rt.step(0.05);
    EXPECT_EQ(button.listener_count(), 0u);
}

// The close is one frame old when the open arrives, so the hiding at its end is still to come. The
// open has to cancel it, or the panel would vanish after it was opened.
TEST(Widgets, AnOpenSoonAfterACloseLeavesThePanelOpen) {
    Runtime rt;
    RectTransform& element = panel(rt, "Shop", {0.0f, 0.0f});
    Button& open = rt.create_object("Open").add<Button>();
    Button& close = rt.create_object("Close").add<Button>();
    auto& glide = rt.create_object("Glide").add<Open_Close_Ui_Glidework>();
    glide.openUIControls = {{&open, &element}};
    glide.closeUIControls = {{&close, &element}};
    rt.step(kStep);
    close.click();
    rt.step(kStep);
    open.click();
    rt.run_for(1.0, kStep);
    EXPECT_TRUE(element.object().active_self());
    EXPECT_FLOAT_EQ(element.transform().local_scale().x, 1.0f);

    // A close that is not interrupted does hide the panel, which shows that the first close could
    // have done so too.
    close.click();
    rt.run_for(1.0, kStep);
    EXPECT_FALSE(element.object().active_self());
}

TEST(Widgets, TheBouncePopEndsOpaqueAtFullSizeAndTheHandKeepsMovingWhilePaused) {
    Runtime rt;
    RectTransform& element = panel(rt, "Detail", {0.0f, 0.0f});
    CanvasGroup& group = element.object().add<CanvasGroup>();
    auto& bounce = element.object().add<UIScaleBounce_Up>();
    bounce.uiElement = &element;
    // Alpha and scale drop to 0 inside this call, so the element does not show at full size for a
    // frame before the pop.
    bounce.PlayBounceAnimation();
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    EXPECT_FLOAT_EQ(element.transform().local_scale().x, 0.0f);
    rt.run_for(0.5, 0.02);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    EXPECT_FLOAT_EQ(element.transform().local_scale().x, 1.0f);

    Object& hand = rt.create_object("Hand");
    hand.add<HandPointerMovement>();
    // The four frames that follow bring the hand to its far point at 10, the next four back to 0,
    // all on unscaled time.
    rt.set_time_scale(0.0f);
    rt.run_for(0.5, kStep);  // it starts in the first of these frames, which already moves it
    EXPECT_NEAR(hand.transform().local_position().x, 10.0f, 1e-4f);
    rt.run_for(0.5, kStep);
    EXPECT_NEAR(hand.transform().local_position().x, 0.0f, 1e-4f) << "and back again";
}

// The sound belongs to the end of the growth: none after the first frame, one after the run. The
// run goes on for the full second, so a sound repeated on later frames would raise the count.
TEST(Widgets, TheGrowEffectRunsWhilePausedAndSoundsOnceAtFullSize) {
    Runtime rt;
    rt.set_time_scale(0.0f);
    RectTransform& element = panel(rt, "Badge", {0.0f, 0.0f});
    AudioSource& source = element.object().add<AudioSource>();
    auto& grow = element.object().add<UIScaleEffect>();
    grow.uiElement = &element;
    grow.audioSource = &source;
    rt.step(kStep);
    EXPECT_LT(element.transform().local_scale().x, 1.0f);
    EXPECT_EQ(source.play_count(), 0);
    rt.run_for(1.0, kStep);
    EXPECT_FLOAT_EQ(element.transform().local_scale().x, 1.0f);
    EXPECT_EQ(source.play_count(), 1);

    RectTransform& pulse = panel(rt, "Pulse", {40.0f, 30.0f});
    auto& loop = pulse.object().add<UIScaleLoop>();
    loop.targetUI = &pulse;
    // The loop is tested with the clock running again. This first frame also centres the anchors
    // and pivot, so the scaling spreads evenly from the middle.
    rt.set_time_scale(1.0f);
    rt.step(kStep);
    EXPECT_EQ(pulse.anchor_min(), Vec2(0.5f));
    EXPECT_EQ(pulse.pivot(), Vec2(0.5f));
    // Makes one second together with the frame above: the scale peaks at 1.5 there and is back at
    // 1 a second later.
    rt.run_for(0.875, kStep);
    EXPECT_FLOAT_EQ(pulse.transform().local_scale().x, 1.5f);
    rt.run_for(1.0, kStep);
    EXPECT_FLOAT_EQ(pulse.transform().local_scale().x, 1.0f) << "and back, without end";
}

// A canvas, anchors, a pool of three reward icons that may not grow, and pooled sounds.
struct IconFlight : ::testing::Test {
    Runtime rt;
    Tessaline::ObjectPooler* pooler = nullptr;
    UIObjectMover* mover = nullptr;
    Object* canvas = nullptr;

    void SetUp() override {
        rt.begin_batch();
        pooler = &rt.create_object("Pooler").add<Tessaline::ObjectPooler>();
        auto pooled = [](const char* tag, bool rect, bool sound) {
            // Captures by value because the prefab's function runs after this lambda has returned.
            // The tag is copied as a pointer, which stays valid because the callers pass string
            // literals.
            return Prefab{tag, [=](Object& root) {
                              root.add<Pool_Object_Info>().pool_object_pool_tag = tag;
                              if (rect) root.add<RectTransform>();
                              if (sound) root.add<AudioSource>();
                          }};
        };
        // Bare differs from Gem in having no RectTransform, for the test of icons that have to be
        // skipped. Clink holds five sources, more than the three arrivals need.
        pooler->pools = {{"Gem", pooled("Gem", true, false), 3, false, 0},
                         {"Bare", pooled("Bare", false, false), 2, false, 0},
                         {"Clink", pooled("Clink", false, true), 5, false, 0}};
        rt.create_object("Sounds").add<SimultaneousSounds_Pool_Manager>();
        canvas = &rt.create_object("Canvas");
        Object& from = rt.create_object("From");
        from.transform().set_position({100.0f, 100.0f, 0.0f});
        Object& to = rt.create_object("To");
        to.transform().set_position({500.0f, 900.0f, 0.0f});
        mover = &rt.create_object("Mover").add<UIObjectMover>();
        mover->startTransform = &from;
        mover->endTransform = &to;
        mover->parentCanvas = canvas;
        mover->uiPoolerTag = "Gem";
        mover->soundPoolerTag = "Clink";
        mover->numOfObjects = 3;
        // Equal limits turn the random durations into fixed ones: two frames of scatter and four
        // of flight.
        mover->scatterDurationMin = mover->scatterDurationMax = 0.25f;
        mover->moveDurationMin = mover->moveDurationMax = 0.5f;
        rt.end_batch();
    }
    // Adds up the sources it finds, so it does not matter which pooled source played a sound.
    int clinks() const {
        int n = 0;
        for (auto* source : rt.find_all<AudioSource>()) n += source->play_count();
        return n;
    }
};

TEST_F(IconFlight, IconsScatterToTheDrawnTargetsFlyHomeClinkAndGoBack) {
    // Per icon: flight and scatter times, radius, speed, then a direction inside the unit circle.
    RandomScript& draws = rt.random().script();
    draws.floats({0.5f, 0.25f, 1.0f, 1.0f, 0.6f, 0.0f});
    draws.floats({0.5f, 0.25f, 2.0f, 1.2f, 0.0f, -0.5f});
    draws.floats({0.5f, 0.25f, 1.5f, 0.8f, -0.3f, 0.4f});
    const std::vector<Vec3> scattered{{101.0f, 100.0f, 0.0f}, {100.0f, 97.6f, 0.0f}, {99.28f, 100.96f, 0.0f}};
    mover->PlayAnimation();
    std::vector<Object*> icons;
    for (Object* child : canvas->children()) icons.push_back(child);
    ASSERT_EQ(icons.size(), 3u);

    EXPECT_EQ(draws.remaining(), 0u);
    std::vector<RandomScript::Request> asked;
    for (int i = 0; i < 3; ++i)
        asked.insert(asked.end(), {{RandomScript::Kind::Float, 0.5, 0.5},
                                   {RandomScript::Kind::Float, 0.25, 0.25},
                                   {RandomScript::Kind::Float, 1.0, 2.0},
                                   {RandomScript::Kind::Float, 0.8f, 1.2f},
                                   {RandomScript::Kind::Float, -1.0, 1.0},
                                   {RandomScript::Kind::Float, -1.0, 1.0}});
    EXPECT_EQ(draws.requests(), asked) << "the times, radius and speed come from their own settings";

    rt.run_for(0.25, kStep);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(glm::distance(icons[i]->transform().position(), scattered[i]), 1e-4f) << i;
    rt.run_for(0.5, kStep);
    for (Object* icon : icons) EXPECT_EQ(icon->transform().position(), Vec3(500.0f, 900.0f, 0.0f));
    EXPECT_EQ(clinks(), 3) << "one sound per icon, on arrival";
    rt.run_for(0.375, kStep);
    for (Object* icon : icons) EXPECT_TRUE(icon->active_self()) << "still waiting out the delay";
    rt.step(kStep);
    for (Object* icon : icons) EXPECT_FALSE(icon->active_self()) << "back in the pool";
}

// Five icons are asked for and three exist, so the remaining requests come back empty and are
// passed over. The second call gets objects without a RectTransform and puts none of them on the
// canvas, where the three gems still are because no frame has run.
TEST_F(IconFlight, AnEmptyPoolOrAnIconWithoutARectangleIsSkipped) {
    mover->numOfObjects = 5;
    mover->PlayAnimation();
    EXPECT_EQ(canvas->child_count(), 3u) << "the pool held three and may not grow";
    mover->uiPoolerTag = "Bare";
    mover->PlayAnimation();
    EXPECT_EQ(canvas->child_count(), 3u);
    rt.run_for(2.0, kStep);
    // The three gems arrive and sound once each; the skipped requests of both calls add nothing.
    EXPECT_EQ(clinks(), 3);
}

}  // namespace
