#pragma once

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

// A launch with one 800 x 600 screen canvas, and helpers to place elements by screen pixels.
struct UiScene {
    UiScene();

    // An element covering the rectangle `at` in its parent's space, measured from the parent's
    // lower-left corner (for children of the canvas, screen pixels).
    engine::Object& element(const std::string& name, engine::UiRect at, engine::Object* parent = nullptr);
    engine::Image& image(const std::string& name, engine::UiRect at, engine::Object* parent = nullptr);

    // Mouse actions, each applied over the frames it needs.
    void mouse_to(engine::Vec2 position);
    void mouse_click(engine::Vec2 position);

    engine::Runtime rt;
    engine::InputState& input;
    engine::UiSystem& ui;
    engine::Object& canvas_object;
    engine::Canvas& canvas;
};

// Writes "<object>:<kind>" for every pointer hook it gets.
class PointerLog : public engine::Script {
public:
    std::vector<std::string>* lines = nullptr;
    std::vector<engine::PointerEvent> events;

    void on_pointer_enter(const engine::PointerEvent& e) override { note("enter", e); }
    void on_pointer_exit(const engine::PointerEvent& e) override { note("exit", e); }
    void on_pointer_down(const engine::PointerEvent& e) override { note("down", e); }
    void on_pointer_up(const engine::PointerEvent& e) override { note("up", e); }
    void on_pointer_click(const engine::PointerEvent& e) override { note("click", e); }
    void on_begin_drag(const engine::PointerEvent& e) override { note("begin_drag", e); }
    void on_drag(const engine::PointerEvent& e) override { note("drag", e); }
    void on_end_drag(const engine::PointerEvent& e) override { note("end_drag", e); }

private:
    void note(const char* kind, const engine::PointerEvent& e);
};
