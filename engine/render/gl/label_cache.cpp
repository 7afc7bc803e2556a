#include "engine/render/gl/label_cache.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace engine {

namespace {
constexpr uint64_t kKeepFrames = 120;
constexpr int kMaxFontPx = 160;
}  // namespace

LabelCache::LabelCache(std::string font_path) : font_path_(std::move(font_path)) {}

LabelCache::~LabelCache() {
    for (auto& [key, label] : labels_) glDeleteTextures(1, &label.texture);
    for (auto& [px, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

bool LabelCache::font_usable(std::string* error) {
    if (font(14)) return true;
    if (error) *error = "cannot open the font " + font_path_ + ": " + TTF_GetError();
    return false;
}

TTF_Font* LabelCache::font(int px) {
    px = std::clamp(px, 1, kMaxFontPx);
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font_path_.c_str(), px);
    fonts_.emplace(px, f);
    return f;
}

const LabelCache::Label* LabelCache::get(const std::string& text, int font_px) {
    key_.assign(text);
    key_ += '\x1f';
    key_ += std::to_string(font_px);
    if (auto it = labels_.find(key_); it != labels_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    TTF_Font* f = font(font_px);
    if (!f) return nullptr;
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!drawn) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return nullptr;
    Label label;
    label.width = rgba->w;
    label.height = rgba->h;
    label.used = frame_;
    glGenTextures(1, &label.texture);
    glBindTexture(GL_TEXTURE_2D, label.texture);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return &labels_.emplace(key_, label).first->second;
}

void LabelCache::end_frame() {
    ++frame_;
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.used > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
