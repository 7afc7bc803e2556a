#include "game/combat/ai/custom_slender_ai_io_type_1.h"

#include <algorithm>
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/brain_motion.h"
#include "game/combat/ai/custom_combo_ai_attack_type_1.h"
#include "game/combat/ai/custom_slender_ai_attack_io_type_1.h"
#include "game/combat/ai/faction_brain.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/info_tag.h"

using combat_ai::kSpeedParameter;

namespace {

// Every brawler searches the objects tagged "AI" every frame; they are listed once per frame
// for all of them, so a fight of many brawlers walks the scene's objects once, not once each.
struct TaggedFighters {
    std::vector<engine::Ref<engine::Object>> objects;
    std::vector<engine::Object*> found;
    // Starts at a value no real frame count reaches, so the first request builds the list.
    uint64_t frame = UINT64_MAX;
};

const std::vector<engine::Ref<engine::Object>>& tagged_fighters(engine::Runtime& runtime) {
    TaggedFighters& list = runtime.class_state<TaggedFighters>();
    if (list.frame != runtime.frame_count()) {
        list.frame = runtime.frame_count();
        list.objects.clear();
        runtime.find_all_with_tag("AI", list.found);
        for (engine::Object* o : list.found) list.objects.emplace_back(o);
    }
    return list.objects;
}

// Still a fighter this frame: listed earlier in the frame, it may have gone or been retagged.
bool still_tagged(const engine::Object& o) {
    return !o.destroying() && o.active_in_hierarchy() && o.compare_tag("AI");
}

// False also means that the object has no creep health at all, so a caller that needs a living
// creep must test for the component too.
bool dead_creep(const engine::Object& o) {
    const AI_Health_Creep* creep = o.get<AI_Health_Creep>();
    return creep && creep->isDead;
}

bool dead_fighter(const engine::Object& o) {
    const AI_Health* fighter = o.get<AI_Health>();
    return fighter && fighter->isDead;
}

}  // namespace

void Custom_Slender_AI_IO_Type_1::awake() {
    aI_TAG = get<Info_TAG>();
    aI_Health_creeps = get<AI_Health_Creep>();
    aI_Health = get<AI_Health>();
    custom_Slender_AI_Attack_IO_Type_1 = get<Custom_Slender_AI_Attack_IO_Type_1>();
    custom_Combo_AI_Attack_IO_Type_1 = get<Custom_Combo_AI_Attack_Type_1>();
}

// Looks up whatever awake could not find and makes the first search, so a brawler can have an
// opponent before its first step. Without an Info_TAG it has no faction to compare, and
// FindOpponent returns with none.
void Custom_Slender_AI_IO_Type_1::start() {
    // Parts added one by one after the brain were not there yet when it was created.
    if (!aI_TAG) aI_TAG = get<Info_TAG>();
    if (!aI_Health) aI_Health = get<AI_Health>();
    if (!aI_Health_creeps) aI_Health_creeps = get<AI_Health_Creep>();
    if (!custom_Slender_AI_Attack_IO_Type_1)
        custom_Slender_AI_Attack_IO_Type_1 = get<Custom_Slender_AI_Attack_IO_Type_1>();
    if (!custom_Combo_AI_Attack_IO_Type_1)
        custom_Combo_AI_Attack_IO_Type_1 = get<Custom_Combo_AI_Attack_Type_1>();
    if (!aI_TAG) engine::log::warning(object().name() + " has no Info_TAG and finds no opponent.");
    FindOpponent();
}

// Setting no_opponent to true also keeps the next step from playing the loss of an opponent, which
// runs only while it is false. on_off, ignoreList and wasEnabled are not touched.
void Custom_Slender_AI_IO_Type_1::reset() {
    engine::log::info("reset");
    no_opponent = true;
    is_dead = false;
    foundAIs.clear();
    closestOpponent.reset();
    isChasing = false;
    isInStopDistance = false;
}

