/*
 * Checks the way from a screen point to a script hook: which element a pointer hits, which object
 * receives the events, and when a press becomes a click or a drag. The raycast tests query the
 * interface directly. The event tests put mouse or touch input into the input feed, step the
 * runtime, and compare the hook names collected by a PointerLog with the expected sequence. Since
 * the feed is consumed by steps, input queued without a step in between is handled in the same
 * frame, and some cases depend on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_area.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "ui_scene.h"

using namespace engine;

namespace {

// Keeps the order of the hits, topmost first. The objects must still exist, because each handle is
// dereferenced.
std::vector<std::string> names(const std::vector<UiHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.object->name());
    return out;
}

// A button over the middle of the screen with a label and a journal of its pointer hooks.
struct ButtonScene : UiScene {
    // button_object has to be declared before button and label, since members are initialised in
    // declaration order and both are built from it. The label covers the middle of the button, so
    // a pointer at (400, 300) meets the label first.
    ButtonScene()
        : button_object(element("button", {{300, 250}, {200, 100}})),
          button(button_object.add<Button>()),
          label(element("label", {{10, 10}, {180, 80}}, &button_object).add<Text>()) {
        button_object.add<Image>();
        auto& log = button_object.add<PointerLog>();
        log.lines = &lines;
        // Captures this to reach clicks, so the scene must stay where it was constructed.
        button.add_listener([this] { ++clicks; });
    }
    Object& button_object;
    Button& button;
    Text& label;
    std::vector<std::string> lines;
    int clicks = 0;
};

}  // namespace

// Later siblings lie over earlier ones, and a child lies over its parent but stays within the
// parent's place in the order. So front covers on_back although on_back was created last.
TEST(Raycast, TopmostFirstBySortOrderThenHierarchy) {
    UiScene s;
    s.image("back", {{0, 0}, {400, 400}});
    Object& front = s.image("front", {{100, 100}, {400, 400}}).object();
    s.image("on_back", {{50, 50}, {200, 200}}, s.rt.find_object("back"));
    EXPECT_EQ(names(s.ui.raycast_all({150, 150})), (std::vector<std::string>{"front", "on_back", "back"}));

    // Moving the parent takes its whole subtree along: on_back now lies over front as well.
    s.rt.find_object("back")->set_as_last_sibling();
    EXPECT_EQ(names(s.ui.raycast_all({150, 150})), (std::vector<std::string>{"on_back", "back", "front"}));

    // A canvas of higher order lies over everything of the first, whatever the hierarchy says.
    Object& popup_root = s.rt.create_object("popup_canvas");
    Canvas& popup = popup_root.add<Canvas>();
    popup.set_sort_order(5);
    Object& dialog = s.rt.create_object("dialog", &popup_root);
    ensure_rect(dialog).set_anchors({0, 0}, {1, 1});
    dialog.get<RectTransform>()->set_size_delta({0, 0});
    dialog.add<Image>();
    // Makes the popup first in the hierarchy, where it would lie at the bottom, so its place on
    // top can come only from the sort order.
    popup_root.set_as_first_sibling();
    EXPECT_EQ(s.ui.raycast({150, 150})->object.get(), &dialog);
    popup.set_sort_order(-1);
    EXPECT_EQ(names(s.ui.raycast_all({150, 150})).back(), "dialog");
    // At (450, 450) back no longer reaches, since it ends at 400, while front extends to 500 and
    // now lies over the full-screen dialog.
    EXPECT_EQ(s.ui.raycast({450, 450})->object.get(), &front);
}

TEST(Raycast, ElementsThatDoNotBlockLetPointersThrough) {
    UiScene s;
    s.image("floor", {{0, 0}, {800, 600}});
    Image& glass = s.image("glass", {{0, 0}, {400, 300}});
    Object& panel = s.element("panel", {{0, 0}, {400, 300}});
    Image& in_panel = s.image("in_panel", {{0, 0}, {400, 300}}, &panel);

    // Two ways to let pointers through: glass opts out for itself, while the group opts out for
    // everything below panel. Only floor remains.
    glass.set_raycast_target(false);
    CanvasGroup& group = panel.add<CanvasGroup>();
    group.set_blocks_raycasts(false);
    EXPECT_EQ(names(s.ui.raycast_all({10, 10})), (std::vector<std::string>{"floor"}));

    group.set_blocks_raycasts(true);
    group.set_alpha(0.0f);  // invisible still blocks
    EXPECT_EQ(s.ui.raycast({10, 10})->object.get(), &in_panel.object());

    // With its component disabled in_panel cannot be hit, and neither can an element on an
    // inactive object. glass is still no target, so nothing is left.
    in_panel.set_enabled(false);
    s.rt.find_object("floor")->set_active(false);
    EXPECT_FALSE(s.ui.raycast({10, 10}).has_value());
    s.canvas.set_enabled(false);
    // in_panel would be hit again, so the miss that follows is due to the disabled canvas alone.
    in_panel.set_enabled(true);
    EXPECT_FALSE(s.ui.raycast({10, 10}).has_value());
}

TEST(PointerOverInterface, InputAsksTheInterface) {
    UiScene s;
    Image& hud = s.image("hud", {{0, 500}, {800, 100}});
    s.input.feed().mouse_to({100, 550});
    s.input.feed().touch_begin(2, {100, 100});
    s.rt.step(0.016);
    // Without an argument the question is about the mouse, which is over hud; touch 2 is below it
    // on the bare screen.
    EXPECT_TRUE(s.input.pointer_over_interface());
    EXPECT_FALSE(s.input.pointer_over_interface(2));
    hud.object().add<CanvasGroup>().set_blocks_raycasts(false);
    // There is no step after the group was added: the answer follows the current state of the
    // interface and not that of the last frame.
    EXPECT_FALSE(s.input.pointer_over_interface());
}

TEST(PointerEvents, ClickGoesEnterDownUpClickAndWorksWhilePaused) {
    ButtonScene s;
    // Pointer handling must not depend on scaled time, or a pause menu could not be clicked.
    s.rt.set_time_scale(0.0f);
    s.mouse_to({50, 50});
    s.mouse_to({400, 300});
    s.mouse_click({400, 300});
    s.mouse_to({700, 500});
    EXPECT_EQ(s.lines, (std::vector<std::string>{"button:enter", "button:down", "button:up", "button:click",
                                                 "button:exit"}));
    EXPECT_EQ(s.clicks, 1);
    EXPECT_TRUE(s.ui.hovered(PointerEvent::kMousePointer) == nullptr);
}

// The label is hit but does not handle the press, so the press goes up to the button it belongs
// to. The event keeps both: hovered is the element under the pointer, pressed the object that took
// the press.
TEST(PointerEvents, TheLabelsPressGoesToTheButtonBehindIt) {
    ButtonScene s;
    ASSERT_EQ(s.ui.raycast({400, 300})->object.get(), &s.label.object());
    s.mouse_click({400, 300});
    EXPECT_EQ(s.clicks, 1);
    const auto& events = s.button_object.get<PointerLog>()->events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().hovered.get(), &s.label.object());
    EXPECT_EQ(events.back().pressed.get(), &s.button_object);
}

TEST(PointerEvents, NoClickWhenReleasedOffTheButtonOrWhenNotInteractable) {
    ButtonScene s;
    s.input.feed().mouse_to({400, 300});
    s.input.feed().press(MouseButton::Left);
    s.rt.step(0.016);
    EXPECT_EQ(s.ui.pressed(PointerEvent::kMousePointer), &s.button_object);
    // Move and release arrive in one frame. The pressed object still gets its up, so it can end
    // its pressed state, but no click, as the pointer is no longer over it.
    s.input.feed().mouse_to({10, 10});
    s.input.feed().release(MouseButton::Left);
    s.rt.step(0.016);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_NE(std::find(s.lines.begin(), s.lines.end(), "button:up"), s.lines.end());
    EXPECT_EQ(std::find(s.lines.begin(), s.lines.end(), "button:click"), s.lines.end());

    // Pressed elsewhere, released on it: no press to finish.
    s.lines.clear();
    // The mouse is still at (10, 10), so this press belongs to nothing. The release over the
    // button then brings an enter and neither up nor click.
    s.input.feed().press(MouseButton::Left);
    s.rt.step(0.016);
    s.input.feed().mouse_to({400, 300});
    s.input.feed().release(MouseButton::Left);
    s.rt.step(0.016);
    EXPECT_EQ(s.lines, (std::vector<std::string>{"button:enter"}));

    // A non-interactable button still catches the pointer, but does not click.
    s.button.set_interactable(false);
    s.mouse_click({400, 300});
    EXPECT_EQ(s.clicks, 0);
    EXPECT_FALSE(s.button.held_down());
    EXPECT_TRUE(s.input.pointer_over_interface());
}

// The hooks report a click for the right button too, with the button in the event. It is Button
// that reacts to the left one alone, so a script that cares must look at the event itself.
TEST(PointerEvents, ARightClickIsNotAButtonClick) {
    ButtonScene s;
    s.input.feed().mouse_to({400, 300});
    s.input.feed().press(MouseButton::Right);
    s.rt.step(0.016);
    s.input.feed().release(MouseButton::Right);
    s.rt.step(0.016);
    EXPECT_EQ(s.clicks, 0);
    ASSERT_EQ(s.lines.back(), "button:click");
    EXPECT_EQ(s.button_object.get<PointerLog>()->events.back().button, MouseButton::Right);
}

TEST(PointerEvents, DragStartsPastTheThresholdAndGoesToThePressedObject) {
    UiScene s;
    Object& pad = s.element("pad", {{0, 0}, {400, 400}});
    pad.add<Image>();
    std::vector<std::string> lines;
    auto& log = pad.add<PointerLog>();
    log.lines = &lines;
    s.input.set_mouse_present(false);  // the resting mouse would hover the pad too
    ASSERT_EQ(s.ui.drag_threshold(), 8.0f);

    InputScript script;
    script.at(0).touch_begin(0, {100, 100});
    script.at(1).touch_move(0, {105, 100});  // under the threshold
    script.at(2).touch_move(0, {120, 100});  // past it: begin and first drag
    script.at(3).touch_move(0, {500, 100});  // off the pad: the drag stays with it
    script.at(4).touch_end(0);
    s.input.feed().play(script);
    s.rt.run_frames(6);

    // The exit comes before the drag of the same frame, and a drag goes on after it, because drags
    // follow the pressed object and not the hovered one. On release, up precedes end_drag.
    const std::vector<std::string> expected{"pad:enter", "pad:down", "pad:begin_drag", "pad:drag",
                                            "pad:exit",  "pad:drag", "pad:up",         "pad:end_drag"};
    EXPECT_EQ(lines, expected);
    // Index 3 is the first drag, after enter, down and begin_drag. Its delta is the movement of
    // this frame, 120 - 105 = 15, while press_position stays where the finger came down. The total
    // of 20 is past the threshold of 8; the 5 of the frame before was not.
    const PointerEvent& first_drag = log.events[3];
    EXPECT_EQ(first_drag.pointer_id, 0);
    EXPECT_EQ(first_drag.press_position, Vec2(100, 100));
    EXPECT_EQ(first_drag.delta, Vec2(15, 0));
    EXPECT_TRUE(first_drag.dragging);
    EXPECT_EQ(first_drag.dragged.get(), &pad);
}

TEST(PointerEvents, DraggingAButtonInAScrollViewScrollsInsteadOfClicking) {
    UiScene s;
    Object& view = s.element("view", {{0, 0}, {200, 200}});
    view.add<Image>();
    view.add<ClipArea>();
    ScrollView& scroll = view.add<ScrollView>();
    // The content is 600 high in a view of 200 and reaches from -400 to 200, so the top edges meet
    // and 400 units are hidden below.
    Object& content = s.element("content", {{0, -400}, {200, 600}}, &view);
    scroll.set_content(content.get<RectTransform>());
    int clicks[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // The first row covers 100 to 200 in the view and the second 0 to 100, so the swipe below
        // begins on the first row's button.
        Object& row = s.element("row" + std::to_string(i), {{0, 500.0f - 100.0f * i}, {200, 100}}, &content);
        row.add<Image>();
        row.add<Button>().add_listener([&clicks, i] { ++clicks[i]; });
    }
    std::vector<Vec2> positions;
    auto c = scroll.on_value_changed().connect([&](Vec2 p) { positions.push_back(p); });
    ASSERT_FLOAT_EQ(scroll.vertical_position(), 1.0f);  // top of the content at the top

    InputScript script;
    script.swipe(0, {100, 150}, {100, 250}, 4);
    s.input.feed().play(script);
    s.rt.run_frames(7);

    EXPECT_EQ(clicks[0], 0);
    EXPECT_FLOAT_EQ(scroll.vertical_position(), 0.75f);  // moved up by 100 of 400 hidden
    // One notification for each of the four moves of 25 units. Each takes 25 / 400 = 0.0625 off
    // the position, from 1 to 0.9375 and at last 0.75, and nothing moves after the release.
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_FLOAT_EQ(positions.front().y, 0.9375f);
    EXPECT_FLOAT_EQ(positions.back().y, 0.75f);

    // The first row is now above the viewport: out of reach. The second took its place.
    for (const Vec2 at : {Vec2{100, 250}, Vec2{100, 150}}) {
        // The tap at 250 is aimed at the first row, now at 200 to 300, where the clip area must
        // keep it from being hit. The tap at 150 meets the second row, now at 100 to 200.
        InputScript tap;
        tap.at(0).touch_begin(0, at).at(1).touch_end(0);
        s.input.feed().play(tap);
        s.rt.run_frames(3);
    }
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(clicks[1], 1);
}

TEST(PointerEvents, TouchTapClicksAndACancelledTouchDoesNot) {
    ButtonScene s;
    InputScript script;
    // Touch 5 is a complete tap and touch 6 starts after it and is cancelled. A cancel still
    // delivers up and exit, so the pressed and hovered states end, but it must not click.
    script.at(0).touch_begin(5, {400, 300}).at(1).touch_end(5);
    script.at(3).touch_begin(6, {400, 300}).at(4).touch_cancel(6);
    s.input.feed().play(script);
    s.rt.run_frames(6);
    EXPECT_EQ(s.clicks, 1);
    // Unlike a mouse, a finger that has been lifted is nowhere, so exit follows each touch without
    // any movement.
    EXPECT_EQ(s.lines, (std::vector<std::string>{"button:enter", "button:down", "button:up", "button:click",
                                                 "button:exit", "button:enter", "button:down", "button:up",
                                                 "button:exit"}));
}

TEST(PointerEvents, AThrowingHookIsLoggedAndTheNextScriptStillRuns) {
    struct Grumpy : Script {
        void on_pointer_down(const PointerEvent&) override { throw std::runtime_error("not now"); }
    };
    LogCapture log;
    ButtonScene s;
    // Added before the second log, so the exception is thrown ahead of that hook. It must stop
    // neither the log nor the click, and must be reported exactly once.
    s.button_object.add<Grumpy>();
    auto& second = s.button_object.add<PointerLog>();
    std::vector<std::string> lines;
    second.lines = &lines;
    s.mouse_click({400, 300});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "button:down"), lines.end());
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.texts(LogLevel::Error)[0].find("not now"), std::string::npos);
}

// Disabling one script silences that script alone: the button on the same object still clicks.
TEST(PointerEvents, DisabledScriptsGetNoHooks) {
    ButtonScene s;
    s.button_object.get<PointerLog>()->set_enabled(false);
    s.mouse_click({400, 300});
    EXPECT_TRUE(s.lines.empty());
    EXPECT_EQ(s.clicks, 1);
}
