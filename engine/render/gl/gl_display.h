#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/draw_list.h"

struct SDL_Window;
typedef void* SDL_GLContext;

namespace engine {

class LabelCache;

// The display on SDL2 and an OpenGL 3.3 core context: the world as flat-coloured triangles,
// line strips and round point sprites under depth testing, then the interface over it in
// screen pixels with alpha blending and scissor masks, texts through SDL2_ttf.
class GlDisplay : public Display {
public:
    // Null with a reason in `error` when SDL, the window, the context or the font fail.
    static std::unique_ptr<GlDisplay> open(const DisplaySettings& settings, std::string* error);
    ~GlDisplay() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    std::string renderer_name() const override { return renderer_; }
    void poll(std::vector<WindowEvent>& out) override;
    void set_pointer_locked(bool locked) override;
    void set_pointer_confined(bool confined) override;
    void set_pointer_visible(bool visible) override;
    void draw(const DrawList& frame) override;
    std::vector<uint8_t> read_pixels() override;
    void finish() override;
    void present() override;

private:
    GlDisplay() = default;
    bool init_gl(std::string* error);
    void draw_world(const DrawList& frame);
    void draw_interface(const DrawList& frame);
    void scissor(const PixelRect& rect);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool ttf_ = false;
    int width_ = 0;
    int height_ = 0;
    std::string renderer_;
    bool locked_ = false;
    bool confined_ = false;

    unsigned world_program_ = 0;
    unsigned point_program_ = 0;
    unsigned flat_program_ = 0;
    unsigned vao_ = 0;
    unsigned buffer_ = 0;
    std::unique_ptr<LabelCache> labels_;
    std::vector<float> staging_;
};

}  // namespace engine