void Custom_Slender_AI_IO_Type_1::revive() {
    if (!aI_TAG) aI_TAG = get<Info_TAG>();
    // Only a fighter with the Player role is revived; for others the call changes nothing.
    if (!aI_TAG || aI_TAG->roletype != Info_TAG::role::Player) return;
    reset();
    foundAIs.clear();
    no_opponent = true;
    closestOpponent.reset();
    isChasing = false;
    isInStopDistance = false;
    if (aI_Health) aI_Health->init();
    if (auto* combo = get<Custom_Combo_AI_Attack_Type_1>()) combo->reset();
    if (animator) animator->set_enabled(true);
    combat_ai::get_up(*this);
    if (Health_UI_Bar_2D_ui_Slider_Manager::HasReference())
        Health_UI_Bar_2D_ui_Slider_Manager::Instance().resetHealth();
    combat_ai::forget_all_ignored(runtime());
    // reset leaves on_off alone, so it is raised here; while it is down, update skips step.
    on_off = true;
}

// Eases the animation speed towards a run and nothing more; the destination is set in step.
void Custom_Slender_AI_IO_Type_1::chase() {
    if (animator)
        combat_ai::ease_float(*animator, kSpeedParameter, 1.0f, chase_accleration, runtime().delta_time());
}

void Custom_Slender_AI_IO_Type_1::stop_move() {
    if (!animator) return;
    const float speed =
        combat_ai::ease_float(*animator, kSpeedParameter, 0.0f, stop_accleration, runtime().delta_time());
    // The path is kept until the eased speed is about zero, so the body goes on along it while the
    // run animation fades out. Without an animator this is not reached and the path stays.
    if (agent && engine::maths::approximately(speed, 0.0f)) agent->clear_path();
}

// Works in two passes: it gathers every listed object of another faction with its distance, then
// picks the nearest living one. closestOpponent is emptied first, so a search that finds nobody
// leaves none.
void Custom_Slender_AI_IO_Type_1::FindOpponent() {
    foundAIs.clear();
    closestOpponent.reset();
    if (!aI_TAG) return;
    // A fighter revived since it was listed (the ally revive) is an opponent again.
    if (!ignoreList.empty()) {
        // Entries whose object is gone are dropped together with the revived, so the list does not
        // fill up with dead references.
        std::erase_if(ignoreList, [](const engine::Ref<engine::Object>& o) {
            if (!o) return true;
            const AI_Health* fighter = o->get<AI_Health>();
            return fighter && !fighter->isDead;
        });
    }

    const engine::Vec3 here = transform().position();
    for (const engine::Ref<engine::Object>& ref : tagged_fighters(runtime())) {
        engine::Object* o = ref.get();
        if (!o || o == &object() || !still_tagged(*o)) continue;
        const Info_TAG* tag = o->get<Info_TAG>();
        if (!tag || tag->factionID == aI_TAG->factionID || combat_ai::listed(ignoreList, *o)) continue;
        foundAIs.push_back({o, engine::maths::distance(here, o->transform().position())});
    }

    float best = 0.0f;
    for (const AIDistanceInfo& entry : foundAIs) {
        engine::Object& candidate = *entry.transform;
        const AI_Health* fighter = candidate.get<AI_Health>();
        // A dead or missing fighter health does not rule the candidate out yet: a living creep
        // health still makes it an opponent. With no creep health it goes on the ignore list and
        // later searches pass over it; a dead creep is merely skipped this time.
        if (!fighter || fighter->isDead) {
            const AI_Health_Creep* creep = candidate.get<AI_Health_Creep>();
            if (!creep) {
                ignoreList.emplace_back(&candidate);
                continue;
            }
            if (creep->isDead) continue;
        }
        // The empty check lets the first candidate in, since best starts at 0. With distances 4,
        // 2.5 and 2.5 the second is chosen, as a tie keeps the earlier one.
        if (!closestOpponent || entry.distance < best) {
            closestOpponent = &candidate;
            best = entry.distance;
        }
    }
}

float Custom_Slender_AI_IO_Type_1::distance_to_opponent() const {
    // The largest float stands for no opponent, so the stop and chase distance tests fail without
    // a check of their own.
    if (!closestOpponent) return std::numeric_limits<float>::max();
    return engine::maths::distance(transform().position(), closestOpponent->transform().position());
}

void Custom_Slender_AI_IO_Type_1::update() {
    if (!on_off || is_dead) {
        // Makes the first step after a pause run its setup again, which puts the brawler straight
        // into chasing.
        wasEnabled = false;
        return;
    }
    step();
}

