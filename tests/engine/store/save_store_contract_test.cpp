// The contract every save store keeps, file-backed and in-memory alike.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "tests/engine/store/store_test_support.h"

namespace {

using engine::BoolList;
using engine::IntBoolMap;
using engine::LogCapture;
using engine::LogLevel;
using engine::SaveStore;
using engine::TextBoolMap;
using engine::TextIntMap;
using engine::TextList;

// Needs operator== because the tests compare whole vectors of rows after loading them back.
struct StatRow {
    std::string key;
    std::int32_t value = 0;
    std::int32_t power_increase_each_level = 0;
    bool operator==(const StatRow&) const = default;
};

// Mixes a 64-bit integer, a bool, a float and text, so one record exercises several field kinds
// together.
struct Stamp {
    std::int64_t at = 0;
    bool claimed = false;
    float ratio = 0.0f;
    std::string note;
    bool operator==(const Stamp&) const = default;
};

}  // namespace

// Ties each stored field name to a member. A specialization has to sit outside the unnamed
// namespace, which is why that is closed and reopened around it, and it has to come before the
// first save or load of the type.
template <>
struct engine::RecordLayout<StatRow> {
    static constexpr auto fields = std::tuple{
        engine::record_field("key", &StatRow::key),
        engine::record_field("value", &StatRow::value),
        engine::record_field("power_increase_each_level", &StatRow::power_increase_each_level),
    };
};

template <>
struct engine::RecordLayout<Stamp> {
    static constexpr auto fields = std::tuple{
        engine::record_field("at", &Stamp::at),
        engine::record_field("claimed", &Stamp::claimed),
        engine::record_field("ratio", &Stamp::ratio),
        engine::record_field("note", &Stamp::note),
    };
};

namespace {

class FileBacked {
public:
    FileBacked() { reopen(); }
    SaveStore& store() { return *store_; }
    // Drops the old store before opening the new one. Assigning the new one directly would open
    // the same directory while the old store still held it.
    void reopen() {
        store_.reset();
        store_ = std::make_unique<SaveStore>(dir_.path());
    }

private:
    // Declared before the store so that it is destroyed after it; the store is closed before the
    // directory object goes away.
    store_test::TempDir dir_;
    std::unique_ptr<SaveStore> store_;
};

class InMemory {
public:
    SaveStore& store() { return store_; }
    // Does nothing, because a new in-memory store would start empty. The tests that reopen thus
    // keep using the same store here.
    void reopen() {}

private:
    SaveStore store_ = SaveStore::in_memory();
};

// GoogleTest calls GetName to label each instantiation. Every type but FileBacked is labelled
// Memory, so a further backend needs its own branch.
struct BackendNames {
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, FileBacked> ? "File" : "Memory";
    }
};

template <typename Backend>
class SaveStoreContract : public ::testing::Test {
protected:
    SaveStore& store() { return backend_.store(); }
    // For the file backend this destroys the store, so a reference taken from store() earlier
    // dangles afterwards. Tests call store() again after reopening.
    void reopen() { backend_.reopen(); }

    // Saves every value under its own key, reopens, and reads each back with a fallback that
    // differs from all of them.
    template <typename T>
    void expect_round_trips(const std::string& type, const std::vector<T>& values, const T& fallback) {
        SCOPED_TRACE(type);
        for (std::size_t i = 0; i < values.size(); ++i) {
            store().save(type + std::to_string(i), values[i]);
        }
        reopen();
        for (std::size_t i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(store().load(type + std::to_string(i), fallback), values[i]);
        }
    }

    Backend backend_;
};

using Backends = ::testing::Types<FileBacked, InMemory>;
TYPED_TEST_SUITE(SaveStoreContract, Backends, BackendNames);

