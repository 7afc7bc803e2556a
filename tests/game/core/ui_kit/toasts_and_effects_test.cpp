#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/pool/return_to_pooler.h"
#include "game/core/ui/cut_out_ui_mask.h"
#include "game/core/ui/img_color_blender.h"
#include "game/core/ui/move_and_fade_text.h"
#include "game/core/ui/pointer_over_ui.h"
#include "game/core/ui/text_fader.h"
#include "game/core/ui/toast_effect.h"
#include "tests/fixtures/toast_stage.h"

using namespace engine;

namespace {

constexpr double kStep = 0.05;

float y_of(Object* o) { return o->transform().position().y; }
float alpha_of(Object* o) { return o->get<CanvasGroup>()->alpha(); }
std::string text_of(Object* o) { return o->find_child("Label")->get<Text>()->text(); }

// A toast rises from 0 to 100 in 0.5 s, holds until 1.5 s, then goes on to 200 while it fades, and
// is gone at 2 s. A toast pushed out by a newer one skips the rest of this and leaves in 0.5 s
// from wherever it stands.
TEST(Toast, ANewToastSendsTheOldOneAwayLinearlyWhileItRunsItsFullTwoSeconds) {
    Runtime rt;
    fixtures::ToastStage s(rt);
    rt.step(kStep);
    s.toasts->ShowToast("first");
    rt.run_for(0.2, kStep);
    Object* first = s.toasts->currentToastInstance.get();
    // The Ref turns false once the object is destroyed. The raw pointer does not, so it must not
    // be used after that point.
    Ref<Object> first_ref = first;
    const float y0 = y_of(first);
    const float a0 = alpha_of(first);
    // Makes sure the first toast is already under way; from a standstill the formula below would
    // say nothing about starting at the current place.
    ASSERT_GT(y0, 0.0f);

    s.toasts->ShowToast("second");
    Object* second = s.toasts->currentToastInstance.get();
    EXPECT_EQ(text_of(second), "second");
    rt.run_for(0.25, kStep);
    // 0.25 s is half of the 0.5 s exit, so a linear move has covered half of what was left: from a
    // y0 of 64 it would stand at 132, with half its earlier alpha.
    EXPECT_NEAR(y_of(first), y0 + (200.0f - y0) * 0.5f, 1e-3f) << "leaving linearly";
    EXPECT_NEAR(alpha_of(first), a0 * 0.5f, 1e-3f);
    rt.run_for(0.25, kStep);
    EXPECT_FALSE(first_ref) << "destroyed at the end of its fade, not at its own sequence's end";

    // The second toast's own timeline, counted from its ShowToast: 0.5 s in.
    EXPECT_NEAR(y_of(second), 100.0f, 1e-3f);
    EXPECT_NEAR(alpha_of(second), 1.0f, 1e-5f);
    rt.run_for(1.0, kStep);  // 1.5 s in: holding
    EXPECT_NEAR(y_of(second), 100.0f, 1e-3f);
    rt.run_for(0.25, kStep);  // 1.75 s: half way out with the default ease
    // Half way through the exit an ease-out square has covered 1 - 0.5 * 0.5 = 0.75 of it. That
    // gives 100 + 0.75 * 100 = 175 for the height and 1 - 0.75 = 0.25 for the alpha.
    EXPECT_NEAR(y_of(second), 175.0f, 1e-2f);
    EXPECT_NEAR(alpha_of(second), 0.25f, 1e-3f);
    Ref<Object> second_ref = second;
    rt.run_for(0.25, kStep);
    // One frame beyond the 2 s mark, so the check does not hang on the exact frame in which the
    // toast is destroyed.
    rt.step(kStep);
    EXPECT_FALSE(second_ref);
    EXPECT_EQ(s.toast_count(), 0);
}

// 3 s is longer than a whole toast lasts, so on unscaled time it would be gone by now.
TEST(Toast, PausedPlayKeepsTheToastInvisibleAtItsStart) {
    Runtime rt;
    fixtures::ToastStage s(rt);
    rt.set_time_scale(0.0f);
    s.toasts->ShowToast("paused");
    rt.run_for(3.0, kStep);
    Object* toast = s.toasts->currentToastInstance.get();
    ASSERT_NE(toast, nullptr);
    EXPECT_FLOAT_EQ(y_of(toast), 0.0f);
    EXPECT_FLOAT_EQ(alpha_of(toast), 0.0f);
}

// The two cases differ in both inputs: the complete template gets an empty message, the one
// without its component gets a real one. In both, the label is read before any frame runs.
TEST(Toast, AnEmptyMessageOrATemplateWithoutItsComponentKeepsTheTemplateText) {
    for (bool with_component : {true, false}) {
        SCOPED_TRACE(with_component);
        Runtime rt;
        fixtures::ToastStage s(rt, with_component);
        s.toasts->ShowToast(with_component ? "" : "message");
        EXPECT_EQ(text_of(s.toasts->currentToastInstance.get()), "template");
    }
}

// A pooler with one floating text of the given up direction under "UI_Float_Text".
struct FloatingTexts : ::testing::Test {
    Runtime rt;
    Tessaline::ObjectPooler* pooler = nullptr;
    void SetUp() override {
        rt.begin_batch();
        pooler = &rt.create_object("Pooler").add<Tessaline::ObjectPooler>();
        // The pool holds one object and may not grow, which lets the test below expect the very
        // same object on the second request. The tag is repeated in the object's info and return
        // components and has to match the pool's.
        pooler->pools = {{"UI_Float_Text",
                          Prefab{"Float",
                                 [](Object& root) {
                                     root.add<Pool_Object_Info>().pool_object_pool_tag = "UI_Float_Text";
                                     root.add<Text>();
                                     root.add<MoveAndFadeText>();
                                     root.add<Return_to_pooler>().poolTag = "UI_Float_Text";
                                 }},
                          1, false, 0}};
        rt.end_batch();
    }
};

TEST_F(FloatingTexts, RisesAlongItsOwnUpFadesAndGoesBackAfterItsFade) {
    // A turn of 90 degrees about z takes the up direction (0, 1) to (-1, 0), so rising shows as
    // movement along -x while y stays at 0.
    Object* text = pooler->GetFromPool("UI_Float_Text", Vec3{0.0f}, maths::euler(0.0f, 0.0f, 90.0f));
    ASSERT_NE(text, nullptr);
    rt.run_for(0.5, 0.02);
    EXPECT_NEAR(text->get<Text>()->alpha(), 0.5f, 0.03f);
    // 1.02 s in total, one frame more than the one-second fade, so the return to the pool has
    // happened.
    rt.run_for(0.52, 0.02);
    EXPECT_FALSE(text->active_self()) << "back in the pool";
    EXPECT_NEAR(text->transform().position().x, -1.0f, 0.05f) << "its own up pointed along -x";
    EXPECT_NEAR(text->transform().position().y, 0.0f, 1e-4f);

    Object* again = pooler->GetFromPool("UI_Float_Text", Vec3{0.0f}, maths::kIdentity);
    ASSERT_EQ(again, text);
    EXPECT_FLOAT_EQ(again->get<Text>()->alpha(), 1.0f) << "opaque again when reused";
    EXPECT_FLOAT_EQ(again->get<MoveAndFadeText>()->elapsedTime, 0.0f);
}

TEST_F(FloatingTexts, WithoutATextItLogsAndStaysPut) {
    LogCapture log;
    Object& bare = rt.create_object("Bare");
    bare.add<MoveAndFadeText>();
    // Logged as soon as the component is added, before any frame.
    EXPECT_TRUE(log.contains(LogLevel::Error, "Bare has no text component to fade."));
    rt.run_for(2.0, 0.05);
    EXPECT_TRUE(bare.active_self());
    EXPECT_FLOAT_EQ(bare.transform().position().y, 0.0f);
}

// The swing from red to blue takes 2 s each way. After 1 s it is half way; after 2.5 s it is a
// quarter into the return, so blue is 0.75 and red 0.25. One frame is worth 0.025, which the
// tolerances allow for.
TEST(Effects, AnUnscaledColourSwingGoesOnWhilePausedAndFreezesWhenDisabled) {
    Runtime rt;
    rt.set_time_scale(0.0f);
    Object& o = rt.create_object("Blink");
    Image& image = o.add<Image>();
    auto& blender = o.add<Img_ColorBlender>();
    rt.run_for(1.0, 0.05);
    EXPECT_NEAR(image.color().r, 0.5f, 0.03f);
    EXPECT_NEAR(image.color().b, 0.5f, 0.03f);
    rt.run_for(1.5, 0.05);
    EXPECT_NEAR(image.color().r, 0.25f, 0.06f) << "on its way back to the first colour";
    EXPECT_NEAR(image.color().b, 0.75f, 0.06f);

    blender.set_enabled(false);
    const Color frozen = image.color();
    rt.run_for(1.0, 0.05);
    EXPECT_EQ(image.color(), frozen);

    blender.ignore_time_scale = false;
    // Enabling starts the swing again at the first colour. With scaled time standing still it
    // stays there, hence the exact comparison with red.
    blender.set_enabled(true);
    rt.run_for(1.0, 0.05);
    EXPECT_EQ(image.color(), Color(1.0f, 0.0f, 0.0f, 1.0f)) << "scaled swings stand still while paused";
}

TEST(Effects, TheTextPulseWaitsThenFadesBothWaysOnTimeAtAnyFrameRateAndKeepsItsColour) {
    // After 0.5 s: to 0 over 1.5 s, back to 1 over 1.5 s, for ever, each fade ending in the
    // frame its time is up, so no frame rate makes the pulse drift.
    for (double frame : {1.0 / 60.0, 1.0 / 50.0, 1.0 / 144.0, 1.0 / 16.0}) {
        SCOPED_TRACE(frame);
        Runtime rt;
        Object& o = rt.create_object("Pulse");
        Text& text = o.add<Text>();
        text.set_color({0.2f, 0.4f, 0.6f, 1.0f});
        o.add<TextFader>();
        const auto run_to = [&](double t) {
            while (rt.time() < t - 1e-9) rt.step(frame);
        };
        run_to(0.5);
        EXPECT_FLOAT_EQ(text.alpha(), 1.0f);
        run_to(1.5);
        EXPECT_NEAR(text.alpha(), 1.0f / 3.0f, 1e-4f);
        for (int k = 0; k < 6; ++k) {
            const double end = 2.0 + 1.5 * k;
            const float target = k % 2 == 0 ? 0.0f : 1.0f;
            run_to(end - frame);
            EXPECT_NE(text.alpha(), target) << "fade " << k << " is not over a frame early";
            run_to(end);
            EXPECT_EQ(text.alpha(), target) << "fade " << k << " is over on time";
        }
        EXPECT_FLOAT_EQ(text.color().r, 0.2f);
        EXPECT_FLOAT_EQ(text.color().g, 0.4f);
        EXPECT_FLOAT_EQ(text.color().b, 0.6f);
    }
}

// The copy carries over the base's stencil value 1 and adds the comparison. The base must stay
// without that property, since the change belongs to the copy.
TEST(Effects, ACutOutAsksForAFreshNotEqualStencilCopyEveryTime) {
    Runtime rt;
    auto& mask = rt.create_object("Hole").add<CutOutUIMask>();
    mask.base_material = make_material("Overlay");
    mask.base_material->set_int("_Stencil", 1);
    const MaterialHandle a = mask.materialForRendering();
    const MaterialHandle b = mask.materialForRendering();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->get_int("_StencilComp"), 6);
    EXPECT_EQ(a->get_int("_Stencil"), 1);
    EXPECT_FALSE(mask.base_material->has_property("_StencilComp"));
}

