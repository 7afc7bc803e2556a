/*
 * Builds the shared UI test scene and feeds it mouse input, stepping frames so that the input has
 * been handled on return.
 */
#include "ui_scene.h"

using namespace engine;

// The references are drawn from rt, so rt must stay declared before them.
UiScene::UiScene()
    : input(InputState::of(rt)),
      ui(UiSystem::of(rt)),
      canvas_object(rt.create_object("Canvas")),
      canvas(canvas_object.add<Canvas>()) {
    input.set_screen_size(800, 600);
    canvas.fit_to_screen();
}

Object& UiScene::element(const std::string& name, UiRect at, Object* parent) {
    Object& o = rt.create_object(name, parent ? parent : &canvas_object);
    RectTransform& r = ensure_rect(o);
    // With anchors and pivot all at the lower-left corner, the size delta is the size and the
    // anchored position is that corner's place.
    r.set_anchors(Vec2{0.0f}, Vec2{0.0f});
    r.set_pivot(Vec2{0.0f});
    r.set_size_delta(at.size);
    r.set_anchored_position(at.position);
    return o;
}

Image& UiScene::image(const std::string& name, UiRect at, Object* parent) {
    return element(name, at, parent).add<Image>();
}

void UiScene::mouse_to(Vec2 position) {
    input.feed().mouse_to(position);
    rt.step(1.0 / 60.0);
}

void UiScene::mouse_click(Vec2 position) {
    input.feed().mouse_to(position);
    input.feed().press(MouseButton::Left);
    // Press and release get a frame each.
    rt.step(1.0 / 60.0);
    input.feed().release(MouseButton::Left);
    rt.step(1.0 / 60.0);
}

void PointerLog::note(const char* kind, const PointerEvent& e) {
    // Events are kept even when no shared `lines` list is set.
    events.push_back(e);
    if (lines) lines->push_back(object().name() + ":" + kind);
}
