/*
 * Checks which kept copies stay and how new copies are named. PlanKeptCopy decides from content
 * hashes and ages whether a new copy is worth keeping and which old ones make room. The naming
 * functions read the numbers out of existing names and go one past the highest, ignoring names
 * that do not match exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/file_copies.h"

namespace {

TEST(PlanKeptCopy, KeepsAFewDistinctCopiesAndRemovesTheOldestFirst) {
    // The copies stand out of order, so the oldest has to be found by the last number of a copy
    // and not by its position.
    const std::vector<KeptCopy> five = {
        {"d-3", 30, 3}, {"d-1", 10, 1}, {"d-2", 20, 2}, {"d-4", 40, 4}, {"d-5", 50, 5}};
    const struct {
        const char* what;
        std::vector<KeptCopy> existing;
        std::uint64_t hash;
        bool keep;
        std::vector<std::string> remove;
    } cases[] = {
        {"none yet", {}, 1, true, {}},
        {"a new content beside four", {five.begin(), five.begin() + 4}, 99, true, {}},
        {"a new content beside five", five, 99, true, {"d-1"}},
        {"a content already kept", five, 20, false, {}},
        {"repeated contents go, the oldest of them stays",
         {{"d-1", 7, 1}, {"d-2", 7, 2}, {"d-3", 8, 3}},
         9,
         true,
         {"d-2"}},
        {"more than the bound already", {five.begin(), five.end()}, 50, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CopyPlan plan = PlanKeptCopy(c.existing, c.hash);
        EXPECT_EQ(plan.keep, c.keep);
        EXPECT_EQ(plan.remove, c.remove);
    }
    std::vector<KeptCopy> seven = five;
    seven.push_back({"d-6", 60, 6});
    seven.push_back({"d-7", 70, 7});
    // Seven kept and one new make eight, three past the bound of five, so the three oldest go.
    EXPECT_EQ(PlanKeptCopy(seven, 1).remove, (std::vector<std::string>{"d-1", "d-2", "d-3"}));
}

TEST(DamagedCopyNames, NumberOnePastTheHighest) {
    EXPECT_EQ(DamagedCopyNumber("p.dat.damaged-12", "p.dat"), 12u);
    for (const char* other : {"p.dat.damaged-", "p.dat.damaged-01", "p.dat.damaged-1x",
                              "q.dat.damaged-1", "p.dat.merged"}) {
        EXPECT_EQ(DamagedCopyNumber(other, "p.dat"), std::nullopt) << other;
    }
    EXPECT_EQ(NextDamagedCopyName("p.dat", {}), "p.dat.damaged-1");
    // A copy removed in the middle leaves its number unused: the numbers keep telling the age.
    EXPECT_EQ(NextDamagedCopyName("p.dat", {"p.dat.damaged-2", "p.dat.damaged-7", "p.dat"}),
              "p.dat.damaged-8");
}

TEST(OutsideCopyNames, SitBeforeTheExtensionAndNumberOnePastTheHighest) {
    EXPECT_EQ(OutsideCopyNumber("p.outside-3.dat", "p.dat"), 3u);
    for (const char* other : {"p.outside-.dat", "p.outside-02.dat", "p.outside-3.dat.merged",
                              "p.outside-3.ini", "q.outside-3.dat", "p.dat"}) {
        EXPECT_FALSE(IsOutsideCopyName(other, "p.dat")) << other;
    }
    // A name ending in .dat.merged is no outside copy, so its 9 does not count and the highest
    // number is 2.
    EXPECT_EQ(NextOutsideCopyName("p.dat", {"p.outside-2.dat", "p.outside-9.dat.merged"}),
              "p.outside-3.dat");
    // With no extension to stand before, the number goes at the end of the name.
    EXPECT_EQ(NextOutsideCopyName("data", {}), "data.outside-1");
    EXPECT_TRUE(IsOutsideCopyName("data.outside-1", "data"));
}

}  // namespace
