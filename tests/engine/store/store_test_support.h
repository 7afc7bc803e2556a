#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace store_test {

// A fresh directory under the system temp dir, removed with everything in it on destruction.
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

std::string read_bytes(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::string& bytes);

// Runs SQL straight on a database file, bypassing the store, and returns the first column of every
// row as text. Fails the current test on an SQL error.
std::vector<std::string> raw_sql(const std::filesystem::path& file, const std::string& sql);

// Files in `dir` whose names start with `prefix`.
std::vector<std::filesystem::path> files_starting_with(const std::filesystem::path& dir,
                                                       const std::string& prefix);

}  // namespace store_test
