/*
 * Builds a list of input events, each stamped with a frame number, through chained calls or from
 * text read line by line. Every builder call appends at the cursor, and parsing goes through the
 * same calls, so both routes give the same entries. The list keeps the order of adding and is not
 * sorted by frame, which matters because events of one frame apply in that order. Writing a script
 * out as text walks the list in the same order.
 */
#include "engine/input/input_script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

// The words are views into the line, not copies, so they last only as long as the text given to
// parse. Runs of spaces and tabs count as one gap.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave start at the end with nothing after it; the test keeps
        // that from becoming an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word has to be a number: "12x" stops short of the end and gives nothing, as do an
// empty word, a leading plus sign and a value too large for int.
std::optional<int> to_int(std::string_view word) {
    int value = 0;
    const auto* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// Same whole-word rule as to_int. from_chars ignores the locale, so the decimal sign is a dot on
// every machine.
std::optional<float> to_float(std::string_view word) {
    float value = 0.0f;
    const auto* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// A negative frame becomes 0. The cursor may also move backwards; entries already added stay where
// they are in the list.
InputScript& InputScript::at(int frame) {
    cursor_ = std::max(0, frame);
    return *this;
}

InputScript& InputScript::add(const InputEvent& event) {
    entries_.push_back({cursor_, event});
    return *this;
}

InputScript& InputScript::press(Key key) { return add(InputEvent::key_down(key)); }
InputScript& InputScript::release(Key key) { return add(InputEvent::key_up(key)); }

// Both entries are written directly so that the cursor stays put: with the cursor at 4 the key
// goes down on 4 and up on 5, and the next event added still lands on 4.
InputScript& InputScript::tap(Key key) {
    entries_.push_back({cursor_, InputEvent::key_down(key)});
    entries_.push_back({cursor_ + 1, InputEvent::key_up(key)});
    return *this;
}

InputScript& InputScript::press(MouseButton button) { return add(InputEvent::button_down(button)); }
InputScript& InputScript::release(MouseButton button) { return add(InputEvent::button_up(button)); }
InputScript& InputScript::mouse_to(Vec2 position) { return add(InputEvent::mouse_to(position)); }
InputScript& InputScript::mouse_by(Vec2 delta) { return add(InputEvent::mouse_by(delta)); }
InputScript& InputScript::scroll(float notches) { return add(InputEvent::scroll(notches)); }
InputScript& InputScript::touch_begin(int finger, Vec2 position) {
    return add(InputEvent::touch_begin(finger, position));
}
InputScript& InputScript::touch_move(int finger, Vec2 position) {
    return add(InputEvent::touch_move(finger, position));
}
InputScript& InputScript::touch_end(int finger) { return add(InputEvent::touch_end(finger)); }
InputScript& InputScript::touch_cancel(int finger) { return add(InputEvent::touch_cancel(finger)); }

InputScript& InputScript::swipe(int finger, Vec2 from, Vec2 to, int frames) {
    // At least one step, since the count is a divisor below and the finger has to reach its target
    // before it lifts.
    frames = std::max(1, frames);
    // Kept aside because at() moves the cursor on each step. From frame 10 with 4 frames and x
    // going from 0 to 100, the finger goes down on 10, moves to 25, 50, 75 and 100 on frames 11 to
    // 14, and lifts on 15.
    const int start = cursor_;
    touch_begin(finger, from);
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        at(start + i).touch_move(finger, from + (to - from) * t);
    }
    return at(start + frames + 1).touch_end(finger);
}

int InputScript::length() const {
    // Starting at -1 makes an empty script 0 frames long, while a single event on frame 0 gives 1.
    // The scan covers every entry because the last one added need not be the latest.
    int last = -1;
    for (const auto& e : entries_) last = std::max(last, e.frame);
    return last + 1;
}

// The first bad line ends the parse and drops whatever was read before it. On success error is
// left untouched.
std::optional<InputScript> InputScript::parse(std::string_view text, std::string* error) {
    InputScript script;
    int line_no = 0;
    // Holds line_no by reference, so the message carries the line being read at the time of the
    // failure.
    const auto fail = [&](std::string_view what) -> std::optional<InputScript> {
        if (error) *error = fmt::format("input script line {}: {}", line_no, what);
        return std::nullopt;
    };
    while (!text.empty()) {
        ++line_no;
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // The last line may lack a newline. Without the npos case, nl + 1 would wrap round to 0
        // and the loop would read the same text forever.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // Text with Windows line endings leaves a carriage return here, which split_words would
        // keep as part of the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto w = split_words(line);
        // Blank and comment-only lines are skipped but already counted, so reported numbers match
        // the text.
        if (w.empty()) continue;
        if (w.size() < 2) return fail("expected a frame and an event");
        const auto frame = to_int(w[0]);
        if (!frame || *frame < 0) return fail(fmt::format("bad frame \"{}\"", w[0]));
        script.at(*frame);
        const std::string_view verb = w[1];
        const std::size_t argc = w.size() - 2;
        // Does not check the index itself, so each branch tests argc before calling it.
        const auto arg = [&](std::size_t i) { return w[2 + i]; };

        if (verb == "press" || verb == "release" || verb == "tap") {
            if (argc != 1) return fail(fmt::format("{} takes one key", verb));
            const auto key = parse_key(arg(0));
            if (!key) return fail(fmt::format("unknown key \"{}\"", arg(0)));
            if (verb == "press")
                script.press(*key);
            else if (verb == "release")
                script.release(*key);
            else
                script.tap(*key);
        } else if (verb == "mouse_down" || verb == "mouse_up") {
            if (argc != 1) return fail(fmt::format("{} takes one button", verb));
            const auto button = parse_button(arg(0));
            if (!button) return fail(fmt::format("unknown mouse button \"{}\"", arg(0)));
            if (verb == "mouse_down")
                script.press(*button);
            else
                script.release(*button);
        } else if (verb == "mouse_to" || verb == "mouse_by") {
            if (argc != 2) return fail(fmt::format("{} takes x and y", verb));
            const auto x = to_float(arg(0));
            const auto y = to_float(arg(1));
            if (!x || !y) return fail("bad coordinates");
            if (verb == "mouse_to")
                script.mouse_to({*x, *y});
            else
                script.mouse_by({*x, *y});
        } else if (verb == "scroll") {
            if (argc != 1) return fail("scroll takes one amount");
            const auto n = to_float(arg(0));
            if (!n) return fail("bad scroll amount");
            script.scroll(*n);
        } else if (verb == "touch_begin" || verb == "touch_move") {
            if (argc != 3) return fail(fmt::format("{} takes a finger, x and y", verb));
            const auto finger = to_int(arg(0));
            const auto x = to_float(arg(1));
            const auto y = to_float(arg(2));
            if (!finger || !x || !y) return fail("bad finger or coordinates");
            if (verb == "touch_begin")
                script.touch_begin(*finger, {*x, *y});
            else
                script.touch_move(*finger, {*x, *y});
        } else if (verb == "touch_end" || verb == "touch_cancel") {
            if (argc != 1 && !(verb == "touch_end" && argc == 3))
                return fail(fmt::format("{} takes a finger{}", verb,
                                        verb == "touch_end" ? " and optionally x and y" : ""));
            const auto finger = to_int(arg(0));
            if (!finger) return fail("bad finger");
            // Only touch_end gets here with three arguments. The move goes in ahead of the lift
            // because a finger that has ended takes no more moves: "4 touch_end 0 140 100" becomes
            // a move and then an end, both on frame 4.
            if (argc == 3) {
                const auto x = to_float(arg(1));
                const auto y = to_float(arg(2));
                if (!x || !y) return fail("bad coordinates");
                script.touch_move(*finger, {*x, *y});
            }
            if (verb == "touch_end")
                script.touch_end(*finger);
            else
                script.touch_cancel(*finger);
        } else {
            return fail(fmt::format("unknown event \"{}\"", verb));
        }
    }
    return script;
}

// A tap or swipe comes out as the separate events it was stored as.
std::string InputScript::text() const {
    std::string out;
    for (const auto& e : entries_) out += fmt::format("{} {}\n", e.frame, e.event.text());
    return out;
}

}  // namespace engine
