#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_scene.h"

using namespace engine;

TEST(Slider, ValueIsHeldBetweenTheBoundsAndChangesAreSignalled) {
    Runtime rt;
    Slider& slider = rt.create_object("slider").add<Slider>();
    std::vector<float> seen;
    auto c = slider.on_value_changed().connect([&](float v) { seen.push_back(v); });
    slider.set_max_value(100.0f);
    const struct {
        float set, expect;
    } steps[] = {{50.0f, 50.0f},
                 {150.0f, 100.0f},
                 {100.0f, 100.0f},
                 {-3.0f, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {25.5f, 25.5f}};
    // The steps share one slider, so their order matters: 100 after 150 is no change because 150
    // was already held to 100, and NaN must leave the 0 before it in place.
    for (const auto& s : steps) {
        slider.set_value(s.set);
        EXPECT_EQ(slider.value(), s.expect) << s.set;
    }
    // No signal for a value that did not change (100 twice; NaN refused).
    EXPECT_EQ(seen, (std::vector<float>{50.0f, 100.0f, 0.0f, 25.5f}));

    // A new bound that excludes the value moves it, and says so.
    slider.set_max_value(20.0f);
    EXPECT_EQ(slider.value(), 20.0f);
    EXPECT_EQ(seen.back(), 20.0f);
    slider.set_value_silently(5.0f);
    EXPECT_EQ(slider.value(), 5.0f);
    // The fifth entry is the 20 forced by the new bound; the silent 5 adds none. Normalised, 5 of
    // 20 is 0.25.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_FLOAT_EQ(slider.normalized_value(), 0.25f);
}

TEST(Slider, WholeNumbersRoundHalfToEven) {
    Runtime rt;
    Slider& slider = rt.create_object("slider").add<Slider>();
    slider.set_max_value(10.0f);
    slider.set_value(2.7f);
    // Switching to whole numbers rounds the value already held, 2.7 to 3, without waiting for the
    // next set_value().
    slider.set_whole_numbers(true);
    EXPECT_EQ(slider.value(), 3.0f);
    for (const auto& [in, out] : {std::pair{2.5f, 2.0f}, {3.5f, 4.0f}, {0.4f, 0.0f}, {9.6f, 10.0f}}) {
        slider.set_value(in);
        EXPECT_EQ(slider.value(), out) << in;
    }
}

TEST(Slider, NormalisedValueAndFillFollowTheValue) {
    UiScene s;
    Object& bar = s.element("bar", {{100, 100}, {200, 20}});
    Slider& slider = bar.add<Slider>();
    RectTransform& fill = *s.element("fill", {{0, 0}, {0, 0}}, &bar).get<RectTransform>();
    // The fill spans its parent with no size delta, so its edges lie exactly on its anchors and
    // the slider can size it by moving anchors alone.
    fill.set_anchors({0, 0}, {1, 1});
    fill.set_size_delta({0, 0});
    fill.set_anchored_position({0, 0});
    slider.set_fill_rect(&fill);
    slider.set_min_value(10.0f);
    slider.set_max_value(30.0f);
    // The value is 10 + 0.75 * 20 = 25. The fill then ends at three quarters of the bar, 100 +
    // 0.75 * 200 = 250 on screen.
    slider.set_normalized_value(0.75f);
    EXPECT_EQ(slider.value(), 25.0f);
    EXPECT_EQ(fill.anchor_max().x, 0.75f);
    EXPECT_FLOAT_EQ(fill.world_corners()[2].x, 250.0f);
    // The fill now grows from the right edge, so it covers 1 - 0.75 = 0.25 up to 1. The value
    // itself is not touched.
    slider.set_direction(SliderDirection::RightToLeft);
    EXPECT_EQ(fill.anchor_min().x, 0.25f);
    EXPECT_EQ(fill.anchor_max().x, 1.0f);
}

TEST(Button, ListenersRunInOrderAndALetGoOrAddedOneChangesOnlyTheNextClick) {
    Runtime rt;
    Button& button = rt.create_object("button").add<Button>();
    std::vector<std::string> calls;
    const auto shout = [&] { calls.push_back("shout"); };
    Connection first = button.connect(shout);
    button.add_listener(shout);  // the same function twice runs twice
    Connection once;
    Connection late;
    Connection closer = button.connect([&] {
        calls.push_back("close");
        first.disconnect();  // lets go of one that already ran
        once.disconnect();   // and of one still to come: it keeps this click
    });
    once = button.connect([&] {
        calls.push_back("once");
        once.disconnect();  // lets go of itself during the click
        late = button.connect([&] { calls.push_back("late"); });
    });
    EXPECT_TRUE(button.click());
    EXPECT_EQ(calls, (std::vector<std::string>{"shout", "shout", "close", "once"}));
    EXPECT_FALSE(once.connected());
    EXPECT_EQ(button.listener_count(), 3u);

    calls.clear();
    closer = Connection();  // letting go by dropping the connection
    button.click();
    EXPECT_EQ(calls, (std::vector<std::string>{"shout", "late"}));

    button.remove_all_listeners();
    EXPECT_EQ(button.listener_count(), 0u);
    late.disconnect();  // already gone with the rest: nothing happens
    calls.clear();
    button.click();
    EXPECT_TRUE(calls.empty());
}

TEST(Button, AConnectionLetsGoWhenItsHolderGoesAndOutlivesItsButtonHarmlessly) {
    struct Holder {
        Connection clicked;
    };
    Runtime rt;
    Object& o = rt.create_object("button");
    Button& button = o.add<Button>();
    int calls = 0;
    {
        Holder holder{button.connect([&] { ++calls; })};
        button.click();
    }
    button.click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(button.listener_count(), 0u);

    Holder outliving{button.connect([&] { ++calls; })};
    rt.destroy(o);
    rt.step(0.016);
    EXPECT_FALSE(outliving.clicked.connected());
    outliving.clicked.disconnect();
}

TEST(Button, ListenerBoundToADestroyedReceiverIsNotCalled) {
    Runtime rt;
    Button& button = rt.create_object("button").add<Button>();
    Object& owner = rt.create_object("owner");
    int calls = 0;
    button.add_listener(owner, [&] { ++calls; });
    Connection scoped = button.connect(owner, [&] { ++calls; });
    rt.destroy(owner);
    rt.step(0.016);
    button.click();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(button.listener_count(), 0u);
}

TEST(Button, ThrowingListenerIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    Runtime rt;
    Button& button = rt.create_object("button").add<Button>();
    int after = 0;
    button.add_listener([] { throw std::runtime_error("shop closed"); });
    // Registered after the throwing listener, so it runs only if the exception is caught around
    // each call and not around the whole loop.
    button.add_listener([&] { ++after; });
    button.click();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.texts(LogLevel::Error)[0].find("shop closed"), std::string::npos);
}

