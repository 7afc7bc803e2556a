/*
 * Runs the openssl command-line tool twice: once to completion to make a key and certificate in a
 * fresh temporary directory, then as a long-lived child that serves them over TLS. The constructor
 * reports trouble in these steps by leaving no child running, so callers check running() before
 * use. pid_ tells whether there is a child to stop, and dir_ whether there is a directory to
 * delete.
 */
#include "tests/engine/net/tls_loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/engine/net/loopback_server.h"

extern char** environ;

namespace engine::test {

namespace {

using namespace std::chrono_literals;

// Starts a program found through PATH with all three standard streams on /dev/null, and returns
// its pid or -1. The caller has to wait for the child. The argument array points into the strings
// of args, so no copies are made.
pid_t spawn_quiet(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp() returns the error number itself and leaves pid unspecified on failure, which
    // is why -1 is returned explicitly.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Blocks until the child ends. Death by a signal counts as failure, just like a non-zero exit
// code.
bool run_to_success(const std::vector<std::string>& args) {
    const pid_t pid = spawn_quiet(args);
    if (pid <= 0) return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Tests only that a TCP connection can be made; no TLS handshake takes place.
bool accepts_connections(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

TlsLoopbackServer::TlsLoopbackServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "arena-net-tls-XXXXXX").string();
    // mkdtemp() replaces the X characters in place with a unique suffix. dir_ is set only once the
    // directory exists, so the destructor cannot delete anything else.
    if (!::mkdtemp(pattern.data())) return;
    dir_ = pattern;
    // The key is left unencrypted by -nodes, since the server has no terminal to ask for a
    // passphrase. The certificate is valid for one day.
    const bool made = run_to_success({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                      "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                                      "/CN=localhost", "-addext", "subjectAltName=DNS:localhost", "-keyout",
                                      (dir_ / "key.pem").string(), "-out", certificate_file()});
    if (!made) return;
    // The port is free when picked; should something take it first, the child exits and
    // another is tried.
    for (int attempt = 0; attempt < 3 && !running(); ++attempt) start_on(LoopbackServer::closed_port());
}

TlsLoopbackServer::~TlsLoopbackServer() {
    // The server goes before the directory that holds its key and certificate. The error code
    // overload keeps a failed removal from throwing out of the destructor.
    stop();
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

bool TlsLoopbackServer::start_on(std::uint16_t port) {
    pid_ =
        spawn_quiet({"openssl", "s_server", "-quiet", "-www", "-accept", "127.0.0.1:" + std::to_string(port),
                     "-cert", certificate_file(), "-key", (dir_ / "key.pem").string()});
    if (pid_ <= 0) return false;
    port_ = port;
    const auto until = std::chrono::steady_clock::now() + 10s;
    // The child needs a moment before it listens, so the port is probed every 20 ms for up to 10
    // seconds. A child that exits early ends the wait.
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
        if (accepts_connections(port)) return true;
        std::this_thread::sleep_for(20ms);
    }
    stop();
    return false;
}

void TlsLoopbackServer::stop() {
    // This guard matters beyond saving work: kill() with pid -1 would signal every process the
    // user may signal, and with 0 the whole process group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting collects the child, so it does not linger as a zombie.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace engine::test
