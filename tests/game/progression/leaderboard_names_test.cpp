/*
 * Checks the random picks behind a leaderboard: names put together from word tables, and country
 * codes with a flag lookup. The name tests read the generator's own tables and sort each drawn
 * name into a shape, so they judge structure and spread over many draws, not a fixed sequence. The
 * country test pins the code list first and then looks flags up, with and without an image set.
 */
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
int shape_of(const std::string& name, const std::vector<std::string>& firsts,
             const std::vector<std::string>& lasts) {
    auto is_first = [&](const std::string& s) {
        for (const auto& f : firsts)
            if (f == s) return true;
        return false;
    };
    // The whole name is tried as one entry first, so an entry with spaces of its own would count
    // as shape 0 and not be split.
    if (is_first(name)) return 0;
    for (const auto& a : firsts)
        for (const auto& l : lasts) {
            if (name == a + " " + l) return 1;
            if (name == l + " " + a) return 3;
            const std::string head = a + " " + l + " ";
            // The prefix match has to come first: it proves that name is at least as long as head,
            // and substr would throw std::out_of_range otherwise.
            if (name.compare(0, head.size(), head) == 0 && is_first(name.substr(head.size()))) return 2;
        }
    return -1;
}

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

    std::set<int> shapes;
    std::set<std::string> distinct;
    // If the four shapes came up equally often, 400 draws would miss one with a chance of about 4
    // * 0.75^400, which is next to nothing.
    for (int i = 0; i < 400; ++i) {
        const std::string name = names.GenerateRandomName();
        SCOPED_TRACE(name);
        const int shape = shape_of(name, firsts, names.lastNames);
        ASSERT_NE(shape, -1);
        EXPECT_TRUE(names.useFirstNameOnly || names.useFirstLastName || names.useFirstLastFirstName ||
                    names.useLastFirstName)
            << "at least one format is always on";
        shapes.insert(shape);
        distinct.insert(name);
    }
    EXPECT_EQ(shapes, (std::set<int>{0, 1, 2, 3}));
    // Names of shape 0 can give at most 94 different strings, so repeats are expected; the bound
    // leaves room for 99 of them.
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
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) seen.insert(countries.GetRandomCountry());
    // Comparing sets checks both ways: no unlisted code is drawn, and none of the nine is left
    // out.
    EXPECT_EQ(seen, std::set<std::string>(codes.begin(), codes.end()));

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
