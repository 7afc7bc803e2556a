// The player code's helpers: the non-repeating pick, the pause-proof clock, the fader, the
// script hub, the animation-event relay and the small text and layer helpers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/media/terrain.h"
#include "game/player/controller/animation_event.h"
#include "game/player/controller/fader.h"
#include "game/player/controller/random_helper.h"
#include "game/player/controller/script_manager.h"
#include "game/player/controller/timekeeper.h"
#include "game/player/controller/utilities.h"

using namespace engine;
using Corvane::Helpers::Fader;
using Corvane::Helpers::HideFlags;
using Corvane::Helpers::RandomHelper;
using Corvane::Helpers::Timekeeper;
using Corvane::Utility::Utilities;

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

// ---- RandomHelper ---------------------------------------------------------------------------

TEST(RandomHelper, TwoValuesAlternateFromOneAndNeverRepeat) {
    Runtime rt;
    RandomHelper pick;
    std::vector<int32_t> seen;
    // With two values, excluding the previous pick leaves a single choice, so the sequence is
    // fixed whatever the random source gives. A fresh helper behaves as if 0 had just been picked,
    // hence the 1 at the start.
    for (int i = 0; i < 6; ++i) seen.push_back(pick.Range(0, 2));
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 0, 1, 0, 1, 0}));

    RandomHelper many;
    int32_t last = many.Range(0, 5);
    // The upper bound is exclusive, so picks run from 0 to 4, and each is compared with the one
    // just before it.
    for (int i = 0; i < 200; ++i) {
        const int32_t next = many.Range(0, 5);
        ASSERT_NE(next, last);
        ASSERT_GE(next, 0);
        ASSERT_LT(next, 5);
        last = next;
    }
}

TEST(RandomHelper, DegenerateRangesAreDefined) {
    Runtime rt;
    RandomHelper pick;
    EXPECT_EQ(pick.Range(0, 1), 0) << "a single clip on the first call plays that clip";
    // A range of one value has nothing else to offer, so here the no-repeat rule gives way instead
    // of searching forever.
    EXPECT_EQ(pick.Range(0, 1), 0);
    // Set by hand to a value outside the range below, so a change to it would show.
    pick._old = 4;
    EXPECT_EQ(pick.Range(3, 3), 3);
    EXPECT_EQ(pick._old, 4) << "min == max leaves the previous pick alone";
    EXPECT_EQ(pick.Range(0, 0), 0);
}

TEST(RandomHelper, RandomListDealsDistinctValuesOfTheRange) {
    Runtime rt;
    // Arguments are the first value, how many values the range has, and how many to deal: four
    // different numbers out of 10 to 15.
    auto list = RandomHelper::RandomList(10, 6, 4);
    ASSERT_EQ(list.size(), 4u);
    // Sorting brings equal values side by side, so adjacent_find reaching the end proves that
    // there are no duplicates.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(std::adjacent_find(list.begin(), list.end()), list.end());
    for (int32_t v : list) EXPECT_TRUE(v >= 10 && v < 16);
    // Distinct values run out after three, so asking for ten returns three instead of repeating
    // any.
    EXPECT_EQ(RandomHelper::RandomList(0, 3, 10).size(), 3u);
}

// ---- Timekeeper -----------------------------------------------------------------------------

TEST(Timekeeper, GivesRealFrameTimeWhilePaused) {
    Runtime rt;
    Timekeeper clock;
    rt.set_time_scale(0.5f);
    rt.step(0.1);
    // The frame's game time is 0.1 * 0.5 = 0.05 s; divided by the scale of 0.5 it gives the real
    // 0.1 s back.
    clock.UpdateTime();
    EXPECT_NEAR(clock.deltaTime(), 0.1f, 1e-5f) << "game time over the scale";
    rt.set_time_scale(0.0f);
    rt.step(0.25);
    // At scale 0 that division is impossible, so the clock measures real time since its last
    // UpdateTime. Skipping updates while paused would therefore make the next delta larger.
    clock.UpdateTime();
    EXPECT_NEAR(clock.deltaTime(), 0.25f, 1e-5f) << "real time since the last update while paused";
}

// ---- Fader ----------------------------------------------------------------------------------

namespace {

// Records what a fader emits. IsFadedOut is read inside the completion callback because the fader
// may be destroyed right afterwards. The callbacks capture this, so a probe must stay at the same
// address while the fader can still signal.
struct FadeProbe {
    std::vector<float> values;
    int completed = 0;
    bool faded_out_at_completion = false;
    Connection a, b;
    explicit FadeProbe(Fader& f) {
        a = f.OnFade.connect([this](float v) { values.push_back(v); });
        b = f.OnFadeCompleted.connect([this, &f] {
            ++completed;
            faded_out_at_completion = f.IsFadedOut;
        });
    }
};

}  // namespace