TYPED_TEST(SaveStoreContract, EveryValueTypeRoundTrips) {
    using I32 = std::numeric_limits<std::int32_t>;
    using I64 = std::numeric_limits<std::int64_t>;
    using F = std::numeric_limits<float>;
    // The explicit length keeps the embedded NUL; built from the pointer alone, the string would
    // end after the first letter.
    const std::string nul_inside("a\0b", 3);
    // Created before the first save so that the check at the end covers warnings from saving as
    // well as loading.
    LogCapture log;

    this->template expect_round_trips<std::int32_t>("i32_", {0, -1, 600, I32::min(), I32::max()}, 7);
    this->template expect_round_trips<std::int64_t>("i64_", {0, 1'700'000'000'123, I64::min(), I64::max()},
                                                    7);
    // The fallback must differ from the saved value, so true and false need separate calls and
    // separate prefixes.
    this->template expect_round_trips<bool>("b_", {true}, false);
    this->template expect_round_trips<bool>("b2_", {false}, true);
    // The extremes and the smallest denormal must come back bit for bit in value, since the
    // comparison is exact. NaN is unequal to itself and has its own test.
    this->template expect_round_trips<float>(
        "f_", {0.0f, 87.5f, -0.1f, F::max(), F::lowest(), F::denorm_min(), F::infinity(), -F::infinity()},
        7.0f);
    this->template expect_round_trips<std::string>(
        "t_", {"", "Bob", "Ünïcødé ✓ 日本語 🙂", "100% <b>&amp;</b> *", nul_inside}, "fallback");
    // An empty list and a list holding one empty string must stay distinct, and empty items at
    // either end must survive. Quotes, brackets and commas inside an item must not be taken for
    // list syntax.
    this->template expect_round_trips<TextList>(
        "tl_", {{}, {""}, {"", "Sword", "", ""}, {"ключ", "\"quoted\"", "[1,2]"}}, {"fallback"});
    this->template expect_round_trips<BoolList>("bl_", {{}, {false}, {true, false, false, true}},
                                                {true, true});
    // Insertion order that no sort would produce.
    this->template expect_round_trips<TextIntMap>(
        "tim_", {{}, {{"zeta", 3}, {"alpha", I32::min()}, {"", 0}, {"mid", I32::max()}}}, {{"fallback", 1}});
    this->template expect_round_trips<TextBoolMap>(
        "tbm_", {{}, {{"Knight", true}, {"Archer", false}, {"Ådne", true}}}, {{"fallback", true}});
    this->template expect_round_trips<IntBoolMap>("ibm_", {{}, {{5, true}, {-2, false}, {0, true}}},
                                                  {{9, true}});
    this->template expect_round_trips<std::vector<StatRow>>(
        "rec_", {{}, {{"damage", 12, 3}, {"", I32::min(), I32::max()}, {"крит %", 0, -1}}},
        {{"fallback", 1, 1}});
    // One saved value, a list of two stamps, so the empty fallback differs from it. The 64-bit
    // limits would lose digits if they passed through a double.
    this->template expect_round_trips<std::vector<Stamp>>(
        "stamp_", {{{I64::max(), true, 0.25f, "ok"}, {I64::min(), false, -1e30f, ""}}}, {});

    // The front() call is evaluated only when the check fails, that is, when there is at least one
    // text.
    EXPECT_TRUE(log.empty()) << log.texts().front();
}

TYPED_TEST(SaveStoreContract, NanFloatComesBackAsNan) {
    this->store().save("nan", std::numeric_limits<float>::quiet_NaN());
    this->reopen();
    EXPECT_TRUE(std::isnan(this->store().load("nan", 1.0f)));
}

TYPED_TEST(SaveStoreContract, MissingKeyGivesTheDefaultSilently) {
    LogCapture log;
    SaveStore& s = this->store();
    EXPECT_EQ(s.load("nope", 600), 600);
    // The type of the fallback selects the type that is read, hence the explicit 64-bit integer.
    EXPECT_EQ(s.load("nope", std::int64_t{-5}), -5);
    EXPECT_EQ(s.load("nope", true), true);
    // A string literal converts to bool by a built-in conversion that overload resolution prefers
    // over std::string, so this also checks that the text form is chosen.
    EXPECT_EQ(s.load("nope", "Guest"), "Guest");
    EXPECT_EQ(s.load("nope", TextIntMap{{"a", 1}}), (TextIntMap{{"a", 1}}));
    EXPECT_EQ(s.load("nope", std::vector<StatRow>{{"x", 1, 2}}), (std::vector<StatRow>{{"x", 1, 2}}));
    // Loading with a default must not store that default.
    EXPECT_FALSE(s.has("nope"));
    EXPECT_TRUE(log.empty());
}

