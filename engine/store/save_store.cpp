#include "engine/store/save_store.h"

#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;
using save_value::Cell;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries ("
    " key TEXT NOT NULL PRIMARY KEY,"
    " type TEXT NOT NULL,"
    " value"
    ") WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, value FROM entries WHERE key = ?1";
constexpr const char* kExists = "SELECT 1 FROM entries WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM entries";

enum class Failure { None, Damaged, Unusable };

struct OpenResult {
    Failure failure = Failure::None;
    std::string reason;
};

// Whether an error code says the file itself is bad, as opposed to the disk, the directory or a lock.
bool is_damage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Resets on scope exit: a statement left mid-step would hold a read snapshot and stall checkpoints.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() { sqlite3_reset(statement_); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null data pointer would bind SQL NULL; an empty view must stay an empty text.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int bind_cell(sqlite3_stmt* statement, int index, const Cell& cell) {
    if (const auto* i = std::get_if<std::int64_t>(&cell)) return sqlite3_bind_int64(statement, index, *i);
    if (const auto* d = std::get_if<double>(&cell)) return sqlite3_bind_double(statement, index, *d);
    if (const auto* s = std::get_if<std::string>(&cell)) return bind_text(statement, index, *s);
    return sqlite3_bind_null(statement, index);
}

std::string column_text(sqlite3_stmt* statement, int column) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return data != nullptr ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

Cell column_cell(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT:
            return column_text(statement, column);
        case SQLITE_BLOB: {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
            const int size = sqlite3_column_bytes(statement, column);
            return data != nullptr ? std::string(data, static_cast<std::size_t>(size)) : std::string();
        }
        default:
            return std::monostate{};
    }
}

// Runs a statement that yields one text row (pragmas); `out` gets that text.
int query_text(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        out = column_text(statement, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

std::string utc_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    const std::size_t n = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%SZ", &parts);
    return std::string(text.data(), n);
}

// Moves a damaged file (and its journal companions) to a timestamped name beside it, so whatever
// it still holds can be looked at later. Returns the new name of the main file.
std::optional<fs::path> set_aside(const fs::path& file, std::string& why) {
    std::error_code ec;
    const std::string base = file.string() + ".damaged-" + utc_stamp();
    fs::path target = base;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    if (fs::exists(file, ec)) {
        fs::rename(file, target, ec);
        if (ec) {
            why = ec.message();
            return std::nullopt;
        }
    }
    // A leftover write-ahead log must never be replayed into the fresh file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path companion = file.string() + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, target.string() + suffix, ec);
        if (ec) fs::remove(companion, ec);
        if (ec) {
            why = fmt::format("cannot remove \"{}\": {}", companion.string(), ec.message());
            return std::nullopt;
        }
    }
    return target;
}

fs::path home_dir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

struct SaveStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* exists = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* erase_all = nullptr;
    fs::path dir;                 // the requested save directory; empty for in_memory()
    fs::path file;                // the open file; empty while in memory
    std::string fallback_reason;  // why saves stay in memory; empty while they reach a file

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { close(); }

    void close() {
        for (sqlite3_stmt** statement : {&select, &exists, &upsert, &erase, &erase_all}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (db != nullptr) sqlite3_close(db);
        db = nullptr;
        file.clear();
    }

    OpenResult fail(Failure failure, int rc) {
        OpenResult result{failure, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        if (failure == Failure::None) result.failure = is_damage(rc) ? Failure::Damaged : Failure::Unusable;
        close();
        return result;
    }

    OpenResult open(const fs::path& path, bool memory) {
        close();
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                          (memory ? SQLITE_OPEN_MEMORY : 0);
        int rc = sqlite3_open_v2(memory ? ":memory:" : path.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return fail(Failure::None, rc);
        sqlite3_extended_result_codes(db, 1);
        if (sqlite3_db_readonly(db, "main") == 1) {
            close();
            return {Failure::Unusable, "the file is read-only"};
        }
        sqlite3_busy_timeout(db, 2000);
        // Everything up to the journal switch only reads an existing file, so a file that turns
        // out to be damaged or foreign is set aside exactly as it was found.
        if (!memory) {
            std::string check;
            rc = query_text(db, "PRAGMA quick_check", check);
            if (rc != SQLITE_OK) return fail(Failure::None, rc);
            if (check != "ok") {
                close();
                return {Failure::Damaged, check};
            }
        }
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(Failure::None, rc);
        for (auto [statement, sql] :
             {std::pair{&select, kSelect}, std::pair{&exists, kExists}, std::pair{&upsert, kUpsert},
              std::pair{&erase, kDelete}, std::pair{&erase_all, kDeleteAll}}) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            if (rc == SQLITE_OK) continue;
            // The table is there but not in our shape: some other program's database.
            const Failure failure =
                (rc & 0xff) == SQLITE_ERROR || is_damage(rc) ? Failure::Damaged : Failure::Unusable;
            return fail(failure, rc);
        }
        if (!memory) {
            std::string mode;
            rc = query_text(db, "PRAGMA journal_mode = WAL", mode);
            if (rc != SQLITE_OK) return fail(Failure::None, rc);
            if (mode != "wal") {
                log::engine_warning(
                    fmt::format("Save store: \"{}\" could not use a write-ahead log; journal mode is {}.",
                                path.string(), mode));
            }
            // FULL syncs the log on every commit, so a save survives power loss too, not only a crash.
            rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail(Failure::None, rc);
        }
        if (!memory) file = path;
        return {};
    }

    void open_memory() {
        const OpenResult result = open({}, true);
        if (result.failure != Failure::None) {
            log::engine_error(fmt::format(
                "Save store: cannot open an in-memory store ({}); nothing will be saved.", result.reason));
        }
    }

    void open_dir() {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!ec && !fs::is_directory(dir, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) {
            fall_back(ec.message());
            return;
        }
        const fs::path path = dir / file_name;
        OpenResult result = open(path, false);
        if (result.failure == Failure::Damaged) {
            if (!replace_damaged(path, result.reason)) return;
            result = open(path, false);
        }
        if (result.failure != Failure::None) fall_back(result.reason);
    }

    // Returns false when the file could not be moved, after falling back to memory.
    bool replace_damaged(const fs::path& path, const std::string& reason) {
        close();
        std::string why;
        const auto aside = set_aside(path, why);
        if (!aside) {
            log::engine_error(
                fmt::format("Save store: \"{}\" is damaged ({}) and could not be moved aside ({}).",
                            path.string(), reason, why));
            fall_back("the damaged file is in the way");
            return false;
        }
        log::engine_error(
            fmt::format("Save store: \"{}\" is damaged ({}); moved it to \"{}\" and started a fresh save.",
                        path.string(), reason, aside->string()));
        return true;
    }

    void fall_back(const std::string& reason) {
        fallback_reason = reason;
        log::engine_error(
            fmt::format("Save store: cannot keep saves in \"{}\" ({}); saves last only for this session.",
                        dir.string(), reason));
        open_memory();
    }

    // Damage found while playing: set the file aside and go on with a fresh one.
    bool recover(const std::string& reason) {
        if (file.empty()) return false;
        const fs::path path = file;
        if (!replace_damaged(path, reason)) return db != nullptr;
        const OpenResult result = open(path, false);
        if (result.failure != Failure::None) fall_back(result.reason);
        return db != nullptr;
    }
};

fs::path SaveStore::default_dir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        const fs::path base(data);
        // Relative values are invalid by the XDG rules and must be ignored.
        if (base.is_absolute()) return base / "arena";
    }
    return home_dir() / ".local" / "share" / "arena";
}

