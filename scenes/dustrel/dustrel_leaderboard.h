#pragma once

namespace engine {
class Runtime;
}
class Leader_Board_Manager;
class LevelManager_TransitionType;

namespace scenes::dustrel {

// The offline leaderboard window of a level scene, hidden until a pass shows it: a scroll list
// of 50 ranked rows (ten competitors around the player's row, placeholders elsewhere), the row's
// stand-in for the climb, a loading cover, the name and country generators, and a continue
// button that moves on to the next level.
Leader_Board_Manager& build_leaderboard(engine::Runtime& rt, LevelManager_TransitionType& levels);

}  // namespace scenes::dustrel
