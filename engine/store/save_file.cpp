#include "engine/store/save_file.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <array>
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
constexpr const char* kSelectAll = "SELECT key, type, value FROM entries";
constexpr const char* kUpsert =
    "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM entries";

// Opening may wait this long for a lock; a commit waits only briefly and leaves longer waits to the
// writer's back-off, which a flush or a close can cut short.
constexpr int kOpenBusyMs = 2000;
constexpr int kCommitBusyMs = 50;

// Whether an error code says the file itself is bad, as opposed to the disk, the directory or a lock.
bool is_damage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

bool is_busy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Resets on scope exit: a statement left mid-step would hold a read snapshot and stall checkpoints.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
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

int upsert_row(sqlite3_stmt* upsert, std::string_view key, const StoredValue& value) {
    StatementUse use(upsert);
    int rc = bind_text(upsert, 1, key);
    if (rc == SQLITE_OK) rc = bind_text(upsert, 2, value.tag);
    if (rc == SQLITE_OK) rc = bind_cell(upsert, 3, value.cell);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int step_once(sqlite3_stmt* statement) {
    StatementUse use(statement);
    const int rc = sqlite3_step(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

SaveFile::~SaveFile() { close(); }

SaveFile::SaveFile(SaveFile&& other) noexcept { *this = std::move(other); }

SaveFile& SaveFile::operator=(SaveFile&& other) noexcept {
    if (this == &other) return *this;
    close();
    db_ = std::exchange(other.db_, nullptr);
    select_all_ = std::exchange(other.select_all_, nullptr);
    upsert_ = std::exchange(other.upsert_, nullptr);
    erase_ = std::exchange(other.erase_, nullptr);
    erase_all_ = std::exchange(other.erase_all_, nullptr);
    path_ = std::move(other.path_);
    other.path_.clear();
    return *this;
}

void SaveFile::close() {
    for (sqlite3_stmt** statement : {&select_all_, &upsert_, &erase_, &erase_all_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
    path_.clear();
}

SaveFile::Outcome SaveFile::fail(int rc) {
    Outcome result{Failure::Unusable, db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
    if (is_damage(rc)) result.failure = Failure::Damaged;
    if (is_busy(rc)) result.failure = Failure::Busy;
    return result;
}

SaveFile::Outcome SaveFile::open(const fs::path& path) {
    close();
    // Opened on the game thread, then used by the writer thread alone: no connection mutex needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    auto give_up = [this](Outcome outcome) {
        close();
        return outcome;
    };
    if (rc != SQLITE_OK) return give_up(fail(rc));
    sqlite3_extended_result_codes(db_, 1);
    if (sqlite3_db_readonly(db_, "main") == 1) return give_up({Failure::Unusable, "the file is read-only"});
    sqlite3_busy_timeout(db_, kOpenBusyMs);
    std::string check;
    rc = query_text(db_, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return give_up(fail(rc));
    if (check != "ok") return give_up({Failure::Damaged, check});
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return give_up(fail(rc));
    for (auto [statement, sql] : {std::pair{&select_all_, kSelectAll}, std::pair{&upsert_, kUpsert},
                                  std::pair{&erase_, kDelete}, std::pair{&erase_all_, kDeleteAll}}) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc == SQLITE_OK) continue;
        // The table is there but not in our shape: some other program's database.
        Outcome outcome = fail(rc);
        if ((rc & 0xff) == SQLITE_ERROR) outcome.failure = Failure::Damaged;
        return give_up(outcome);
    }
    std::string mode;
    rc = query_text(db_, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return give_up(fail(rc));
    if (mode != "wal") {
        log::engine_warning(fmt::format("Save store: \"{}\" could not use a write-ahead log; journal mode is {}.",
                                 path.string(), mode));
    }
    // FULL syncs the log on every commit, so a committed frame survives power loss too, not only a crash.
    rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return give_up(fail(rc));
    sqlite3_busy_timeout(db_, kCommitBusyMs);
    path_ = path;
    return {};
}

SaveFile::Outcome SaveFile::read_all(StoreView& out) {
    out.clear();
    if (db_ == nullptr) return {Failure::Unusable, "the file is closed"};
    StatementUse use(select_all_);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select_all_)) == SQLITE_ROW) {
        out.insert_or_assign(column_text(select_all_, 0),
                             StoredValue{column_text(select_all_, 1), column_cell(select_all_, 2)});
    }
    if (rc == SQLITE_DONE) return {};
    Outcome outcome = fail(rc);
    out.clear();
    return outcome;
}

template <typename WriteRows>
SaveFile::Outcome SaveFile::transaction(bool wipe, WriteRows&& write_rows) {
    if (db_ == nullptr) return {Failure::Unusable, "the file is closed"};
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && wipe) rc = step_once(erase_all_);
    if (rc == SQLITE_OK) rc = write_rows();
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return {};
    Outcome outcome = fail(rc);
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return outcome;
}

SaveFile::Outcome SaveFile::commit(const SaveBatch& batch) {
    return transaction(batch.clear_all, [&] {
        for (const auto& [key, value] : batch.changes) {
            int rc = SQLITE_OK;
            if (value) {
                rc = upsert_row(upsert_, key, *value);
            } else {
                StatementUse use(erase_);
                rc = bind_text(erase_, 1, key);
                if (rc == SQLITE_OK) rc = sqlite3_step(erase_);
                if (rc == SQLITE_DONE) rc = SQLITE_OK;
            }
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    });
}

SaveFile::Outcome SaveFile::replace_all(const StoreView& view) {
    return transaction(true, [&] {
        for (const auto& [key, value] : view) {
            if (const int rc = upsert_row(upsert_, key, value); rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    });
}

std::optional<fs::path> SaveFile::set_aside(const fs::path& file, std::string& why) {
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

}  // namespace engine