TEST(Effects, ThePointerTestListsWhatLiesUnderTheMouseTopmostFirst) {
    Runtime rt;
    InputState& input = InputState::of(rt);
    input.set_screen_size(800, 600);
    Object& canvas = rt.create_object("Canvas");
    canvas.add<Canvas>().fit_to_screen();
    auto panel = [&](const char* name, Vec2 at) {
        Object& o = rt.create_object(name, &canvas);
        RectTransform& r = ensure_rect(o);
        // With anchors and pivot at zero the anchored position is the panel's lower left corner.
        // Back covers 0 to 300 and Front 100 to 400 on both axes, so the mouse at 150 lies in
        // both.
        r.set_anchors(Vec2{0.0f}, Vec2{0.0f});
        r.set_pivot(Vec2{0.0f});
        r.set_size_delta({300.0f, 300.0f});
        r.set_anchored_position(at);
        o.add<Image>();
    };
    panel("Back", {0.0f, 0.0f});
    panel("Front", {100.0f, 100.0f});
    auto& probe = rt.create_object("Probe").add<PointerOverUI>();
    probe.log_object_name = true;
    input.feed().mouse_to({150.0f, 150.0f});
    // The fed mouse position needs a frame before the query. The capture starts after it, so the
    // exact list comparison sees the query's own lines.
    rt.step(kStep);
    LogCapture log;
    const auto hits = probe.IsPointerOverUIObject();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->name(), "Front");
    EXPECT_EQ(hits[1]->name(), "Back");
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"UI Object Name: Front", "UI Object Name: Back"}));
}

}  // namespace