TEST(Fader, FadesInHoldsForTheSignalFadesOutAndDisablesItsObject) {
    Runtime rt;
    Object& bar = rt.create_object("bar");
    Fader& fader = Fader::Instance(bar, "[Fader] Test", HideFlags::HideInHierarchy);
    EXPECT_EQ(fader.object().name(), "[Fader] Test");
    // Asking again for the same object and name returns the existing fader, even with different
    // hide flags.
    EXPECT_EQ(&Fader::Instance(bar, "[Fader] Test", HideFlags::None), &fader) << "found again by its object";
    FadeProbe probe(fader);
    // A Ref turns false once its target is destroyed, which the plain reference cannot report.
    const Ref<Fader> alive(fader);

    Fader::FadeSettings s;
    s.endValue = 1.0f;
    s.fadeInSpeed = 2.0f;
    s.fadeOutSpeed = 4.0f;
    s.fadeOutAfterSignal = true;
    s.actionObj = bar;
    s.fadedOutAction = Fader::DestroyType::Disable;
    fader.Fade(s);
    rt.set_time_scale(0.0f);  // real time drives it
    // The value rises by 2.0 * 0.02 = 0.04 a frame, so it needs 25 frames to reach 1; the rest of
    // the 40 show that it stops there.
    rt.run_frames(40, 0.02);
    EXPECT_TRUE(fader.IsFadedIn);
    EXPECT_FLOAT_EQ(fader.FadingValue, 1.0f);
    ASSERT_GE(probe.values.size(), 2u);
    EXPECT_FLOAT_EQ(probe.values[0], 0.0f) << "the first step runs at the call, before any frame time";
    EXPECT_NEAR(probe.values[1], 2.0f * 0.02f, 1e-5f);
    rt.run_frames(20, 0.02);
    EXPECT_FALSE(fader.IsFadedOut) << "holds until the signal";

    fader.FadeOutSignal();
    // Fading out takes 4.0 * 0.02 = 0.08 a frame, about 13 frames, after which completion is
    // signalled once.
    rt.run_frames(20, 0.02);
    EXPECT_EQ(probe.completed, 1);
    EXPECT_TRUE(probe.faded_out_at_completion);
    // Disable only switches the action object off, so bar can still be read here, while the fader
    // itself is destroyed.
    EXPECT_FALSE(bar.active_self());
    EXPECT_FALSE(alive) << "the fader's object goes with the fade";
}

TEST(Fader, StartEqualToEndIsFadedInAtOnceWithoutValues) {
    Runtime rt;
    Object& target = rt.create_object("t");
    Fader& fader = Fader::Instance(target, "f", HideFlags::None);
    FadeProbe probe(fader);
    const Ref<Fader> alive(fader);
    Fader::FadeSettings s;
    s.startValue = 0.5f;
    s.endValue = 0.5f;
    s.fadeOutWait = 0.1f;
    s.destroyFader = false;
    fader.Fade(s);
    // With no distance to cover, the fade-in finishes inside the Fade call and OnFade is not
    // raised.
    EXPECT_TRUE(fader.IsFadedIn);
    EXPECT_TRUE(probe.values.empty());
    // Three frames are 0.06 s of the 0.1 s wait; the six after them bring it to 0.18 s.
    rt.run_frames(3, 0.02);
    EXPECT_FALSE(fader.IsFadedOut) << "waits its real seconds";
    rt.run_frames(6, 0.02);
    EXPECT_TRUE(fader.IsFadedOut);
    EXPECT_EQ(probe.completed, 1);
    EXPECT_TRUE(alive) << "kept without destroyFader";
}

