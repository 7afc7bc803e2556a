#include "app/line_output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace arena_app {

bool LineOutput::line(std::string_view text) {
    if (failed()) return false;
    std::string buffer;
    buffer.reserve(text.size() + 1);
    buffer.append(text);
    buffer.push_back('\n');
    return write_all(buffer);
}

bool LineOutput::write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace arena_app
