#include "engine/ui/text.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string Text::plain_text() const { return rich_text_ ? strip_tags(text_) : text_; }

std::string Text::strip_tags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // A tag opens with a letter, or '/' and a letter, and runs to the next '>'.
            std::size_t j = i + 1;
            if (j < text.size() && text[j] == '/') ++j;
            const bool opens = j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]));
            const std::size_t close = text.find('>', j);
            const std::size_t reopen = text.find('<', j);
            if (opens && close != std::string_view::npos &&
                (reopen == std::string_view::npos || reopen > close)) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

namespace {
// Bytes of the UTF-8 sequence led by `lead`, and the UTF-16 units the character takes.
std::size_t sequence_bytes(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts as one character
}
}  // namespace

std::size_t Text::utf16_length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t bytes = sequence_bytes(static_cast<unsigned char>(text[i]));
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    return units;
}

std::string Text::utf16_prefix(std::string_view text, std::size_t units) {
    std::size_t i = 0;
    std::size_t taken = 0;
    while (i < text.size()) {
        const std::size_t bytes = sequence_bytes(static_cast<unsigned char>(text[i]));
        const std::size_t width = bytes == 4 ? 2 : 1;
        if (taken + width > units) break;
        taken += width;
        i = std::min(text.size(), i + bytes);
    }
    return std::string(text.substr(0, i));
}

}  // namespace engine
