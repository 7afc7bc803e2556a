#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Texts drawn into textures once and kept while they keep being drawn: a text unused for a
// while gives its texture back, so a changing number does not pile up textures.
class LabelCache {
public:
    struct Label {
        unsigned texture = 0;
        int width = 0;
        int height = 0;
        uint64_t used = 0;
    };

    explicit LabelCache(std::string font_path);
    ~LabelCache();
    LabelCache(const LabelCache&) = delete;
    LabelCache& operator=(const LabelCache&) = delete;

    bool font_usable(std::string* error);
    // Null when the text cannot be drawn (no font, nothing visible).
    const Label* get(const std::string& text, int font_px);
    // Once a frame: ages the labels, dropping those unused for too long.
    void end_frame();

private:
    TTF_Font* font(int px);

    std::string font_path_;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Label> labels_;
    std::string key_;
    uint64_t frame_ = 0;
};

}  // namespace engine
