#pragma once

#include <string_view>

namespace arena_app {

// The runner's standard output, written line by line straight to the descriptor so that a reader
// that went away (`arena play | head`) is seen at the first write after it left. Once a write has
// failed nothing more is written: one failure, not one per line.
class LineOutput {
public:
    explicit LineOutput(int fd = 1) : fd_(fd) {}

    // Writes the text and a newline; false once the output has failed.
    bool line(std::string_view text);
    bool failed() const { return error_ != 0; }
    // The errno of the failed write; EPIPE when the reader closed its end.
    int error() const { return error_; }

private:
    bool write_all(std::string_view bytes);

    int fd_;
    int error_ = 0;
};

}  // namespace arena_app
