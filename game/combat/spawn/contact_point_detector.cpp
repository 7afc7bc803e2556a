/*
 * Climbs from its own object through the parents once, at start, stopping at the first Root.
 */
#include "game/combat/spawn/contact_point_detector.h"

#include "game/combat/spawn/root.h"

void ContactPointDetector::start() {
    for (engine::Object* o = &object(); o; o = o->parent()) {
        if (o->get<Root>()) {
            root = o;
            return;
        }
    }
}
