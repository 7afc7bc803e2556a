#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::test {

// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, one thread per connection.
// The responder maps a request path to the raw response, or to nothing for a server that
// reads the request and never answers.
class LoopbackServer {
public:
    using Responder = std::function<std::optional<std::string>(const std::string& path)>;

    explicit LoopbackServer(Responder responder);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url(std::string_view path) const;

    int requests(std::string_view path) const;
    // Connections held unanswered that the client then closed.
    int hang_ups() const { return hang_ups_.load(); }

    static std::string response(int status, std::string_view reason, std::string_view extra_headers = {},
                                std::string_view body = {});
    // A loopback port with nothing listening on it.
    static std::uint16_t closed_port();

private:
    void accept_loop();
    void serve(int fd);

    Responder responder_;
    int listen_fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> hang_ups_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace engine::test
