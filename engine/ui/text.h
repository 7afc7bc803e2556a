#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui/alignment.h"
#include "engine/ui/graphic.h"

namespace engine {

// A text element. The text is kept exactly as given, UTF-8 and rich-text tags ("<b>",
// "<color=#FF0000>", "<sprite=0>") included; plain_text() is what a reader would see.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }

    int font_size() const { return font_size_; }
    void set_font_size(int size) { font_size_ = size > 0 ? size : 1; }
    bool rich_text() const { return rich_text_; }
    void set_rich_text(bool on) { rich_text_ = on; }
    Alignment alignment() const { return alignment_; }
    void set_alignment(Alignment align) { alignment_ = align; }

    // The text without its rich-text tags (unchanged when rich text is off).
    std::string plain_text() const;
    static std::string strip_tags(std::string_view text);

    // Typing effects count characters the way the games do, in UTF-16 code units.
    static std::size_t utf16_length(std::string_view text);
    // The leading `units` UTF-16 units of the text, as UTF-8; a character cut in half by the
    // count (one outside the basic plane) is left out.
    static std::string utf16_prefix(std::string_view text, std::size_t units);

private:
    std::string text_;
    int font_size_ = 14;
    bool rich_text_ = true;
    Alignment alignment_ = Alignment::UpperLeft;
};

}  // namespace engine
