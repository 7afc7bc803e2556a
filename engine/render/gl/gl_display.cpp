#include "engine/render/gl/gl_display.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/type_ptr.hpp>
#include <optional>

#include "engine/render/gl/label_cache.h"

namespace engine {

namespace {

const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
uniform mat4 view_projection;
out vec4 tint;
void main() {
    gl_Position = view_projection * vec4(position, 1.0);
    tint = color;
})";

const char* kPointVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in float size;
uniform mat4 view_projection;
out vec4 tint;
void main() {
    gl_Position = view_projection * vec4(position, 1.0);
    gl_PointSize = size;
    tint = color;
})";

const char* kTintFragment = R"(#version 330 core
in vec4 tint;
uniform int round_points;
out vec4 colour;
void main() {
    if (round_points == 1 && length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    colour = tint;
})";

// The interface in screen pixels from the bottom-left; texts sample a white, alpha-shaped label.
const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform vec2 screen;
out vec4 tint;
out vec2 texel;
void main() {
    gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
    tint = color;
    texel = uv;
})";

const char* kFlatFragment = R"(#version 330 core
in vec4 tint;
in vec2 texel;
uniform int textured;
uniform sampler2D label;
out vec4 colour;
void main() {
    colour = textured == 1 ? tint * texture(label, texel) : tint;
})";

unsigned compile(GLenum kind, const char* source, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error) *error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned link(const char* vertex, const char* fragment, std::string* error) {
    const unsigned v = compile(GL_VERTEX_SHADER, vertex, error);
    const unsigned f = v ? compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!f) return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error) *error = std::string("shader link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

std::optional<Key> key_of(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

std::optional<MouseButton> button_of(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

// Where a label sits in its rectangle: x from the left, y down from the top (0, 0.5, 1).
Vec2 placement(Alignment a) {
    const int i = static_cast<int>(a);
    return {0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3)};
}

}  // namespace

std::unique_ptr<GlDisplay> GlDisplay::open(const DisplaySettings& settings, std::string* error) {
    // Signals stay the runner's: SDL would otherwise turn an interrupt into a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A window is on a desktop's display server; without one SDL would settle for an off-screen
    // surface nobody sees. SDL_VIDEODRIVER still picks another on purpose.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "wayland,x11" : "x11",
                            SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = std::string("no display to open a window on (") + SDL_GetError() +
                     "); run it on a desktop, or under xvfb-run";
        return nullptr;
    }
    std::unique_ptr<GlDisplay> d(new GlDisplay());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    d->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!d->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    d->context_ = SDL_GL_CreateContext(d->window_);
    if (!d->context_) {
        if (error) *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Pacing is the runner's; a vsync wait would add to it.
    SDL_GL_SetSwapInterval(0);
    SDL_GL_GetDrawableSize(d->window_, &d->width_, &d->height_);
    if (TTF_Init() != 0) {
        if (error) *error = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    d->ttf_ = true;
    d->labels_ = std::make_unique<LabelCache>(settings.font_path);
    if (!d->labels_->font_usable(error)) return nullptr;
    if (!d->init_gl(error)) return nullptr;
    return d;
}

bool GlDisplay::init_gl(std::string* error) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* driver = SDL_GetCurrentVideoDriver();
    renderer_ = std::string(name ? name : "?") + ", OpenGL " + (version ? version : "?") + ", " +
                (driver ? driver : "?");
    world_program_ = link(kWorldVertex, kTintFragment, error);
    point_program_ = world_program_ ? link(kPointVertex, kTintFragment, error) : 0;
    flat_program_ = point_program_ ? link(kFlatVertex, kFlatFragment, error) : 0;
    if (!flat_program_) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnable(GL_PROGRAM_POINT_SIZE);
    return true;
}

GlDisplay::~GlDisplay() {
    if (context_) {
        labels_.reset();
        glDeleteBuffers(1, &buffer_);
        glDeleteVertexArrays(1, &vao_);
        for (unsigned p : {world_program_, point_program_, flat_program_})
            if (p) glDeleteProgram(p);
        SDL_GL_DeleteContext(context_);
    }
    labels_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (ttf_) TTF_Quit();
    SDL_Quit();
}

void GlDisplay::poll(std::vector<WindowEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent w;
        switch (e.type) {
            case SDL_QUIT:
                w.kind = WindowEventKind::CloseRequested;
                out.push_back(w);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) break;
                if (auto key = key_of(e.key.keysym.scancode)) {
                    w.kind = e.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
                    w.key = *key;
                    out.push_back(w);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (auto button = button_of(e.button.button)) {
                    w.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::ButtonDown
                                                           : WindowEventKind::ButtonUp;
                    w.button = *button;
                    w.position = {static_cast<float>(e.button.x), static_cast<float>(height_ - e.button.y)};
                    out.push_back(w);
                }
                break;
            case SDL_MOUSEMOTION:
                w.kind = WindowEventKind::PointerMoved;
                w.position = {static_cast<float>(e.motion.x), static_cast<float>(height_ - e.motion.y)};
                w.motion = {static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)};
                out.push_back(w);
                break;
            case SDL_MOUSEWHEEL:
                w.kind = WindowEventKind::Wheel;
                w.wheel = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
                out.push_back(w);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        w.kind = WindowEventKind::FocusGained;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        w.kind = WindowEventKind::FocusLost;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        w.kind = WindowEventKind::Minimised;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        w.kind = WindowEventKind::Restored;
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        w.kind = WindowEventKind::CloseRequested;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        SDL_GL_GetDrawableSize(window_, &width_, &height_);
                        w.kind = WindowEventKind::Resized;
                        w.width = width_;
                        w.height = height_;
                        break;
                    default:
                        continue;
                }
                out.push_back(w);
                break;
            default:
                break;
        }
    }
}

