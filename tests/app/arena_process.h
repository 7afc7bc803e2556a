#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace arena_test {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The built `arena` binary run as a child process. Its standard error always goes to a file;
// its standard output goes to a file, or to a pipe the test may close to play a reader that
// went away. The destructor kills and reaps a child still running.
class ArenaProcess {
public:
    enum class Output { File, Pipe };

    explicit ArenaProcess(const std::vector<std::string>& args, Output output = Output::File);
    ~ArenaProcess();
    ArenaProcess(const ArenaProcess&) = delete;
    ArenaProcess& operator=(const ArenaProcess&) = delete;

    // Runs the binary to its end; the wait status.
    static int run(const std::vector<std::string>& args, std::string* out = nullptr,
                   std::string* err = nullptr);

    // Polls until the condition holds; false at the timeout, or when the child ended without it.
    bool wait_until(const std::function<bool()>& condition, std::chrono::seconds timeout);
    // Reads the pipe until a whole line came; empty at its end.
    std::string read_line();
    void close_pipe();
    void send(int signal_number);
    // Sends the signals while the child is stopped, so that all of them are pending when it runs on.
    void send_together(const std::vector<int>& signal_numbers);
    // The wait status; -1 when the child was still running at the timeout.
    int wait(std::chrono::seconds timeout);

    std::string out() const;
    std::string err() const;

private:
    TempDir dir_;
    pid_t pid_ = -1;
    int pipe_ = -1;
    std::string pending_;
    int status_ = 0;
    bool reaped_ = false;
};

}  // namespace arena_test
