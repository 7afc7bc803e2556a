/*
 * Serves canned HTTP responses to tests over plain loopback sockets. An acceptor thread hands each
 * connection to a thread of its own, which reads one request, records its path, asks the responder
 * for an answer, and then sends it or holds the connection open. The threads never block for long:
 * they poll in short steps and look at stopping_ between them, which lets the destructor join
 * them. mutex_ guards the recorded paths and the list of connection threads.
 */
#include "tests/engine/net/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace engine::test {

namespace {

// Every wait is short so that shutdown never lingers on a blocked call.
constexpr int kPollMs = 20;

// Binding to port 0 makes the kernel pick a free port, which getsockname() then reads back into
// the argument. The caller owns the returned descriptor.
int bound_socket(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// A hang-up or socket error also counts as readable, so the recv() or accept4() that follows gets
// to report it.
bool readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, kPollMs) > 0;
}

}  // namespace

LoopbackServer::LoopbackServer(Responder responder) : responder_(std::move(responder)) {
    listen_fd_ = bound_socket(port_);
    if (::listen(listen_fd_, 64) != 0) {
        ::close(listen_fd_);
        throw std::runtime_error("listen failed");
    }
    // Started last, when the socket is already listening and the port is known.
    acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    // The acceptor must end first, as it is the one that adds to connections_; after that the list
    // is stable and needs no lock. Holding mutex_ while joining could deadlock with a connection
    // thread that is about to record its path.
    acceptor_.join();
    for (auto& connection : connections_) connection.join();
    ::close(listen_fd_);
}

std::string LoopbackServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int LoopbackServer::requests(std::string_view path) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(paths_.begin(), paths_.end(), path));
}

// Each extra header must bring its own CRLF, because the blank line that ends the headers is
// appended straight after them.
std::string LoopbackServer::response(int status, std::string_view reason, std::string_view extra_headers,
                                     std::string_view body) {
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    text += "Connection: close\r\n";
    text += extra_headers;
    text += "\r\n";
    text += body;
    return text;
}

// The socket is bound but never listens, and is closed again at once. The port is not reserved, so
// another process may take it later.
std::uint16_t LoopbackServer::closed_port() {
    std::uint16_t port = 0;
    ::close(bound_socket(port));
    return port;
}

void LoopbackServer::accept_loop() {
    while (!stopping_) {
        if (!readable(listen_fd_)) continue;
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Finished threads stay in the list until the destructor joins them.
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(int fd) {
    std::string request;
    char buffer[4096];
    while (!stopping_ && request.find("\r\n\r\n") == std::string::npos) {
        if (!readable(fd)) continue;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    // For "GET /ping HTTP/1.1" the spaces are at 3 and 9, so the path is the 5 characters from
    // index 4. Anything without two spaces is dropped unrecorded.
    const auto first_space = request.find(' ');
    const auto second_space = request.find(' ', first_space + 1);
    if (first_space == std::string::npos || second_space == std::string::npos) {
        ::close(fd);
        return;
    }
    const std::string path = request.substr(first_space + 1, second_space - first_space - 1);
    {
        std::lock_guard lock(mutex_);
        // Recorded before answering, so a client that has its response will find the request
        // already counted.
        paths_.push_back(path);
    }

    // Runs on the connection's thread without the lock, so a responder may be called by several
    // threads at once.
    if (const auto answer = responder_(path)) {
        std::size_t sent = 0;
        while (sent < answer->size()) {
            // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished
            // client into an error return instead of a SIGPIPE that would end the test process.
            const ssize_t wrote = ::send(fd, answer->data() + sent, answer->size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0) break;
            sent += static_cast<std::size_t>(wrote);
        }
        ::shutdown(fd, SHUT_WR);
        // Let the client read to the end before the socket goes.
        while (!stopping_) {
            if (!readable(fd)) continue;
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
        }
    } else {
        while (!stopping_) {
            if (!readable(fd)) continue;
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0) {
                // Leaving the loop because of stopping_ is not counted, only the client's own
                // close or a connection error.
                ++hang_ups_;
                break;
            }
        }
    }
    ::close(fd);
}

}  // namespace engine::test