void GlDisplay::set_pointer_locked(bool locked) {
    if (locked == locked_) return;
    locked_ = locked;
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void GlDisplay::set_pointer_confined(bool confined) {
    if (confined == confined_) return;
    confined_ = confined;
    SDL_SetWindowGrab(window_, confined ? SDL_TRUE : SDL_FALSE);
}

void GlDisplay::set_pointer_visible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void GlDisplay::scissor(const PixelRect& rect) {
    if (!rect.clips()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(rect.min.x), static_cast<GLint>(rect.min.y),
              static_cast<GLsizei>(rect.size.x + 0.5f), static_cast<GLsizei>(rect.size.y + 0.5f));
}

void GlDisplay::draw(const DrawList& frame) {
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (frame.has_camera) draw_world(frame);
    draw_interface(frame);
    labels_->end_frame();
}

void GlDisplay::draw_world(const DrawList& frame) {
    // The camera's viewport, scaled from the screen the scene lays out on to the window's pixels.
    const float sx = frame.width > 0 ? static_cast<float>(width_) / static_cast<float>(frame.width) : 1.0f;
    const float sy = frame.height > 0 ? static_cast<float>(height_) / static_cast<float>(frame.height) : 1.0f;
    const PixelRect vp{frame.viewport.min * Vec2{sx, sy}, frame.viewport.size * Vec2{sx, sy}};
    glViewport(static_cast<GLint>(vp.min.x), static_cast<GLint>(vp.min.y), static_cast<GLsizei>(vp.size.x),
               static_cast<GLsizei>(vp.size.y));
    scissor(vp);
    const Color& c = frame.clear_color;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    static_assert(sizeof(ColoredVertex) == 7 * sizeof(float));
    const auto stride = static_cast<GLsizei>(sizeof(ColoredVertex));
    auto colored = [&](const std::vector<ColoredVertex>& vertices) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColoredVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glDisableVertexAttribArray(2);
    };
    glUseProgram(world_program_);
    glUniformMatrix4fv(glGetUniformLocation(world_program_, "view_projection"), 1, GL_FALSE,
                       glm::value_ptr(frame.view_projection));
    glUniform1i(glGetUniformLocation(world_program_, "round_points"), 0);
    if (!frame.triangles.empty()) {
        colored(frame.triangles);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.triangles.size()));
    }
    if (!frame.line_vertices.empty()) {
        colored(frame.line_vertices);
        GLint first = 0;
        for (uint32_t count : frame.line_strips) {
            glDrawArrays(GL_LINE_STRIP, first, static_cast<GLsizei>(count));
            first += static_cast<GLint>(count);
        }
    }
    if (!frame.points.empty()) {
        static_assert(sizeof(PointSprite) == 8 * sizeof(float));
        glUseProgram(point_program_);
        glUniformMatrix4fv(glGetUniformLocation(point_program_, "view_projection"), 1, GL_FALSE,
                           glm::value_ptr(frame.view_projection));
        glUniform1i(glGetUniformLocation(point_program_, "round_points"), 1);
        const auto ps = static_cast<GLsizei>(sizeof(PointSprite));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.points.size() * sizeof(PointSprite)),
                     frame.points.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ps, nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(4 * sizeof(float)));
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(frame.points.size()));
    }
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, width_, height_);
}