SaveStore::SaveStore(const fs::path& dir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = dir;
    impl_->open_dir();
}

SaveStore::SaveStore(MemoryTag) : impl_(std::make_unique<Impl>()) { impl_->open_memory(); }

SaveStore SaveStore::in_memory() { return SaveStore(MemoryTag{}); }

SaveStore::~SaveStore() = default;
SaveStore::SaveStore(SaveStore&&) noexcept = default;
SaveStore& SaveStore::operator=(SaveStore&&) noexcept = default;

bool SaveStore::is_in_memory() const { return !impl_ || impl_->file.empty(); }

std::string SaveStore::fallback_reason() const { return impl_ ? impl_->fallback_reason : std::string(); }

const fs::path& SaveStore::file_path() const {
    static const fs::path none;
    return impl_ ? impl_->file : none;
}

bool SaveStore::save(std::string_view key, std::string_view text) {
    return write(key, SaveType::Text, Cell{std::string(text)});
}

std::string SaveStore::load(std::string_view key, std::string_view fallback) const {
    return load(key, std::string(fallback));
}

bool SaveStore::write(std::string_view key, SaveType type, const Cell& cell) {
    std::string reason = "the store is closed";
    for (int attempt = 0; impl_ && impl_->db != nullptr; ++attempt) {
        int rc = SQLITE_OK;
        {
            StatementUse use(impl_->upsert);
            rc = bind_text(impl_->upsert, 1, key);
            if (rc == SQLITE_OK) rc = bind_text(impl_->upsert, 2, to_string(type));
            if (rc == SQLITE_OK) rc = bind_cell(impl_->upsert, 3, cell);
            if (rc == SQLITE_OK) rc = sqlite3_step(impl_->upsert);
            if (rc == SQLITE_DONE) return true;
            reason = sqlite3_errmsg(impl_->db);
        }
        if (attempt > 0 || !is_damage(rc) || !impl_->recover(reason)) break;
    }
    log::engine_error(fmt::format("Save store: could not save key \"{}\" ({}).", key, reason));
    return false;
}