TEST(Button, ClickDoesNothingUnlessInteractable) {
    Runtime rt;
    Object& panel = rt.create_object("panel");
    Object& o = rt.create_object("button", &panel);
    Button& button = o.add<Button>();
    int clicks = 0;
    button.add_listener([&] { ++clicks; });

    button.set_interactable(false);
    EXPECT_FALSE(button.click());
    button.set_interactable(true);
    // The button's own flag is on again here; the group on its parent is what blocks it.
    CanvasGroup& group = panel.add<CanvasGroup>();
    group.set_interactable(false);
    EXPECT_FALSE(button.is_interactable());
    EXPECT_FALSE(button.click());
    // A group that ignores its parents starts afresh.
    o.add<CanvasGroup>().set_ignore_parent_groups(true);
    EXPECT_TRUE(button.click());
    o.set_active(false);
    EXPECT_FALSE(button.click());
    // Only the click under the button's own group got through, while the panel's group was still
    // not interactable.
    EXPECT_EQ(clicks, 1);
}

TEST(Toggle, ClickFlipsItAndItsCheckmark) {
    Runtime rt;
    Toggle& toggle = rt.create_object("toggle").add<Toggle>();
    Image& mark = rt.create_object("mark", &toggle.object()).add<Image>();
    // Assigning the checkmark brings it in line with the toggle at once, so it is hidden while the
    // toggle is off.
    toggle.set_checkmark(&mark);
    EXPECT_FALSE(mark.enabled());
    std::vector<bool> seen;
    auto c = toggle.on_value_changed().connect([&](bool on) { seen.push_back(on); });
    toggle.click();
    EXPECT_TRUE(toggle.is_on());
    EXPECT_TRUE(mark.enabled());
    toggle.set_on(true);  // no change, no signal
    // Silent skips the signal but not the checkmark, which is checked to be hidden at the end.
    toggle.set_on_silently(false);
    toggle.set_interactable(false);
    EXPECT_FALSE(toggle.click());
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_FALSE(mark.enabled());
}

