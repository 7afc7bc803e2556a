#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::test {

// An HTTPS server on 127.0.0.1 for checking certificate verification: the openssl tool's
// own test server, run as a child process, with a fresh self-signed certificate for the name
// "localhost" only. It answers every request with a 200 status page.
class TlsLoopbackServer {
public:
    TlsLoopbackServer();
    ~TlsLoopbackServer();
    TlsLoopbackServer(const TlsLoopbackServer&) = delete;
    TlsLoopbackServer& operator=(const TlsLoopbackServer&) = delete;

    // False when the openssl tool is missing or would not start; tests skip then.
    bool running() const { return pid_ > 0; }
    std::uint16_t port() const { return port_; }
    // The certificate, to be trusted as its own authority.
    std::string certificate_file() const { return (dir_ / "cert.pem").string(); }

private:
    bool start_on(std::uint16_t port);
    void stop();

    std::filesystem::path dir_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace engine::test