void GlDisplay::draw_interface(const DrawList& frame) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(flat_program_);
    // The interface is laid out on the scene's screen; the window may be another size.
    const float screen_w = frame.width > 0 ? static_cast<float>(frame.width) : static_cast<float>(width_);
    const float screen_h = frame.height > 0 ? static_cast<float>(frame.height) : static_cast<float>(height_);
    const float sx = static_cast<float>(width_) / screen_w, sy = static_cast<float>(height_) / screen_h;
    glUniform2f(glGetUniformLocation(flat_program_, "screen"), screen_w, screen_h);
    glUniform1i(glGetUniformLocation(flat_program_, "label"), 0);
    const GLint textured = glGetUniformLocation(flat_program_, "textured");
    glActiveTexture(GL_TEXTURE0);
    constexpr GLsizei kStride = 8 * sizeof(float);
    auto upload = [&] {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)),
                     staging_.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(6 * sizeof(float)));
    };
    auto push = [this](Vec2 p, const Color& c, Vec2 uv) {
        staging_.insert(staging_.end(), {p.x, p.y, c.r, c.g, c.b, c.a, uv.x, uv.y});
    };
    auto to_window = [&](const PixelRect& r) {
        return PixelRect{r.min * Vec2{sx, sy}, r.size * Vec2{sx, sy}};
    };
    for (const InterfaceItem& item : frame.interface_items) {
        scissor(to_window(item.scissor));
        staging_.clear();
        if (item.kind == InterfaceItem::Kind::Shape) {
            for (uint32_t i = item.first; i < item.first + item.count && i < frame.interface_vertices.size();
                 ++i)
                push(frame.interface_vertices[i].position, frame.interface_vertices[i].color, {0.0f, 0.0f});
            upload();
            glUniform1i(textured, 0);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(item.count));
            continue;
        }
        const LabelCache::Label* label = labels_->get(item.text, item.font_px);
        if (!label) continue;
        const Vec2 at = placement(item.alignment);
        const float w = static_cast<float>(label->width), h = static_cast<float>(label->height);
        const float left = item.rect.min.x + (item.rect.size.x - w) * at.x;
        const float top = item.rect.min.y + item.rect.size.y - (item.rect.size.y - h) * at.y;
        const Vec2 a{left, top - h}, b{left + w, top - h}, c{left + w, top}, d{left, top};
        push(a, item.color, {0, 1});
        push(b, item.color, {1, 1});
        push(c, item.color, {1, 0});
        push(a, item.color, {0, 1});
        push(c, item.color, {1, 0});
        push(d, item.color, {0, 0});
        upload();
        glBindTexture(GL_TEXTURE_2D, label->texture);
        glUniform1i(textured, 1);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glDisable(GL_SCISSOR_TEST);
}

std::vector<uint8_t> GlDisplay::read_pixels() {
    std::vector<uint8_t> rows(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL reads bottom row first; pictures start at the top.
    std::vector<uint8_t> out(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width_) * 4u;
    for (int y = 0; y < height_; ++y)
        std::copy_n(rows.data() + static_cast<std::size_t>(height_ - 1 - y) * stride, stride,
                    out.data() + static_cast<std::size_t>(y) * stride);
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

void GlDisplay::finish() { glFinish(); }

void GlDisplay::present() { SDL_GL_SwapWindow(window_); }

}  // namespace engine

extern "C" __attribute__((visibility("default"))) engine::Display* arena_open_display(
    const engine::DisplaySettings* settings, std::string* error) {
    return engine::GlDisplay::open(*settings, error).release();
}