// Alphas multiply down the tree, 0.5 * 0.5 = 0.25 at c, and one group that lets raycasts through
// is enough to stop blocking below it. Groups do not affect their ancestors, so a still blocks. A
// disabled group counts as absent.
TEST(CanvasGroup, EffectsCombineDownTheTree) {
    Runtime rt;
    Object& a = rt.create_object("a");
    Object& b = rt.create_object("b", &a);
    Object& c = rt.create_object("c", &b);
    CanvasGroup& ga = a.add<CanvasGroup>();
    CanvasGroup& gb = b.add<CanvasGroup>();
    ga.set_alpha(0.5f);
    gb.set_alpha(0.5f);
    gb.set_blocks_raycasts(false);
    EXPECT_FLOAT_EQ(CanvasGroup::effect_at(c).alpha, 0.25f);
    EXPECT_FALSE(CanvasGroup::effect_at(c).blocks_raycasts);
    EXPECT_TRUE(CanvasGroup::effect_at(a).blocks_raycasts);
    gb.set_enabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::effect_at(c).alpha, 0.5f);
    EXPECT_TRUE(CanvasGroup::effect_at(c).blocks_raycasts);
    ga.set_alpha(3.0f);
    EXPECT_EQ(ga.alpha(), 1.0f);

    Image& img = c.add<Image>();
    img.set_color({1, 1, 1, 0.5f});
    ga.set_alpha(0.5f);
    // The image's own alpha of 0.5 is multiplied by the 0.5 of a; b's group is still disabled.
    EXPECT_FLOAT_EQ(img.effective_alpha(), 0.25f);
}

TEST(Text, KeepsRichTextVerbatim) {
    Runtime rt;
    Text& text = rt.create_object("price").add<Text>();
    text.set_text("<sprite=0>1 250 <color=#FFD700>gold</color> — ü");
    EXPECT_EQ(text.text(), "<sprite=0>1 250 <color=#FFD700>gold</color> — ü");
    EXPECT_EQ(text.plain_text(), "1 250 gold — ü");
    // A `<` followed by a space or a digit opens no tag here and stays in the text.
    EXPECT_EQ(Text::strip_tags("a < b > c <3 <b>x</b>"), "a < b > c <3 x");
    text.set_rich_text(false);
    EXPECT_EQ(text.plain_text(), text.text());
    text.set_color({1, 0, 0, 0.5f});
    EXPECT_EQ(text.alpha(), 0.5f);
}

TEST(Image, FillAmountIsClampedAndSpritesAreNames) {
    Runtime rt;
    Image& image = rt.create_object("bar").add<Image>();
    EXPECT_NE(image.object().get<RectTransform>(), nullptr);  // added with the image
    EXPECT_FALSE(image.has_sprite());
    image.set_sprite("hp_fill");
    EXPECT_EQ(image.sprite(), "hp_fill");
    image.set_kind(ImageKind::Filled);
    for (const auto& [in, out] : {std::pair{0.3f, 0.3f}, {1.5f, 1.0f}, {-0.1f, 0.0f}}) {
        image.set_fill_amount(in);
        EXPECT_EQ(image.fill_amount(), out);
    }
    // NaN fails every comparison, so a plain clamp could let it through; the amount must still
    // read 0.
    image.set_fill_amount(std::nanf(""));
    EXPECT_EQ(image.fill_amount(), 0.0f);
}

// The emoji lies outside the basic plane and takes two UTF-16 units. A cut at 3 would split that
// pair, so the prefix stops before it and holds just two units. A limit beyond the end returns the
// whole string.
TEST(Text, CountsAndCutsInUtf16Units) {
    const std::string line = "Hé🙂!";  // 1 + 1 + 2 + 1 units
    EXPECT_EQ(Text::utf16_length(line), 5u);
    const struct {
        std::size_t units;
        const char* prefix;
    } cuts[] = {{0, ""}, {2, "Hé"}, {3, "Hé"}, {4, "Hé🙂"}, {5, "Hé🙂!"}, {99, "Hé🙂!"}};
    for (const auto& c : cuts) EXPECT_EQ(Text::utf16_prefix(line, c.units), c.prefix) << c.units;
}
