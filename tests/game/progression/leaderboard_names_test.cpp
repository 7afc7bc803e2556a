#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/progression/leaderboard/random_country_generator.h"
#include "game/progression/leaderboard/random_name_generator.h"

using namespace engine;

namespace {

// Which of the four shapes a name has, or -1: A, "A L", "A L B", "L A".
struct Shapes {
    Shapes(const std::vector<std::string>& firsts, const std::vector<std::string>& lasts)
        : firsts(firsts.begin(), firsts.end()) {
        for (const auto& a : firsts)
            for (const auto& l : lasts) {
                first_last.insert(a + " " + l);
                last_first.insert(l + " " + a);
            }
    }
    int of(const std::string& name) const {
        if (firsts.contains(name)) return 0;
        if (first_last.contains(name)) return 1;
        if (last_first.contains(name)) return 3;
        for (const auto& b : firsts) {
            const std::size_t tail = b.size() + 1;
            if (name.size() > tail && name.compare(name.size() - tail, tail, " " + b) == 0 &&
                first_last.contains(name.substr(0, name.size() - tail)))
                return 2;
        }
        return -1;
    }
    std::set<std::string> firsts, first_last, last_first;
};

}  // namespace

TEST(LeaderboardNames, EveryNameHasOneOfTheFourShapesAndAllShapesTurnUp) {
    Runtime rt;
    auto& names = rt.create_object("Names").add<Random_Name_Generator>();
    ASSERT_EQ(names.lastNames.size(), 59u);
    ASSERT_EQ(names.lastNames[53], "Comet");
    std::vector<std::string> firsts;
    for (const auto* table : {&names.moods, &names.adjectives, &names.noMeaningWords, &names.trashWords,
                              &names.randomLetters, &names.sentences})
        firsts.insert(firsts.end(), table->begin(), table->end());
    ASSERT_EQ(firsts.size(), 94u);

    const Shapes shapes(firsts, names.lastNames);
    std::set<int> seen;
    std::set<std::string> distinct;
    for (int i = 0; i < 400; ++i) {
        const std::string name = names.GenerateRandomName();
        SCOPED_TRACE(name);
        const int shape = shapes.of(name);
        ASSERT_NE(shape, -1);
        EXPECT_TRUE(names.useFirstNameOnly || names.useFirstLastName || names.useFirstLastFirstName ||
                    names.useLastFirstName)
            << "at least one format is always on";
        seen.insert(shape);
        distinct.insert(name);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_GT(distinct.size(), 300u);
}

TEST(LeaderboardNames, EmptiedTablesGiveEmptyPartsInsteadOfFailing) {
    Runtime rt;
    auto& names = rt.create_object("Names").add<Random_Name_Generator>();
    names.lastNames.clear();
    names.moods.clear();
    for (int i = 0; i < 50; ++i) EXPECT_NE(names.GenerateRandomName(), "Unknown");
    EXPECT_EQ(names.GenerateLastName(), "");
}

TEST(LeaderboardCountries, DrawsListedCodesAndLooksFlagsUpByCode) {
    Runtime rt;
    rt.begin_batch();
    auto& countries = rt.create_object("Countries").add<Random_Country_Generator>();
    rt.end_batch();
    const std::vector<std::string> codes{"US", "JP", "VN", "FR", "CR", "KOR", "UK", "BE", "PL"};
    EXPECT_EQ(countries.countryNameList, codes);
    RandomScript& draws = rt.random().script();
    draws.ints({0, 8});
    EXPECT_EQ(countries.GetRandomCountry(), "US");
    EXPECT_EQ(countries.GetRandomCountry(), "PL");
    EXPECT_EQ(draws.requests(), (std::vector<RandomScript::Request>{{RandomScript::Kind::Int, 0, 9},
                                                                    {RandomScript::Kind::Int, 0, 9}}))
        << "any of the listed codes";
    rt.random().stop_script();

    LogCapture log;
    for (const auto& code : codes) EXPECT_EQ(countries.GetCountryImage(code), "");
    EXPECT_TRUE(log.empty()) << "a code without a flag is no error";
    countries.countries[1].countryImage = "flag_jp";
    EXPECT_EQ(countries.GetCountryImage("JP"), "flag_jp");
    EXPECT_EQ(countries.GetCountryImage("DE"), "");
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Country image not found for country: DE"}));

    countries.countryNameList.clear();
    EXPECT_EQ(countries.GetRandomCountry(), "");
}