// Searches again when there is no opponent, when it has died, or on each frame if the lock is off.
// With the lock on, a living opponent is kept even when another comes nearer.
void Custom_Slender_AI_IO_Type_1::choose_opponent() {
    if (!closestOpponent) {
        FindOpponent();
    } else if (dead_creep(*closestOpponent)) {
        closestOpponent.reset();
        FindOpponent();
    } else if (!lock_enemy_until_dead || dead_fighter(*closestOpponent)) {
        // A locked fighter that has fallen is let go as well: the lock holds until death.
        FindOpponent();
    }
}

void Custom_Slender_AI_IO_Type_1::step() {
    const float dt = runtime().delta_time();
    engine::Transform& body = transform();

    // Follow the agent's corners while it has a path.
    if (agent && agent->has_path()) {
        combat_ai::follow_path(*agent, body, dt);
    } else {
        stop_move();
    }

    if (!closestOpponent) {
        // Runs once when the opponent is lost; no_opponent then stays up until a frame with an
        // opponent and a living health lowers it.
        if (!no_opponent) {
            if (agent) agent->set_stopped(true);
            stop_move();
            if (custom_Slender_AI_Attack_IO_Type_1) custom_Slender_AI_Attack_IO_Type_1->stop_attack();
            no_opponent = true;
        }
    } else {
        // An agent halted for want of an opponent walks again once there is one.
        if (agent && agent->stopped()) agent->set_stopped(false);
        if (aI_Health) {
            if (aI_Health->isDead) {
                is_dead = true;
            } else {
                is_dead = false;
                // Reads isInStopDistance as the previous step left it, because the distance is
                // measured further down.
                if (custom_Slender_AI_Attack_IO_Type_1) custom_Slender_AI_Attack_IO_Type_1->update_attack();
                no_opponent = false;
            }
        }
        if (aI_Health_creeps) {
            if (aI_Health_creeps->isDead) {
                is_dead = true;
            } else {
                is_dead = false;
                // A brawler with creep health attacks through the combo component instead of the
                // punch.
                if (custom_Combo_AI_Attack_IO_Type_1) custom_Combo_AI_Attack_IO_Type_1->update_attack();
                no_opponent = false;
            }
        }
    }

    // Starting with isChasing raised skips the blendDelay wait, so a brawler just switched on runs
    // at once.
    if (!wasEnabled) {
        lastActionTime = 0.0f;
        wasEnabled = true;
        isChasing = true;
    }

    choose_opponent();

    const float d = distance_to_opponent();
    // With a stop distance of 2 and a buffer of 0.5, the brawler stands from 2.5 inwards.
    isInStopDistance = d <= stop_distance + distanceBuffer;

    if (isInStopDistance) {
        stop_move();
        isChasing = false;
        // The turn is made for living creep opponents only; facing any other kind is not handled
        // in this branch.
        if (closestOpponent && closestOpponent->get<AI_Health_Creep>() && !dead_creep(*closestOpponent)) {
            const engine::Vec3 to_opponent = closestOpponent->transform().position() - body.position();
            combat_ai::turn_towards(body, combat_ai::flattened(to_opponent), rotate_speed * dt);
        }
    } else if (!isChasing) {
        const float now = static_cast<float>(runtime().time());
        // Restarts of the chase are at least blendDelay apart, which keeps an opponent at the edge
        // of the stop distance from flipping the animation. With a delay of 0.5 and a restart at
        // 10.0, the brawler stands at 10.3 and may run from 10.5. chase_distance limits the
        // restart alone, so a chase under way goes on beyond it.
        if (closestOpponent && d <= chase_distance && now - lastActionTime >= blendDelay) {
            lastActionTime = now;
            chase();
            isChasing = true;
        } else {
            stop_move();
        }
    } else if (closestOpponent) {
        // The destination is renewed each frame to keep up with a moving opponent; after a restart
        // it is first set here, one step later.
        chase();
        if (agent) agent->set_destination(closestOpponent->transform().position());
    } else {
        // Nothing left to run after: stand rather than run on the spot.
        isChasing = false;
        stop_move();
    }
}
