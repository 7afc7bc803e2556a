#pragma once

namespace engine {
class Button;
class Object;
class Runtime;
}  // namespace engine
class Exp_UI_Bar_2D_Space_Slider_Manager;
class Main_Tab_Bar_Manager;
class Tutorial_Phase_1;

namespace scenes::quillet {

// The farm's main button bar "Main_Tab_Bar" (it slides, so the tutorial can hold it back): the
// heroes entry from level 1 opens the hero window with a close button taking turns, the farm
// entry from level 3 opens and closes the farm window with a pop. The hero window holds one tab
// per hero. Returns the bar; the windows are "Hero_Window" and "Farm_Window".
Main_Tab_Bar_Manager& main_tab_bar(engine::Runtime& rt, Exp_UI_Bar_2D_Space_Slider_Manager& exp);

// The guided first play on its canvas "Tutorial": the typed dialogue with its continue button,
// the stat and monster steps with their show buttons, hands, windows and masked cover, and the
// main tab bar it holds back until level 4. Its stat purchase raises the browsed hero's level,
// its monster purchase buys the farm's current monster upgrade.
Tutorial_Phase_1& tutorial(engine::Runtime& rt, engine::Object& main_tab_bar_object);

}  // namespace scenes::quillet
