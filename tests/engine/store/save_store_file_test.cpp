// What only the file-backed store does: the file format, damaged files, unusable directories and
// where saves live by default.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "tests/engine/store/store_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SaveStore;
using store_test::raw_sql;

// The record type saved and read back by the tests of stored records. It holds one text and one
// integer member, so a payload can fail by lacking either field.
struct Row {
    std::string name;
    std::int32_t count = 0;
};

}  // namespace

// An explicit specialization has to sit in a namespace that encloses the primary template, so the
// unnamed namespace is closed here and opened again below. It must also come before the first save
// or load of a vector of Row, which would otherwise instantiate the general template.
template <>
struct engine::RecordLayout<Row> {
    // The order of this tuple is the order of the keys in the stored JSON. Swapping the two
    // entries would change the text that RecordsAreStoredAsJsonInDeclaredFieldOrder expects.
    static constexpr auto fields =
        std::tuple{engine::record_field("name", &Row::name), engine::record_field("count", &Row::count)};
};

namespace {

class SaveStoreFile : public ::testing::Test {
protected:
    // Only builds the path and creates nothing, so a test can write damaged bytes there before a
    // store has ever opened the directory.
    fs::path file() const { return dir_.path() / SaveStore::file_name; }
    store_test::TempDir dir_;
};

TEST_F(SaveStoreFile, OpensOneWalFileInTheDirectoryAndCommitsAtTheFramesEnd) {
    const fs::path nested = dir_.path() / "deep" / "arena";
    SaveStore store(nested);
    EXPECT_FALSE(store.is_in_memory());
    EXPECT_EQ(store.file_path(), nested / SaveStore::file_name);
    EXPECT_EQ(raw_sql(store.file_path(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    const std::string query = "SELECT type || '=' || value FROM entries WHERE key = 'coins'";

    store.save("coins", 42);
    EXPECT_EQ(store.load("coins", 0), 42) << "reads see a save at once";
    EXPECT_TRUE(raw_sql(store.file_path(), query).empty())
        << "nothing reaches the file before the frame ends";

    // Another connection sees the value while the store is still open: it was committed.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(raw_sql(store.file_path(), query), std::vector<std::string>{"int32=42"});
}

// The records cover a name with quotes in it, an empty name and a negative count, so escaping and
// sign are checked along with the field order.
TEST_F(SaveStoreFile, RecordsAreStoredAsJsonInDeclaredFieldOrder) {
    {
        // The inner block closes the store before the file is read through a separate connection.
        SaveStore store(dir_.path());
        store.save("stats_Sword", std::vector<Row>{{"atk \"max\"", 3}, {"", -1}});
    }
    EXPECT_EQ(raw_sql(file(), "SELECT value FROM entries WHERE key = 'stats_Sword'"),
              std::vector<std::string>{R"([{"name":"atk \"max\"","count":3},{"name":"","count":-1}])"});
}

TEST_F(SaveStoreFile, DamagedFileIsSetAsideAndAFreshStoreOpens) {
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> damage;
    };
    const std::vector<Case> cases{
        {"garbage", [](const fs::path& f) { store_test::write_bytes(f, std::string(5000, 'x')); }},
        {"text file", [](const fs::path& f) { store_test::write_bytes(f, "coins=42\n"); }},
        {"truncated",
         [](const fs::path& f) {
             {
                 SaveStore store(f.parent_path());
                 for (int i = 0; i < 400; ++i) store.save("key" + std::to_string(i), std::string(50, 'v'));
             }
             const std::string bytes = store_test::read_bytes(f);
             ASSERT_GT(bytes.size(), 8192u);
             store_test::write_bytes(f, bytes.substr(0, bytes.size() / 2));
         }},
        {"header cut short",
         [](const fs::path& f) {
             {
                 SaveStore store(f.parent_path());
                 store.save("coins", 42);
             }
             store_test::write_bytes(f, store_test::read_bytes(f).substr(0, 60));
         }},
        {"another program's database",
         [](const fs::path& f) {
             raw_sql(f, "CREATE TABLE entries (a, b); INSERT INTO entries VALUES (1, 2)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_test::TempDir dir;
        const fs::path f = dir.path() / SaveStore::file_name;
        c.damage(f);
        const std::string damaged_bytes = store_test::read_bytes(f);

        LogCapture log;
        {
            SaveStore store(dir.path());
            EXPECT_FALSE(store.is_in_memory());
            EXPECT_FALSE(store.has("coins"));
            store.save("coins", 7);
        }
        const auto aside = store_test::files_starting_with(dir.path(), "save.db.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(store_test::read_bytes(aside.front()), damaged_bytes)
            << "the damaged file is kept as it was";

        const auto errors = log.texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("Save store: \"" + f.string() + "\" is damaged (")) << errors[0];
        EXPECT_NE(errors[0].find("moved it to \"" + aside.front().string() + "\""), std::string::npos)
            << errors[0];

        SaveStore reopened(dir.path());
        EXPECT_EQ(reopened.load("coins", 0), 7) << "the fresh store persists";
    }
}

// The second round overwrites the fresh database left by the first. Two files at the end mean that
// the second name didn't collide with the first, even though the rounds follow each other closely.
TEST_F(SaveStoreFile, DamageTwiceKeepsBothCopies) {
    for (int round = 0; round < 2; ++round) {
        store_test::write_bytes(file(), "not a database " + std::to_string(round) + std::string(600, '#'));
        LogCapture log;
        SaveStore store(dir_.path());
        EXPECT_FALSE(store.is_in_memory());
    }
    EXPECT_EQ(store_test::files_starting_with(dir_.path(), "save.db.damaged-").size(), 2u);
}

// Each row has a type tag that matches the type being read but a payload that doesn't decode, so
// the failure comes from the value and not from a type mismatch.
TEST_F(SaveStoreFile, UndecodablePayloadGivesTheDefaultAndWarns) {
    struct Case {
        std::string key;
        std::string type;
        std::string sql_value;
        std::function<bool(SaveStore&, const std::string&)> read_falls_back;
    };
    // The payloads fail for different reasons: 1099511627776 is 2^40 and 3000000000 exceeds the
    // int32 maximum of 2147483647, 2 is neither 0 nor 1, and the records lack a field or are an
    // object where an array is expected.
    const std::vector<Case> cases{
        {"a", "int32", "'twelve'", [](SaveStore& s, const std::string& k) { return s.load(k, -1) == -1; }},
        {"b", "int32", "1099511627776",
         [](SaveStore& s, const std::string& k) { return s.load(k, -1) == -1; }},
        {"c", "bool", "2", [](SaveStore& s, const std::string& k) { return s.load(k, true); }},
        {"d", "text", "NULL", [](SaveStore& s, const std::string& k) { return s.load(k, "dflt") == "dflt"; }},
        {"e", "text_list", "'not json'",
         [](SaveStore& s, const std::string& k) { return s.load(k, engine::TextList{"d"}).size() == 1; }},
        {"f", "text_list", "'[1,2]'",
         [](SaveStore& s, const std::string& k) { return s.load(k, engine::TextList{"d"}).size() == 1; }},
        {"g", "text_int32_map", "'{\"a\":3000000000}'",
         [](SaveStore& s, const std::string& k) { return s.load(k, engine::TextIntMap{}).empty(); }},
        {"h", "int32_bool_map", "'[[1]]'",
         [](SaveStore& s, const std::string& k) { return s.load(k, engine::IntBoolMap{}).empty(); }},
        {"i", "records", "'[{\"name\":\"x\"}]'",
         [](SaveStore& s, const std::string& k) { return s.load(k, std::vector<Row>{}).empty(); }},
        {"j", "records", "'{\"name\":\"x\",\"count\":1}'",
         [](SaveStore& s, const std::string& k) { return s.load(k, std::vector<Row>{}).empty(); }},
    };
    { SaveStore create(dir_.path()); }
    // The store created just above has already made the table. The rows go in through SQL because
    // save() couldn't produce such mismatched contents.
    for (const Case& c : cases) {
        raw_sql(file(),
                "INSERT INTO entries VALUES ('" + c.key + "', '" + c.type + "', " + c.sql_value + ")");
    }
    SaveStore store(dir_.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " as " + c.type);
        LogCapture log;
        EXPECT_TRUE(c.read_falls_back(store, c.key));
        // Comparing the whole list requires exactly one warning per load. It also matters for the
        // bool case, where reading 2 as true would give the same result as the default.
        EXPECT_EQ(log.texts(LogLevel::Warning),
                  std::vector<std::string>{"Save store: key \"" + c.key + "\" holds an unreadable " + c.type +
                                           " value; using the default."});
    }
}

// The value 5 would fit an int32, yet the load gives 0: the type tag is compared, and a tag the
// store doesn't know is reported by its stored name.
TEST_F(SaveStoreFile, UnknownStoredTypeIsAMismatch) {
    { SaveStore create(dir_.path()); }
    raw_sql(file(), "INSERT INTO entries VALUES ('coins', 'decimal', 5)");
    SaveStore store(dir_.path());
    LogCapture log;
    EXPECT_EQ(store.load("coins", 0), 0);
    EXPECT_TRUE(
        log.contains(LogLevel::Warning,
                     "Save store: key \"coins\" was saved as decimal but read as int32; using the default."));
}

TEST_F(SaveStoreFile, UnusableDirectoryFallsBackToMemory) {
    const fs::path blocker = dir_.path() / "a_file";
    store_test::write_bytes(blocker, "x");
    LogCapture log;
    SaveStore store(blocker / "saves");
    EXPECT_TRUE(store.is_in_memory());
    EXPECT_TRUE(store.file_path().empty());
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(
        errors[0].starts_with("Save store: cannot keep saves in \"" + (blocker / "saves").string() + "\" ("))
        << errors[0];
    EXPECT_TRUE(errors[0].ends_with("); saves last only for this session.")) << errors[0];

    store.save("coins", 5);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.load("coins", 0), 5);
}

// Environment variables belong to the whole process, so the fixture records both before each test
// and restores them afterwards. Otherwise later tests would see the altered paths.
class DefaultDir : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from an empty string, so TearDown can
            // unset it again instead of setting it to "".
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// An absolute XDG_DATA_HOME wins. When it is unset, empty or relative, the path is built from
// HOME, giving /home/player/.local/share/arena.
TEST_F(DefaultDir, FollowsXdgDataHomeElseHome) {
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(SaveStore::default_dir(), fs::path("/data/xdg/arena"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SaveStore::default_dir(), fs::path("/home/player/.local/share/arena"));
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(SaveStore::default_dir(), fs::path("/home/player/.local/share/arena"));
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(SaveStore::default_dir(), fs::path("/home/player/.local/share/arena"));
}

}  // namespace
