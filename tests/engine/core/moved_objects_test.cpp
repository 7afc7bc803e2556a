/*
 * Checks the runtime's list of moved objects, which fills only while watching is on and is emptied
 * by taking it. Changes to position, rotation, scale or parent put an object on the list once, at
 * the place of its first change. Destroying an object or switching watching off must also clean up
 * what was noted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

// Drains the runtime's list, so a second call with no move in between returns nothing. Compare the
// result of one call; do not call twice for the same moves.
std::vector<Object*> take(Runtime& rt) {
    std::vector<Object*> out{nullptr};  // stale contents must go
    rt.take_moved_objects(out);
    return out;
}

}  // namespace

TEST(MovedObjects, ListedOnceEachInFirstNotedOrderUntilTaken) {
    Runtime rt;
    Object& a = rt.create_object("A");
    Object& b = rt.create_object("B");
    Object& c = rt.create_object("C");
    Object& d = rt.create_object("D");

    a.transform().set_position({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(take(rt).empty()) << "nothing is listed before watching starts";

    rt.watch_moves(true);
    const uint64_t epoch = rt.transform_epoch();
    b.transform().set_rotation(Quat{0.0f, 0.0f, 1.0f, 0.0f});
    a.transform().set_position({2.0f, 0.0f, 0.0f});
    b.transform().set_local_scale(Vec3{2.0f});
    // A new parent counts as a move of the child even though its local values stay; the parent d
    // is not listed.
    c.set_parent(&d, false);
    EXPECT_GT(rt.transform_epoch(), epoch);
    // b changed twice but appears once, ahead of a, because its first change came first.
    EXPECT_EQ(take(rt), (std::vector<Object*>{&b, &a, &c}));
    EXPECT_TRUE(take(rt).empty());

    a.transform().set_position({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(take(rt), (std::vector<Object*>{&a})) << "a taken object is listed again when it moves again";
}

TEST(MovedObjects, DestroyedObjectsAndStoppedWatchingLeaveNothingBehind) {
    Runtime rt;
    rt.watch_moves(true);
    Object& a = rt.create_object("A");
    Object& b = rt.create_object("B");
    a.transform().set_position({1.0f, 0.0f, 0.0f});
    b.transform().set_position({1.0f, 0.0f, 0.0f});
    // The list holds plain pointers, so a must leave it at once or the next take would return a
    // dangling one.
    rt.destroy_now(a);
    EXPECT_EQ(take(rt), (std::vector<Object*>{&b}));

    b.transform().set_position({2.0f, 0.0f, 0.0f});
    rt.watch_moves(false);
    rt.watch_moves(true);
    EXPECT_TRUE(take(rt).empty());
    b.transform().set_position({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(take(rt), (std::vector<Object*>{&b})) << "forgetting the list clears the objects' marks too";
}