TEST(Fader, ColourFadeMovesEveryChannelAndOneWayStopsAtTheEnd) {
    Runtime rt;
    Object& target = rt.create_object("t");
    Fader& fader = Fader::Instance(target, "f", HideFlags::None);
    std::vector<Color> colours;
    Connection c = fader.OnColorFade.connect([&](Color v) { colours.push_back(v); });
    Fader::FadeSettings s;
    s.colorFade = true;
    s.oneWayFade = true;
    s.endColor = {1.0f, 0.5f, 0.0f, 1.0f};
    s.fadeInSpeed = 5.0f;
    s.actionObj = target;
    s.fadedOutAction = Fader::DestroyType::Destroy;
    // Taken before the fade starts, since target becomes a dangling reference once Destroy has
    // run.
    const Ref<Object> action(target);
    fader.Fade(s);
    // Channels move by the same absolute step, 5.0 * 0.02 = 0.1 a frame, and each stops at its own
    // target. Green is done after 5 frames, red and alpha after 10, and blue is at its target from
    // the start.
    rt.run_frames(15, 0.02);
    ASSERT_GE(colours.size(), 2u);
    EXPECT_EQ(colours.back(), s.endColor);
    for (int channel : {0, 1, 3}) EXPECT_NEAR(colours[1][channel], 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(colours[1].b, 0.0f);
    // The count is noted after the end colour is reached; a fade back would add further entries to
    // it.
    const std::size_t at_end = colours.size();
    rt.run_frames(10, 0.02);
    EXPECT_EQ(colours.size(), at_end) << "one way: no fade back";
    EXPECT_FALSE(action) << "Destroy takes the action object";
}

// ---- ScriptManager and AnimationEvent -------------------------------------------------------

TEST(ScriptManager, FindsComponentsOnItselfThenBelowAndSetsItsFlagsAtStart) {
    Runtime rt;
    Object& hub = rt.create_object("hub");
    auto& scripts = hub.add<Brask::Systems::ScriptManager>();
    Object& child = rt.create_object("child", &hub);
    EXPECT_EQ(scripts.C<AudioSource>(), nullptr);
    auto& below = child.add<AudioSource>();
    // Nothing on the hub itself matches, so the search goes on to its children.
    EXPECT_EQ(scripts.C<AudioSource>(), &below);
    auto& own = hub.add<AudioSource>();
    // The hub's own component takes precedence from now on, although the child's was found a
    // moment ago, so an earlier result must not be reused.
    EXPECT_EQ(scripts.C<AudioSource>(), &own);
    // The flags are set when the component starts, which happens in its first frame, not when it
    // is added.
    rt.step(kFrame);
    EXPECT_TRUE(scripts.ScriptEnabledGlobal);
    EXPECT_TRUE(scripts.ScriptGlobalState);
}

// SendEvent walks the list from front to back and runs the callbacks of each entry whose name
// matches exactly. It does not stop at the first match, and "step" differs from "Step".
TEST(AnimationEvent, RunsMatchingEntriesInOrderAndStopsAtAnEmptyOne) {
    Runtime rt;
    auto& relay = rt.create_object("body").add<Brask::Systems::AnimationEvent>();
    std::vector<std::string> calls;
    using Entry = Brask::Systems::AnimationEvent::AnimEvents;
    relay.AnimationEvents.push_back(
        Entry{"Step", {[&] { calls.push_back("a"); }, [&] { calls.push_back("b"); }}});
    relay.AnimationEvents.push_back(Entry{"step", {[&] { calls.push_back("lower"); }}});
    relay.AnimationEvents.push_back(Entry{"Step", {[&] { calls.push_back("c"); }}});
    relay.SendEvent("Step");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));

    calls.clear();
    // The empty entry lands right after the first "Step". The walk throws on reaching it, so a and
    // b have run and c has not; nothing is rolled back.
    relay.AnimationEvents.insert(relay.AnimationEvents.begin() + 1, std::nullopt);
    EXPECT_THROW(relay.SendEvent("Step"), NullReferenceError);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"})) << "earlier entries have run";
}

// ---- Utilities ------------------------------------------------------------------------------