std::optional<Cell> SaveStore::read(std::string_view key, SaveType type) const {
    std::string reason = "the store is closed";
    for (int attempt = 0; impl_ && impl_->db != nullptr; ++attempt) {
        int rc = SQLITE_OK;
        {
            StatementUse use(impl_->select);
            rc = bind_text(impl_->select, 1, key);
            if (rc == SQLITE_OK) rc = sqlite3_step(impl_->select);
            if (rc == SQLITE_DONE) return std::nullopt;
            if (rc == SQLITE_ROW) {
                const std::string tag = column_text(impl_->select, 0);
                if (tag != to_string(type)) {
                    log::engine_warning(fmt::format(
                        "Save store: key \"{}\" was saved as {} but read as {}; using the default.", key, tag,
                        to_string(type)));
                    return std::nullopt;
                }
                return column_cell(impl_->select, 1);
            }
            reason = sqlite3_errmsg(impl_->db);
        }
        if (attempt > 0 || !is_damage(rc) || !impl_->recover(reason)) break;
    }
    log::engine_error(fmt::format("Save store: could not read key \"{}\" ({}).", key, reason));
    return std::nullopt;
}

void SaveStore::warn_unreadable(std::string_view key, SaveType type) const {
    log::engine_warning(fmt::format("Save store: key \"{}\" holds an unreadable {} value; using the default.",
                                    key, to_string(type)));
}

bool SaveStore::has(std::string_view key) const {
    if (!impl_ || impl_->db == nullptr) return false;
    StatementUse use(impl_->exists);
    int rc = bind_text(impl_->exists, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(impl_->exists);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        log::engine_error(
            fmt::format("Save store: could not look up key \"{}\" ({}).", key, sqlite3_errmsg(impl_->db)));
    }
    return false;
}

void SaveStore::remove(std::string_view key) {
    if (!impl_ || impl_->db == nullptr) return;
    StatementUse use(impl_->erase);
    int rc = bind_text(impl_->erase, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(impl_->erase);
    if (rc != SQLITE_DONE) {
        log::engine_error(
            fmt::format("Save store: could not delete key \"{}\" ({}).", key, sqlite3_errmsg(impl_->db)));
    }
}

void SaveStore::remove_all() {
    if (!impl_ || impl_->db == nullptr) return;
    StatementUse use(impl_->erase_all);
    if (sqlite3_step(impl_->erase_all) != SQLITE_DONE) {
        log::engine_error(
            fmt::format("Save store: could not delete all keys ({}).", sqlite3_errmsg(impl_->db)));
    }
}

}  // namespace engine
