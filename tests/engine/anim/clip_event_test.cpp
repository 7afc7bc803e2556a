/*
 * Checks when clip events fire, which handlers they reach and when state behaviours are called.
 * Components register handlers under a name, an Animator on the same object steps through a clip
 * whose events carry such names, and the handlers append text to a journal that is compared with
 * the expected order. State behaviours are checked in the same way, with a probe that notes when
 * states are entered and left. Expected journals depend on the order in which components are added
 * and on the exact size of the steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// A component that writes every call of the named handler to the journal.
Component& listener(Object& o, Journal& j, const std::string& label, const std::string& name, bool plain,
                    bool with_int) {
    // Label and name are copied into the handlers because callers pass literals, whose temporary
    // strings are gone once the call is over. The journal is held by reference and has to be alive
    // whenever an event fires.
    auto& c = o.add<Component>();
    if (plain) c.expose(name, [&j, label, name] { j.push_back(label + ":" + name); });
    // A component may register both forms under one name. An event then makes one call on it: the
    // int form when the event carries an int, the plain form when it carries nothing.
    if (with_int)
        c.expose(name, [&j, label, name](int v) {
            j.push_back(label + ":" + name + "(" + std::to_string(v) + ")");
        });
    return c;
}

std::shared_ptr<AnimatorController> one_state(AnimationClip clip) {
    auto c = std::make_shared<AnimatorController>();
    // S is added first and so is the state that runs. Other has no events, which lets a test move
    // there and see the journal stay quiet.
    c->add_state("S", std::move(clip));
    c->add_state("Other", AnimationClip("OtherClip", 1.0f, true));
    return c;
}

AnimationClip marked(bool loop) {
    AnimationClip clip("Swing", 1.0f, loop);
    // The marks are added as 3, 1, 2, yet the tests expect 1, 2, 3: events fire by their time, not
    // by the order of adding.
    clip.add_event(0.75f, "mark", 3).add_event(0.25f, "mark", 1).add_event(0.5f, "mark", 2);
    return clip;
}

struct EventRig {
    Runtime rt;
    Object& obj = rt.create_object("fighter");
    Animator& anim = obj.add<Animator>();
    Journal j;
    explicit EventRig(AnimationClip clip) {
        anim.set_controller(one_state(std::move(clip)));
        listener(obj, j, "h", "mark", false, true);
    }
};

}  // namespace

// A step covers its start but not its end. From 0, a 0.25 s step leaves the mark at 0.25 for the
// next one, and four 0.5 s steps fire mark 1 in the first, marks 2 and 3 in the second and then
// nothing. On the looping clip, 2.6 s passes the three marks twice and then 0.25 and 0.5 of the
// third loop, eight calls in all.
TEST(ClipEvents, FireOnceEachAsTimeCrossesTheirMarks) {
    struct Case {
        const char* what;
        bool loop;
        std::vector<double> steps;
        Journal expected;
    };
    const Journal once{"h:mark(1)", "h:mark(2)", "h:mark(3)"};
    const std::vector<Case> cases{
        {"small steps", false, std::vector<double>(12, 0.1), once},
        {"one large step over every mark", false, {0.9, 0.5, 3.0}, once},
        {"non-looping clip never repeats", false, {0.5, 0.5, 0.5, 0.5}, once},
        {"a step over two loops fires each mark per loop",
         true,
         {2.6},
         {"h:mark(1)", "h:mark(2)", "h:mark(3)", "h:mark(1)", "h:mark(2)", "h:mark(3)", "h:mark(1)",
          "h:mark(2)"}},
        {"a step ending on a mark fires it next time", false, {0.25}, {}},
    };
    for (const Case& c : cases) {
        EventRig r(marked(c.loop));
        for (double dt : c.steps) r.rt.step(dt);
        EXPECT_EQ(r.j, c.expected) << c.what;
    }
}

TEST(ClipEvents, EventAtTheStartFiresOnTheFirstUpdate) {
    AnimationClip clip("Spawn", 1.0f, true);
    clip.add_event(0.0f, "mark", 0);
    EventRig r(clip);
    EXPECT_TRUE(r.j.empty());
    // This step covers 0 to 0.5 and so includes the event at 0; the next, up to 0.9, has none. The
    // last one runs to 1.1 and passes 1.0, where the event is due again.
    r.rt.step(0.5);
    r.rt.step(0.4);
    EXPECT_EQ(r.j, Journal{"h:mark(0)"});
    r.rt.step(0.2);  // the next loop starts
    EXPECT_EQ(r.j.size(), 2u);
}

TEST(ClipEvents, ReachEveryComponentRegisteringTheNameWithOrWithoutArgument) {
    Runtime rt;
    Object& o = rt.create_object("brute");
    auto& anim = o.add<Animator>();
    AnimationClip clip("Punch", 1.0f);
    clip.add_event(0.2f, "on_apply_damage", 7).add_event(0.6f, "on_apply_damage");
    anim.set_controller(one_state(clip));
    Journal j;
    listener(o, j, "plain", "on_apply_damage", true, false);
    listener(o, j, "int", "on_apply_damage", false, true);
    listener(o, j, "both", "on_apply_damage", true, true);
    listener(o, j, "other", "footstep", true, true);
    Component& off = listener(o, j, "disabled", "on_apply_damage", true, false);
    // Disabling a component does not take it off the receivers: its handler is expected in both
    // journals below.
    off.set_enabled(false);

    // This step reaches 0.5, so it fires the event at 0.2 but not the one at 0.6. Receivers are
    // called in the order they were added.
    rt.step(0.5);
    EXPECT_EQ(j, (Journal{"plain:on_apply_damage", "int:on_apply_damage(7)", "both:on_apply_damage(7)",
                          "disabled:on_apply_damage"}));
    j.clear();
    // The event at 0.6 carries no argument, so an int-only handler gets 0, while a component with
    // both forms gets the plain call.
    rt.step(0.5);
    EXPECT_EQ(j, (Journal{"plain:on_apply_damage", "int:on_apply_damage(0)", "both:on_apply_damage",
                          "disabled:on_apply_damage"}));
}

TEST(ClipEvents, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    EventRig r(marked(false));
    auto& bad = r.obj.add<Component>();
    bad.expose("mark", [](int) { throw std::runtime_error("boom"); });
    LogCapture log;
    // The two steps pass the marks at 0.25 and 0.5. Each leads to one throw and one logged error,
    // and the first throw does not keep the second mark from firing.
    r.rt.step(0.3);
    r.rt.step(0.3);
    EXPECT_EQ(r.j, (Journal{"h:mark(1)", "h:mark(2)"}));
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 2u);
}

TEST(ClipEvents, NoneWhileDisabledOrAtSpeedZeroOrAtTimeScaleZero) {
    {
        EventRig r(marked(true));
        r.anim.set_enabled(false);
        r.rt.run_frames(4, 0.25);
        // A disabled animator ignores time given to it by hand as well as time from the frames.
        r.anim.advance(1.0f);
        EXPECT_TRUE(r.j.empty());
    }
    {
        EventRig r(marked(true));
        r.anim.set_speed(0.0f);
        r.rt.run_frames(4, 0.25);
        EXPECT_TRUE(r.j.empty());
    }
    {
        EventRig r(marked(true));
        r.rt.set_time_scale(0.0f);
        r.rt.run_frames(4, 0.25);
        EXPECT_TRUE(r.j.empty());
        r.anim.set_clock(AnimationClock::Unscaled);
        // The four stopped frames are not made up after the clock changes: only this 0.3 s counts,
        // which passes the mark at 0.25. Catching up the missed second would have added three more
        // calls.
        r.rt.run_frames(1, 0.3);
        EXPECT_EQ(r.j, Journal{"h:mark(1)"});
    }
}

TEST(ClipEvents, AHandlerThatSwitchesStateEndsTheOldStatesEvents) {
    EventRig r(marked(false));
    auto& switcher = r.obj.add<Component>();
    Animator* anim = &r.anim;
    switcher.expose("mark", [anim](int v) {
        // The switch takes effect in the middle of the update, so marks 2 and 3, which the same 1
        // s step also covers, are dropped. The rig's listener was added first and has already
        // noted mark 1.
        if (v == 1) anim->play("Other");
    });
    r.rt.step(1.0);
    EXPECT_EQ(r.j, Journal{"h:mark(1)"}) << "marks 2 and 3 belong to the state it left";
    EXPECT_TRUE(r.anim.current_state().is_name("Other"));
}

TEST(ClipEvents, SilentOnAZeroWeightLayer) {
    auto c = std::make_shared<AnimatorController>();
    c->add_state("Base");
    c->add_layer("Upper", 0.0f).add_state("Swing", marked(true));
    Runtime rt;
    Object& o = rt.create_object("o");
    auto& anim = o.add<Animator>();
    anim.set_controller(c);
    Journal j;
    listener(o, j, "h", "mark", false, true);
    rt.step(0.3);
    EXPECT_TRUE(j.empty());
    // The layer's time runs even at weight 0, so it stands at 0.3 when the weight is raised. The
    // next step reaches 0.6 and fires only mark 2; mark 1 is not made up.
    anim.set_layer_weight(1, 1.0f);
    rt.step(0.3);
    EXPECT_EQ(j, Journal{"h:mark(2)"});
}

namespace {

// Enter and exit go to the journal, while ticks are only counted and leave the last time behind.
// The journal is a pointer, so the probes of several states or animators can write to one list.
struct Probe : StateBehaviour {
    explicit Probe(Journal* j) : journal(j) {}
    void on_enter(Animator&, const StateView& s, int layer) override { note("enter", s, layer); }
    void on_tick(Animator&, const StateView& s, int) override {
        ++ticks;
        last_time = s.normalized_time();
    }
    void on_exit(Animator&, const StateView& s, int layer) override { note("exit", s, layer); }
    void note(const char* what, const StateView& s, int layer) {
        journal->push_back(std::string(what) + ":" + s.name() + "@" + std::to_string(layer));
    }
    Journal* journal;
    int ticks = 0;
    float last_time = 0.0f;
};

}  // namespace

TEST(StateBehaviours, EnterTickAndExitFollowTheStateMachine) {
    Journal j;
    auto c = std::make_shared<AnimatorController>();
    c->add_trigger("Go");
    c->add_state("Idle", AnimationClip("Idle", 1.0f, true)).add_behaviour<Probe>(&j);
    c->add_state("Attack", AnimationClip("Attack", 0.5f)).add_behaviour<Probe>(&j);
    // The blend is one 0.25 s frame long, so it starts in one step and ends in the next. The
    // target is entered when the blend starts and the source is left when it ends, so enter comes
    // before exit in the journal.
    c->add_transition("Idle", "Attack").when("Go").blend_seconds(0.25f);
    c->add_transition("Attack", "Idle").exit_at(1.0f);

    Runtime rt;
    auto& anim = rt.create_object("o").add<Animator>();
    anim.set_controller(c);
    EXPECT_TRUE(j.empty()) << "calls come from the animation phase";
    rt.step(0.25);
    EXPECT_EQ(j, Journal{"enter:Idle@0"});

    anim.set_trigger("Go");
    rt.step(0.25);           // the transition starts: Attack enters
    rt.step(0.25);           // and ends: Idle exits
    rt.run_frames(2, 0.25);  // Attack ends, back to Idle
    EXPECT_EQ(j, (Journal{"enter:Idle@0", "enter:Attack@0", "exit:Idle@0", "enter:Idle@0", "exit:Attack@0"}));

    j.clear();
    anim.play("Attack");
    // The state changes at once, but enter and exit calls wait for the next step. Attack, picked
    // and left between two steps, gets neither; Idle gets both, because giving a start time
    // restarts it.
    anim.play("Idle", 0, 0.0f);  // Attack never began
    rt.step(0.25);
    EXPECT_EQ(j, (Journal{"exit:Idle@0", "enter:Idle@0"}));
}

TEST(StateBehaviours, EachAnimatorGetsItsOwnInstances) {
    Journal j;
    auto c = std::make_shared<AnimatorController>();
    c->add_state("Idle", AnimationClip("Idle", 1.0f, true)).add_behaviour<Probe>(&j);
    Runtime rt;
    auto& a = rt.create_object("a").add<Animator>();
    auto& b = rt.create_object("b").add<Animator>();
    a.set_controller(c);
    b.set_controller(c);
    b.set_enabled(false);
    rt.run_frames(3, 0.25);
    // b is disabled, yet its probe exists and has no ticks. a has ticked once per frame, and its
    // last time is 3 x 0.25 s of a 1 s clip.
    ASSERT_NE(a.behaviour<Probe>(), b.behaviour<Probe>());
    EXPECT_EQ(a.behaviour<Probe>()->ticks, 3);
    EXPECT_EQ(a.behaviour<Probe>()->last_time, 0.75f);
    EXPECT_EQ(b.behaviour<Probe>()->ticks, 0);
}

TEST(ClipEvents, ATextArgumentReachesTextHandlersAndPlainOnes) {
    Runtime rt;
    Object& obj = rt.create_object("rig");
    Journal j;
    auto& texty = obj.add<Component>();
    texty.expose("Send", [&j](const std::string& what) { j.push_back("text:" + what); });
    listener(obj, j, "plain", "Send", true, false);
    listener(obj, j, "int-only", "Send", false, true);
    AnimationClip clip("Wave", 1.0f, false);
    clip.add_event(0.5f, "Send", std::string("Footstep"));
    auto& anim = obj.add<Animator>();
    anim.set_controller(one_state(std::move(clip)));
    // One second passes the mark at 0.5 once, since the clip does not loop. A plain handler is
    // still called for a text event, only without the text.
    rt.run_for(1.0);
    EXPECT_EQ(j, (Journal{"text:Footstep", "plain:Send"})) << "an int-only handler takes no text event";
}