TEST(Utilities, PlayOneShot2DSoundsOnItsOwnObjectUntilTheClipEnds) {
    Runtime rt;
    const auto clip = make_audio_clip("jump", 0.5f);
    AudioSource& source = Utilities::PlayOneShot2D({1.0f, 2.0f, 3.0f}, clip, 0.7f);
    Object& holder = source.object();
    EXPECT_EQ(holder.name(), "OneShotAudio");
    EXPECT_EQ(holder.transform().position(), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(source.is_playing());
    EXPECT_FLOAT_EQ(source.volume(), 0.7f);
    EXPECT_FLOAT_EQ(source.spatial_blend(), 0.0f);
    // The 3D variant differs in its spatial blend: 1 places the sound in the world, where 0 plays
    // it the same wherever the listener stands.
    EXPECT_FLOAT_EQ(Utilities::PlayOneShot3D({}, clip, 1.0f).spatial_blend(), 1.0f);
    Ref<Object> alive(holder);
    // The clip lasts 0.5 s, so its object is still there at 0.4 s and gone by 0.6 s. After that
    // source and holder dangle, and only the Ref may be asked.
    rt.run_for(0.4);
    EXPECT_TRUE(alive);
    rt.run_for(0.2);
    EXPECT_FALSE(alive);
}

TEST(Utilities, PathsLayersAnglesAndRanges) {
    Runtime rt;
    Object& root = rt.create_object("Root");
    Object& mid = rt.create_object("Mid", &root);
    Object& leaf = rt.create_object("Leaf", &mid);
    // An object without a parent gives the text "null", not its own name, although the name does
    // appear when the path is built from a descendant.
    EXPECT_EQ(Utilities::GetPath(root), "null");
    EXPECT_EQ(Utilities::GetPath(leaf), "Root/Mid/Leaf");

    EXPECT_TRUE(Utilities::CompareLayer(1u << 8, 8));
    // 40 modulo 32 is 8, so it tests the same bit as layer 8.
    EXPECT_TRUE(Utilities::CompareLayer(1u << 8, 40)) << "layers wrap at 32";
    EXPECT_FALSE(Utilities::CompareLayer(1u << 8, 9));
    // A single turn is added or taken away: -370 + 360 = -10, while 725 - 360 = 365 is still above
    // a full circle. Callers must not pass angles that are several turns out.
    EXPECT_FLOAT_EQ(Utilities::FixAngle(-370.0f), -10.0f);
    EXPECT_FLOAT_EQ(Utilities::FixAngle(725.0f), 365.0f) << "one turn only";
    EXPECT_TRUE(Utilities::IsInRange({1.0f, 2.0f}, 1.5f));
    // The upper end is not part of the range.
    EXPECT_FALSE(Utilities::IsInRange({1.0f, 2.0f}, 2.0f));
    // Clamps x, y and z separately: -5 rises to 0, 0.5 stays and 9 drops to 1.
    EXPECT_EQ(Utilities::Clamp({-5.0f, 0.5f, 9.0f}, 0.0f, 1.0f), (Vec3{0.0f, 0.5f, 1.0f}));
    // Each channel moves by at most 0.1 and cannot overshoot: 0 becomes 0.1, 0.5 becomes 0.6, and
    // 0.95 stops at 1.0 instead of reaching 1.05.
    EXPECT_EQ(Utilities::MoveTowards({0.0f, 1.0f, 0.5f, 0.95f}, Color{1.0f}, 0.1f),
              (Color{0.1f, 1.0f, 0.6f, 1.0f}));

    Object& other = rt.create_object("Other");
    other.transform().set_position({1.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(Utilities::RealSignedAngle(root.transform(), other.transform()), 45.0f);
    // The only value in the range is also the excluded one. It is returned anyway, since retrying
    // until a different value came up would never end.
    EXPECT_EQ(Utilities::RandomUnique(3, 4, 3), 3);
    for (int i = 0; i < 20; ++i) EXPECT_NE(Utilities::RandomUnique(0, 3, 1), 1);
    EXPECT_THROW(Utilities::Random(std::vector<int>{}), ArgumentError);
}

// One row of the text table. The helper has already run when the row is built, so the loop only
// compares strings, and name tells which row failed.
struct TextCase {
    const char* name;
    std::string got;
    std::string want;
};

TEST(Utilities, TextHelpers) {
    // RegexBetween returns the whole text when no pair is found, whereas GetBetween returns an
    // empty string. Delimiters must be taken literally: a backslash before b or d would turn them
    // into a word boundary and a digit class, and "xbody" would not give "o". ReplacePart swaps
    // the delimiters out along with the text between them, and leaves the string alone when the
    // closing one comes first.
    const std::vector<TextCase> cases = {
        {"between", Utilities::RegexBetween("a[key]b[two]", '[', ']'), "key"},
        {"between none", Utilities::RegexBetween("plain", '[', ']'), "plain"},
        {"between letters are literal", Utilities::RegexBetween("xbody", 'b', 'd'), "o"},
        {"get between", Utilities::GetBetween("left{mid}right", '{', '}'), "mid"},
        {"get between none", Utilities::GetBetween("nothing", '{', '}'), ""},
        {"replace part", Utilities::ReplacePart("a<b>c<b>", '<', '>', "X"), "aXcX"},
        {"replace part end first", Utilities::ReplacePart("a>b<", '<', '>', "X"), "a>b<"},
        {"regex replace", Utilities::RegexReplace("hi {name}, {x}", '{', '}', "_"), "hi _, _"},
        {"regex replace tag", Utilities::RegexReplaceTag("<b>x<i>", '<', '>', "b", ""), "x<i>"},
        {"title case", Utilities::TitleCase("hello wORLD"), "Hello World"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

    // An empty pair still counts as a match, so the result can contain empty strings.
    EXPECT_EQ(Utilities::RegexBetweens("(a)(bc)()", '(', ')'), (std::vector<std::string>{"a", "bc", ""}));
    // The last argument is a pattern, not plain text: the dot in "col.r" stands for any character.
    EXPECT_TRUE(Utilities::RegexMatch("x<color>y", '<', '>', "col.r"));
    EXPECT_FALSE(Utilities::RegexMatch("x<colour>y", '<', '>', "color"));
    EXPECT_TRUE(Utilities::RegexMatchWord("The Quick fox", "quick"));
    // Case is ignored, but the word must stand alone; being the start of a longer word is not
    // enough.
    EXPECT_FALSE(Utilities::RegexMatchWord("quicker", "quick"));
    EXPECT_TRUE(Utilities::ContainsAnyCase("Hazmat Suit", "SUIT"));
    EXPECT_TRUE(Utilities::ContainsChar("abc", 'b'));
    EXPECT_FALSE(Utilities::ContainsChar("abc", 'd'));
}

TEST(Utilities, FolderPaths) {
    // The flag asks for the bare root folder; without it the game's own subfolder is appended.
    // Only the suffix is compared, because the documents root differs between machines.
    EXPECT_EQ(Utilities::GetFolderPath(Corvane::Utility::FilePath::DocumentsPath, false),
              Utilities::GetFolderPath(Corvane::Utility::FilePath::DocumentsPath, true) + "/arena/");
    EXPECT_EQ(Utilities::GetFolderPath(Corvane::Utility::FilePath::GameDataPath, false),
              Utilities::GetFolderPath(Corvane::Utility::FilePath::GameDataPath, true) + "/Data/");
}

TEST(AnimationEvent, AClipEventWithATextArgumentReachesSendEvent) {
    Runtime rt;
    auto& relay = rt.create_object("body").add<Brask::Systems::AnimationEvent>();
    int steps = 0;
    relay.AnimationEvents.push_back(Brask::Systems::AnimationEvent::AnimEvents{"Step", {[&] { ++steps; }}});
    // The method is found by name and given the text as its argument, the way a clip event would
    // call it.
    EXPECT_TRUE(relay.call_method("SendEvent", std::string("Step")));
    // True here means that the method was found and called. No entry is named "Jump", so nothing
    // runs and steps stays at 1.
    EXPECT_TRUE(relay.call_method("SendEvent", std::string("Jump")));
    EXPECT_EQ(steps, 1);
}

// Positions map to cells by their share of the terrain size. Two cells over 10 units are 5 units
// wide each, so x = 1 falls in the first and x = 7 in the second. Each cell holds one weight per
// layer, in the order of layers, and the heaviest names the texture.
TEST(Utilities, TerrainMixAndHeaviestLayerTexture) {
    Runtime rt;
    Object& ground = rt.create_object("ground");
    auto& terrain = ground.add<Terrain>();
    terrain.size = Vec3{10.0f, 1.0f, 10.0f};
    terrain.layers = {{"grass"}, {"rock"}, {""}};
    // Two cells along x: the first mostly rock, the second an even grass/rock tie.
    ASSERT_TRUE(terrain.set_alphamap(2, 1, {0.2f, 0.8f, 0.0f, 0.4f, 0.4f, 0.2f}));
    EXPECT_EQ(Utilities::TerrainTextureMix(terrain, Vec3{1, 0, 1}), (std::vector<float>{0.2f, 0.8f, 0.0f}));
    EXPECT_EQ(Utilities::TerrainPosToTex(terrain, Vec3{1, 0, 1}), std::optional<std::string>("rock"));
    EXPECT_EQ(Utilities::TerrainPosToTex(terrain, Vec3{7, 0, 1}), std::optional<std::string>("grass"))
        << "the first of equal weights";
    // The result tells the edge cell from the first one: x = 99 is held at the second cell and
    // gives grass, whereas the first would give rock.
    EXPECT_EQ(Utilities::TerrainPosToTex(terrain, Vec3{99, 0, 99}), std::optional<std::string>("grass"))
        << "beyond the edge reads the edge cell";
    auto& bare = rt.create_object("bare").add<Terrain>();
    // A terrain with no alphamap has no weights, so the mix is empty and the texture lookup
    // reports no value instead of indexing into nothing.
    EXPECT_TRUE(Utilities::TerrainTextureMix(bare, Vec3{0.0f}).empty());
    EXPECT_EQ(Utilities::TerrainPosToTex(bare, Vec3{0.0f}), std::nullopt);
}
