#include "tests/app/arena_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace arena_test {

namespace {

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "arena-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ArenaProcess::ArenaProcess(const std::vector<std::string>& args, Output output) {
    std::vector<std::string> words{ARENA_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int ends[2] = {-1, -1};
    if (output == Output::Pipe && pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string out_path = (dir_.path() / "stdout").string();
    const std::string err_path = (dir_.path() / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output == Output::Pipe)
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output == Output::Pipe) {
        close(ends[1]);
        pipe_ = ends[0];
    }
    if (failed != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + words.front());
    }
}

ArenaProcess::~ArenaProcess() {
    close_pipe();
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

int ArenaProcess::run(const std::vector<std::string>& args, std::string* out, std::string* err) {
    ArenaProcess child(args);
    const int status = child.wait(std::chrono::seconds(120));
    if (out) *out = child.out();
    if (err) *err = child.err();
    return status;
}

bool ArenaProcess::wait_until(const std::function<bool()>& condition, std::chrono::seconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) return true;
        if (!reaped_ && waitpid(pid_, &status_, WNOHANG) == pid_) {
            reaped_ = true;
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string ArenaProcess::read_line() {
    char buffer[4096];
    while (pending_.find('\n') == std::string::npos) {
        const ssize_t n = ::read(pipe_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t end = pending_.find('\n');
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}

void ArenaProcess::close_pipe() {
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
}

void ArenaProcess::send(int signal_number) { kill(pid_, signal_number); }

void ArenaProcess::send_together(const std::vector<int>& signal_numbers) {
    kill(pid_, SIGSTOP);
    int status = 0;
    waitpid(pid_, &status, WUNTRACED);
    for (const int s : signal_numbers) kill(pid_, s);
    kill(pid_, SIGCONT);
}

int ArenaProcess::wait(std::chrono::seconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!reaped_ && std::chrono::steady_clock::now() < until) {
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            reaped_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return reaped_ ? status_ : -1;
}

std::string ArenaProcess::out() const { return slurp(dir_.path() / "stdout"); }
std::string ArenaProcess::err() const { return slurp(dir_.path() / "stderr"); }

}  // namespace arena_test
