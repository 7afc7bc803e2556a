/*
 * Checks the manager that plays pooled sound copies at its own position and limits how many of one
 * tag stay out. generate_sound takes a copy from the pooler; a copy with an audio source joins a
 * queue for its tag, and when a sixth arrives the oldest is stopped and returned. The Mute copies
 * have no audio source, which lets naming be tested apart from the limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/pool/pooler_object_naming.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"

using namespace engine;
using Tessaline::ObjectPooler;

namespace {

constexpr double kFrame = 1.0 / 50.0;

Prefab sound_prefab(const std::string& tag, bool audio = true) {
    return {tag, [tag, audio](Object& root) {
                root.add<Pool_Object_Info>().pool_object_pool_tag = tag;
                root.add<Pooler_Object_Naming>();
                if (audio) root.add<AudioSource>().set_clip(make_audio_clip("hit", 0.2f));
            }};
}

struct Sounds : ::testing::Test {
    Runtime rt;
    ObjectPooler* pooler = nullptr;
    SimultaneousSounds_Pool_Manager* sounds = nullptr;

    void SetUp() override {
        rt.begin_batch();
        pooler = &rt.create_object("Pooler").add<ObjectPooler>();
        // Six copies against a limit of five: the pool could still serve the sixth request, so it
        // is the limit, not an empty pool, that sends the oldest back.
        pooler->pools = {{"Hit", sound_prefab("Hit"), 6, false, 0},
                         {"Mute", sound_prefab("Mute", false), 2, false, 0}};
        Object& at = rt.create_object("Sounds");
        at.transform().set_position(Vec3{4.0f, 5.0f, 6.0f});
        sounds = &at.add<SimultaneousSounds_Pool_Manager>();
        rt.end_batch();
        rt.step(kFrame);
    }
};

}  // namespace

TEST_F(Sounds, TheSixthOfATagStopsAndRecyclesTheOldestFirst) {
    std::vector<Object*> played;
    for (int i = 0; i < 5; ++i) played.push_back(sounds->generate_sound("Hit"));
    rt.run_for(1.0, kFrame);  // clips long over: they stay out until the cap recycles them
    EXPECT_EQ(pooler->activeObjects["Hit"].size(), 5u);
    for (Object* o : played) {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->transform().position(), (Vec3{4.0f, 5.0f, 6.0f}));
    }
    played[1]->get<AudioSource>()->play();  // still playing when the oldest goes
    Object* oldest = played[0];
    // Its 0.2 s clip ended during the 1 s run. Without this restart the check that it is silent
    // would pass even if nothing had stopped it.
    oldest->get<AudioSource>()->play();
    Object* sixth = sounds->generate_sound("Hit");
    ASSERT_NE(sixth, nullptr);
    EXPECT_FALSE(oldest->active_self());
    EXPECT_FALSE(oldest->get<AudioSource>()->is_playing());
    EXPECT_TRUE(played[1]->active_self());
    EXPECT_TRUE(sixth->get<AudioSource>()->is_playing());
    // Five out, one recycled, one new: still five, and the second oldest now heads the queue.
    EXPECT_EQ(pooler->activeObjects["Hit"].size(), 5u);
    EXPECT_EQ(sounds->activeSoundObjectsByTag["Hit"].size(), 5u);
    EXPECT_EQ(sounds->activeSoundObjectsByTag["Hit"].front().get(), played[1]);
}

TEST_F(Sounds, ACopyIsNamedOnceAndKeepsItsNameOnLaterHandOuts) {
    sounds->sequentially_naming = true;
    Object* first = sounds->generate_sound("Mute");
    Object* second = sounds->generate_sound("Mute");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name(), "Mute1");
    EXPECT_EQ(second->name(), "Mute2");
    // Without an audio source nothing is queued, so nothing is recycled by the cap.
    EXPECT_TRUE(sounds->activeSoundObjectsByTag["Mute"].empty());
    pooler->ReturnToPool("Mute", *first);
    // The second copy is still out, so the returned one is the only copy left to hand out.
    EXPECT_EQ(sounds->generate_sound("Mute"), first);
    EXPECT_EQ(first->name(), "Mute1");
    // Two names used up 1 and 2; the third hand-out kept its old name and left the counter at 3.
    EXPECT_EQ(sounds->nextSequentialNumber, 3);
}

TEST_F(Sounds, AnUnknownTagPlaysNothing) {
    EXPECT_EQ(sounds->generate_sound("Nope"), nullptr);
    EXPECT_TRUE(sounds->activeSoundObjectsByTag["Nope"].empty());
}
