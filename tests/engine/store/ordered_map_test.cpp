/*
 * Checks a map that iterates in order of first insertion, mostly by copying its entries into a
 * vector, where order counts.
 */
#include "engine/store/ordered_map.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Map = engine::OrderedMap<std::string, int>;

std::vector<std::pair<std::string, int>> entries(const Map& map) { return {map.begin(), map.end()}; }

TEST(OrderedMap, KeepsFirstInsertionOrderThroughUpdatesAndErases) {
    // The repeated key keeps its first place but takes the later value.
    Map map{{"zeta", 1}, {"alpha", 2}, {"zeta", 3}};
    EXPECT_EQ(entries(map), (std::vector<std::pair<std::string, int>>{{"zeta", 3}, {"alpha", 2}}));

    // A missing key is inserted with 0 before the addition.
    map["mid"] += 5;
    EXPECT_FALSE(map.insert_or_assign("alpha", 9).second);
    EXPECT_TRUE(map.insert_or_assign("last", 0).second);
    EXPECT_EQ(map.erase("zeta"), 1u);
    EXPECT_EQ(map.erase("zeta"), 0u);
    EXPECT_EQ(entries(map),
              (std::vector<std::pair<std::string, int>>{{"alpha", 9}, {"mid", 5}, {"last", 0}}));

    EXPECT_TRUE(map.contains("mid"));
    // Erasing the front entry must leave lookups of the entries behind it working.
    EXPECT_EQ(map.at("alpha"), 9);
    EXPECT_THROW(static_cast<void>(map.at("gone")), std::out_of_range);
}

TEST(OrderedMap, EqualityAndCopiesRespectOrder) {
    const Map ab{{"a", 1}, {"b", 2}};
    Map copy;
    copy = ab;
    EXPECT_EQ(copy, ab);
    // Same pairs in another order are not equal.
    EXPECT_NE(ab, (Map{{"b", 2}, {"a", 1}}));
}

}  // namespace