TYPED_TEST(SaveStoreContract, ReadingWithAnotherTypeGivesTheDefaultAndWarns) {
    // The value types differ from case to case, so std::function hides them behind one signature.
    // Both names must match the type names used in the warning.
    struct Case {
        std::string saved_as;
        std::string read_as;
        std::function<void(SaveStore&, const std::string&)> save;
        // True when the read returned the fallback.
        std::function<bool(SaveStore&, const std::string&)> read_falls_back;
    };
    // Even int32 read as int64, where no digits could be lost, counts as a mismatch: nothing is
    // converted.
    const std::vector<Case> cases{
        {"int32", "int64", [](SaveStore& s, const std::string& k) { s.save(k, 5); },
         [](SaveStore& s, const std::string& k) { return s.load(k, std::int64_t{-1}) == -1; }},
        {"int64", "int32", [](SaveStore& s, const std::string& k) { s.save(k, std::int64_t{5}); },
         [](SaveStore& s, const std::string& k) { return s.load(k, -1) == -1; }},
        {"bool", "int32", [](SaveStore& s, const std::string& k) { s.save(k, true); },
         [](SaveStore& s, const std::string& k) { return s.load(k, -1) == -1; }},
        {"text", "float", [](SaveStore& s, const std::string& k) { s.save(k, "1.5"); },
         [](SaveStore& s, const std::string& k) { return s.load(k, -1.0f) == -1.0f; }},
        {"text_list", "bool_list", [](SaveStore& s, const std::string& k) { s.save(k, TextList{"true"}); },
         [](SaveStore& s, const std::string& k) { return s.load(k, BoolList{}).empty(); }},
        {"text_bool_map", "text_int32_map",
         [](SaveStore& s, const std::string& k) {
             s.save(k, TextBoolMap{{"a", true}});
         },
         [](SaveStore& s, const std::string& k) { return s.load(k, TextIntMap{}).empty(); }},
        {"int32_bool_map", "records",
         [](SaveStore& s, const std::string& k) {
             s.save(k, IntBoolMap{{1, true}});
         },
         [](SaveStore& s, const std::string& k) { return s.load(k, std::vector<StatRow>{}).empty(); }},
    };
    SaveStore& s = this->store();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved_as + " read as " + c.read_as);
        const std::string key = "key_" + c.saved_as;
        c.save(s, key);
        // Created after the save and anew for each case, so it holds just what this read logs.
        LogCapture log;
        EXPECT_TRUE(c.read_falls_back(s, key));
        // Comparing the whole list proves there is exactly one warning as well as its wording.
        EXPECT_EQ(log.texts(LogLevel::Warning),
                  std::vector<std::string>{
                      fmt::format("Save store: key \"{}\" was saved as {} but read as {}; using the default.",
                                  key, c.saved_as, c.read_as)});
        EXPECT_TRUE(s.has(key)) << "a mismatched read must not drop the value";
    }
}

TYPED_TEST(SaveStoreContract, SavingAgainReplacesValueAndType) {
    SaveStore& s = this->store();
    s.save("slot", 1);
    s.save("slot", "now text");
    this->reopen();
    LogCapture log;
    EXPECT_EQ(this->store().load("slot", ""), "now text");
    // The old integer must not resurface: the key now holds text, so an integer read falls back
    // and causes the one warning counted below. The text read before it adds none.
    EXPECT_EQ(this->store().load("slot", 9), 9);
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
}

TYPED_TEST(SaveStoreContract, HasRemoveAndRemoveAll) {
    SaveStore& s = this->store();
    s.save("coins", 10);
    s.save("gems", 2);
    s.save("LastItemNames", TextList{});
    EXPECT_TRUE(s.has("coins"));
    EXPECT_TRUE(s.has("LastItemNames")) << "an empty list is still a saved value";

    s.remove("coins");
    s.remove("never saved");
    this->reopen();
    EXPECT_FALSE(this->store().has("coins"));
    EXPECT_EQ(this->store().load("coins", 0), 0);
    EXPECT_EQ(this->store().load("gems", 0), 2);

    this->store().remove_all();
    this->reopen();
    EXPECT_FALSE(this->store().has("gems"));
    EXPECT_FALSE(this->store().has("LastItemNames"));
    this->store().save("gems", 3);
    this->reopen();
    EXPECT_EQ(this->store().load("gems", 0), 3) << "the store stays usable after remove_all";
}

TYPED_TEST(SaveStoreContract, KeysAreTakenLiterally) {
    const std::vector<std::string> keys{
        "'; DROP TABLE entries; --",
        "\"quoted\"",
        "it's",
        "%",
        "%_",
        "_",
        "<b>hero</b>",
        "ключ_level",
        "名前🙂",
        "",
        " ",
        "a\\b",
        "?1",
        "LeaderBoard_Random_Name0",
    };
    SaveStore& s = this->store();
    for (std::size_t i = 0; i < keys.size(); ++i) s.save(keys[i], static_cast<std::int32_t>(i));
    this->reopen();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(this->store().load(keys[i], -1), static_cast<std::int32_t>(i));
    }
    // Wildcards and case must not match other keys.
    EXPECT_FALSE(this->store().has("%%"));
    EXPECT_FALSE(this->store().has("leaderboard_random_name0"));
    this->store().remove("%");
    EXPECT_TRUE(this->store().has("%_"));
    EXPECT_EQ(this->store().load("_", -1), 5);
}

}  // namespace
